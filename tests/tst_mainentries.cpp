// The rights of the main window's entries: the one table of entries in every state, and the
// real window's actions against it.
#include "TestMain.h"
#include "mMainEntries.h"
#include "mOperators.h"

#include <QtTest>

namespace {

constexpr int kMaster = Operator::Master, kUser = Operator::User;

} // namespace

class tst_mainentries : public QObject {
    Q_OBJECT
private slots:
    void everyEntryInEveryState_data();
    void everyEntryInEveryState();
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
    const auto row = [](const char* name) -> QTestData& {
        return QTest::newRow(name) << QString::fromLatin1(name);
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
}

// Who sees each entry and who may use it, in every state the window knows, written out; nobody
// logged in yet fares as the plain user.
void tst_mainentries::everyEntryInEveryState() {
    QFETCH(QString, name);
    const auto states = [&](int userType, bool busy) {
        QStringList out;
        for (const bool docked : {true, false})
            for (const QString mask : {"0111", "1000"}) {
                const MainEntryState s = MainEntry(name, {userType, docked, busy, mask});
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
}

TREVANO_TEST_MAIN(tst_mainentries)
#include "tst_mainentries.moc"
