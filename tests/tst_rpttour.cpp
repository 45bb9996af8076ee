// The tour report dialog: its lists, the options it remembers from the last preview, and what
// it hands to the report.
#include "ModalScript.h"
#include "ReportPreview.h"
#include "Settings.h"
#include "TestHome.h"
#include "TestMain.h"
#include "TourFixture.h"
#include "cReportHost.h"
#include "frmMdiReports.h"
#include "tour/frmRptTour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace TourFixture;

namespace {

// The fixed day used both for the touches and for the date chosen in the dialog. Previews
// therefore read rows for a known day instead of today.
const QDate kDay(2026, 3, 2);

// Collects the item texts in display order, so one QCOMPARE checks both the content and the sort
// of a whole list.
QStringList entries(QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// One object runs every test function, so per-test state is rebuilt in init and dropped in
// cleanup. previews gets each header the dialog hands to its report callback. rowsSeen gets the
// tour rows read at that moment.
class tst_rpttour : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { home.reset(); }
    void loadsListsAndDefaults();
    void previewUsesTheChoicesAndStaysOpen();
    void optionsOfTheLastPreviewAreKept_data();
    void optionsOfTheLastPreviewAreKept();
    void nothingToChoose_data();
    void nothingToChoose();
    void fromTheReportsPage();

private:
    // The callback stands in for the report. It reads the tour rows while it runs, because
    // fromTheReportsPage shows the tour table is gone once the report is over. Each call appends
    // to previews and overwrites rowsSeen.
    std::unique_ptr<frmRptTour> open();

    std::unique_ptr<TestHome> home;
    QVector<TourReportHeader> previews;
    QStringList rowsSeen;
};

// previews must be cleared here because the test object outlives each test function; rowsSeen is
// only ever overwritten by a preview.
void tst_rpttour::init() {
    home = std::make_unique<TestHome>();
    home->openGlobals();
    previews.clear();
    AddSite();
}

std::unique_ptr<frmRptTour> tst_rpttour::open() {
    auto dialog = std::make_unique<frmRptTour>([this](const TourReportHeader& header) {
        previews << header;
        rowsSeen = ReadTourRows();
    });
    dialog->show();
    return dialog;
}

// The two tours are added lowercase-last, and "Zeta" sorts before "alpha" in plain character
// order. The expected list puts "alpha" first, so the sort ignores case.
void tst_rpttour::loadsListsAndDefaults() {
    AddTour("Zeta", 5, "09:55:00", {"5,00000A"}, "last");
    AddTour("alpha", 5, "09:55:00", {"5,00000A"}, "first");
    // The same description in another case is a tie, broken by the ID and not by the order
    // of adding.
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES "
                   "('0000000B', 'Van 2'), ('0000000E', 'Van 1'), ('0000000A', 'van 1'), "
                   "('0000000C', NULL)");
    auto dialog = open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Report Parameters"));
    auto* tours = Child<QComboBox>(*dialog, "imgcboTour");
    auto* readers = Child<QComboBox>(*dialog, "imgcboReader");
    QCOMPARE(entries(tours), QStringList({"alpha - first", "Zeta - last"}));
    // The reader with a NULL description comes first and shows nothing after the dash. "van 1" and
    // "Van 1" tie once case is ignored, and the IDs 0000000A and 0000000E settle the order.
    QCOMPARE(entries(readers), QStringList({"0000000C - ", "0000000A - van 1", "0000000E - Van 1",
                                            "0000000B - Van 2"}));
    QCOMPARE(tours->currentIndex(), 0);
    QCOMPARE(readers->currentIndex(), 0);
    // ReaderId gives only the ID part of the selected entry, not the whole combo text.
    QCOMPARE(dialog->ReaderId(), QStringLiteral("0000000C"));
    QCOMPARE(Child<QDateEdit>(*dialog, "dtpStartDate")->date(), QDate::currentDate());
    // A fresh installation: the exception report without events.
    QVERIFY(Child<QRadioButton>(*dialog, "optShowAll_0")->isChecked());
    QVERIFY(!Child<QRadioButton>(*dialog, "optShowAll_1")->isChecked());
    QVERIFY(!Child<QCheckBox>(*dialog, "chkIncludeEvents")->isChecked());
    QVERIFY(Child<QPushButton>(*dialog, "cmdPrintPreview")->isEnabled());
    // setTitle replaces the caption. The reports page relies on this, as fromTheReportsPage
    // checks.
    dialog->setTitle("Tour / Exception Report");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Tour / Exception Report"));
}

