// The reports page, the report output frame and the generic report table.
#include "Database.h"
#include "DatabaseKey.h"
#include "ListChecks.h"
#include "PreviewChecks.h"
#include "ReportEngine.h"
#include "ReportFrame.h"
#include "ReportPreview.h"
#include "TestHome.h"
#include "TestMain.h"
#include "cReportHost.h"
#include "frmMain.h"
#include "frmMdiReports.h"
#include "hardware/mHardwareList.h"
#include "mDbUtil.h"
#include "mDeclareAPI.h"
#include "mGlobals.h"
#include "patrol/mPatrolSchedule.h"

#include "DatabaseKey.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Report keys in the order the page lists them; a key's index here is also the row of its entry
// and of its description in ReportKinds().
const QStringList kKeys{"NewException",       "IncidentReport", "IncidentReportOld", "ReaderReport",
                        "HardwareListReport", "PatrolSchedule", "CustomReport"};
// The exact warning texts the page shows when a report needs a reader or a tour that the database
// lacks.
const QString kNoReader = "You must add at least one reader before this report can be used";
const QString kNoTour = "You must add at least one tour before this report can be used";

// A report host whose width in twips can be set by each test; it defaults to 9000, and ShowReport
// and the page read it through widthTwips().
struct Host : cReportHost {
    int width = 9000;
    int widthTwips() const override { return width; }
};

// What the stand-in dialogs saw: their caption, and the entry's icon while they were open.
QStringList opened;
// The list whose selected entry standInDialog inspects; left null, it skips the icon check, and
// init resets it before every test.
QTreeWidget* pageList = nullptr;
bool arrowWhileOpen = false;

// QIcon has no equality, so icons are compared by rendering both at 16 by 16 and comparing the
// images.
QImage iconImage(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

// Records the caption it is asked for and whether the selected entry shows the right arrow at that
// moment. The zero-delay reject fires only once the dialog runs its own event loop, so exec()
// returns at once as if cancelled.
std::unique_ptr<QDialog> standInDialog(cReportHost&, const QString& caption) {
    opened << caption;
    if (pageList && !pageList->selectedItems().isEmpty())
        arrowWhileOpen = iconImage(pageList->selectedItems().first()->icon(0)) ==
                         iconImage(QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
    // The dialog has no parent; the returned unique_ptr is its only owner.
    auto dialog = std::make_unique<QDialog>();
    QTimer::singleShot(0, dialog.get(), &QDialog::reject);
    return dialog;
}

// A dialog under which the language changes: the page rebuilds its list while it is open.
frmMdiReports* rebuiltPage = nullptr;
bool acceptRebuilt = false;
bool arrowAfterRebuild = false;

// Runs inside the dialog's event loop: it rebuilds the page's list through Translate, finds the
// new CustomReport entry by its key rather than by the old item pointer, records whether it shows
// the arrow, then closes the dialog as accepted or cancelled as acceptRebuilt asks.
std::unique_ptr<QDialog> rebuildingDialog(cReportHost&, const QString& caption) {
    opened << caption;
    auto dialog = std::make_unique<QDialog>();
    QDialog* shown = dialog.get();
    QTimer::singleShot(0, shown, [shown] {
        // rebuiltPage must be set before the double-click that opens this dialog, as the timer
        // dereferences it unchecked.
        rebuiltPage->Translate();
        QTreeWidget* list = rebuiltPage->lvwReports();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == "CustomReport")
                arrowAfterRebuild =
                    iconImage(list->topLevelItem(i)->icon(0)) ==
                    iconImage(QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
        if (acceptRebuilt)
            shown->accept();
        else
            shown->reject();
    });
    return dialog;
}

ReportDialogMaker rebuildingCatalog(const QString&) {
    return &rebuildingDialog;
}

ReportDialogMaker everyReportBuilt(const QString&) {
    return &standInDialog;
}

// The keys the page asked its catalog for.
QStringList askedFor;

// Also records each key asked for, so a test can tell which report a double-click reached.
ReportDialogMaker recordingCatalog(const QString& key) {
    askedFor << key;
    return &standInDialog;
}

// Finds an entry by the key stored under Qt::UserRole in column 0, not by its translated name;
// returns nullptr when no entry has that key.
QTreeWidgetItem* entry(frmMdiReports& page, const QString& key) {
    QTreeWidget* list = page.lvwReports();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
            return list->topLevelItem(i);
    return nullptr;
}

// Reader IDs are "1000000" followed by the index, so the first reader is "10000000" described as
// "Reader 1"; tours are named from "Tour 0".
void addReaders(int readers, int tours) {
    for (int i = 0; i < readers; ++i)
        gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES (?, ?)",
                       {QString("1000000%1").arg(i), QString("Reader %1").arg(i + 1)});
    for (int i = 0; i < tours; ++i)
        gConn->Execute("INSERT INTO tblTours (tName) VALUES (?)", {QString("Tour %1").arg(i)});
}

QStringList tableColumns(const QString& table) {
    QStringList names;
    for (const DbRow& r : gConn->Query(QString("PRAGMA table_info(%1)").arg(table)))
        names << r.text("name");
    return names;
}

// Sets or clears the immutable flag of a file: no write reaches it then, not even through a
// descriptor opened before, and not from root either. Empty when done, else the reason.
QString setImmutable(const QString& file, bool on) {
    // O_RDONLY is enough, since the flags are changed by ioctl and not by writing; O_NONBLOCK
    // keeps the open from waiting on a special file.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    QString why;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes and any other
    // attribute flag is kept.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // Setting the flag fails without the privilege or on a file system without attribute
        // flags; the caller then gets the system's error text.
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            why = QString::fromLocal8Bit(std::strerror(errno));
    }
    ::close(fd);
    return why;
}

} // namespace

