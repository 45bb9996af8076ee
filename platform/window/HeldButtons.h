#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

class QPushButton;
class QWidget;

// While held, no push button inside `area` (those of its own dialogs aside) acts, however it
// is pressed: the mouse, a key, an assistive client and click() all find it disabled, as under
// a disabled parent. Each button keeps its own enabled state meanwhile, which its window may
// still set, and shows it again once the hold ends; the focus a held button lost comes back.
class HeldButtons : public QObject {
public:
    explicit HeldButtons(QWidget& area);

    // Holding again takes in the buttons made since.
    void setHeld(bool held);
    bool isHeld() const { return held; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hold(QPushButton* button);
    void Release();

    QWidget& area;
    bool held = false;
    QVector<QPointer<QPushButton>> buttons;
    QPointer<QWidget> focusBefore; // a held button that had the window's focus
    QPointer<QWidget> focusAfter;  // where the hold moved it
};
