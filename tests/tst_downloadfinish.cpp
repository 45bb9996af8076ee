// The last steps of a download over an in-memory line at a tenth of the line's timings: the
// touches stored, the pause, the erase asked again after a failure, the clock; what each step
// says, and that nothing goes to the reader before the commit, after a failed store or after a
// lost line.
#include "DownloadLogs.h"
#include "MemoryLine.h"
#include "TestHome.h"
#include "mDownloadFinish.h"
#include "mDownloadStore.h"
#include "mLinkGlobals.h"

#include <QtTest>
#include <memory>

namespace {

const cLinkTimings kTimings = cLinkTimings().Scaled(0.1);

QString resultText(const std::optional<LinkResult>& result) {
    if (!result)
        return QString();
    switch (*result) {
    case LinkResult::Done:
        return QStringLiteral("done");
    case LinkResult::Failed:
        return QStringLiteral("failed");
    case LinkResult::Cancelled:
        return QStringLiteral("cancelled");
    case LinkResult::LineLost:
        return QStringLiteral("lost");
    }
    return QString();
}

colRawButtons someTouches(int count) {
    colRawButtons touches;
    for (int i = 0; i < count; ++i)
        touches.Add(1, WallClock(kDay, QTime(8, i)), QStringLiteral("12AB3F"),
                    QStringLiteral("Gate 1"), QString(), QStringLiteral("North Gate"), QString());
    return touches;
}

// Whether the program holds the reader's log on record as what it still holds.
bool logRecorded() {
    return !RecordedReaderLog(kReaderId).digest.isEmpty();
}

int storedRows() {
    return gConn->Query("SELECT ID FROM tblEvents WHERE tPipeID = ?", {kReaderId}).count();
}

} // namespace

class tst_downloadfinish : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void steps_data();
    void steps();

private:
    std::unique_ptr<TestHome> home;
};

void tst_downloadfinish::initTestCase() {
    home = std::make_unique<TestHome>();
    home->openGlobals();
}

void tst_downloadfinish::init() {
    gConn->Execute("DROP TRIGGER IF EXISTS tFull");
    gConn->Execute("DELETE FROM tblEvents");
    gConn->Execute("DROP TABLE IF EXISTS tblReaderLog");
    QFile::remove(home->file("error.log"));
}

void tst_downloadfinish::cleanup() {
    gReceiveEnabled = false;
    gConn->ExecuteScript("PRAGMA query_only = 0;");
}

void tst_downloadfinish::steps_data() {
    QTest::addColumn<int>("touches");
    QTest::addColumn<bool>("storedBefore"); // the same touches stored once, the reader not erased
    QTest::addColumn<bool>("storeFails");
    QTest::addColumn<bool>("recordStays"); // the record cannot be cleared before the erase
    QTest::addColumn<bool>("autoSetTime");
    // What the reader does at each erase (Accepts, Refuses, or the Line goes), and at the clock.
    QTest::addColumn<QString>("erases");
    QTest::addColumn<char>("clock");
    QTest::addColumn<QVector<bool>>("again"); // the answers to "try again?"
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("erased");
    QTest::addColumn<QString>("clockSet");
    QTest::addColumn<int>("rows");
    // Whether the log is on record afterwards as what the reader still holds.
    QTest::addColumn<bool>("recorded");

    const QStringList storedEraseClock{"stored 0", "erase", "clock"};
    QTest::newRow("stored, erased, clock set") << 3 << false << false << false << true << "A" << 'A'
                                               << QVector<bool>{} << storedEraseClock << "done"
                                               << "done" << 3 << false;
    QTest::newRow("erase refused, Yes: tried again")
        << 3 << false << false << false << true << "RA" << 'A' << QVector<bool>{true}
        << QStringList{"stored 0", "erase", "erase again?", "erase", "clock"} << "done"
        << "done" << 3 << false;
    QTest::newRow("erase refused, No: the clock is still set")
        << 3 << false << false << false << true << "R" << 'A' << QVector<bool>{false}
        << QStringList{"stored 0", "erase", "erase again?", "clock"} << "failed"
        << "done" << 3 << true;
    QTest::newRow("line lost at the erase: no question, no clock")
        << 3 << false << false << false << true << "L" << 'A' << QVector<bool>{true}
        << QStringList{"stored 0", "erase", "line lost"} << "lost"
        << "" << 3 << false;
    QTest::newRow("clock refused")
        << 3 << false << false << false << true << "A" << 'R' << QVector<bool>{}
        << QStringList{"stored 0", "erase", "clock", "clock failed"} << "done"
        << "failed" << 3 << false;
    QTest::newRow("line lost at the clock")
        << 3 << false << false << false << true << "A" << 'L' << QVector<bool>{}
        << QStringList{"stored 0", "erase", "clock", "line lost"} << "done"
        << "lost" << 3 << false;
    QTest::newRow("store fails: nothing sent")
        << 3 << false << true << false << true << "A" << 'A' << QVector<bool>{}
        << QStringList{"store failed"} << ""
        << "" << 0 << false;
    // The reader would be erased while the record still says it holds its log: no erase.
    QTest::newRow("record not cleared: no erase, the clock is still set")
        << 3 << false << false << true << true << "A" << 'A' << QVector<bool>{}
        << QStringList{"stored 0", "clock"} << "failed"
        << "done" << 3 << true;
    QTest::newRow("empty reader: still erased and set")
        << 0 << false << false << false << true << "A" << 'A' << QVector<bool>{} << storedEraseClock
        << "done"
        << "done" << 0 << false;
    QTest::newRow("AutoSetTime off")
        << 3 << false << false << false << false << "A" << 'A' << QVector<bool>{}
        << QStringList{"stored 0", "erase"} << "done"
        << "" << 3 << false;
    QTest::newRow("stored before, not erased")
        << 3 << true << false << false << true << "A" << 'A' << QVector<bool>{}
        << QStringList{"stored 3", "erase", "clock"} << "done"
        << "done" << 3 << false;
}