// QtTest runs init before and cleanup after every slot below; each _data slot supplies the rows
// its test is run once for.
class tst_reports : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entriesInOrder_data();
    void entriesInOrder();
    void refusals_data();
    void refusals();
    void everyKeyReachesItsMaker_data();
    void everyKeyReachesItsMaker();
    void enterAndDoubleClickOpenAlike();
    void listRebuiltUnderTheDialog_data();
    void listRebuiltUnderTheDialog();
    void failuresAreLogged_data();
    void failuresAreLogged();
    void columnWidths_data();
    void columnWidths();
    void columnsShareTheList();
    void descriptionsWrapWhole_data();
    void descriptionsWrapWhole();
    void companyAndPrintDate();
    void windowPlacement_data();
    void windowPlacement();
    void showReportPlacesThePreview();
    void reportTable();
    void reportTableFailures();
    void scratchClearedAtStart();
    void scratchUnusable();
    void scratchEmptiedWithItsFile();
    void scratchKeptUnderAnotherWriteLock();
    void scratchUnwritableMidSession_data();
    void scratchUnwritableMidSession();

private:
    // Entered in init and left in cleanup, so every test starts from the state RowHome sets up;
    // the tests reach it through operator->.
    RowHome home;
};

void tst_reports::init() {
    // The rows of these add no more than readers and tours.
    const QByteArray function = QTest::currentTestFunction();
    // When enter, given true for these three functions, returns true, the readers and tours are
    // emptied inside one FixtureWrite and their AUTOINCREMENT counters reset, so the IDs
    // addReaders writes start again from 1; otherwise the globals are opened as usual.
    if (home.enter(function == "refusals" || function == "everyKeyReachesItsMaker" ||
                   function == "columnWidths")) {
        FixtureWrite write;
        for (const char* table : {"tblReaders", "tblTours"}) {
            gConn->Execute(QString("DELETE FROM %1").arg(table));
            gConn->Execute("DELETE FROM sqlite_sequence WHERE name = ?", {QString(table)});
        }
        write.commit();
    } else {
        home->openGlobals();
    }
    opened.clear();
    pageList = nullptr;
    arrowWhileOpen = false;
}

void tst_reports::cleanup() {
    home.leave();
}

void tst_reports::entriesInOrder_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("firstName");
    // Runs once per language: 1 gives the English names, 2 the German ones.
    QTest::newRow("English") << 1 << "Tour / Exception Report";
    QTest::newRow("German") << 2 << "Rundgangs- / Ausnahmebericht";
}

void tst_reports::entriesInOrder() {
    QFETCH(int, language);
    QFETCH(QString, firstName);
    home->openGlobals(language);
    Host host;
    frmMdiReports page(host);
    QTreeWidget* list = page.lvwReports();
    // There is one entry per key in kKeys.
    QCOMPARE(list->topLevelItemCount(), 7);
    for (int i = 0; i < 7; ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        QCOMPARE(item->data(0, Qt::UserRole).toString(), kKeys.at(i));
        // The tooltip shows the description in column 1, which is never empty.
        QCOMPARE(item->toolTip(0), item->text(1));
        QVERIFY(!item->text(1).isEmpty());
        // A report without a dialog is listed, never offered.
        QCOMPARE(bool(item->flags() & Qt::ItemIsEnabled), ReportDialogFor(kKeys.at(i)) != nullptr);
    }
    QCOMPARE(list->topLevelItem(0)->text(0), firstName);

    // With a catalog that has a maker for every key, none of the seven entries stays disabled.
    frmMdiReports built(host, &everyReportBuilt);
    for (int i = 0; i < 7; ++i)
        QVERIFY(built.lvwReports()->topLevelItem(i)->flags() & Qt::ItemIsEnabled);
}

void tst_reports::refusals_data() {
    QTest::addColumn<int>("readers");
    QTest::addColumn<int>("tours");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message"); // empty: the dialog opens
    const QString opens;
    // The rows pin the rules: the tour report needs a reader and then a tour, so with neither it
    // asks for the reader first; the patrol schedule needs only a tour; the incident and reader
    // reports need only a reader; the hardware list and the database report need neither.
    QTest::newRow("readers, no tour: tour report") << 1 << 0 << "NewException" << kNoTour;
    QTest::newRow("readers, no tour: patrol schedule") << 1 << 0 << "PatrolSchedule" << kNoTour;
    QTest::newRow("readers, no tour: incident report") << 1 << 0 << "IncidentReport" << opens;
    QTest::newRow("readers, no tour: with sites") << 1 << 0 << "IncidentReportOld" << opens;
    QTest::newRow("readers, no tour: reader report") << 1 << 0 << "ReaderReport" << opens;
    QTest::newRow("nothing: tour report asks for a reader")
        << 0 << 0 << "NewException" << kNoReader;
    QTest::newRow("nothing: incident report") << 0 << 0 << "IncidentReport" << kNoReader;
    QTest::newRow("nothing: with sites") << 0 << 0 << "IncidentReportOld" << kNoReader;
    QTest::newRow("nothing: reader report") << 0 << 0 << "ReaderReport" << kNoReader;
    QTest::newRow("nothing: patrol schedule") << 0 << 0 << "PatrolSchedule" << kNoTour;
    QTest::newRow("nothing: hardware list") << 0 << 0 << "HardwareListReport" << opens;
    QTest::newRow("nothing: database report") << 0 << 0 << "CustomReport" << opens;
    QTest::newRow("tours, no reader: tour report") << 0 << 2 << "NewException" << kNoReader;
    QTest::newRow("tours, no reader: patrol schedule") << 0 << 2 << "PatrolSchedule" << opens;
    QTest::newRow("both: tour report") << 2 << 2 << "NewException" << opens;
}

