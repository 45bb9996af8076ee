// Storing a download again: a touch is skipped as already stored only where the reader is known
// to still hold it (a download of it was stored and its erase certainly did not happen), so that
// no touch is lost on a guess and none is stored twice for an archive; the record of the log,
// through a restart, a backup and a restore.
#include "AppError.h"
#include "DatabaseKey.h"
#include "DownloadLogs.h"
#include "MemoryLine.h"
#include "TestHome.h"
#include "mArchive.h"
#include "mBackup.h"
#include "mDownloadFinish.h"
#include "mDownloadStore.h"
#include "mGlobals.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString kOtherReader = QStringLiteral("0000000B");
const QDate kDay2 = kDay.addDays(1);
const QDate kDay3 = kDay.addDays(2);
// Replies come at once, so that a loaded machine cannot make an answer late.
const cLinkTimings kTimings = cLinkTimings().Scaled(0.05);

colRawButtons rawTouches(const QStringList& lines) {
    colRawButtons touches;
    for (const QString& t : lines)
        touches.Add(0,
                    DockStation::WallClock(QDate::fromString(t.left(10), "yyyy-MM-dd"),
                                           QTime::fromString(t.mid(11, 5), "HH:mm")),
                    t.right(6), "", "", "", "");
    return touches;
}

// One step before the download looked at: a reader's download and what became of its erase,
// or the archive of a day.
struct Step {
    QString reader;
    QStringList log;
    // Words, in order: what the reader answers to each erase frame (A accepts, R refuses,
    // S stays silent, L: the line goes once the frame is out) and to "try again?" (yes, no);
    // "before": the line goes before the first erase frame; "closed": the program ends in the
    // pause after the store; "unrecordable": the record cannot be cleared before the erase;
    // "damaged": the record is spoilt afterwards; "renamed", "typed", "view", "index": the record
    // table is then of another shape (a column renamed, a column of another type, a view or an
    // index of its name), or already in the pause before the erase with "early" (these words
    // follow the answers, which are read in order); "hand": Erase Reader by hand follows, the
    // words after it for its erase; "earlier": the rows as a version without the record stored
    // them; "last": as the last version did, with its record of a confirmed erase.
    QString erase;
    QDate archived;
};
using Steps = QVector<Step>;

Step download(const QStringList& log, const QString& erase, const QString& reader = kReaderId) {
    return {reader, log, erase, QDate()};
}
Step archive(const QDate& day) {
    return {QString(), {}, QString(), day};
}

// Rows of a download as an earlier version wrote them: no record beside them.
void insertRows(const QString& reader, const QStringList& log) {
    for (const QString& t : log)
        gConn->Execute("INSERT INTO tblEvents (dtDLDateTime, dtDateTime, tButtonCode, tPipeID) "
                       "VALUES ('2008-05-10 12:00:00', ?, ?, ?)",
                       {t.left(16) + ":00", t.right(6), reader});
}

const QStringList kShapes{"renamed", "typed", "view", "index"};

// The record table in another shape; its rows stay where they fit.
void reshape(const QString& how) {
    gConn->ExecuteScript("ALTER TABLE tblReaderLog RENAME TO tblOld;");
    if (how == "renamed")
        gConn->ExecuteScript("CREATE TABLE tblReaderLog (tPipeID TEXT PRIMARY KEY, lCount INTEGER "
                             "NOT NULL, tDigest TEXT NOT NULL, dtRecorded TEXT);"
                             "INSERT INTO tblReaderLog SELECT * FROM tblOld;");
    else if (how == "typed")
        gConn->ExecuteScript("CREATE TABLE tblReaderLog (tPipeID TEXT PRIMARY KEY, lTouches TEXT, "
                             "tDigest TEXT, dtRecorded TEXT);"
                             "INSERT INTO tblReaderLog SELECT * FROM tblOld;");
    else if (how == "view") // reads the very rows, but takes none
        gConn->ExecuteScript("CREATE VIEW tblReaderLog AS SELECT * FROM tblOld;");
    else
        gConn->ExecuteScript("CREATE INDEX tblReaderLog ON tblEvents (tButtonName);");
    if (how != "view")
        gConn->ExecuteScript("DROP TABLE tblOld;");
}

