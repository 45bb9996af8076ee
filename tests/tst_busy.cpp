// The main window while a link sequence runs or a modal dialog is open: every menu and toolbar
// entry and every push button of every page is disabled and refused on every path, a port
// change reaches no other station, and closing the window waits for the sequence.
#include "AssistiveClient.h"
#include "BriskTimings.h"
#include "DownloadLogs.h"
#include "DownloadPage.h"
#include "HelpViewer.h"
#include "Page.h"
#include "Settings.h"
#include "SimulatedDock.h"
#include "TestHome.h"
#include "cLinkSequence.h"
#include "cSerialLink.h"
#include "frmMDISetup.h"
#include "frmMain.h"
#include "frmMdiDownload.h"
#include "frmPrpComms.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"
#include "mMainEntries.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A fifth of the line's pauses: the simulated station answers at once.
const cLinkTimings kTimings = BriskTimings(0.2);

QString modalClass() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? QString(modal->metaObject()->className()) : QString();
}

// The rows of every table a page's button could write, as "table:count".
QStringList tableRows() {
    QStringList out;
    for (const char* table :
         {"tblListItems", "tblButtons", "tblTours", "tblTourPoints", "tblReaders", "tblEvents"})
        out << QString("%1:%2").arg(table).arg(
            gConn->Query(QString("SELECT count(*) AS n FROM %1").arg(table)).first().integer("n"));
    return out;
}

// The names of the page's push buttons that are enabled, sorted.
QStringList usableButtons(const Page* page) {
    QStringList names;
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->isEnabled())
            names << button->objectName();
    names.sort();
    return names;
}

// What an entry could change or open, taken just before and after the entries are tried.
struct Snapshot {
    const Page* page = nullptr;
    bool portOpen = false;
    int port = 0;
    QByteArray settings;
    int helpShown = 0;
    bool windowShown = false;
    int boxes = 0, fileDialogs = 0;

    QStringList differences(const Snapshot& o) const {
        QStringList out;
        if (page != o.page)
            out << "page";
        if (portOpen != o.portOpen || port != o.port)
            out << "port";
        if (settings != o.settings)
            out << "settings";
        if (helpShown != o.helpShown)
            out << "help";
        if (windowShown != o.windowShown)
            out << "window";
        if (boxes != o.boxes)
            out << "box";
        if (fileDialogs != o.fileDialogs)
            out << "file dialog";
        return out;
    }
};

} // namespace

class tst_busy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entriesRefused_data();
    void entriesRefused();
    void pageButtonsRefused_data();
    void pageButtonsRefused();
    void everyPageButtonHeld_data();
    void everyPageButtonHeld();
    void portChangeInThePauseReachesNoOtherStation();
    void closingWaitsForTheSequence();

private:
    // A main window on its home page, connected to `dock` at the scaled timings.
    void dockWindow(SimulatedDock& dock);
    Snapshot snapshot() const;
    // A download's touches are stored: its pause, erase and clock run under the Status window.
    bool inLastSteps() const;
    // Tries every entry on every path and notes what was enabled or did anything.
    void tryEveryEntry();
    // While `closer` runs, a modal window other than `own` that a refused press would have
    // opened is noted in `opened` and closed at once.
    void closeOthers(QTimer& closer, const QString& own);

    std::unique_ptr<TestHome> home;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<FileAnswers> files;
    QStringList enabledWhileBusy, effects, opened;
};

void tst_busy::init() {
    home = std::make_unique<TestHome>();
    home->openGlobals();
    gDocked = false;
    gReceiveEnabled = false;
    gAutoSetTime = true;
    boxes = std::make_unique<BoxRecorder>();
    files = std::make_unique<FileAnswers>(QStringList{});
    window = std::make_unique<frmMain>();
    window->SerialLink().setTimings(kTimings);
    window->setUserType(1);
    window->show();
    enabledWhileBusy.clear();
    effects.clear();
    opened.clear();
}

void tst_busy::cleanup() {
    window.reset();
    files.reset();
    boxes.reset();
    home.reset();
}

void tst_busy::dockWindow(SimulatedDock& dock) {
    window->GoHome();
    QVERIFY(gDocked);
    dock.clearJournal();
    boxes->boxes.clear();
}

bool tst_busy::inLastSteps() const {
    auto* label = window->CurrentPage()->findChild<QLabel*>("lblMsg");
    return modalClass() == "frmDownload" && label && label->isVisible() &&
           label->text().startsWith("Download Successful");
}

