// The program's date and time boxes take digits typed after a click, as a person enters a date;
// the keyboard and the calendar reach them as before.
#include "ModalScript.h"
#include "ReportDialogs.h"
#include "TestHome.h"
#include "TestMain.h"
#include "cReportHost.h"
#include "cSerialLink.h"
#include "frmArchive.h"
#include "frmEditTour.h"
#include "frmSetTime.h"
#include "mGlobals.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <memory>

namespace {

struct Host : cReportHost {
    int widthTwips() const override { return 12000; }
};

const QDate kDate(2010, 2, 3);
const QTime kTime(8, 0);

QLineEdit* textOf(QDateTimeEdit* box) {
    return box->findChild<QLineEdit*>();
}

// The point of the box's text where a click leaves the caret at `position`; (-1, -1) for none.
QPoint pointAt(QDateTimeEdit* box, int position) {
    QLineEdit* text = textOf(box);
    for (int x = 0; x < text->width(); ++x) {
        const QPoint point(x, text->height() / 2);
        if (text->cursorPositionAt(point) == position)
            return point;
    }
    return {-1, -1};
}

// The middle of `section` in the box's text, where a person clicks into it. The box tells
// where the section lies by selecting it; the selection is dropped again.
QPoint middleOf(QDateTimeEdit* box, QDateTimeEdit::Section section) {
    QLineEdit* text = textOf(box);
    box->setSelectedSection(section);
    const int middle = text->selectionStart() + int(text->selectedText().size()) / 2;
    text->deselect();
    return pointAt(box, middle);
}

} // namespace

class tst_dateboxes : public QObject {
    Q_OBJECT
private slots:
    void init() {
        home = std::make_unique<TestHome>();
        home->openGlobals();
    }
    void cleanup() {
        window.reset();
        home.reset();
    }

    void clickAndType_data();
    void clickAndType();
    void ownSelectionKept();
    void keyboardAsBefore_data();
    void keyboardAsBefore();
    void calendarPicks();

private:
    // Opens the dialog shown and active, its box `name` set to kDate and kTime.
    QDateTimeEdit* openBox(const QString& which, const char* name);

    std::unique_ptr<TestHome> home;
    Host host;
    cSerialLink link; // never opened: the reader options only show here
    std::unique_ptr<QDialog> window;
};

QDateTimeEdit* tst_dateboxes::openBox(const QString& which, const char* name) {
    if (which == "tour editor") {
        auto editor = std::make_unique<frmEditTour>();
        editor->setGroupID(gConn->Insert("INSERT INTO tblTours (tName, tDesc, iTolerance, "
                                         "dtStartTime) VALUES ('Tour 001', ' ', 5, '00:00:00')"));
        editor->setListName("Tour 001");
        editor->setListDesc(" ");
        editor->Populate();
        window = std::move(editor);
    } else if (which == "database report") {
        window = ReportDialogFor("CustomReport")(host, "Database Report");
    } else if (which == "archive") {
        window = std::make_unique<frmArchive>();
    } else if (which == "reader options") {
        window = std::make_unique<frmSetTime>(link);
    } else {
        qFatal("no dialog %s", qPrintable(which));
    }
    auto* box = Child<QDateTimeEdit>(window.get(), name);
    box->setDate(kDate); // a time box keeps its own day
    box->setTime(kTime);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return box;
}

// Every kind of box: each display pattern, a click into its first, a middle and its last
// section, a month shown by name too. Digits that fill a section run on into the next one.
void tst_dateboxes::clickAndType_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("tour start time: hours, on into the minutes")
        << "tour editor"
        << "dtpStartTime" << int(QDateTimeEdit::HourSection) << "1930" << QVariant(QTime(19, 30));
    QTest::newRow("tour start time: minutes")
        << "tour editor"
        << "dtpStartTime" << int(QDateTimeEdit::MinuteSection) << "45" << QVariant(QTime(8, 45));
    QTest::newRow("report start date: day")
        << "database report"
        << "dtpStartDate" << int(QDateTimeEdit::DaySection) << "17" << QVariant(QDate(2010, 2, 17));
    QTest::newRow("report end date: year")
        << "database report"
        << "dtpEndDate" << int(QDateTimeEdit::YearSection) << "2019" << QVariant(QDate(2019, 2, 3));
    QTest::newRow("report start time: hours, on into the minutes")
        << "database report"
        << "dtpStartTime" << int(QDateTimeEdit::HourSection) << "0730" << QVariant(QTime(7, 30));
    QTest::newRow("report end time: minutes")
        << "database report"
        << "dtpEndTime" << int(QDateTimeEdit::MinuteSection) << "15" << QVariant(QTime(8, 15));
    QTest::newRow("report start date: month by name")
        << "database report"
        << "dtpStartDate" << int(QDateTimeEdit::MonthSection) << "11"
        << QVariant(QDate(2010, 11, 3));
    QTest::newRow("report end date: month by name, on into the year")
        << "database report"
        << "dtpEndDate" << int(QDateTimeEdit::MonthSection) << "42019"
        << QVariant(QDate(2019, 4, 3));
    QTest::newRow("report end date: month 09 by name")
        << "database report"
        << "dtpEndDate" << int(QDateTimeEdit::MonthSection) << "09" << QVariant(QDate(2010, 9, 3));
    QTest::newRow("archive start date: year") << "archive"
                                              << "dtpStartDate" << int(QDateTimeEdit::YearSection)
                                              << "2019" << QVariant(QDate(2019, 2, 3));
    QTest::newRow("archive end date: day")
        << "archive"
        << "dtpEndDate" << int(QDateTimeEdit::DaySection) << "28" << QVariant(QDate(2010, 2, 28));
    QTest::newRow("reader options date: month")
        << "reader options"
        << "dtpPanelDate" << int(QDateTimeEdit::MonthSection) << "12"
        << QVariant(QDate(2010, 12, 3));
    QTest::newRow("reader options custom time: hours, on into the minutes")
        << "reader options"
        << "DTPicker1" << int(QDateTimeEdit::HourSection) << "2205" << QVariant(QTime(22, 5));
}