void tst_reports::refusals() {
    QFETCH(int, readers);
    QFETCH(int, tours);
    QFETCH(QString, key);
    QFETCH(QString, message);
    // init has emptied both tables, so the database holds exactly these counts.
    addReaders(readers, tours);
    Host host;
    frmMdiReports page(host, &everyReportBuilt);
    pageList = page.lvwReports();
    QTreeWidgetItem* item = entry(page, key);
    item->setSelected(true);
    BoxRecorder boxes;
    // The double-click handler acts on the selected entry, which is why the entry is selected
    // first.
    page.lvwReports_DblClick();
    if (message.isEmpty()) {
        QCOMPARE(boxes.boxes.size(), 0);
        // The dialog's caption is the entry's name.
        QCOMPARE(opened, QStringList{item->text(0)});
        QVERIFY(arrowWhileOpen);
    } else {
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(boxes.boxes.first().icon, Boxes::Icon::Warning);
        QVERIFY(opened.isEmpty());
    }
    // Whether the dialog opened or the report was refused, the entry is back to the plain file
    // icon afterwards.
    QCOMPARE(iconImage(item->icon(0)),
             iconImage(QApplication::style()->standardIcon(QStyle::SP_FileIcon)));
}

void tst_reports::everyKeyReachesItsMaker_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dialog"); // the class of the dialog its maker makes
    QTest::newRow("tour report") << "NewException"
                                 << "frmRptTour";
    QTest::newRow("incident report") << "IncidentReport"
                                     << "frmRptIncidentNew";
    QTest::newRow("with sites") << "IncidentReportOld"
                                << "frmRptIncidentParam";
    QTest::newRow("reader report") << "ReaderReport"
                                   << "frmRptReaderReport";
    QTest::newRow("hardware list") << "HardwareListReport"
                                   << "frmRptHardwareListParam";
    QTest::newRow("patrol schedule") << "PatrolSchedule"
                                     << "frmRptPatrolSchedule";
    QTest::newRow("database report") << "CustomReport"
                                     << "frmRptCustomParam";
}

// Each entry opens its own report, and that report's maker builds its own dialog.
void tst_reports::everyKeyReachesItsMaker() {
    QFETCH(QString, key);
    QFETCH(QString, dialog);
    addReaders(1, 1);
    Host host;
    // The page's constructor may ask the catalog too, so the record is cleared again once the page
    // is built; only what the double-click asks for is then left.
    askedFor.clear();
    frmMdiReports page(host, &recordingCatalog);
    askedFor.clear();
    QTreeWidgetItem* item = entry(page, key);
    QVERIFY(item);
    item->setSelected(true);
    BoxRecorder boxes;
    page.lvwReports_DblClick();
    // The double-click asks the catalog once, for the selected key only.
    QCOMPARE(askedFor, QStringList{key});
    QCOMPARE(opened, QStringList{item->text(0)});
    QVERIFY(boxes.boxes.isEmpty());

    // The real catalog is checked apart from the page: its maker builds the dialog class named in
    // the row, titled with the caption it is given.
    const ReportDialogMaker make = ReportDialogFor(key);
    QVERIFY(make);
    const std::unique_ptr<QDialog> made = make(host, item->text(0));
    QCOMPARE(QString(made->metaObject()->className()), dialog);
    QCOMPARE(made->windowTitle(), item->text(0));
    // Any key the catalog does not know, here a known key with a letter added, has no maker.
    QVERIFY(!ReportDialogFor(key + "x"));
}

void tst_reports::enterAndDoubleClickOpenAlike() {
    Host host;
    frmMdiReports page(host, &everyReportBuilt);
    page.resize(600, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTreeWidget* list = page.lvwReports();
    QTreeWidgetItem* item = entry(page, "CustomReport");
    // Clicks go to the viewport at the centre of the entry's rectangle, as a user's would.
    const QPoint at = list->visualItemRect(item).center();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(item->isSelected());
    QVERIFY(opened.isEmpty()); // a single click never opens a report
    // Return, a double-click and Enter each open the selected report once, giving three captions.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(list, Qt::Key_Enter);
    QCOMPARE(opened, QStringList({"Database Report", "Database Report", "Database Report"}));

    // With nothing selected, neither Return nor a direct call of the handler opens anything.
    list->clearSelection();
    QTest::keyClick(list, Qt::Key_Return);
    page.lvwReports_DblClick();
    QCOMPARE(opened.size(), 3);
}

void tst_reports::listRebuiltUnderTheDialog_data() {
    QTest::addColumn<bool>("accepted");
    QTest::newRow("cancelled") << false;
    QTest::newRow("accepted") << true;
}

// The entry that opened the dialog is gone after the rebuild: its new entry, found by its key,
// shows the dialog open and is then unmarked.
void tst_reports::listRebuiltUnderTheDialog() {
    QFETCH(bool, accepted);
    Host host;
    frmMdiReports page(host, &rebuildingCatalog);
    // Set only around the double-click: the rebuilding dialog's timer uses it while the dialog is
    // open.
    rebuiltPage = &page;
    acceptRebuilt = accepted;
    arrowAfterRebuild = false;
    entry(page, "CustomReport")->setSelected(true);
    page.lvwReports_DblClick();
    rebuiltPage = nullptr;
    // Only the one dialog opened, whether it was cancelled or accepted.
    QCOMPARE(opened, QStringList{"Database Report"});
    QVERIFY(arrowAfterRebuild);
    QTreeWidget* list = page.lvwReports();
    // After the rebuild every entry, including the new one for the report that was open, is back
    // to the file icon.
    QCOMPARE(list->topLevelItemCount(), 7);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(iconImage(list->topLevelItem(i)->icon(0)),
                 iconImage(QApplication::style()->standardIcon(QStyle::SP_FileIcon)));
    // The page goes on opening reports.
    entry(page, "CustomReport")->setSelected(true);
    // The catalog still hands out rebuildingDialog, so its timer needs the page again.
    rebuiltPage = &page;
    page.lvwReports_DblClick();
    rebuiltPage = nullptr;
    QCOMPARE(opened.size(), 2);
}

void tst_reports::failuresAreLogged_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    // The counts fail: their tables are gone, or another program holds the whole file.
    QTest::addColumn<bool>("locked");
    const struct {
        const char* row;
        const char* key;
        const char* label;
    } entries[] = {
        {"tour report", "NewException", "ReportParamShow of Form frmMdiReports"},
        {"incident report", "IncidentReport", "LoadIncidentReport of Form frmMdiReports"},
        {"with sites", "IncidentReportOld", "LoadIncidentReportOld of Form frmMdiReports"},
        {"reader report", "ReaderReport", "ReportParamShow of Form frmMdiReports"},
        {"patrol schedule", "PatrolSchedule", "ReportParamShow of Form frmMdiReports"},
    };
    // Each report that counts readers or tours before opening is run once with each failure.
    for (const auto& e : entries) {
        QTest::addRow("%s, tables gone", e.row) << e.key << e.label << false;
        QTest::addRow("%s, locked", e.row) << e.key << e.label << true;
    }
}