// Point 00000B is never touched, so P2 is MISSING. The touch of 0000E1 appears as an EVENT line
// only because chkIncludeEvents is checked. optShowAll_1 also lists the on-time P1.
void tst_rpttour::previewUsesTheChoicesAndStaysOpen() {
    const int tour = AddTour("Night", 5, "09:55:00", {"5,00000A", "30,00000B"});
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES (?, 'Van 1')",
                   {Reader});
    AddTouches(kDay, {"10:00,00000A", "10:01,0000E1"});
    auto dialog = open();
    Child<QDateEdit>(*dialog, "dtpStartDate")->setDate(kDay);
    Child<QRadioButton>(*dialog, "optShowAll_1")->setChecked(true);
    Child<QCheckBox>(*dialog, "chkIncludeEvents")->setChecked(true);
    BoxRecorder boxes;
    QTest::mouseClick(Child<QPushButton>(*dialog, "cmdPrintPreview"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.size(), 1);
    // The header carries the whole combo text, while dialog->ReaderId() gives the ID alone.
    QCOMPARE(previews.at(0).ReaderId, QStringLiteral("0000ABCD - Van 1"));
    // With optShowAll_1 the title is "Tour Report". fromTheReportsPage keeps the default option
    // and gets "Exception Report".
    QCOMPARE(previews.at(0).ReportTitle, QStringLiteral("Tour Report"));
    QCOMPARE(previews.at(0).Options, QStringLiteral("Yes"));
    QCOMPARE(rowsSeen, QStringList({"---", "P1 10:00 [09:55 to 10:05] North - Gate: ON TIME",
                                    "  10:00 ON TIME North - Gate", "  10:01 EVENT Book - Fire",
                                    "---", "P2 10:30 [10:25 to 10:35] North - Door: MISSING"}));
    QCOMPARE(dialog->TourID(), tour);
    QCOMPARE(dialog->StartDate(), kDay);
    QVERIFY(dialog->IncludeEvents());
    // OK() stays false because a preview does not accept the dialog.
    QVERIFY(!dialog->OK());
    // Back in the dialog with every choice as it was, ready for the next report.
    QVERIFY(dialog->isVisible());
    QCOMPARE(Child<QDateEdit>(*dialog, "dtpStartDate")->date(), kDay);
    QVERIFY(Child<QRadioButton>(*dialog, "optShowAll_1")->isChecked());
    // A second preview runs from the same dialog without reopening it.
    QTest::mouseClick(Child<QPushButton>(*dialog, "cmdPrintPreview"), Qt::LeftButton);
    QCOMPARE(previews.size(), 2);
}

void tst_rpttour::optionsOfTheLastPreviewAreKept_data() {
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("closeBox"); // the window's close box instead of Cancel
    // The text both settings hold once the dialog has closed.
    QTest::addColumn<QString>("saved");
    QTest::newRow("preview, then Cancel") << true << false << "True";
    QTest::newRow("preview, then the close box") << true << true << "True";
    QTest::newRow("Cancel without a preview") << false << false << "False";
}

// After a preview, both settings read "True" even though both controls were switched back before
// closing. So what is kept is what the preview used, whether the dialog ends with Cancel or the
// close box.
void tst_rpttour::optionsOfTheLastPreviewAreKept() {
    QFETCH(bool, preview);
    QFETCH(bool, closeBox);
    QFETCH(QString, saved);
    AddTour("Night", 5, "09:55:00", {"5,00000A"});
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES (?, 'Van 1')",
                   {Reader});
    // The touch is made today because the dialog's date starts at today, so the preview has a row
    // to show.
    AddTouches(QDate::currentDate(), {"10:00,00000A"});
    {
        // The inner scope destroys the dialog before it is opened again. The second dialog must
        // therefore take its options from the settings.
        auto dialog = open();
        Child<QRadioButton>(*dialog, "optShowAll_1")->setChecked(true);
        Child<QCheckBox>(*dialog, "chkIncludeEvents")->setChecked(true);
        BoxRecorder boxes;
        if (preview)
            QTest::mouseClick(Child<QPushButton>(*dialog, "cmdPrintPreview"), Qt::LeftButton);
        // Changes after the preview are never used, so never kept.
        Child<QRadioButton>(*dialog, "optShowAll_0")->setChecked(true);
        Child<QCheckBox>(*dialog, "chkIncludeEvents")->setChecked(false);
        if (closeBox)
            dialog->close();
        else
            QTest::mouseClick(Child<QPushButton>(*dialog, "cmdCancel"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    }
    QCOMPARE(Settings::GetSetting("Settings", "ShowAllStatus"), saved);
    QCOMPARE(Settings::GetSetting("Settings", "ShowEventsStatus"), saved);
    // A fresh dialog starts from the kept options, or from the defaults when no preview ran.
    auto again = open();
    QCOMPARE(Child<QRadioButton>(*again, "optShowAll_1")->isChecked(), preview);
    QCOMPARE(Child<QRadioButton>(*again, "optShowAll_0")->isChecked(), !preview);
    QCOMPARE(Child<QCheckBox>(*again, "chkIncludeEvents")->isChecked(), preview);
}

// Each row leaves exactly one of the two lists empty.
void tst_rpttour::nothingToChoose_data() {
    QTest::addColumn<bool>("tour");
    QTest::addColumn<bool>("reader");
    QTest::newRow("no tour") << false << true;
    QTest::newRow("no reader") << true << false;
}

void tst_rpttour::nothingToChoose() {
    QFETCH(bool, tour);
    QFETCH(bool, reader);
    if (tour)
        AddTour("Night", 5, "09:55:00", {"5,00000A"});
    if (reader)
        gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES (?, 'Van 1')",
                       {Reader});
    auto dialog = open();
    // One empty list is enough to disable the preview button.
    QVERIFY(!Child<QPushButton>(*dialog, "cmdPrintPreview")->isEnabled());
    // With a reader present, the first entry's ID is the fixture's Reader. With none, ReaderId is
    // empty.
    QCOMPARE(dialog->ReaderId(), reader ? QString::fromLatin1(Reader) : QString());
    // Enter on the dialog reaches no report either.
    BoxRecorder boxes;
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.size(), 0);
}