void tst_downloadfinish::steps() {
    QFETCH(int, touches);
    QFETCH(bool, storedBefore);
    QFETCH(bool, storeFails);
    QFETCH(bool, recordStays);
    QFETCH(bool, autoSetTime);
    QFETCH(QString, erases);
    QFETCH(char, clock);
    QFETCH(QVector<bool>, again);
    QFETCH(QStringList, events);
    QFETCH(QString, erased);
    QFETCH(QString, clockSet);
    QFETCH(int, rows);
    QFETCH(bool, recorded);

    const colRawButtons log = someTouches(touches);
    if (storedBefore)
        StoreDownload(log, kReaderId, QDateTime(kDay, QTime(12, 0)));
    if (storeFails)
        gConn->Execute("CREATE TRIGGER tFull BEFORE INSERT ON tblEvents "
                       "BEGIN SELECT RAISE(ABORT, 'tblEvents is full'); END");

    MemoryLine line;
    QStringList happened;
    int eraseNumber = 0;
    int rowsAtFirstCommand = -1;
    const auto reply = [&](char what, quint8 code) -> MemoryLine::Stream {
        if (what == 'L') {
            line.open = false;
            return {};
        }
        QByteArray data(1, char(code));
        data.append(what == 'A' ? '\0' : '\1');
        return {{kTimings.SettleMs / 2, DockStation::MakeFrame(data)}};
    };
    line.onCommand = [&](const QByteArray& frame) -> MemoryLine::Stream {
        if (rowsAtFirstCommand < 0)
            rowsAtFirstCommand = storedRows();
        if (quint8(frame.at(Frame::kDataOffset)) == 0x72) {
            // Were the program ended now, the reader might be erased: its record must be gone.
            if (logRecorded())
                happened << "erase while the log is on record";
            happened << "erase";
            return reply(erases.at(qMin(eraseNumber++, int(erases.size()) - 1)).toLatin1(),
                         kReplyErase);
        }
        happened << "clock";
        return reply(clock, kReplySetClock);
    };

    DownloadFinishCalls calls;
    qint64 storedAt = -1;
    QString storeError;
    int asked = 0;
    calls.stored = [&](int alreadyStored) {
        storedAt = line.elapsed();
        happened << QStringLiteral("stored %1").arg(alreadyStored);
        if (recordStays)
            gConn->ExecuteScript("PRAGMA query_only = 1;");
    };
    calls.storeFailed = [&](const AppError& e) {
        storeError = e.description;
        happened << "store failed";
    };
    calls.eraseAgain = [&] {
        happened << "erase again?";
        return asked < again.size() && again.at(asked++);
    };
    calls.lineLost = [&] { happened << "line lost"; };
    calls.clockFailed = [&] { happened << "clock failed"; };

    const DownloadFinishResult result =
        FinishDownload(log, kReaderId, line, kTimings, autoSetTime, calls);
    gConn->ExecuteScript("PRAGMA query_only = 0;");

    QCOMPARE(happened, events);
    QCOMPARE(result.stored, !storeFails);
    QCOMPARE(result.alreadyStored, storedBefore ? touches : 0);
    QCOMPARE(resultText(result.erased), erased);
    QCOMPARE(resultText(result.clock), clockSet);
    QCOMPARE(storedRows(), rows);
    // Only where the erase certainly did not happen is the log still on record.
    QCOMPARE(logRecorded(), recorded);
    QCOMPARE(home->errorLog().contains("FinishDownload"), recordStays);
    if (storeFails) {
        QVERIFY2(storeError.contains("tblEvents is full"), qPrintable(storeError));
        QVERIFY(line.written.isEmpty());
        return;
    }
    // The reader hears of the erase only once every touch is committed, and after the pause.
    QCOMPARE(rowsAtFirstCommand, rows);
    QVERIFY2(line.writtenAt.first() - storedAt >= kTimings.AfterStoreMs,
             qPrintable(QString::number(line.writtenAt.first() - storedAt)));
}

QTEST_MAIN(tst_downloadfinish)
#include "tst_downloadfinish.moc"