void tst_reports::failuresAreLogged() {
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(bool, locked);
    addReaders(1, 1);
    DbConnection other;
    if (locked) {
        // BEGIN EXCLUSIVE on another connection keeps this program from reading as well as
        // writing, so the counts get SQLite's "database is locked".
        other.Open(home->databasePath(), DatabaseKey());
        other.Execute("BEGIN EXCLUSIVE");
    } else {
        // Without the tables the counts fail with SQLite's "no such table".
        gConn->Execute("DROP TABLE tblReaders");
        gConn->Execute("DROP TABLE tblTours");
    }
    Host host;
    frmMdiReports page(host, &everyReportBuilt);
    entry(page, key)->setSelected(true);
    BoxRecorder boxes;
    page.lvwReports_DblClick();
    // The lock is released before checking, so cleanup can use the database.
    if (locked)
        other.Execute("ROLLBACK");
    // The numbers in the box are SQLite's result codes: 5 for a busy database, 1 for a general
    // error such as a missing table.
    const QString reason = locked ? "database is locked" : "no such table";
    // Told once, in the program's failure box, with the reason.
    QCOMPARE(boxes.boxes.size(), 1);
    // The box begins with the code, the failing routine's label and a CRLF, then holds the reason.
    QVERIFY2(boxes.boxes.first().text.startsWith(QString("Error %1 in ").arg(locked ? 5 : 1) +
                                                 label + "\r\n"),
             qPrintable(boxes.boxes.first().text));
    QVERIFY(boxes.boxes.first().text.contains(reason));
    QVERIFY(opened.isEmpty());
    const QString log = home->errorLog();
    // The log entry holds the label, a tab and the reason in brackets; a single newline means the
    // failure was written once.
    QVERIFY2(log.contains("in " + label + "\t(" + reason), qPrintable(log));
    QCOMPARE(log.count('\n'), 1);
}

void tst_reports::columnWidths_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("column");
    // The rows expect the list width less a 240 twip margin, halved and taken down to a step of
    // 50: 5339 gives 2549.5, which stays 2500, while 5340 gives exactly 2550; at or below the
    // margin the width is 0, never negative.
    QTest::newRow("5240") << 5240 << 2500;
    QTest::newRow("99 wider") << 5339 << 2500;
    QTest::newRow("100 wider") << 5340 << 2550;
    QTest::newRow("margin only") << 240 << 0;
    QTest::newRow("narrower than the margin") << 100 << 0;
}

void tst_reports::columnWidths() {
    QFETCH(int, list);
    QFETCH(int, column);
    QCOMPARE(frmMdiReports::ReportColumnTwips(list), column);
}

void tst_reports::columnsShareTheList() {
    Host host;
    frmMdiReports page(host);
    page.resize(640, 420);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTreeWidget* lvw = page.lvwReports();
    // Both columns get the same width, found by turning the list's pixel width into twips at 15
    // per pixel and the result back into pixels.
    QCOMPARE(lvw->columnWidth(0), lvw->columnWidth(1));
    QCOMPARE(lvw->columnWidth(0), frmMdiReports::ReportColumnTwips(lvw->width() * 15) / 15);
}

void tst_reports::descriptionsWrapWhole_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("otherLanguage");
    QTest::newRow("English") << 0 << 2;
    QTest::newRow("German") << 2 << 0;
}

// At the main window's first size every report's name and description show whole, the long
// descriptions over two lines; they wrap anew when the window widens and when the language
// changes.
void tst_reports::descriptionsWrapWhole() {
    QFETCH(int, language);
    QFETCH(int, otherLanguage);
    // The language is set and the translations opened before the main window is built, so the page
    // is created in that language.
    gTranslator->language = language;
    gTranslator->Open();
    frmMain main;
    // The user type is set before the reports page is reached.
    main.setUserType(1);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.GoReports();
    auto* page = qobject_cast<frmMdiReports*>(main.CurrentPage());
    QVERIFY(page);
    QTreeWidget* list = page->lvwReports();
    // The reader report's description is the longest, so it alone shows whether wrapping happens.
    const QModelIndex longest = list->model()->index(kKeys.indexOf("ReaderReport"), 1);
    // Layout runs through events, so QTRY_VERIFY waits until the row has wrapped.
    QTRY_VERIFY(Wrapped(list, longest));
    QCOMPARE(FirstCutCell(list), QString());
    QCOMPARE(HeadingsOrWidthCut(list), QString());
    // Every row shows its description translated from the entry at its row in ReportKinds(), so
    // the list and that table share one order.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        QCOMPARE(list->topLevelItem(row)->text(1),
                 Translate(QLatin1String(ReportKinds().at(row).description)));

    const QSize first = main.size();
    // At 1400 pixels wide the longest description fits on one line and must no longer wrap.
    main.resize(1400, first.height());
    QTRY_VERIFY(!Wrapped(list, longest));
    QCOMPARE(FirstCutCell(list), QString());

    // The first size comes back before the language changes, so the rewrap after Translate is
    // checked at the width where it wraps.
    main.resize(first);
    gTranslator->language = otherLanguage;
    gTranslator->Open();
    page->Translate();
    QTRY_VERIFY(Wrapped(list, longest));
    QCOMPARE(FirstCutCell(list), QString());
    QCOMPARE(HeadingsOrWidthCut(list), QString());
}

