// Storing a download again: a reader that was not erased sends what is stored once more, one
// that accepted its erase sends only new touches, however they repeat earlier ones; days of a
// download archived since; and the record of a confirmed erase, through a restart, a backup and
// a restore.
#include "DatabaseKey.h"
#include "DownloadLogs.h"
#include "TestHome.h"
#include "mArchive.h"
#include "mBackup.h"
#include "mDownload.h"
#include "mGlobals.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class tst_storeagain : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The rows of the store table share one program folder, emptied before each.
        if (home.enter(QTest::currentTestFunction() == QByteArray("storeAgain"))) {
            gConn->Execute("DELETE FROM tblEvents");
            gConn->Execute("DELETE FROM sqlite_sequence WHERE name = 'tblEvents'");
            gConn->Execute("DROP TABLE IF EXISTS tblReaderErase");
            QFile::remove(home->file("error.log"));
            return;
        }
        home->openGlobals();
    }
    void cleanup() { home.leave(); }

    void storeAgain_data();
    void storeAgain();
    void eraseRecordTravels();
    void eraseRecordNotWritten();

private:
    RowHome home;
};

namespace {

const QDate kDay2 = kDay.addDays(1);
const QDate kDay3 = kDay.addDays(2);

colRawButtons rawTouches(const QStringList& lines) {
    colRawButtons touches;
    for (const QString& t : lines)
        touches.Add(0,
                    DockStation::WallClock(QDate::fromString(t.left(10), "yyyy-MM-dd"),
                                           QTime::fromString(t.mid(11, 5), "HH:mm")),
                    t.right(6), "", "", "", "");
    return touches;
}

// Writes rows as downloads store them: "time code|reader" is a row of the current download;
// "erased" (or "erased|reader") is the reader's confirmed erase, "next" a download that
// was not erased, and after either the rows belong to a download of its own.
void storeRows(const QStringList& rows) {
    int download = 0;
    for (const QString& row : rows) {
        const QStringList parts = row.split(QRegularExpression("[ |]"));
        if (parts.at(0) == "erased")
            RecordConfirmedErase(parts.value(1, kReaderId));
        if (parts.at(0) == "erased" || parts.at(0) == "next") {
            ++download;
            continue;
        }
        gConn->Execute(
            "INSERT INTO tblEvents (dtDLDateTime, dtDateTime, tButtonCode, tPipeID) "
            "VALUES (?, ?, ?, ?)",
            {QDateTime(kDay, QTime(12, 0)).addSecs(60 * download).toString("yyyy-MM-dd HH:mm:ss"),
             parts.at(0) + ' ' + parts.at(1) + ":00", parts.at(2), parts.at(3)});
    }
}

} // namespace