// Reports > "Tour / Exception Report": the dialog opens with its caption, its preview shows
// the day's rows, and the dialog is still there afterwards for the next report.
void tst_rpttour::fromTheReportsPage() {
    // Only the width is supplied; the rest of cReportHost is used as it stands.
    struct Host : cReportHost {
        int widthTwips() const override { return 9000; }
    } host;
    AddTour("Night", 5, "09:55:00", {"5,00000A", "30,00000B"});
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES (?, 'Van 1')",
                   {Reader});
    AddTouches(kDay, {"10:00,00000A", "10:24,00000B"});
    frmMdiReports page(host);
    page.show();
    QTreeWidget* list = page.lvwReports();
    // The first item is taken as the tour report, and the caption check below confirms it. It must
    // be enabled for the double-click to open anything.
    QVERIFY(list->topLevelItem(0)->flags() & Qt::ItemIsEnabled);
    list->setCurrentItem(list->topLevelItem(0));

    QString dialogTitle, previewTitle;
    int previewsShown = 0, dialogsAfterPreview = 0;
    // lvwReports_DblClick blocks in the modal loops of the dialog and of the preview. This
    // repeating timer keeps running inside those loops and acts on whichever modal widget is
    // active. The order is: set the date and click preview, read and close the preview, then
    // reject the dialog when it shows again.
    QTimer drive;
    connect(&drive, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* preview = qobject_cast<ReportPreview*>(modal)) {
            ++previewsShown;
            previewTitle = preview->windowTitle();
            rowsSeen = ReadTourRows();
            preview->close();
        } else if (auto* dialog = qobject_cast<frmRptTour*>(modal)) {
            // The timer ticks again before the queued click fires. The empty-title check keeps the
            // date from being set and the click from being queued twice.
            if (previewsShown == 0 && dialogTitle.isEmpty()) {
                dialogTitle = dialog->windowTitle();
                Child<QDateEdit>(*dialog, "dtpStartDate")->setDate(kDay);
                // The click runs the preview's own loop: this timer goes on inside it.
                QTimer::singleShot(0, Child<QPushButton>(*dialog, "cmdPrintPreview"),
                                   &QPushButton::click);
            } else if (previewsShown == 1) {
                ++dialogsAfterPreview;
                // Stopping before reject keeps a late tick from acting on the page once the dialog
                // is gone.
                drive.stop();
                dialog->reject();
            }
        }
    });
    drive.start(10);
    BoxRecorder boxes;
    page.lvwReports_DblClick();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(dialogTitle, QStringLiteral("Tour / Exception Report"));
    QCOMPARE(previewsShown, 1);
    QCOMPARE(dialogsAfterPreview, 1);
    QCOMPARE(previewTitle, QStringLiteral("Exception Report"));
    // The default option lists only the exception. P2's window is 10:25 to 10:35, so the 10:24
    // touch is EARLY, and the on-time P1 is left out.
    QCOMPARE(rowsSeen, QStringList({"---", "P2 10:30 [10:25 to 10:35] North - Door: EXCEPTION",
                                    "  10:24 EARLY North - Door"}));
    // The tour table is gone after the report, which is why the rows are read while the preview is
    // still open.
    QVERIFY(!TourTableExists());
}

TREVANO_TEST_MAIN(tst_rpttour)
#include "tst_rpttour.moc"