void tst_reports::companyAndPrintDate() {
    // With no company lines, slots 1 to 3 each still end with a CRLF, giving three empty lines.
    gCompanyInfo = {};
    QCOMPARE(CompanyText(), QString("\r\n\r\n\r\n"));
    // Slot 2 is left empty: its line stays as a bare CRLF between the other two.
    gCompanyInfo[1] = "ACME Security";
    gCompanyInfo[3] = "North Gate";
    QCOMPARE(CompanyText(), QString("ACME Security\r\n\r\nNorth Gate\r\n"));
    // The company text is global, so it is cleared again for the tests that follow.
    gCompanyInfo = {};

    const QDateTime now(QDate(2026, 3, 9), QTime(7, 5, 59));
    // The expected date uses the same locale and short format as the report, so the test holds
    // under any locale; it only requires the year written in full.
    const QString date = QLocale().toString(now.date(), GetShortDateFormat());
    QVERIFY(date.contains("2026"));
    // The date is followed by the given separator and the time as hours and minutes; the seconds
    // are dropped, not rounded, so 59 seconds still give 05.
    QCOMPARE(PrintDateText("    ", now), date + "    07:05");
    const ReportTexts texts = SharedReportTexts();
    QCOMPARE(texts.MyPrintDate, QString("Print Date:"));
    QCOMPARE(texts.MyPageHeader, QString("TK-22 Trevano Reports"));
    QCOMPARE(texts.EndOfReport, QString("End Of Report"));
}

void tst_reports::windowPlacement_data() {
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("mainWidth");
    QTest::addColumn<QRect>("expected");
    // All values are in twips. The rows expect the height to be the screen's less 720 (16200 gives
    // 15480, 9000 gives 8280), the width 12630 whenever the screen is at least that wide, even
    // when the main window is wider, and the main window's width on a narrower screen.
    QTest::newRow("wide screen") << 28800 << 16200 << 9615 << QRect(0, 0, 12630, 15480);
    QTest::newRow("exactly wide enough") << 12630 << 9000 << 20000 << QRect(0, 0, 12630, 8280);
    QTest::newRow("narrow screen: the main window's width")
        << 12615 << 9000 << 9615 << QRect(0, 0, 9615, 8280);
}

void tst_reports::windowPlacement() {
    QFETCH(int, screenWidth);
    QFETCH(int, screenHeight);
    QFETCH(int, mainWidth);
    QFETCH(QRect, expected);
    QCOMPARE(ReportWindowTwips(screenWidth, screenHeight, mainWidth), expected);
}

