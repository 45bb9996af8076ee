// The rights of the main window's entries: the one table of entries in every state, the toolbar
// mask, and the real window's actions against them.
#include "HelpViewer.h"
#include "Page.h"
#include "Settings.h"
#include "TestHome.h"
#include "TestMain.h"
#include "frmMain.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"
#include "mMainEntries.h"
#include "mOperators.h"

#include <QDialog>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

constexpr int kMaster = Operator::Master, kUser = Operator::User;

// The name the window gives an action: its own, or for a menu's action the menu's.
QString entryName(const QAction* action) {
    const auto* menu = qobject_cast<const QMenu*>(action->parent());
    if (action->objectName().isEmpty() && menu && menu->menuAction() == action)
        return menu->objectName();
    return action->objectName();
}

// The toolbar's extension button, with its menu, only offers the toolbar's own actions that do
// not fit.
constexpr const char* kToolbarExtension = "qt_toolbar_ext_button";

bool inToolbarExtension(const QObject* object) {
    for (; object; object = object->parent())
        if (object->objectName() == QLatin1String(kToolbarExtension))
            return true;
    return false;
}

// Every action of the window that could act: not the separators, which draw a line, nor the
// toolbar's own toggle (looked at on its own), nor its extension's.
QList<QAction*> entryActions(const frmMain& w) {
    QList<QAction*> out;
    for (QAction* a : w.findChildren<QAction*>())
        if (!a->isSeparator() && a != w.tbrMain()->toggleViewAction() && !inToolbarExtension(a))
            out << a;
    return out;
}

// What an entry could open or change.
struct Effects {
    const Page* page = nullptr;
    bool windowShown = false;
    QStringList topLevels;
    QByteArray settings;
    QString operators, company;
    int language = 0;
    bool operator==(const Effects& o) const {
        return page == o.page && windowShown == o.windowShown && topLevels == o.topLevels &&
               settings == o.settings && operators == o.operators && company == o.company &&
               language == o.language;
    }
};

Effects effects(const frmMain& w) {
    Effects e;
    e.page = w.CurrentPage();
    e.windowShown = w.isVisible();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            e.topLevels << top->metaObject()->className();
    e.topLevels.sort();
    QFile file(Settings::FileName());
    if (file.open(QIODevice::ReadOnly))
        e.settings = file.readAll();
    if (gConn)
        for (const DbRow& r : gConn->Query("SELECT LoginName, Password FROM tblOperators"))
            e.operators += r.text("LoginName") + "=" + r.text("Password") + ";";
    for (int i = 1; i <= 4; ++i)
        e.company += gCompanyInfo[i] + ";";
    e.language = gLanguage;
    return e;
}

} // namespace

class tst_mainentries : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { home.reset(); }
    void everyEntryInEveryState_data();
    void everyEntryInEveryState();
    void toolbarMask_data();
    void toolbarMask();
    void everyActionHasItsRow_data();
    void everyActionHasItsRow();
    void everyHandlerAsksAgain();
    void everyToolbarKeyOpensItsPage_data();
    void everyToolbarKeyOpensItsPage();

private:
    std::unique_ptr<TestHome> home;
};

void tst_mainentries::everyEntryInEveryState_data() {
    QTest::addColumn<QString>("name");
    // Shown and enabled ("ve", "v-", "--") for the master user and the plain user, idle and busy,
    // each in four states: docked on the home page ("0111"), docked with the other mask ("1000"),
    // then the same two without a station.
    QTest::addColumn<QString>("masterIdle");
    QTest::addColumn<QString>("masterBusy");
    QTest::addColumn<QString>("plainIdle");
    QTest::addColumn<QString>("plainBusy");
    const QString open = "ve ve ve ve", refused = "v- v- v- v-", hidden = "-- -- -- --";
    QStringList rows;
    const auto row = [&rows](const char* name) -> QTestData& {
        rows << QString::fromLatin1(name);
        return QTest::newRow(name) << rows.last();
    };
    // Home connects again whenever no station answers; Download waits for one.
    row("home") << "v- ve ve ve" << refused << "v- ve ve ve" << refused;
    row("download") << "ve v- v- v-" << refused << "ve v- v- v-" << refused;
    row("reports") << "ve v- ve v-" << refused << "ve v- ve v-" << refused;
    row("setup") << "ve v- ve v-" << refused << hidden << hidden;
    // Menus only open, busy or not: their entries say what is refused.
    row("mnuFile") << open << open << open << open;
    row("mnuFileArchive") << open << refused << refused << refused;
    row("mnuFileBackup") << open << refused << refused << refused;
    row("mnuFileRestore") << open << refused << refused << refused;
    row("mnuFileExit") << open << refused << open << refused;
    row("mnuTools") << open << open << hidden << hidden;
    row("mnuToolsPipeOptions") << "ve ve v- v-" << refused << hidden << hidden;
    row("mnuToolsClearPipe") << "ve ve v- v-" << refused << hidden << hidden;
    row("mnuToolsReaderFW") << open << refused << hidden << hidden;
    row("mnuViewOptions") << open << refused << hidden << hidden;
    row("mnuUserMaintenance") << open << refused << hidden << hidden;
    row("mnuUMAdmin") << open << refused << hidden << hidden;
    row("mnuUMUser") << open << refused << hidden << hidden;
    row("mnuToolCompany") << open << refused << hidden << hidden;
    row("mnuToolsLanguage") << open << refused << hidden << hidden;
    row("mnuHelp") << open << open << open << open;
    row("mnuHelpContents") << open << refused << open << refused;
    row("mnuHelpAbout") << open << refused << open << refused;
    // A name that is no entry, such as one forgotten in the table, is open to nobody.
    for (const char* none : {"mnuToolsNew", "", "mnuFileBar0", "Home", "mnuFileExit "})
        QTest::addRow("no entry: \"%s\"", none) << none << hidden << hidden << hidden << hidden;
    // A new entry gets its rights written out here before anything else passes.
    QStringList missing;
    for (const QString& name : MainEntryNames())
        if (!rows.contains(name))
            missing << name;
    QVERIFY2(missing.isEmpty(), qPrintable("entries without a row: " + missing.join(", ")));
}

