// The start-up sequence: as a real process for the ways it ends early, in-process for a login.
#include "ConnectChecks.h"
#include "DatabaseKey.h"
#include "Page.h"
#include "Settings.h"
#include "TestHome.h"
#include "TightFolder.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "mGlobals.h"
#include "mMain.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// What a finished run of the program left behind. exitCode stays -1 when the run was killed for
// taking longer than 20 seconds, and boxes or log stay empty when their file could not be read.
struct Run {
    int exitCode = -1;
    // The text of boxes.log, the file named to the program through TREVANO_BOX_LOG.
    QString boxes;
    // The text of error.log in the program folder.
    QString log;
};

// `folder`: the program folder when it is not the test's home.
Run runProgram(const TestHome& home, const QStringList& arguments = {},
               const QString& folder = QString()) {
    QProcess program;
    QProcessEnvironment env = home.environment();
    // The box log stays in the test home even when TREVANO_HOME moves the program folder, so boxes
    // are read from one place in every case.
    env.insert("TREVANO_BOX_LOG", home.file("boxes.log"));
    if (!folder.isEmpty())
        env.insert("TREVANO_HOME", folder);
    program.setProcessEnvironment(env);
    program.start(ProgramExecutable(), arguments);
    Run run;
    // A run that hangs is killed after 20 seconds and returned with exit code -1, so the test
    // fails on its comparison instead of blocking.
    if (!program.waitForFinished(20000)) {
        program.kill();
        // Waits for the killed process to end before the QProcess goes out of scope.
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitCode();
    QFile boxes(home.file("boxes.log"));
    if (boxes.open(QIODevice::ReadOnly))
        run.boxes = QString::fromUtf8(boxes.readAll());
    // error.log is read from the folder the program was given, which is the test home when folder
    // is empty.
    QFile log(QDir(folder.isEmpty() ? home.path() : folder).filePath("error.log"));
    if (log.open(QIODevice::ReadOnly))
        run.log = QString::fromUtf8(log.readAll());
    return run;
}

// Gives the SHA-256 of a file's content, or the text "missing" when it cannot be opened. A file
// absent both before and after a run compares equal, and one that appears or vanishes compares
// different.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Each test slot has a _data slot whose rows QtTest feeds in through QFETCH, so every row runs the
// test body once.
class tst_startup : public QObject {
    Q_OBJECT
private slots:
    void databaseThatCannotBeOpened_data();
    void databaseThatCannotBeOpened();
    void instanceLock_data();
    void instanceLock();
    void storedLanguage_data();
    void storedLanguage();
    void debugSwitch_data();
    void debugSwitch();
    void loginOpensTheMainWindow_data();
    void loginOpensTheMainWindow();
};

void tst_startup::databaseThatCannotBeOpened_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("plain SQLite") << "plain";
    QTest::newRow("wrong key") << "wrongkey";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("foreign database") << "foreign";
}