// The shape the words give, if any.
QString shapeOf(const QStringList& words) {
    for (const QString& w : words)
        if (kShapes.contains(w))
            return w;
    return QString();
}

// Plays a reader's answers to erase frames, and the user's to "try again?".
class EraseScript {
public:
    EraseScript(MemoryLine& memory, const QStringList& words) : line(memory) {
        for (const QString& w : words) {
            if (w == "yes" || w == "no")
                again << (w == "yes");
            else
                answers << w.at(0).toLatin1();
        }
        line.onCommand = [this](const QByteArray& frame) -> MemoryLine::Stream {
            if (quint8(frame.at(Frame::kDataOffset)) != 0x72)
                return {};
            const char what = answers.value(erases++, 'S');
            if (what == 'L')
                line.open = false;
            if (what != 'A' && what != 'R')
                return {};
            return {
                {0, DockStation::MakeFrame(QByteArray::fromHex(what == 'A' ? "f300" : "f301"))}};
        };
    }
    bool askAgain() { return asked < again.size() && again.at(asked++); }
    int erases = 0;

private:
    MemoryLine& line;
    QVector<char> answers;
    QVector<bool> again;
    int asked = 0;
};

void run(const Step& step) {
    if (step.archived.isValid()) {
        QTemporaryDir folder;
        QVERIFY(ArchiveToFile(*gConn, ArchiveBounds(step.archived, step.archived),
                              folder.filePath("archive.csv"))
                    .count > 0);
        return;
    }
    QStringList words = step.erase.split(' ', Qt::SkipEmptyParts);
    if (words.contains("earlier") || words.contains("last")) {
        insertRows(step.reader, step.log);
        if (words.contains("last")) {
            gConn->Execute("CREATE TABLE tblReaderErase (tPipeID TEXT PRIMARY KEY, "
                           "lLastEventID INTEGER NOT NULL, dtErased TEXT)");
            gConn->Execute("INSERT INTO tblReaderErase VALUES (?, (SELECT max(ID) FROM "
                           "tblEvents), '2008-05-10 12:01:00')",
                           {step.reader});
        }
        return;
    }
    if (words.contains("closed")) {
        StoreDownload(rawTouches(step.log), step.reader, QDateTime::currentDateTime());
        return;
    }
    const int hand = int(words.indexOf("hand"));
    const QStringList byHand = hand < 0 ? QStringList() : words.mid(hand + 1);
    if (hand >= 0)
        words = words.mid(0, hand);

    MemoryLine line;
    EraseScript script(line, words);
    DownloadFinishCalls calls;
    const QString shape = shapeOf(words);
    calls.stored = [&](int) {
        if (words.contains("early"))
            reshape(shape);
        if (words.contains("before"))
            line.open = false;
        if (words.contains("unrecordable"))
            gConn->ExecuteScript("PRAGMA query_only = 1;");
    };
    calls.eraseAgain = [&] { return script.askAgain(); };
    const DownloadFinishResult result =
        FinishDownload(rawTouches(step.log), step.reader, line, kTimings, false, calls);
    gConn->ExecuteScript("PRAGMA query_only = 0;");
    QVERIFY(result.stored);
    // A record that cannot be cleared keeps the erase from going out.
    QCOMPARE(script.erases == 0, words.contains("before") || words.contains("unrecordable"));
    if (words.contains("damaged"))
        gConn->Execute("UPDATE tblReaderLog SET lTouches = 'three' WHERE tPipeID = ?",
                       {step.reader});
    if (!shape.isEmpty() && !words.contains("early"))
        reshape(shape);
    if (hand >= 0) {
        MemoryLine again;
        EraseScript answers(again, byHand);
        cCommandExchange exchange(again, kTimings);
        EraseDockedReader(exchange, [&] { return answers.askAgain(); });
        QVERIFY(answers.erases > 0);
    }
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class tst_storeagain : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The rows of the store table share one program folder, emptied before each.
        if (home.enter(QTest::currentTestFunction() == QByteArray("storeAgain"))) {
            gConn->Execute("DELETE FROM tblEvents");
            gConn->Execute("DELETE FROM sqlite_sequence WHERE name = 'tblEvents'");
            gConn->Execute("DROP TABLE IF EXISTS tblReaderLog");
            gConn->Execute("DROP TABLE IF EXISTS tblReaderErase");
            gConn->Execute("DROP TABLE IF EXISTS tblOld");
            QFile::remove(home->file("error.log"));
            return;
        }
        home->openGlobals();
    }
    void cleanup() {
        gReceiveEnabled = false;
        home.leave();
    }

    void storeAgain_data();
    void storeAgain();
    void recordGoesWithTheRows();
    void recordTravels();

