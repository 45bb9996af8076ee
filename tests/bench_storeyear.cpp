// Storing a download into a year of touches (20 readers x 500 a day x 365 days), as the store
// transaction runs it with the already-stored rule: a reader not erased for a month, a new day
// of an erased reader, the same reader not erased (its last download sent again with a day
// more), a log whose first touch repeats the reader's first touch of the year, the re-sent log
// of a reader whose first stored day was archived, and that log once more after a confirmed
// erase. Prints; never fails on time.
#include "BenchMemory.h"
#include "TestHome.h"
#include "YearDatabase.h"
#include "mArchive.h"
#include "mDownload.h"
#include "mGlobals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

cRawButton touchAt(const QString& moment, const QString& code) {
    cRawButton b;
    b.setButtonCode(code);
    b.DateAndTime = WallClock(QDate::fromString(moment.left(10), QStringLiteral("yyyy-MM-dd")),
                              QTime::fromString(moment.mid(11, 8), QStringLiteral("HH:mm:ss")));
    return b;
}

// A day of a reader's touches, one every other minute from 07:00, on keys of the site.
colRawButtons newDay(const QDate& day, int count) {
    colRawButtons out;
    for (int i = 0; i < count; ++i)
        out.Add(touchAt(day.toString(QStringLiteral("yyyy-MM-dd ")) +
                            QTime(7, 0).addSecs(120 * i).toString(QStringLiteral("HH:mm:ss")),
                        QStringLiteral("A0%1").arg(i % 64, 4, 16, QLatin1Char('0')).toUpper()));
    return out;
}

colRawButtons rowsOf(const QString& sql, const QVariantList& params) {
    colRawButtons out;
    DbCursor rows(*gConn, sql, params);
    while (rows.Next())
        out.Add(touchAt(rows.text(QStringLiteral("dtDateTime")),
                        rows.text(QStringLiteral("tButtonCode"))));
    return out;
}

colRawButtons joined(const colRawButtons& a, const colRawButtons& b) {
    colRawButtons out = a;
    for (const cRawButton& t : b)
        out.Add(t);
    return out;
}

} // namespace

class bench_storeyear : public QObject {
    Q_OBJECT
private slots:
    void storeIntoAYear();
};

void bench_storeyear::storeIntoAYear() {
    const QString year = BenchYearDatabase(QStringLiteral(TREVANO_BENCH_DIR));
    const YearDatabaseInfo info = YearDatabaseSummary();
    TestHome home(false);
    QVERIFY(QFile::copy(year, home.databasePath()));
    QFile::setPermissions(home.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    home.openGlobals();
    const QString reader = info.readerIds.first();
    const QDate after = info.lastDay.addDays(1);
    QDateTime downloaded = QDateTime::currentDateTime();

    QElapsedTimer clock;
    const auto timed = [&](const char* what, const colRawButtons& touches) {
        clock.start();
        downloaded = downloaded.addSecs(60); // each download has its own time
        const int n = StoreDownload(touches, reader, downloaded);
        const qint64 ms = clock.elapsed();
        qInfo("%-52s %5d touches, %5d already stored: %5lld ms", what, touches.Count(), n, ms);
    };

    // Not erased for the last 30 days of the year: all of them come again.
    const colRawButtons month = rowsOf(
        "SELECT dtDateTime, tButtonCode FROM tblEvents WHERE tPipeID = ? AND dtDateTime >= ? "
        "ORDER BY ID",
        {reader, info.lastDay.addDays(-29).toString("yyyy-MM-dd 00:00:00")});
    timed("not erased for 30 days, a day more", joined(month, newDay(after, 500)));
    RecordConfirmedErase(reader);

    colRawButtons log = newDay(after.addDays(1), 500);
    timed("a new day, the reader erased before", log);
    log = joined(log, newDay(after.addDays(2), 500));
    timed("not erased: that day again and one more", log);
    const colRawButtons yearStart =
        rowsOf("SELECT dtDateTime, tButtonCode FROM tblEvents WHERE tPipeID = ? ORDER BY ID "
               "LIMIT 1",
               {reader});
    timed("the first touch repeats the year's first",
          joined(yearStart, newDay(after.addDays(3), 500)));
    log = joined(joined(log, yearStart), newDay(after.addDays(3), 500));

    // Not erased since the second day after the year, which is then archived.
    QTemporaryDir folder;
    QVERIFY(ArchiveToFile(*gConn, ArchiveBounds(after.addDays(1), after.addDays(1)),
                          folder.filePath("archive.csv"))
                .count == 500);
    log = joined(log, newDay(after.addDays(4), 500));
    timed("its first stored day archived, the log sent again", log);
    RecordConfirmedErase(reader);
    timed("erased (confirmed), the same log again", log);
}

QTEST_MAIN(bench_storeyear)
#include "bench_storeyear.moc"