// missing and empty need no connection. plain passes no key, wrongkey a different key, and foreign
// the program's own DatabaseKey() but with tblOperators replaced by an unrelated table.
void tst_startup::databaseThatCannotBeOpened() {
    QFETCH(QString, kind);
    TestHome home(false);
    const QString db = home.databasePath();
    if (kind == "plain" || kind == "wrongkey" || kind == "foreign") {
        DbConnection c;
        c.Create(db, kind == "plain"      ? QString()
                     : kind == "wrongkey" ? QString("another key")
                                          : DatabaseKey());
        c.ExecuteScript("CREATE TABLE tblOperators (LoginName TEXT, Password TEXT);");
        if (kind == "foreign")
            c.ExecuteScript("DROP TABLE tblOperators; CREATE TABLE Customers (Name TEXT);");
    } else if (kind == "empty") {
        QFile f(db);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The hash taken before the run shows the program leaves the file as it found it. For missing,
    // both sides are "missing", so the program must not create the database either.
    const QByteArray before = fileHash(db);

    const Run run = runProgram(home);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(
        run.boxes,
        QString("BOX\tTrevano Lite\t*** System Error: Cannot Open the database at %1\n").arg(db));
    // The failed test open must be logged exactly twice in one run.
    QCOMPARE(run.log.count("ADOTest Failed. Exiting..."), 2);
    QVERIFY(run.log.contains("Error #"));
    QCOMPARE(fileHash(db), before);
    // A refused start must leave none of the side files behind: the temporary copy, a staged
    // restore or an SQLite journal.
    QVERIFY(!QFile::exists(home.file("temp.mdb")));
    QVERIFY(!QFile::exists(home.file("main.mdb.restore-a1B2c3")));
    QVERIFY(!QFile::exists(home.file("main.mdb-journal")));
}

// Only a live lock refuses the start, with exit 0. An empty, garbled or crashed lock is passed
// over, and the run ends at the missing database with exit 1. An unwritable folder ends with a
// "cannot write" box.
void tst_startup::instanceLock_data() {
    QTest::addColumn<QString>("lock");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("box");
    const QString passes = "BOX\tTrevano Lite\t*** System Error: Cannot Open the database";
    QTest::newRow("another copy running")
        << "live" << 0 << "BOX\tTrevano Lite\tThe program is already running!";
    QTest::newRow("empty lock of a power loss") << "empty" << 1 << passes;
    QTest::newRow("garbled lock") << "garbled" << 1 << passes;
    QTest::newRow("lock of a crashed run") << "crashed" << 1 << passes;
    QTest::newRow("read-only folder") << "readonly" << 1 << "cannot write";
    QTest::newRow("full disk") << "full" << 1 << "cannot write";
}

// Only a live copy refuses the start; a lock that cannot be written says where and why.
void tst_startup::instanceLock() {
    QFETCH(QString, lock);
    QFETCH(int, exitCode);
    QFETCH(QString, box);
    TestHome home(false); // no database: a start that passes the lock ends at the test open
    const QString folder = home.file("program");
    std::unique_ptr<TightFolder> tight;
    if (lock == "readonly" || lock == "full") {
        tight = std::make_unique<TightFolder>(
            folder, lock == "full" ? TightFolder::Full : TightFolder::ReadOnly, 256 * 1024);
        // A file-size limit would also stop the log line that a full disk still takes.
        if (lock == "full" && !tight->mounted())
            QSKIP(qPrintable("a full disk needs a tmpfs here; " + tight->how));
        // Skips the row with the TightFolder's how text when it reports it cannot be used here.
        if (!tight->usable())
            QSKIP(qPrintable(tight->how));
    }
    // The folder may not exist yet when no TightFolder was made, so it is created before the copy.
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(home.file("QX7.MLD"), QDir(folder).filePath("QX7.MLD")));
    QFile log(QDir(folder).filePath("error.log")); // a log that has room left in its block
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("earlier line\n");
    log.close();
    const QString lockPath = QDir(folder).filePath("trevano.lock");
    // For live, this QLockFile holds the program's lock path for the whole run, and tryLock(0)
    // returns at once. In every other row it is never locked, so its destructor leaves the file
    // alone.
    QLockFile running(lockPath);
    if (lock == "live") {
        QVERIFY(running.tryLock(0));
    } else if (lock != "readonly" && lock != "full") {
        QFile f(lockPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (lock == "garbled")
            f.write("\x7f\x01\xfe garbage");
        else if (lock == "crashed") // a process number no process has
            f.write("4194303\ntrevano\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    if (tight)
        tight->close();

    // With -debug the run also writes its start line to error.log, as debugSwitch checks.
    const Run run = runProgram(home, {"-debug"}, folder);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.boxes.contains(box), qPrintable(run.boxes));
    if (box == "cannot write") {
        // The message and the TightFolder's reason are joined by a literal backslash-n and end in
        // a real newline. endsWith makes this the last box of the run.
        const QString text = QString("BOX\tTrevano Lite\tThe program cannot start: it cannot write "
                                     "in its folder %1.\\n%2\n")
                                 .arg(folder, tight->reason);
        QVERIFY2(run.boxes.endsWith(text), qPrintable(run.boxes));
        if (lock == "full") // the full disk still has room in the log's last block
            QVERIFY2(run.log.contains("\tCannot write the lock file trevano.lock in " + folder +
                                      ": " + tight->reason + "\n"),
                     qPrintable(run.log));
        else // nothing can be written in a read-only folder: the log's own box says so
            QVERIFY2(run.boxes.contains("BOX\tTrevano Lite\tError saving to error log file\\n"
                                        "Cannot write the lock file"),
                     qPrintable(run.boxes));
    }
    // The test open fails and is logged only in the rows whose box is a System Error. A live lock
    // or an unwritable folder stops the start before it.
    QCOMPARE(run.log.contains("ADOTest Failed"), box.contains("System Error"));
    // Every run except live must leave no lock file. In live the test's own QLockFile still holds
    // it.
    if (lock != "live")
        QVERIFY(!QFile::exists(lockPath)); // the run took the lock and gave it back
}

// Each row gives the stored value, the box expected before the database error, and the value
// stored afterwards. 7 is reset to 1 with a box. 2 and a non-number stay as stored, with no box.
void tst_startup::storedLanguage_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("afterwards");
    QTest::newRow("German") << "2"
                            << ""
                            << "2";
    QTest::newRow("a language the dictionary lacks")
        << "7"
        << "BOX\tTrevano Lite\tLanguage 7 could not be displayed\\nResetting to default system language...\n"
        << "1";
    QTest::newRow("not a number") << "Deutsch"
                                  << ""
                                  << "Deutsch";
}

void tst_startup::storedLanguage() {
    QFETCH(QString, stored);
    QFETCH(QString, box);
    QFETCH(QString, afterwards);
    TestHome home(false);
    Settings::SaveSetting("Properties", "Language", stored);
    const Run run = runProgram(home);
    QCOMPARE(run.exitCode, 1);
    // An empty box row means the System Error box must be the first one shown.
    QVERIFY(run.boxes.startsWith(box + "BOX\tTrevano Lite\t*** System Error"));
    QCOMPARE(Settings::GetSetting("Properties", "Language"), afterwards);
}

// The switch is found inside a longer argument but is case-sensitive, and no argument writes no
// start line.
void tst_startup::debugSwitch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("logged");
    QTest::newRow("-debug") << QStringList{"-debug"} << true;
    QTest::newRow("inside a longer word") << QStringList{"x-debugx"} << true;
    QTest::newRow("capitals") << QStringList{"-DEBUG"} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void tst_startup::debugSwitch() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, logged);
    TestHome home(false);
    const Run run = runProgram(home, arguments);
    // Every run ends at the failed test open, so error.log exists whether or not the start line
    // was written.
    QVERIFY(run.log.contains("ADOTest Failed"));
    // Matches a timestamp, a tab, "trevano Started at" and a second timestamp. MultilineOption
    // lets ^ match at the start of any line of the log, not only the first.
    QCOMPARE(
        QRegularExpression(
            "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\ttrevano Started at \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n",
            QRegularExpression::MultilineOption)
            .match(run.log)
            .hasMatch(),
        logged);
}