void tst_storeagain::storeAgain_data() {
    QTest::addColumn<QStringList>("stored");   // see storeRows()
    QTest::addColumn<QStringList>("archived"); // days then archived, "yyyy-MM-dd"
    QTest::addColumn<QStringList>("download");
    QTest::addColumn<int>("already");
    const QStringList d{"2008-05-04 10:00 12AB3F", "2008-05-04 10:05 00A1B2",
                        "2008-05-04 10:10 0C0FFE"};
    const QStringList none;
    QTest::newRow("first download") << none << none << d << 0;
    // The program ended between store and erase, or the line was lost at the erase.
    QTest::newRow("stored, not erased") << withReader(d) << none << d << 3;
    QTest::newRow("grown since") << withReader(d.mid(0, 2)) << none << d << 2;
    QTest::newRow("another reader's touches") << withReader(d, "0000000B") << none << d << 0;
    QTest::newRow("earlier touches of the reader")
        << withReader(QStringList{"2008-05-04 09:00 0C0FFE", "2008-05-04 09:30 12AB3F"} +
                      d.mid(0, 1))
        << none << d << 0;
    // The reader was erased after that download: its first touch repeating a row is new.
    QTest::newRow("another touch ends the run")
        << withReader(QStringList{d.at(0), "2008-05-04 10:05 0C0FFE", d.at(2)}) << none << d << 0;
    QTest::newRow("a later touch of an earlier download")
        << withReader(d.mid(0, 2) + QStringList{"2008-05-04 10:20 00A1B2"}) << none << d << 0;

    // After a confirmed erase the reader holds nothing stored before it: its clock set back,
    // a touch in the same minute on the same key again is new, as is a whole download. (This
    // row expected 1 already stored, and so lost the second touch.)
    QTest::newRow("one key twice in a minute")
        << withReader(d.mid(0, 1)) + QStringList{"erased"} << none
        << QStringList{d.at(0), d.at(0), d.at(1)} << 0;
    QTest::newRow("a whole download again after its erase")
        << withReader(d) + QStringList{"erased"} << none
        << d + QStringList{"2008-05-04 10:20 0C0FFE"} << 0;
    // A database from before the record, or an erase whose answer never came.
    QTest::newRow("one key twice in a minute, no erase record")
        << withReader(d.mid(0, 1)) << none << QStringList{d.at(0), d.at(0), d.at(1)} << 1;
    QTest::newRow("stored after the erase, not erased")
        << withReader(d.mid(0, 1)) + QStringList{"erased"} + withReader(d.mid(0, 2)) << none << d
        << 2;
    QTest::newRow("another reader's erase")
        << withReader(d) + QStringList{"erased|0000000B"} << none << d << 3;
    QTest::newRow("erased, then two downloads not erased")
        << withReader(d) + QStringList{"erased"} + withReader(d.mid(0, 1)) + QStringList{"next"} +
               withReader(d.mid(1, 1))
        << none << d << 2;

    // Not erased, and days of the download archived since: the reader sends them again.
    const QString a1 = "2008-05-04 10:00 12AB3F", a2 = "2008-05-04 11:00 00A1B2",
                  b1 = "2008-05-05 10:00 0C0FFE", b2 = "2008-05-05 11:00 12AB3F",
                  c1 = "2008-05-06 09:00 00A1B2", c2 = "2008-05-06 09:05 0C0FFE";
    const QStringList first{kDay.toString("yyyy-MM-dd")}, second{kDay2.toString("yyyy-MM-dd")};
    QTest::newRow("its first day archived")
        << withReader({a1, a2, b1, b2}) << first << QStringList{a1, a2, b1, b2, c1, c2} << 4;
    QTest::newRow("a day in its middle archived")
        << withReader({a1, b1, b2, c1}) << second << QStringList{a1, b1, b2, c1, c2} << 4;
    QTest::newRow("its first day archived, another reader's download before")
        << withReader({a1, b1}, "0000000B") + QStringList{"next"} + withReader({a1, a2, b1, b2})
        << first << QStringList{a1, a2, b1, b2, c1} << 4;
    QTest::newRow("its first day archived, another reader's download after")
        << withReader({a1, a2, b1}) + QStringList{"next"} + withReader({a1, b2}, "0000000B")
        << first << QStringList{a1, a2, b1, c1} << 3;
    QTest::newRow("a day archived across two downloads, another reader's between")
        << withReader({a1, b1}) + QStringList{"next"} + withReader({c2}, "0000000B") +
               QStringList{"next"} + withReader({b2, c1})
        << second << QStringList{a1, b1, b2, c1, "2008-05-07 08:00 00A1B2"} << 4;
    // Only as many touches as rows are missing there, and only on a day that holds none.
    QTest::newRow("more touches on the archived day than rows archived")
        << withReader({a2, b1}) << first << QStringList{a1, a2, b1, c1} << 0;
    QTest::newRow("a touch on a day that still holds touches")
        << withReader({a1, b2}) << first << QStringList{a1, b1, b2, c1} << 0;
    QTest::newRow("more touches in the middle than rows archived there")
        << withReader({a1, b1, c1}) << second << QStringList{a1, b1, b2, c1} << 0;
    QTest::newRow("a touch in the middle on a day that still holds touches")
        << withReader({a1, b1, c1}) << second << QStringList{a1, "2008-05-06 08:00 12AB3F", c1}
        << 0;
    // After its last row nothing is taken for archived: there the reader's new touches begin.
    QTest::newRow("new touches on an empty day after another reader's archived row")
        << withReader({b1, b2}) + QStringList{"next"} + withReader({a1, c1}, "0000000B") << first
        << QStringList{b1, b2, "2008-05-07 08:00 00A1B2"} << 2;
    QTest::newRow("the whole download archived")
        << withReader({a1, a2}) << first << QStringList{a1, a2, b1} << 0;
    QTest::newRow("its first day archived, then erased")
        << withReader({a1, a2, b1, b2}) + QStringList{"erased"} << first
        << QStringList{a1, a2, b1, b2} << 0;
}

