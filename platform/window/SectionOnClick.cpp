#include "SectionOnClick.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Watches every object: the text of a date or time box is the line edit inside it, which
// gets the mouse events, not the box.
class SectionOnClickFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            SelectClickedSection(qobject_cast<QLineEdit*>(watched));
        return false;
    }

private:
    // The press placed the caret and the box took the section under it for its current one.
    static void SelectClickedSection(QLineEdit* text) {
        if (!text || text->hasSelectedText())
            return;
        auto* box = qobject_cast<QDateTimeEdit*>(text->parent());
        if (!box)
            return;
        const QDateTimeEdit::Section section = box->currentSection();
        if (section != QDateTimeEdit::NoSection)
            box->setSelectedSection(section);
    }
};

} // namespace

void SelectSectionOnClick(QApplication& app) {
    app.installEventFilter(new SectionOnClickFilter(&app));
}