// Who sees each entry and who may use it, in every state the window knows, written out; nobody
// logged in yet fares as the plain user.
void tst_mainentries::everyEntryInEveryState() {
    QFETCH(QString, name);
    const auto states = [&](int userType, bool busy) {
        QStringList out;
        for (const bool docked : {true, false})
            for (const QString mask : {"0111", "1000"}) {
                const MainEntryState s =
                    MainEntry(name, {Operator::Type(userType), docked, busy, mask});
                out << QString("%1%2").arg(s.visible ? "v" : "-").arg(s.enabled ? "e" : "-");
            }
        return out.join(' ');
    };
    QTEST(states(kMaster, false), "masterIdle");
    QTEST(states(kMaster, true), "masterBusy");
    QTEST(states(kUser, false), "plainIdle");
    QTEST(states(kUser, true), "plainBusy");
    QCOMPARE(states(0, false), states(kUser, false));
    QCOMPARE(states(0, true), states(kUser, true));
    // An entry has its caption; a name that is none has no caption either.
    QCOMPARE(MainEntryCaption(name).isEmpty(), !MainEntryNames().contains(name));
}

void tst_mainentries::toolbarMask_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("enabled"); // home download reports setup, as a mask
    const auto row = [](const char* name, const char* mask, const char* enabled) {
        QTest::newRow(name) << QString(mask) << QString(enabled);
    };
    // Each page refuses its own button.
    row("home page", "0111", "0111");
    row("download page", "1011", "1011");
    row("reports page", "1101", "1101");
    row("setup page", "1110", "1110");
    // The window refuses a mask that does not fit its toolbar; the rule alone enables no button
    // past the end of one.
    row("a short mask", "01", "0100");
    row("no mask", "", "0000");
}

// Each toolbar button follows its own character of the mask: seen for the master user while the
// station answers, the one state in which nothing else refuses a button.
void tst_mainentries::toolbarMask() {
    QFETCH(QString, mask);
    QString enabled;
    for (const char* name : {"home", "download", "reports", "setup"}) {
        const MainEntryState s = MainEntry(name, {Operator::Type(kMaster), true, false, mask});
        QVERIFY(s.visible);
        enabled += s.enabled ? '1' : '0';
    }
    QTEST(enabled, "enabled");
    // The order the toolbar shows them in, which the characters follow.
    QCOMPARE(MainToolbarKeys(), QStringList({"home", "download", "reports", "setup"}));
}

void tst_mainentries::everyActionHasItsRow_data() {
    QTest::addColumn<int>("userType");
    QTest::addColumn<bool>("docked");
    QTest::newRow("master user, docked") << kMaster << true;
    QTest::newRow("plain user, no station") << kUser << false;
}