Snapshot tst_busy::snapshot() const {
    Snapshot s;
    s.page = window->CurrentPage();
    s.portOpen = window->SerialLink().IsOpen();
    s.port = window->SerialLink().PortNumber();
    QFile file(Settings::FileName());
    if (file.open(QIODevice::ReadOnly))
        s.settings = file.readAll();
    for (QWidget* top : QApplication::topLevelWidgets())
        s.helpShown += qobject_cast<HelpViewer*>(top) && top->isVisible() ? 1 : 0;
    s.windowShown = window->isVisible();
    s.boxes = int(boxes->boxes.size());
    s.fileDialogs = int(files->dialogs.size());
    return s;
}

void tst_busy::closeOthers(QTimer& closer, const QString& own) {
    QObject::connect(&closer, &QTimer::timeout, [this, own] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modalClass() != own) {
            opened << modalClass();
            modal->close();
        }
    });
    closer.start(5);
}

void tst_busy::tryEveryEntry() {
    QTimer closer;
    closeOthers(closer, modalClass());
    const Snapshot before = snapshot();
    const QStringList menus{"mnuFile", "mnuTools", "mnuHelp"};
    for (const QString& name : MainEntryNames()) {
        QAction* entry = window->Action(name);
        if (menus.contains(name))
            continue;
        if (entry->isVisible() && entry->isEnabled())
            enabledWhileBusy << name;
        pressAsAssistiveClient(entry);
        entry->trigger();
        emit entry->triggered(false); // as any path that reaches the handler
    }
    // The page operations called as they are.
    window->GoHome();
    window->GoOnline();
    window->GoReports();
    window->GoSetup();
    window->GoOptions();
    effects << snapshot().differences(before);
}

void tst_busy::entriesRefused_data() {
    QTest::addColumn<QString>("sequence");
    QTest::newRow("connecting") << "connecting";
    QTest::newRow("connecting, the Retry box") << "retry box";
    QTest::newRow("download window") << "download window";
    QTest::newRow("download, the pause after the store") << "pause";
    QTest::newRow("erasing the reader") << "erase";
    QTest::newRow("reader options and clock") << "options";
    QTest::newRow("firmware version") << "firmware";
    QTest::newRow("reading a reader ID") << "reader id";
    QTest::newRow("modal dialog: About") << "about";
    QTest::newRow("modal dialog: Com Options") << "com options";
}