void tst_reports::showReportPlacesThePreview() {
    // InitRptTmp must succeed first: it makes the empty report table the rows go into.
    QVERIFY(InitRptTmp());
    for (int i = 0; i < 30; ++i)
        gConn->Execute("INSERT INTO tblReportTemp (Field0) VALUES (?)", {QString::number(i)});
    ReportLayout layout;
    layout.caption = "Hardware List Report";
    // A 600 twip page header with one left-aligned label, then a 285 twip detail section showing
    // Field0; 30 such rows fit on one page, so the preview says "Page 1 of 1".
    layout.AddSection(ReportSection::PageHeader, "Section2", 600)
        .AddLabel("lblPrinted", {0, 0, 3000, 240}, ReportAlign::Left, false, "%d %t");
    layout.AddSection(ReportSection::Detail, "Section1", 285)
        .AddField("Field0", "Field0", {0, 15, 1410, 240});
    Host host;
    host.width = 9300;
    QString title, pageText;
    QRect geometry;
    // The preview comes after the layout pass, which lets events run: wait for it.
    ReportTableSource rows(*gConn, "tblReportTemp");
    bool shown = false;
    // WithPreview runs the first function and, once the preview is up, passes it to the second;
    // the values are copied out there because the preview does not outlive that call.
    QVERIFY(PreviewChecks::WithPreview([&] { shown = ShowReport(layout, rows, host); },
                                       [&](ReportPreview& preview) {
                                           title = preview.windowTitle();
                                           pageText = preview.PageText();
                                           geometry = QRect(preview.pos(), preview.size());
                                       }));
    QVERIFY(shown);
    QCOMPARE(title, QString("Hardware List Report"));
    QCOMPARE(pageText, QString("Page 1 of 1"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The expected placement is ReportWindowTwips for the screen in twips and the host's width,
    // turned back into pixels at 15 per pixel and put at the screen's top-left corner.
    const QRect twips = ReportWindowTwips(screen.width() * 15, screen.height() * 15, host.width);
    QCOMPARE(geometry, QRect(screen.topLeft(), QSize(twips.width() / 15, twips.height() / 15)));
    // The preview leaves no statement open: the table can go at once.
    gConn->Execute("DROP TABLE tblReportTemp");
}

void tst_reports::reportTable() {
    // The table must not exist beforehand, so this checks that InitRptTmp creates it.
    QVERIFY(!TableExists("tblReportTemp"));
    QVERIFY(InitRptTmp());
    // ID comes first, then ten text fields, Field0 to Field9.
    QCOMPARE(tableColumns("tblReportTemp"),
             QStringList({"ID", "Field0", "Field1", "Field2", "Field3", "Field4", "Field5",
                          "Field6", "Field7", "Field8", "Field9"}));
    for (int i = 0; i < 3; ++i)
        gConn->Execute("INSERT INTO tblReportTemp (Field0) VALUES ('x')");
    // A second call on a table that exists empties it instead of making it anew.
    QVERIFY(InitRptTmp());
    QCOMPARE(gConn->Query("SELECT count(*) AS n FROM tblReportTemp").first().integer("n"), 0);
    // The IDs go on growing after the table was emptied.
    QCOMPARE(gConn->Insert("INSERT INTO tblReportTemp (Field0) VALUES ('y')"), qint64(4));

    // A table whose name differs only in case is the same table to the database.
    gConn->Execute("DROP TABLE tblReportTemp");
    // A table of the same name in upper case, already holding a row, stands in for a leftover
    // table.
    gConn->Execute("CREATE TABLE TBLREPORTTEMP (ID INTEGER PRIMARY KEY AUTOINCREMENT, Field0 "
                   "TEXT, Field1 TEXT, Field2 TEXT, Field3 TEXT, Field4 TEXT, Field5 TEXT, "
                   "Field6 TEXT, Field7 TEXT, Field8 TEXT, Field9 TEXT)");
    gConn->Execute("INSERT INTO TBLREPORTTEMP (Field0) VALUES ('old')");
    QVERIFY(TableExists("tblReportTemp"));
    QVERIFY(InitRptTmp());
    QCOMPARE(gConn->Query("SELECT count(*) AS n FROM tblReportTemp").first().integer("n"), 0);
    // Emptying it logs nothing.
    QVERIFY(home->errorLog().isEmpty());
}

void tst_reports::reportTableFailures() {
    BoxRecorder boxes;
    // query_only makes SQLite refuse every write on this connection, so the table can be neither
    // made nor emptied.
    gConn->Execute("PRAGMA query_only = 1");
    // The failure is logged under the routine that makes the table.
    QVERIFY(!InitRptTmp()); // cannot be created
    QVERIFY(home->errorLog().contains("in CreateTblReportTemp of Module mDbUtil\t("));
    QVERIFY(!TableExists("tblReportTemp"));

    gConn->Execute("PRAGMA query_only = 0");
    QVERIFY(InitRptTmp());
    gConn->Execute("INSERT INTO tblReportTemp (Field0) VALUES ('kept')");
    gConn->Execute("PRAGMA query_only = 1");
    // A failed emptying is logged under InitRptTmp, and the rows already there are kept.
    QVERIFY(!InitRptTmp()); // cannot be emptied: the old rows stay
    gConn->Execute("PRAGMA query_only = 0");
    QVERIFY(home->errorLog().contains("in InitRptTmp of Module mDbUtil\t("));
    QCOMPARE(gConn->Query("SELECT Field0 FROM tblReportTemp").first().text("Field0"),
             QString("kept"));
    // These failures only go to the log; no box is shown.
    QVERIFY(boxes.boxes.isEmpty());
}

// A crash leaves the scratch file with rows in it, or torn; an older program left its report
// table in the database itself. The next start clears both, and the rows it then writes are
// never on disk in clear.
void tst_reports::scratchClearedAtStart() {
    // The scratch file's path follows from the database's path, and the open connection must use
    // that same file.
    const QString scratch = ScratchFilePath(home->databasePath());
    QVERIFY(gConn->HasScratch());
    QCOMPARE(QFileInfo(gConn->ScratchPath()).absoluteFilePath(),
             QFileInfo(scratch).absoluteFilePath());
    QVERIFY(InitRptTmp());
    gConn->Execute("INSERT INTO tblReportTemp (Field0) VALUES ('left by a crash')");
    QVERIFY(gConn->InScratch("tblReportTemp"));
    // As a crash leaves it: the file stays, with its rows and a torn journal.
    QVERIFY(QFile::copy(scratch, scratch + ".kept"));
    home->closeGlobals();
    QVERIFY(!QFile::exists(scratch)); // a clean end leaves nothing
    // Renaming the copy back leaves the file as a crash would, rows and all.
    QVERIFY(QFile::rename(scratch + ".kept", scratch));
    // Any journal left beside it is garbage, as after a torn write.
    QFile journal(scratch + "-journal");
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write("torn");
    journal.close();
    {
        // A separate connection puts a table in the database itself, as an older program did; it
        // closes when the block ends.
        DbConnection older;
        older.Open(home->databasePath(), DatabaseKey());
        older.Execute("CREATE TABLE tblCustom (tButtonCode VARCHAR NULL)");
        older.Execute("INSERT INTO tblCustom VALUES ('old')");
    }

    home->openGlobals();
    // At the next start the scratch file is usable again, the leftover tables are gone from both
    // places and the journal is removed.
    QVERIFY(gConn->HasScratch());
    QVERIFY(!TableExists("tblReportTemp"));
    QVERIFY(!TableExists("tblCustom"));
    QVERIFY(!QFile::exists(scratch + "-journal"));
    QVERIFY(InitRptTmp());
    QCOMPARE(gConn->Query("SELECT count(*) AS n FROM tblReportTemp").first().integer("n"), 0);
    gConn->Execute("INSERT INTO tblReportTemp (Field0) VALUES ('Night Round 0000ABCD')");
    // The new row is in the scratch database, not in main.
    QVERIFY(
        gConn->Query("SELECT name FROM main.sqlite_master WHERE name = 'tblReportTemp'").isEmpty());
    QFile file(scratch);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() > 0);
    // Neither the row's text nor the header every unencrypted SQLite file starts with appears in
    // the file, so the scratch file is written keyed.
    QVERIFY(!bytes.contains("Night Round"));
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(home->errorLog().isEmpty());
}

// Without a scratch file the reports keep their tables in the database, as they always did,
// and the error log says why.
void tst_reports::scratchUnusable() {
    home->closeGlobals();
    const QString scratch = ScratchFilePath(home->databasePath());
    // A folder in its place can be neither removed nor opened as a database.
    QVERIFY(QDir().mkpath(QDir(scratch).filePath("inside")));
    home->openGlobals();
    QVERIFY(!gConn->HasScratch());
    // The log names the scratch database and why it could not be used.
    QVERIFY2(home->errorLog().contains("The report scratch database"),
             qPrintable(home->errorLog()));
    QVERIFY(InitRptTmp());
    gConn->Execute("INSERT INTO tblReportTemp (Field0) VALUES ('x')");
    // Without scratch, InitRptTmp makes the table in the database itself, where main finds it.
    QCOMPARE(gConn->Query("SELECT count(*) AS n FROM main.tblReportTemp").first().integer("n"), 1);
    // Emptying works there as well.
    QVERIFY(InitRptTmp());
    QCOMPARE(gConn->Query("SELECT count(*) AS n FROM tblReportTemp").first().integer("n"), 0);
}

// Emptying by a fresh file keeps the tables and their counters, and never takes another
// report's rows or a file a statement still reads.
void tst_reports::scratchEmptiedWithItsFile() {
    QVERIFY(InitRptTmp());
    gConn->Execute("INSERT INTO tblReportTemp (Field0) VALUES ('a'), ('b')");
    // ScratchDdl makes the table in the scratch database, beside tblReportTemp.
    gConn->Execute(gConn->ScratchDdl("CREATE TABLE tblXXXPatrol (tNumber VARCHAR NULL)"));
    gConn->Execute("INSERT INTO tblXXXPatrol VALUES ('1')");
    // Emptying by a fresh file would also take the patrol rows, so it is refused while another
    // scratch table holds rows, and nothing is removed.
    QVERIFY(!gConn->EmptyScratchTable("tblReportTemp")); // the schedule still holds a row
    QCOMPARE(gConn->Query("SELECT count(*) AS n FROM tblReportTemp").first().integer("n"), 2);
    gConn->Execute("DELETE FROM tblXXXPatrol");
    {
        // A statement still reading the file also makes EmptyScratchTable refuse, and the cursor
        // reads on.
        DbCursor reading(*gConn, "SELECT Field0 FROM tblReportTemp");
        QVERIFY(reading.Next());
        QVERIFY(!gConn->EmptyScratchTable("tblReportTemp"));
        QVERIFY(reading.Next()); // the cursor goes on reading
    }
    // A table of the database itself cannot be emptied this way.
    QVERIFY(!gConn->EmptyScratchTable("tblEvents")); // not a scratch table
    // With the other table empty and no reader left, emptying succeeds.
    QVERIFY(gConn->EmptyScratchTable("tblReportTemp"));
    QCOMPARE(gConn->Query("SELECT count(*) AS n FROM tblReportTemp").first().integer("n"), 0);
    // The other scratch table is still there in the fresh file.
    QVERIFY(gConn->InScratch("tblXXXPatrol"));
    // Rows a and b took IDs 1 and 2, and the counter survives the new file, so the next ID is 3.
    QCOMPARE(gConn->Insert("INSERT INTO tblReportTemp (Field0) VALUES ('c')"), qint64(3));
    QVERIFY(QFileInfo(gConn->ScratchPath()).size() > 0);
    QVERIFY(home->errorLog().isEmpty());
}

// Another program writing the database stops a report's own transaction, never the scratch
// database: the next report's rows go there, and the database file neither grows nor keeps
// free pages.
void tst_reports::scratchKeptUnderAnotherWriteLock() {
    // A short busy timeout lets the blocked transaction fail within 200 ms instead of waiting.
    gConn->ExecuteScript("PRAGMA busy_timeout = 200;");
    QVERIFY(InitRptTmp());
    gConn->Execute("INSERT INTO tblReportTemp (Field0) VALUES ('a')");
    // The database's size in pages, taken before, to check that the report rows never reach it.
    const qint64 pages = gConn->Query("PRAGMA main.page_count").first().integer("page_count");
    {
        DbConnection other;
        other.Open(home->databasePath(), DatabaseKey());
        // BEGIN IMMEDIATE takes the database's write lock on the other connection.
        other.ExecuteScript("BEGIN IMMEDIATE;");
        // Report tables live in the scratch database, so they can still be made and emptied under
        // that lock.
        QVERIFY(InitRptTmp());
        QVERIFY(gConn->HasScratch());
        bool locked = false;
        try {
            // Opening a transaction is what fails: its constructor throws AppError with
            // SQLITE_BUSY.
            DbTransaction report(*gConn);
        } catch (const AppError& e) {
            locked = e.number == SQLITE_BUSY;
        }
        QVERIFY(locked);
        other.ExecuteScript("ROLLBACK;");
    }
    // Once the lock is gone, a report table made in scratch takes 5000 rows in one transaction.
    gConn->Execute(gConn->ScratchDdl("CREATE TABLE tblCustom (tButtonName TEXT)"));
    {
        DbTransaction report(*gConn);
        gConn->ExecuteScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 5000) INSERT INTO tblCustom SELECT 'Gate ' || i FROM n;");
        report.Commit();
    }
    QVERIFY(gConn->InScratch("tblCustom"));
    gConn->Execute("DROP TABLE tblCustom");
    // Neither the inserts nor the drop touched the database: same page count and no free pages.
    QCOMPARE(gConn->Query("PRAGMA main.page_count").first().integer("page_count"), pages);
    QCOMPARE(gConn->Query("PRAGMA main.freelist_count").first().integer("freelist_count"), 0);
    QVERIFY2(home->errorLog().isEmpty(), qPrintable(home->errorLog()));
}

