#pragma once

#include "HeldButtons.h"

#include <QWidget>

// A page shown inside the main window, one at a time.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget* parent = nullptr) : QWidget(parent), heldButtons(*this) {}
    // False keeps the page open (a download running) and stops the page switch.
    virtual bool QueryClose() { return true; }
    // Translates the page again into the language in use.
    virtual void Translate() {}
    // While the main window is busy (a modal dialog up, a link sequence running), none of the
    // page's push buttons acts, whichever way it is pressed.
    void setHeld(bool held) { heldButtons.setHeld(held); }
    bool isHeld() const { return heldButtons.isHeld(); }

private:
    HeldButtons heldButtons;
};