void tst_dateboxes::clickAndType() {
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(int, section);
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    QDateTimeEdit* edit = openBox(dialog, qPrintable(box));
    QVERIFY(edit);
    const QPoint point = middleOf(edit, QDateTimeEdit::Section(section));
    QVERIFY(point.x() >= 0);
    QTest::mouseClick(textOf(edit), Qt::LeftButton, {}, point);
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    if (value.typeId() == QMetaType::QTime)
        QCOMPARE(edit->time(), value.toTime());
    else
        QCOMPARE(edit->date(), value.toDate());
}

// A drag over the text keeps what it selected.
void tst_dateboxes::ownSelectionKept() {
    QDateTimeEdit* edit = openBox("tour editor", "dtpStartTime");
    QVERIFY(edit);
    QLineEdit* text = textOf(edit);
    const QPoint from = pointAt(edit, 0), to = pointAt(edit, int(text->text().size()));
    QVERIFY(from.x() >= 0 && to.x() >= 0);
    QTest::mousePress(text, Qt::LeftButton, {}, from);
    QTest::mouseMove(text, to);
    QTest::mouseRelease(text, Qt::LeftButton, {}, to);
    QCOMPARE(text->selectedText(), QString("08:00"));
}

// Tab selects the first section, Backtab the last and Tab inside the box the next; an arrow key
// steps the section clicked.
void tst_dateboxes::keyboardAsBefore_data() {
    QTest::addColumn<int>("reason"); // how the box gets the focus; -1: a click in the minutes
    QTest::addColumn<int>("key");    // pressed before the digits; 0: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("value");
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << 0 << "19" << QTime(19, 0);
    QTest::newRow("Backtab") << int(Qt::BacktabFocusReason) << 0 << "45" << QTime(8, 45);
    QTest::newRow("Tab, then Tab on to the minutes")
        << int(Qt::TabFocusReason) << int(Qt::Key_Tab) << "45" << QTime(8, 45);
    QTest::newRow("click, then Up") << -1 << int(Qt::Key_Up) << "" << QTime(8, 1);
}

void tst_dateboxes::keyboardAsBefore() {
    QFETCH(int, reason);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QTime, value);
    QDateTimeEdit* edit = openBox("tour editor", "dtpStartTime");
    QVERIFY(edit);
    if (reason < 0) {
        const QPoint point = middleOf(edit, QDateTimeEdit::MinuteSection);
        QVERIFY(point.x() >= 0);
        QTest::mouseClick(textOf(edit), Qt::LeftButton, {}, point);
    } else {
        edit->setFocus(Qt::FocusReason(reason));
    }
    QCOMPARE(QApplication::focusWidget(), edit);
    if (key)
        QTest::keyClick(edit, Qt::Key(key));
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->time(), value);
}

// The calendar of a date box still opens on its arrow and sets the day chosen in it.
void tst_dateboxes::calendarPicks() {
    QDateTimeEdit* edit = openBox("archive", "dtpStartDate");
    QVERIFY(edit);
    QVERIFY(edit->calendarPopup());
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QWidget* calendar = QApplication::activePopupWidget();
    QVERIFY(calendar);
    QVERIFY(calendar->focusWidget());
    QTest::keyClick(calendar->focusWidget(), Qt::Key_Right);
    QTest::keyClick(calendar->focusWidget(), Qt::Key_Return);
    QCOMPARE(edit->date(), kDate.addDays(1));
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

TREVANO_TEST_MAIN(tst_dateboxes)
#include "tst_dateboxes.moc"
