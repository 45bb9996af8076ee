// Storing a download of 500 touches into a year of touches (20 readers x 500 a day x 365 days)
// beside the same into an empty database, in one run: a reader's first download, the same
// reader not erased (its log sent again with a day more), and that log once more after its
// first day was archived. The store looks only at the reader's record, never at the rows, so
// the year should cost nothing beyond its larger indexes. Prints; never fails on time.
#include "BenchMemory.h"
#include "TestHome.h"
#include "YearDatabase.h"
#include "mArchive.h"
#include "mDownloadStore.h"
#include "mGlobals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A day of a reader's touches, one every other minute from 07:00, on keys of the site.
colRawButtons newDay(const QDate& day, int count, colRawButtons out = {}) {
    for (int i = 0; i < count; ++i) {
        cRawButton b;
        b.setButtonCode(QStringLiteral("A0%1").arg(i % 64, 4, 16, QLatin1Char('0')).toUpper());
        b.DateAndTime = WallClock(day, QTime(7, 0).addSecs(120 * i));
        out.Add(b);
    }
    return out;
}

struct Figures {
    QVector<qint64> ms; // the least of the rounds
    QVector<int> skipped;

    void add(int step, qint64 elapsed, int n) {
        if (ms.size() <= step) {
            ms << elapsed;
            skipped << n;
        }
        ms[step] = qMin(ms[step], elapsed);
    }
};
constexpr int kRounds = 3;

// The three stores of one reader, each timed.
void storeThree(Figures& f, const QString& reader, const QDate& first) {
    QDateTime downloaded = QDateTime::currentDateTime();
    QElapsedTimer clock;
    int step = 0;
    const auto timed = [&](const colRawButtons& touches) {
        downloaded = downloaded.addSecs(60);
        clock.start();
        const int n = StoreDownload(touches, reader, downloaded);
        f.add(step++, clock.elapsed(), n);
    };
    colRawButtons log = newDay(first, 500);
    timed(log);
    log = newDay(first.addDays(1), 500, log);
    timed(log);
    QTemporaryDir folder;
    ArchiveToFile(*gConn, ArchiveBounds(first, first), folder.filePath("archive.csv"));
    timed(newDay(first.addDays(2), 500, log));
}

} // namespace

class bench_storeyear : public QObject {
    Q_OBJECT
private slots:
    void storeIntoAYear();
};

void bench_storeyear::storeIntoAYear() {
    Figures empty;
    {
        TestHome home;
        home.openGlobals();
        for (int r = 0; r < kRounds; ++r)
            storeThree(empty, QStringLiteral("0000AAA%1").arg(r), QDate(2027, 1, 1 + 3 * r));
        home.closeGlobals();
    }

    const QString year = BenchYearDatabase(QStringLiteral(TREVANO_BENCH_DIR));
    const YearDatabaseInfo info = YearDatabaseSummary();
    TestHome home(false);
    QVERIFY(QFile::copy(year, home.databasePath()));
    QFile::setPermissions(home.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    home.openGlobals();
    Figures full;
    for (int r = 0; r < kRounds; ++r)
        storeThree(full, info.readerIds.at(r), info.lastDay.addDays(1 + 3 * r));

    const char* what[] = {"a first download of 500 touches",
                          "not erased: the log again, 500 touches more",
                          "its first day archived, the log again, 500 more"};
    qInfo("%-50s %12s %12s %10s", "store (least of 3 rounds)", "empty db", "year db", "skipped");
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(full.skipped.at(i), empty.skipped.at(i));
        qInfo("%-50s %9lld ms %9lld ms %10d", what[i], empty.ms.at(i), full.ms.at(i),
              full.skipped.at(i));
    }
}

QTEST_MAIN(bench_storeyear)
#include "bench_storeyear.moc"