// Every action and toolbar button of the real window has its row in the table of entries, is
// the one the window shows and enables by that row, and shows as the row says.
void tst_mainentries::everyActionHasItsRow() {
    QFETCH(int, userType);
    QFETCH(bool, docked);
    home = std::make_unique<TestHome>();
    home->openGlobals();
    gDocked = docked;
    frmMain w;
    w.setUserType(userType);
    w.NavigateToolbarButtons(QString("0111"));
    const MainEntryInputs now{Operator::Type(userType), docked, false, "0111"};
    QStringList faults;
    for (QAction* a : entryActions(w)) {
        const QString name = entryName(a);
        if (!MainEntryNames().contains(name)) {
            faults << QString("\"%1\" (\"%2\", in %3 %4) has no row")
                          .arg(name, a->text(), a->parent()->metaObject()->className(),
                               a->parent()->objectName());
            continue;
        }
        if (w.Action(name) != a)
            faults << name + " is not the action the window sets by its row";
        const MainEntryState state = MainEntry(name, now);
        if (a->isVisible() != state.visible || a->isEnabled() != state.enabled)
            faults << name + " shows otherwise than its row";
    }
    QToolBar* toolbar = w.tbrMain();
    for (QToolButton* button : toolbar->findChildren<QToolButton*>()) {
        if (inToolbarExtension(button))
            continue;
        if (!button->defaultAction() || !toolbar->actions().contains(button->defaultAction()))
            faults << "toolbar button \"" + button->objectName() + "\" acts for no action of it";
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    QCOMPARE(MainToolbarKeys().size(), toolbar->actions().size());
    // The toolbar's own toggle would hide the toolbar: the window offers it nowhere.
    QAction* toggle = toolbar->toggleViewAction();
    QCOMPARE(toggle->associatedObjects(), QObjectList());
    const std::unique_ptr<QMenu> popup(w.createPopupMenu());
    QVERIFY(!popup || !popup->actions().contains(toggle));
}

// Every action of the real window, fired while the rows refuse it (a modal dialog is open), does
// nothing: its handler asks the table again, whatever path reached it.
void tst_mainentries::everyHandlerAsksAgain() {
    home = std::make_unique<TestHome>();
    home->openGlobals();
    gDocked = true;
    frmMain w;
    w.setUserType(kMaster);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDialog busy(&w);
    busy.setModal(true);
    busy.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), &busy);
    QVERIFY(w.Busy());

    // A modal window that a handler opens is noted and closed at once.
    QStringList opened;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != &busy) {
            opened << modal->metaObject()->className();
            modal->close();
        }
    });
    closer.start(5);
    BoxRecorder boxes;
    FileAnswers files({});
    const Effects before = effects(w);
    QStringList acted;
    for (QAction* a : entryActions(w)) {
        const QString name = entryName(a);
        emit a->triggered(false); // as any path that reaches the handler
        bool settled = false;
        QMetaObject::invokeMethod(
            &w, [&] { settled = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(settled);
        if (!opened.isEmpty() || !boxes.boxes.isEmpty() || !files.dialogs.isEmpty() ||
            !(effects(w) == before))
            acted << name;
        opened.clear();
        boxes.boxes.clear();
        files.dialogs.clear();
    }
    QVERIFY2(acted.isEmpty(), qPrintable("acted while refused: " + acted.join(", ")));
}

void tst_mainentries::everyToolbarKeyOpensItsPage_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("from"); // a page on which the key's button is enabled
    QTest::addColumn<QString>("page"); // the page it opens
    QStringList rows;
    const auto row = [&rows](const char* key) -> QTestData& {
        rows << QString::fromLatin1(key);
        return QTest::newRow(key) << rows.last();
    };
    row("home") << "reports"
                << "frmMdiMenu";
    row("download") << "reports"
                    << "frmMdiDownload";
    row("reports") << "setup"
                   << "frmMdiReports";
    row("setup") << "reports"
                 << "frmMDISetup";
    // A new button gets its page written out here before anything else passes.
    QStringList missing;
    for (const QString& key : MainToolbarKeys())
        if (!rows.contains(key))
            missing << key;
    QVERIFY2(missing.isEmpty(), qPrintable("toolbar keys without a row: " + missing.join(", ")));
}

// Each toolbar button opens its own page: a key the window has no page for opens nothing,
// rather than another page.
void tst_mainentries::everyToolbarKeyOpensItsPage() {
    QFETCH(QString, key);
    QFETCH(QString, from);
    QFETCH(QString, page);
    QVERIFY2(MainToolbarPage(key) != ToolbarPage::None,
             qPrintable("\"" + key + "\" opens no page of its own"));
    home = std::make_unique<TestHome>();
    home->openGlobals();
    gDocked = true; // Download waits for a station; no line is used
    frmMain w;
    w.setUserType(kMaster);
    BoxRecorder boxes; // Home connects again: no station answers
    if (from == "setup")
        w.GoSetup();
    else
        w.GoReports();
    QAction* action = w.Action(key);
    QVERIFY(action && action->isEnabled());
    action->trigger();
    QVERIFY(w.CurrentPage());
    QCOMPARE(QString(w.CurrentPage()->metaObject()->className()), page);
}

TREVANO_TEST_MAIN(tst_mainentries)
#include "tst_mainentries.moc"