private:
    RowHome home;
};

void tst_storeagain::storeAgain_data() {
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("log"); // the download looked at, of kReaderId
    QTest::addColumn<int>("already");
    const QStringList d{"2008-05-04 10:00 12AB3F", "2008-05-04 10:05 00A1B2",
                        "2008-05-04 10:10 0C0FFE"};
    const QStringList more = d + QStringList{"2008-05-04 10:20 00A1B2"};

    QTest::newRow("first download") << Steps{} << d << 0;
    // Its erase certainly did not happen: the reader sends its log again, and more after it.
    QTest::newRow("refused, No") << Steps{download(d, "R no")} << more << 3;
    QTest::newRow("refused, Yes, refused, No") << Steps{download(d, "R yes R no")} << more << 3;
    QTest::newRow("line lost before the erase frame") << Steps{download(d, "before")} << more << 3;
    QTest::newRow("program closed in the pause") << Steps{download(d, "closed")} << more << 3;
    QTest::newRow("the record's commit fails before the erase")
        << Steps{download(d, "unrecordable")} << more << 3;
    QTest::newRow("the same log, nothing new") << Steps{download(d, "R no")} << d << 3;
    QTest::newRow("a log that differs in its first touch")
        << Steps{download(d, "R no")} << QStringList{"2008-05-04 09:55 12AB3F"} + d << 0;
    QTest::newRow("a log shorter than the recorded one")
        << Steps{download(d, "R no")} << d.mid(0, 2) << 0;
    QTest::newRow("two downloads, neither erased")
        << Steps{download(d.mid(0, 2), "R no"), download(d, "closed")} << more << 3;
    QTest::newRow("two readers") << Steps{download(d, "R no"), download(d, "R no", kOtherReader)}
                                 << more << 3;
    QTest::newRow("another reader's log") << Steps{download(d, "R no", kOtherReader)} << d << 0;

    // The erase happened, or may have: the next log is stored whole, even where it repeats
    // what was stored (a touch stored twice shows; one skipped wrongly is gone).
    QTest::newRow("confirmed erase, clock set back, the same touches")
        << Steps{download(d, "A")} << d << 0;
    QTest::newRow("confirmed erase, one key twice in a minute")
        << Steps{download(d.mid(0, 1), "A")} << QStringList{d.at(0), d.at(0), d.at(1)} << 0;
    QTest::newRow("refused, Yes, accepted") << Steps{download(d, "R yes A")} << d << 0;
    QTest::newRow("erase frame without an answer, No") << Steps{download(d, "S no")} << more << 0;
    QTest::newRow("no answer, Yes, refused, No") << Steps{download(d, "S yes R no")} << more << 0;
    QTest::newRow("line lost after the erase frame") << Steps{download(d, "L")} << more << 0;
    QTest::newRow("line lost, then Erase Reader by hand")
        << Steps{download(d, "before hand A")} << d << 0;
    QTest::newRow("Erase Reader by hand, refused, No")
        << Steps{download(d, "before hand R no")} << more << 3;
    QTest::newRow("Erase Reader by hand clears every reader")
        << Steps{download(d, "R no"), download(d, "before hand A", kOtherReader)} << more << 0;
    QTest::newRow("no table: a database of an earlier version")
        << Steps{download(d, "earlier")} << more << 0;
    QTest::newRow("a database of the last version, its erase record")
        << Steps{download(d, "last")} << d << 0;
    QTest::newRow("a damaged record") << Steps{download(d, "R no damaged")} << more << 0;
    // A record table of another shape blocks nothing: it is made anew, and the log stored whole.
    QTest::newRow("a column of the record renamed")
        << Steps{download(d, "R no renamed")} << more << 0;
    QTest::newRow("a column of the record of another type")
        << Steps{download(d, "R no typed")} << more << 0;
    QTest::newRow("a view in the record's place") << Steps{download(d, "R no view")} << more << 0;
    QTest::newRow("an index of the record's name") << Steps{download(d, "R no index")} << more << 0;
    QTest::newRow("made anew, then refused, No")
        << Steps{download(d, "R no renamed"), download(d, "R no")} << more << 3;
    QTest::newRow("of another shape before the erase, accepted")
        << Steps{download(d, "A early renamed")} << d << 0;
    QTest::newRow("a view before the erase, refused, No")
        << Steps{download(d, "R no early view")} << more << 3;
    QTest::newRow("of another shape, then Erase Reader by hand")
        << Steps{download(d, "before renamed hand A")} << d << 0;
    QTest::newRow("a view, then Erase Reader by hand, refused, No")
        << Steps{download(d, "before view hand R no")} << more << 0;

    // Archived since: the record needs neither rows nor days, so the reader's log is still
    // recognised, and archived touches it sends again are not stored again.
    const QString a1 = "2008-05-04 10:00 12AB3F", a2 = "2008-05-04 11:00 00A1B2",
                  b1 = "2008-05-05 10:00 0C0FFE", b2 = "2008-05-05 11:00 12AB3F",
                  c1 = "2008-05-06 09:00 00A1B2", c2 = "2008-05-06 09:05 0C0FFE";
    QTest::newRow("its first day archived")
        << Steps{download({a1, a2, b1, b2}, "R no"), archive(kDay)}
        << QStringList{a1, a2, b1, b2, c1, c2} << 4;
    QTest::newRow("a day in its middle archived")
        << Steps{download({a1, b1, b2, c1}, "R no"), archive(kDay2)}
        << QStringList{a1, b1, b2, c1, c2} << 4;
    QTest::newRow("its last day archived")
        << Steps{download({a1, a2, b1, b2}, "R no"), archive(kDay2)}
        << QStringList{a1, a2, b1, b2, c1} << 4;
    QTest::newRow("every day archived")
        << Steps{download({a1, a2, b1}, "R no"), archive(kDay), archive(kDay2)}
        << QStringList{a1, a2, b1, c1} << 3;
    QTest::newRow("another reader's rows between, the first day archived")
        << Steps{download({a1, b1}, "R no"), download({a2, b2}, "R no", kOtherReader),
                 download({a1, b1, b2}, "R no"), archive(kDay)}
        << QStringList{a1, b1, b2, c1} << 3;
    QTest::newRow("its first day archived, then erased")
        << Steps{download({a1, a2, b1, b2}, "A"), archive(kDay)} << QStringList{a1, a2, b1, b2}
        << 0;
    QTest::newRow("archived, then the erase frame unanswered")
        << Steps{download({a1, a2, b1}, "S no"), archive(kDay)} << QStringList{a1, a2, b1, c1} << 0;
}

