#include "SectionOnClick.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Watches every object: the text of a date or time box is the line edit inside it, which
// gets the mouse events, not the box; the keys go to the box.
class SectionOnClickFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            SelectClickedSection(qobject_cast<QLineEdit*>(watched));
        if (event->type() == QEvent::KeyPress)
            if (auto* box = qobject_cast<QDateTimeEdit*>(watched))
                return MonthByDigit(box, static_cast<QKeyEvent*>(event));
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

    // A month shown by its name ("Feb") takes only letters in Qt; here it takes its number as
    // well, as a numeric month does: 2 to 9 at once, 1 and 0 wait for a second digit (10 to 12,
    // 01 to 09), then the next section is selected. True when the key was taken.
    bool MonthByDigit(QDateTimeEdit* box, QKeyEvent* key) {
        const QString text = key->text();
        const bool digit = text.size() == 1 && text.at(0).isDigit() &&
                           !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
        bool numeric = false;
        box->sectionText(QDateTimeEdit::MonthSection).toInt(&numeric);
        if (!digit || numeric || box->currentSection() != QDateTimeEdit::MonthSection) {
            pending = nullptr;
            return false;
        }
        const int d = text.at(0).digitValue();
        int month = d;
        if (pending == box && (firstDigit * 10 + d) >= 1 && (firstDigit * 10 + d) <= 12)
            month = firstDigit * 10 + d;
        else if (d <= 1) {
            pending = box;
            firstDigit = d;
            if (d == 1)
                SetMonth(box, 1);
            box->setSelectedSection(QDateTimeEdit::MonthSection);
            return true;
        }
        pending = nullptr;
        SetMonth(box, month);
        const int next = box->currentSectionIndex() + 1;
        if (next < box->sectionCount())
            box->setCurrentSectionIndex(next);
        box->setSelectedSection(box->currentSection());
        return true;
    }

    static void SetMonth(QDateTimeEdit* box, int month) {
        const QDate date = box->date();
        const QDate first(date.year(), month, 1);
        box->setDate(first.addDays(qMin(date.day(), first.daysInMonth()) - 1));
    }

    QPointer<QDateTimeEdit> pending; // the box whose month waits for its second digit
    int firstDigit = 0;
};

} // namespace

void SelectSectionOnClick(QApplication& app) {
    app.installEventFilter(new SectionOnClickFilter(&app));
}