// Each entry, pressed as an assistive client would, triggered, or its signal fired, opens
// nothing and changes nothing while the sequence runs; afterwards the entries are back.
void tst_busy::entriesRefused() {
    QFETCH(QString, sequence);
    SimulatedDock dock;
    dock.setLog(DockStation::MakeTouches(5, 1, {"12AB3F"}, kDay));
    if (sequence != "connecting" && sequence != "retry box")
        dockWindow(dock);
    if (sequence == "retry box") {
        dock.setSilent(true);
        boxes->answers = {Boxes::AnswerIgnore};
    }
    if (sequence == "erase")
        boxes->answers = {Boxes::AnswerYes};

    // When the sequence is under way, and which modal window is its own and is closed after.
    std::function<bool()> underWay;
    bool closeOwn = false;
    if (sequence == "connecting")
        underWay = [] { return modalClass() == "frmGoOnline"; };
    else if (sequence == "download window" || sequence == "firmware" || sequence == "reader id")
        underWay = [] { return modalClass() == "frmDownload"; };
    else if (sequence == "pause")
        underWay = [this] { return inLastSteps(); };
    else if (sequence == "erase")
        underWay = [this] { return boxes->boxes.size() == 1 && modalClass().isEmpty(); };
    else {
        // A dialog of its own, closed once the entries were tried.
        const QString dialog = sequence == "options" ? "frmSetTime"
                               : sequence == "about" ? "frmAbout"
                                                     : "frmPrpComms";
        if (sequence == "options" || sequence == "about" || sequence == "com options") {
            underWay = [dialog] { return modalClass() == dialog; };
            closeOwn = true;
        }
    }

    bool tried = false;
    const auto attempt = [&] {
        if (tried)
            return;
        tried = true;
        tryEveryEntry();
        if (closeOwn)
            QApplication::activeModalWidget()->close();
    };
    if (sequence == "retry box")
        boxes->onBox = [&](const Boxes::Box&) { attempt(); };
    bool readClicked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (underWay && underWay()) {
            attempt();
        } else if (modalClass() == "frmFirmwareVersion") {
            QApplication::activeModalWidget()->close();
        } else if (modalClass() == "frmAddReader") {
            QWidget* dialog = QApplication::activeModalWidget();
            if (tried)
                dialog->close();
            else if (!readClicked)
                QTimer::singleShot(0, dialog->findChild<QPushButton*>("cmdRead"),
                                   &QPushButton::click);
            readClicked = true;
        }
    });
    watch.start(5);

    if (sequence == "connecting" || sequence == "retry box") {
        window->GoHome();
    } else if (sequence == "reader id") {
        window->GoSetup();
        qobject_cast<frmMDISetup*>(window->CurrentPage())->AddReader();
    } else if (sequence == "download window" || sequence == "pause") {
        window->GoOnline();
        qobject_cast<frmMdiDownload*>(window->CurrentPage())->DownloadReader();
    } else {
        const QString entry = sequence == "erase"      ? "mnuToolsClearPipe"
                              : sequence == "options"  ? "mnuToolsPipeOptions"
                              : sequence == "firmware" ? "mnuToolsReaderFW"
                              : sequence == "about"    ? "mnuHelpAbout"
                                                       : "mnuViewOptions";
        window->Action(entry)->trigger();
    }
    watch.stop();
    QVERIFY(tried);
    QCOMPARE(enabledWhileBusy, QStringList());
    QCOMPARE(effects, QStringList());
    QCOMPARE(opened, QStringList());
    QVERIFY(window->isVisible());

    // Over, the window is usable again.
    QVERIFY(!window->Busy());
    QVERIFY(window->Action("mnuToolsLanguage")->isEnabled());
    QVERIFY(window->Action("mnuFileExit")->isEnabled());
    QVERIFY(window->Action("mnuHelpAbout")->isEnabled());
}

void tst_busy::pageButtonsRefused_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("button");
    for (const char* state : {"firmware version", "erase wait", "modal dialog"})
        for (const char* button : {"cmdOnline_0", "cmdOnline_1"})
            QTest::addRow("%s, %s", state, button) << QString(state) << QString(button);
}

// The download page's own buttons, pressed as an assistive client would and their signal fired,
// during Tools > Reader Firmware Version, in the wait of Tools > Erase Reader, and under a modal
// dialog: nothing more goes on the line, no download window opens, no box. They are disabled
// while the sequence runs and usable after.
void tst_busy::pageButtonsRefused() {
    QFETCH(QString, state);
    QFETCH(QString, button);
    SimulatedDock dock;
    dock.setLog(DockStation::MakeTouches(5, 1, {"12AB3F"}, kDay));
    dockWindow(dock);
    window->GoOnline();
    const bool firmware = state == "firmware version";
    const bool erase = state == "erase wait";
    if (erase)
        boxes->answers = {Boxes::AnswerYes};
    const std::function<bool()> underWay = [&] {
        if (firmware)
            return modalClass() == "frmDownload";
        if (erase)
            return boxes->boxes.size() == 1 && modalClass().isEmpty();
        return modalClass() == "frmCompany";
    };

    bool pressed = false;
    QList<bool> enabledThen;
    int statusWindows = 0; // the most download windows seen at once
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        statusWindows =
            qMax(statusWindows, int(window->findChildren<QDialog*>("frmDownload").size()));
        if (modalClass() == "frmFirmwareVersion") {
            QApplication::activeModalWidget()->close();
            return;
        }
        if (pressed || !underWay())
            return;
        pressed = true;
        for (const char* name : {"cmdOnline_0", "cmdOnline_1"})
            enabledThen << window->CurrentPage()->findChild<QPushButton*>(name)->isEnabled();
        auto* pushed = window->CurrentPage()->findChild<QPushButton*>(button);
        pressAsAssistiveClient(pushed);
        emit pushed->clicked(false); // as any path that reaches the handler
        if (state == "modal dialog")
            QApplication::activeModalWidget()->close();
    });
    watch.start(5);
    const QString entry = firmware ? "mnuToolsReaderFW"
                          : erase  ? "mnuToolsClearPipe"
                                   : "mnuToolCompany";
    window->Action(entry)->trigger();
    watch.stop();

    QVERIFY(pressed);
    QCOMPARE(statusWindows, firmware ? 1 : 0);
    int downloads = 0;
    for (const DockStation::Request& r : dock.requests())
        downloads += r.code() == 0x72 && r.data.size() != 4 ? 1 : 0;
    QCOMPARE(downloads, firmware ? 1 : 0);
    QCOMPARE(eraseRequests(dock), erase ? 1 : 0);
    QCOMPARE(dock.count(0x12), 0);
    const QStringList eraseBoxes{"Are you sure you want to clear the reader? ", "Reader Erased"};
    QCOMPARE(boxes->texts(), erase ? eraseBoxes : QStringList());
    if (state != "modal dialog")
        QCOMPARE(enabledThen, (QList<bool>{false, false}));
    QVERIFY(!window->Busy());
    for (const char* name : {"cmdOnline_0", "cmdOnline_1"})
        QVERIFY2(window->CurrentPage()->findChild<QPushButton*>(name)->isEnabled(), name);
}