void tst_reports::scratchUnwritableMidSession_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("firstShown"); // the report that meets the fault shows its rows
    QTest::addColumn<QString>("logged");
    // The two log texts: the reports go back to the database, or a new scratch file is made.
    const QString kept = "the reports keep their tables in ";
    const QString anew = "it has been made anew";
    // Each fault is tried on the shared report table and on a report table of its own.
    for (const QString& report : QStringList{"hardware", "patrol"}) {
        const char* name = report == "hardware" ? "hardware list (the shared table), "
                                                : "patrol schedule (a table of its own), ";
        // Seen before the report writes: the file refuses every write.
        QTest::newRow(qPrintable(name + QString("immutable file")))
            << report << "immutable" << true << kept;
        // Seen only when a write fails: that report says why, the next one works.
        QTest::newRow(qPrintable(name + QString("no journal can be made")))
            << report << "journalBlocked" << false << kept;
        QTest::newRow(qPrintable(name + QString("file overwritten")))
            << report << "overwritten" << false << anew;
        // No longer the file the program made: found before the report writes.
        QTest::newRow(qPrintable(name + QString("replaced by another database")))
            << report << "replacedByFile" << true << anew;
        QTest::newRow(qPrintable(name + QString("replaced by a symbolic link")))
            << report << "replacedByLink" << true << anew;
        QTest::newRow(qPrintable(name + QString("replaced by a folder")))
            << report << "replacedByFolder" << true << kept;
    }
}