void tst_startup::loginOpensTheMainWindow_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("userType");
    // Option 0 picks the master button. The typed text, with capitals and blanks, must still log
    // in as Master.
    QTest::newRow("master, capitals and blanks") << 0 << "  MASTER " << int(Operator::Master);
    QTest::newRow("plain user") << 1 << "user" << int(Operator::User);
}

void tst_startup::loginOpensTheMainWindow() {
    QFETCH(int, option);
    QFETCH(QString, typed);
    QFETCH(int, userType);
    // With no argument, unlike the other tests, the home keeps a database the login can open.
    TestHome home;
    {
        // Leftovers of an earlier run, which the start must remove; their absence is checked after
        // login.
        QFile leftover(home.file("temp.mdb"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("left from an earlier run");
        QFile staged(home.file("main.mdb.restore-a1B2c3")); // a restore killed at its question
        QVERIFY(staged.open(QIODevice::WriteOnly));
        staged.write("a staged copy");
    }
    bool loginSeen = false;
    // The login dialog is modal, so Main blocks inside it. This 50 ms timer keeps firing in the
    // dialog's event loop, does nothing until the dialog is the active modal widget, then fills it
    // in and confirms it.
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        auto* login = qobject_cast<frmLogin*>(QApplication::activeModalWidget());
        if (!login)
            return;
        loginSeen = true;
        QCOMPARE(login->windowTitle(), QString("Trevano Lite - Version 1.00"));
        // Widgets are looked up by object name, so a renamed widget gives a null pointer here.
        login->findChild<QRadioButton*>(option == 0 ? "optUser_0" : "optUser_1")->click();
        login->findChild<QLineEdit*>("txtEnteredPassword")->setText(typed);
        login->findChild<QPushButton*>("cmdOK")->click();
    });
    driver.start(50);

    BoxRecorder boxes; // the port of this test folder leads nowhere: the program works offline
    StartUp startUp;
    // The only box shown is the offline one for the port of the test folder.
    QCOMPARE(startUp.Main({"trevano"}), -1);
    QCOMPARE(boxes.texts(), QStringList{OfflineBox(1, home.file("no-port-1"))});
    QVERIFY(loginSeen);
    frmMain* main = startUp.MainWindow();
    QVERIFY(main && main->isVisible());
    QCOMPARE(main->windowTitle(), QString("TK-22 Trevano Reports - Version 1.00"));
    QCOMPARE(main->UserType(), userType);
    QCOMPARE(QString(main->CurrentPage()->metaObject()->className()), QString("frmMdiMenu"));
    QVERIFY(!QFile::exists(home.file("temp.mdb")));
    QVERIFY(!QFile::exists(home.file("main.mdb.restore-a1B2c3")));
    // The login, then the port of the test folder that leads nowhere.
    const QStringList logged = home.errorLog().split('\n', Qt::SkipEmptyParts);
    QVERIFY(logged.size() >= 2);
    QVERIFY2(logged.at(logged.size() - 2)
                 .endsWith(QString("\tLogged in as user type = %1").arg(userType)),
             qPrintable(home.errorLog()));
    QVERIFY2(logged.last().contains("\tError 53 in OpenComPort of Form frmGoOnline\t(Could not "
                                    "open COM1 (" +
                                    home.file("no-port-1") + "): "),
             qPrintable(home.errorLog()));
    // LastLogin keeps the user type as a number, equal to the one logged above.
    QCOMPARE(Settings::GetSetting("Info", "LastLogin"), QString::number(userType));
    main->close();
    // Closing the main window must also drop the global connection.
    QVERIFY(!gConn);
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