void tst_busy::everyPageButtonHeld_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("tab");            // of the Setup page
    QTest::addColumn<QStringList>("usable"); // the page's buttons enabled before and after
    QTest::addColumn<bool>("sequence");      // a link sequence runs, else a modal dialog is up
    const QStringList setup{"cmdSetup_0", "cmdSetup_1", "cmdSetup_2"};
    struct Row {
        const char* name;
        const char* page;
        int tab;
        QStringList usable;
    };
    const Row rows[] = {
        {"Home", "home", -1, {}},
        {"Download", "download", -1, {"cmdOnline_0", "cmdOnline_1"}},
        {"Reports", "reports", -1, {}},
        {"Setup, Sites", "setup", 0, setup},
        {"Setup, no Event Book", "setup", 1, {"cmdSetup_1"}},
        {"Setup, Tours", "setup", 2, setup + QStringList{"cmdTourCopy"}},
        {"Setup, Readers", "setup", 3, setup},
    };
    for (const bool sequence : {false, true})
        for (const Row& row : rows)
            QTest::addRow("%s, %s", row.name, sequence ? "link sequence" : "modal dialog")
                << QString(row.page) << row.tab << row.usable << sequence;
}

// Every push button of every page, pressed as an assistive client would and by click(), acts
// on nothing while a modal dialog is up or a link sequence runs: nothing is written, opened or
// asked. The buttons are disabled meanwhile and each shows its own state again afterwards.
void tst_busy::everyPageButtonHeld() {
    QFETCH(QString, page);
    QFETCH(int, tab);
    QFETCH(QStringList, usable);
    QFETCH(bool, sequence);
    // A row on every Setup tab but the event books', for Edit, Delete and Tour Copy to act on.
    const qint64 site =
        gConn->Insert("INSERT INTO tblListItems (tName, tDesc, wType) VALUES ('North', '', 1)");
    gConn->Execute("INSERT INTO tblButtons (lParentID, tButtonCode, tButtonName) "
                   "VALUES (?, '00000A', 'Gate')",
                   {site});
    const qint64 tour = gConn->Insert("INSERT INTO tblTours (tName, tDesc, iTolerance, "
                                      "dtStartTime) VALUES ('Night', '', 5, '00:00:00')");
    gConn->Execute("INSERT INTO tblTourPoints (lParentID, lIndex, dtTime, tButtonCode) "
                   "VALUES (?, 1, '00:10:00', '00000A')",
                   {tour});
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES ('0000ABCD', 'R')");
    SimulatedDock dock;
    dock.setLog(DockStation::MakeTouches(5, 1, {"00000A"}, kDay));
    dockWindow(dock);
    if (page == "download")
        window->GoOnline();
    else if (page == "reports")
        window->GoReports();
    else if (page == "setup")
        window->GoSetup();
    Page* shown = window->CurrentPage();
    if (tab >= 0)
        shown->findChild<QTabWidget*>("tabSetup")->setCurrentIndex(tab);
    QCOMPARE(usableButtons(shown), usable);
    const QStringList rows = tableRows();

    const QString own = sequence ? QString() : QString("frmCompany");
    QTimer closer;
    closeOthers(closer, own);
    QStringList usableThen, acted;
    const auto pressEach = [&] {
        usableThen = usableButtons(shown);
        for (QPushButton* button : shown->findChildren<QPushButton*>()) {
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            if (pressAsAssistiveClient(button))
                acted << button->objectName();
            button->click();
            if (clicked.count() > 0)
                acted << button->objectName();
        }
    };
    bool pressed = false;
    if (sequence) {
        const cLinkSequence running(window->SerialLink());
        pressEach();
        pressed = true;
    } else {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (pressed || modalClass() != own)
                return;
            pressed = true;
            pressEach();
            QApplication::activeModalWidget()->close();
        });
        watch.start(5);
        window->Action("mnuToolCompany")->trigger();
    }
    closer.stop();

    QVERIFY(pressed);
    QCOMPARE(usableThen, QStringList());
    QCOMPARE(acted, QStringList());
    QCOMPARE(opened, QStringList());
    QCOMPARE(boxes->texts(), QStringList());
    QCOMPARE(tableRows(), rows);
    QVERIFY(dock.requests().isEmpty());
    QCOMPARE(window->CurrentPage(), shown);
    QVERIFY(!window->Busy());
    QCOMPARE(usableButtons(shown), usable);
}