// The scratch file stops taking writes while the program runs: the reports after it show
// their rows again, in a scratch file made anew or in the database, and the error log says
// so once.
void tst_reports::scratchUnwritableMidSession() {
    QFETCH(QString, report);
    QFETCH(QString, fault);
    QFETCH(bool, firstShown);
    QFETCH(QString, logged);
    // One site, a button on it, and a tour with one point on that button, so both reports have at
    // least one row.
    const qint64 site = gConn->Insert("INSERT INTO tblListItems (tName, tDesc, wType) VALUES "
                                      "('North', '', 1)");
    gConn->Insert("INSERT INTO tblButtons (lParentID, tButtonCode, tButtonName, tButtonDesc) "
                  "VALUES (?, '00000A', 'Gate', '')",
                  {site});
    const qint32 tour = qint32(gConn->Insert("INSERT INTO tblTours (tName, tDesc, iTolerance, "
                                             "dtStartTime) VALUES ('Round', '', 5, '08:00:00')"));
    gConn->Insert("INSERT INTO tblTourPoints (lParentID, lIndex, dtTime, tButtonCode) VALUES "
                  "(?, 1, '00:10:00', '00000A')",
                  {tour});
    Host host;
    QStringList told;
    // Builds the chosen report under a preview, reads its rows while the preview is open, keeps
    // the texts of any boxes and returns the rows joined by newlines, or nothing when no preview
    // appeared.
    const auto run = [&] {
        BoxRecorder boxes;
        QStringList rows;
        const bool shown = PreviewChecks::WithPreview(
            [&] {
                if (report == "hardware")
                    BuildHardwareListReport(true, true, true, host);
                else
                    BuildPatrolScheduleReport(tour, host);
            },
            [&](ReportPreview&) {
                rows = report == "hardware"
                           ? PreviewChecks::TableRows("tblReportTemp",
                                                      {"Field0", "Field1", "Field2", "Field3"})
                           : PreviewChecks::TableRows("tblXXXPatrol",
                                                      {"tNumber", "tTime", "tSite", "tLocName"});
            });
        told = boxes.texts();
        return shown ? rows.join('\n') : QString();
    };
    // A first run before any fault gives the rows later runs must match and makes sure the scratch
    // file is in use.
    const QString rows = run();
    QVERIFY(!rows.isEmpty());
    QVERIFY(gConn->HasScratch());
    const QString scratch = gConn->ScratchPath();
    std::function<void()> mend = [] {};
    if (fault == "immutable") {
        // When the flag cannot be set, for example without the privilege or on a file system that
        // lacks it, the test skips instead of failing.
        const QString why = setImmutable(scratch, true);
        if (!why.isEmpty())
            QSKIP(qPrintable("The scratch file cannot be made immutable here: " + why));
        // The flag is cleared at the end, so the file can be removed afterwards.
        mend = [scratch] { setImmutable(scratch, false); };
    } else if (fault == "journalBlocked") {
        // A folder where SQLite would write its rollback journal makes the next write to the file
        // fail.
        QVERIFY(QDir().mkpath(scratch + "-journal/inside"));
    } else if (fault == "replacedByFile") {
        // A keyed copy with the same tables, put in its place in one rename.
        QVERIFY(QFile::copy(scratch, scratch + ".copy"));
        // rename replaces the file in one step, so the program never sees it missing.
        QCOMPARE(::rename(QFile::encodeName(scratch + ".copy").constData(),
                          QFile::encodeName(scratch).constData()),
                 0);
    } else if (fault == "replacedByLink") {
        // The file it leads to is someone else's: it stays as it is.
        const QString elsewhere = home->file("elsewhere.txt");
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not the program's");
        other.close();
        QVERIFY(QFile::remove(scratch));
        // The scratch path now leads through a symbolic link to a file the program did not make.
        QVERIFY(QFile::link(elsewhere, scratch));
    } else if (fault == "replacedByFolder") {
        QVERIFY(QFile::remove(scratch));
        QVERIFY(QDir().mkpath(scratch + "/inside"));
    } else {
        // The overwritten case: the file is filled with as many x bytes as it had.
        QFile junk(scratch);
        QVERIFY(junk.open(QIODevice::ReadWrite));
        junk.write(QByteArray(int(junk.size()), 'x'));
    }
    // The guard runs mend on every way out of the test, including a failed check.
    const auto mended = qScopeGuard([&] { mend(); });

    // A fault found before writing leaves that report showing its rows; one found only when a
    // write fails leaves it without a preview and with one box saying why.
    QCOMPARE(run(), firstShown ? rows : QString());
    QCOMPARE(told.size(), firstShown ? 0 : 1);
    // The next two reports both show the same rows as before the fault.
    QCOMPARE(run(), rows);
    QCOMPARE(run(), rows);
    const QString log = home->errorLog();
    // However many reports ran, the log names the scratch file once, with its native path and what
    // happened next.
    QCOMPARE(log.count("The report scratch database "), 1);
    QVERIFY2(log.contains("The report scratch database " + QDir::toNativeSeparators(scratch)) &&
                 log.contains(logged),
             qPrintable(log));
    // Following the link must not have written to the file it leads to.
    if (fault == "replacedByLink") {
        QFile elsewhere(home->file("elsewhere.txt"));
        QVERIFY(elsewhere.open(QIODevice::ReadOnly));
        QCOMPARE(elsewhere.readAll(), QByteArray("not the program's"));
    }
}

TREVANO_TEST_MAIN(tst_reports)
#include "tst_reports.moc"