void tst_storeagain::storeAgain() {
    QFETCH(Steps, steps);
    QFETCH(QStringList, log);
    QFETCH(int, already);
    for (const Step& step : steps) {
        run(step);
        if (QTest::currentTestFailed())
            return;
    }
    const QStringList before = storedTouches();
    QCOMPARE(StoreDownload(rawTouches(log), kReaderId, QDateTime::currentDateTime()), already);
    QCOMPARE(storedTouches(), before + withReader(log.mid(already)));
    // What the reader now holds is on record, a damaged record healed, the old record gone.
    QVERIFY(RecordedReaderLog(kReaderId) == cReaderLog::Of(rawTouches(log)));
    QVERIFY(gConn->Query("SELECT name FROM sqlite_master WHERE name = 'tblReaderErase'").isEmpty());
    bool reshaped = false;
    for (const Step& step : steps)
        reshaped = reshaped || !shapeOf(step.erase.split(' ')).isEmpty();
    if (QString(QTest::currentDataTag()).contains("commit fails"))
        QVERIFY2(home->errorLog().contains("FinishDownload"), qPrintable(home->errorLog()));
    else if (reshaped)
        QVERIFY2(home->errorLog().contains("tblReaderLog was not as the program makes it"),
                 qPrintable(home->errorLog()));
    else
        QCOMPARE(home->errorLog(), QString());
}