// Station B stands on COM3, station A on COM2. Com Options chosen in the pause after B's
// touches are stored, with COM2 picked should the dialog open: B is erased and its clock set,
// A hears nothing.
void tst_busy::portChangeInThePauseReachesNoOtherStation() {
    SimulatedDock stationA(2);
    SimulatedDock stationB(3);
    stationA.setLog(DockStation::MakeTouches(4, 1, {"00A1B2"}, kDay));
    stationB.setLog(DockStation::MakeTouches(5, 1, {"12AB3F"}, kDay));
    QVERIFY(Settings::SaveSetting("ComPort_Settings", "ComPort", "3"));
    dockWindow(stationB);
    QCOMPARE(window->SerialLink().PortNumber(), 3);
    stationA.clearJournal();

    bool dialogShown = false, pressed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<frmPrpComms*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->findChild<QComboBox*>("cboLocalPort")->setCurrentIndex(1); // COM2:
            dialog->findChild<QPushButton*>("cmdSetupOK")->click();
            return;
        }
        if (!pressed && inLastSteps()) {
            pressed = true;
            QAction* comOptions = window->Action("mnuViewOptions");
            QVERIFY(!comOptions->isEnabled());
            QVERIFY(pressAsAssistiveClient(comOptions));
            comOptions->trigger();
            emit comOptions->triggered(false);
        }
    });
    watch.start(5);
    window->GoOnline();
    qobject_cast<frmMdiDownload*>(window->CurrentPage())->DownloadReader();
    watch.stop();

    QVERIFY(pressed);
    QVERIFY(!dialogShown);
    QVERIFY2(stationA.requests().isEmpty(), "station A was spoken to");
    QCOMPARE(eraseRequests(stationB), 1);
    QVERIFY(stationB.clock().set);
    QVERIFY(stationB.logSlots().isEmpty());
    QCOMPARE(stationA.logSlots(),
             DockStation::SlotsFromTouches(DockStation::MakeTouches(4, 1, {"00A1B2"}, kDay)));
    QCOMPARE(window->SerialLink().PortNumber(), 3);
    QCOMPARE(Settings::GetSetting("ComPort_Settings", "ComPort"), QString("3"));
    QVERIFY(window->CurrentPage()->findChild<QLabel*>("lblMsg")->text().contains(
        "Reader Memory erased"));
}

// Closing the window in the pause after the store: the erase and the clock still reach the
// reader, the database stays open for them, and the window closes once they are done.
void tst_busy::closingWaitsForTheSequence() {
    SimulatedDock dock;
    dock.setLog(DockStation::MakeTouches(5, 1, {"12AB3F"}, kDay));
    dockWindow(dock);
    bool closed = false;
    bool stillOpen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!closed && inLastSteps()) {
            closed = true;
            window->close();
            stillOpen = window->isVisible() && gConn != nullptr;
        }
    });
    watch.start(5);
    window->GoOnline();
    qobject_cast<frmMdiDownload*>(window->CurrentPage())->DownloadReader();
    watch.stop();
    QVERIFY(closed);
    QVERIFY(stillOpen);
    QCOMPARE(eraseRequests(dock), 1);
    QVERIFY(dock.clock().set);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!gConn);
    QVERIFY(!Settings::GetSetting("Settings", "MainWidth").isEmpty()); // closed the usual way
}

QTEST_MAIN(tst_busy)
#include "tst_busy.moc"