void tst_storeagain::storeAgain() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, archived);
    QFETCH(QStringList, download);
    QFETCH(int, already);
    storeRows(stored);
    QTemporaryDir folder;
    for (const QString& day : archived) {
        const QDate date = QDate::fromString(day, "yyyy-MM-dd");
        QVERIFY(
            ArchiveToFile(*gConn, ArchiveBounds(date, date), folder.filePath(day + ".csv")).count >
            0);
    }
    const QStringList before = storedTouches();
    QCOMPARE(StoreDownload(rawTouches(download), kReaderId, QDateTime::currentDateTime()), already);
    QCOMPARE(storedTouches(), before + withReader(download.mid(already)));
    QCOMPARE(home->errorLog(), QString());
}

// The erase record lives in the database: it is there after a restart, and a backup carries
// it into the database it restores.
void tst_storeagain::eraseRecordTravels() {
    const QStringList d{"2008-05-04 10:00 12AB3F", "2008-05-04 10:05 00A1B2"};
    QCOMPARE(StoreDownload(rawTouches(d), kReaderId, QDateTime(kDay, QTime(12, 0))), 0);
    RecordConfirmedErase(kReaderId);
    home->closeGlobals();
    home->openGlobals();
    QCOMPARE(StoreDownload(rawTouches(d), kReaderId, QDateTime(kDay, QTime(13, 0))), 0);
    RecordConfirmedErase(kReaderId);

    QTemporaryDir folder;
    const QString backup = folder.filePath("backup.mdb");
    BackupDatabase(*gConn, backup, DatabaseKey()); // compares every table with the copy
    QString why;
    QVERIFY2(IsProgramDatabase(backup, DatabaseKey(), &why), qPrintable(why));
    gConn->Execute("DROP TABLE tblReaderErase");
    const StagedRestore staged = StageRestore(backup, gDBPath, DatabaseKey());
    QVERIFY2(!staged.path.isEmpty(), qPrintable(staged.why));
    home->closeGlobals();
    ReplaceDatabase(staged.path, home->databasePath());
    home->openGlobals();
    QCOMPARE(StoreDownload(rawTouches(d), kReaderId, QDateTime(kDay, QTime(14, 0))), 0);
    QCOMPARE(storedTouches(), withReader(d + d + d));
    QCOMPARE(home->errorLog(), QString());
}

// The reader is erased and its touches stored: a record that cannot be written is logged, and
// the next download is compared as without one.
void tst_storeagain::eraseRecordNotWritten() {
    const QStringList d{"2008-05-04 10:00 12AB3F"};
    QCOMPARE(StoreDownload(rawTouches(d), kReaderId, QDateTime(kDay, QTime(12, 0))), 0);
    gConn->ExecuteScript("PRAGMA query_only = 1;");
    RecordConfirmedErase(kReaderId);
    gConn->ExecuteScript("PRAGMA query_only = 0;");
    QVERIFY2(home->errorLog().contains("RecordConfirmedErase"), qPrintable(home->errorLog()));
    QCOMPARE(StoreDownload(rawTouches(d + d), kReaderId, QDateTime(kDay, QTime(13, 0))), 1);
}

QTEST_MAIN(tst_storeagain)
#include "tst_storeagain.moc"