// The rows and the record are one: a record that cannot be written stores no row either, and
// the reader, not erased, keeps its touches.
void tst_storeagain::recordGoesWithTheRows() {
    const QStringList d{"2008-05-04 10:00 12AB3F", "2008-05-04 10:05 00A1B2"};
    QCOMPARE(StoreDownload(rawTouches(d), kReaderId, QDateTime(kDay, QTime(12, 0))), 0);
    gConn->Execute("CREATE TRIGGER tNoRecord BEFORE INSERT ON tblReaderLog "
                   "BEGIN SELECT RAISE(ABORT, 'no record'); END");
    QVERIFY_THROWS_EXCEPTION(
        AppError, StoreDownload(rawTouches(d + d), kReaderId, QDateTime(kDay, QTime(13, 0))));
    QCOMPARE(storedTouches(), withReader(d));
    QVERIFY(RecordedReaderLog(kReaderId) == cReaderLog::Of(rawTouches(d)));
}

// The record lives in the database: it is there after a restart and a backup carries it. A
// restore leaves none: what each reader has held since the backup's day is not known, so its
// next log is stored whole, and a backup from before the record is no different.
void tst_storeagain::recordTravels() {
    const QStringList d{"2008-05-04 10:00 12AB3F", "2008-05-04 10:05 00A1B2"};
    QTemporaryDir folder;
    const QString before = folder.filePath("before.mdb");
    BackupDatabase(*gConn, before, DatabaseKey());
    // The reader's log of two touches, its erase refused: on record, also after a restart.
    QCOMPARE(StoreDownload(rawTouches(d), kReaderId, QDateTime(kDay, QTime(12, 0))), 0);
    home->closeGlobals();
    home->openGlobals();
    QCOMPARE(StoreDownload(rawTouches(d), kReaderId, QDateTime(kDay, QTime(13, 0))), 2);

    const QString backup = folder.filePath("backup.mdb");
    BackupDatabase(*gConn, backup, DatabaseKey()); // compares every table with the copy
    QString why;
    QVERIFY2(IsProgramDatabase(backup, DatabaseKey(), &why), qPrintable(why));
    {
        DbConnection copy;
        copy.Open(backup, DatabaseKey());
        QCOMPARE(copy.Query("SELECT lTouches FROM tblReaderLog WHERE tPipeID = ?", {kReaderId})
                     .first()
                     .integer("lTouches"),
                 2);
    }
    // Downloaded again and erased: it holds nothing of that log any more.
    ForgetReaderLog(kReaderId);
    const auto restore = [&](const QString& file) {
        const StagedRestore staged = StageRestore(file, gDBPath, DatabaseKey());
        QVERIFY2(!staged.path.isEmpty(), qPrintable(staged.why));
        home->closeGlobals();
        ReplaceDatabase(staged.path, home->databasePath());
        home->openGlobals();
    };
    restore(backup);
    QVERIFY(RecordedReaderLog(kReaderId).digest.isEmpty());
    // Its clock set back, it logs the same keys at the same minutes, and one touch more.
    const QStringList again = d + QStringList{"2008-05-04 10:20 0C0FFE"};
    QCOMPARE(StoreDownload(rawTouches(again), kReaderId, QDateTime(kDay, QTime(14, 0))), 0);
    QCOMPARE(storedTouches(), withReader(d + again));
    restore(before);
    QCOMPARE(StoreDownload(rawTouches(d), kReaderId, QDateTime(kDay, QTime(15, 0))), 0);
    QCOMPARE(storedTouches(), withReader(d));
    QCOMPARE(home->errorLog(), QString());
}

QTEST_MAIN(tst_storeagain)
#include "tst_storeagain.moc"
