#include "mDownloadStore.h"

#include "AppError.h"
#include "mDbUtil.h"
#include "mErrorHandler.h"
#include "mGlobals.h"

#include <QCryptographicHash>
#include <algorithm>
#include <iterator>

namespace {

// A table of the program's own beside the seven, made by the first download stored, so that a
// database without it (of an earlier version, or a backup of one) reads as holding no record.
const QString kCreateTable =
    QStringLiteral("CREATE TABLE IF NOT EXISTS main.tblReaderLog (tPipeID TEXT PRIMARY KEY, "
                   "lTouches INTEGER NOT NULL, tDigest TEXT NOT NULL, dtRecorded TEXT)");
// The record of confirmed erases that came before: the log record replaces it.
const QString kDropOldTable = QStringLiteral("DROP TABLE IF EXISTS main.tblReaderErase");

// Its columns as kCreateTable makes them: name, declared type, part of the key.
struct Column {
    const char* name;
    const char* type;
    bool key;
};
const Column kColumns[] = {{"tPipeID", "TEXT", true},
                           {"lTouches", "INTEGER", false},
                           {"tDigest", "TEXT", false},
                           {"dtRecorded", "TEXT", false}};

enum class Shape { Missing, AsMade, Other };

Shape RecordTableShape() {
    const QStringList objects = ReaderLogObjects(*gConn);
    if (objects.isEmpty())
        return Shape::Missing;
    if (objects != QStringList{QStringLiteral("table")})
        return Shape::Other;
    const DbRows columns = gConn->Query(QStringLiteral("PRAGMA main.table_info(tblReaderLog)"));
    if (columns.count() != int(std::size(kColumns)))
        return Shape::Other;
    for (const Column& c : kColumns) {
        const auto same = [&c](const DbRow& row) {
            return row.text(QStringLiteral("name")) == QLatin1String(c.name) &&
                   row.text(QStringLiteral("type")).toUpper() == QLatin1String(c.type) &&
                   (row.integer(QStringLiteral("pk")) != 0) == c.key;
        };
        if (std::none_of(columns.begin(), columns.end(), same))
            return Shape::Other;
    }
    return Shape::AsMade;
}

// Inside the caller's transaction, with the shape the table has now. A table of another shape
// (a column renamed, a view or an index of its name) holds nothing the program can read, and
// would refuse every record and so every download and erase: it goes, and the table is made as
// the program makes it. True when something had to go.
bool MakeRecordTable(Shape shape) {
    if (shape == Shape::Other)
        DropReaderLogTable(*gConn);
    gConn->Execute(kCreateTable);
    return shape == Shape::Other;
}

// Once the change that remade the table is committed.
void LogRemade(bool remade) {
    if (remade)
        LogError(QStringLiteral("tblReaderLog was not as the program makes it: it was made anew, "
                                "and each reader's next download is stored whole"));
}

QString Now() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Inside the caller's transaction; true when the table had to be made anew.
bool WriteRecord(const QString& pipeId, const cReaderLog& log) {
    const bool remade = MakeRecordTable(RecordTableShape());
    gConn->Execute(kDropOldTable);
    gConn->Execute(QStringLiteral("INSERT OR REPLACE INTO main.tblReaderLog (tPipeID, lTouches, "
                                  "tDigest, dtRecorded) VALUES (?, ?, ?, ?)"),
                   {pipeId, log.touches, QString::fromLatin1(log.digest), Now()});
    return remade;
}

} // namespace

cReaderLog cReaderLog::Of(const colRawButtons& touches, int count) {
    if (count < 0 || count > touches.Count())
        count = touches.Count();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int n = 0;
    for (const cRawButton& touch : touches) {
        if (n++ == count)
            break;
        hash.addData(WallClockText(touch.DateAndTime).left(16).toLatin1());
        hash.addData(QByteArrayView(" "));
        hash.addData(touch.ButtonCode().toLatin1());
        hash.addData(QByteArrayView("\n"));
    }
    return {count, hash.result().toHex()};
}

cReaderLog RecordedReaderLog(const QString& pipeId) {
    try {
        if (RecordTableShape() != Shape::AsMade)
            return {};
        // A value that is not what the program wrote (damaged, or edited by hand) is no
        // record: the log is stored whole, and the record written anew after it.
        const DbRows rows = gConn->Query(
            QStringLiteral("SELECT lTouches, tDigest FROM main.tblReaderLog WHERE tPipeID = ? AND "
                           "typeof(lTouches) = 'integer' AND lTouches >= 0 AND "
                           "typeof(tDigest) = 'text' AND length(tDigest) = 64"),
            {pipeId});
        if (rows.isEmpty())
            return {};
        return {int(rows.first().integer(QStringLiteral("lTouches"))),
                rows.first().text(QStringLiteral("tDigest")).toLatin1()};
    } catch (const AppError& e) {
        HandleError(QStringLiteral("RecordedReaderLog"), e, false);
        return {};
    }
}

int StoreDownload(const colRawButtons& touches, const QString& pipeId,
                  const QDateTime& downloadTime) {
    const QString downloaded = downloadTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    DbTransaction transaction(*gConn);
    // Read inside the transaction, so that what is compared is what the inserts follow.
    const cReaderLog recorded = RecordedReaderLog(pipeId);
    const int alreadyStored = !recorded.digest.isEmpty() && recorded.touches <= touches.Count() &&
                                      cReaderLog::Of(touches, recorded.touches) == recorded
                                  ? recorded.touches
                                  : 0;
    DbStatement insert(*gConn, QStringLiteral("INSERT INTO tblEvents (dtDLDateTime, dtDateTime, "
                                              "tButtonCode, tButtonName, tButtonDesc, wGroupType, "
                                              "tGroupName, tGroupDesc, tPipeID) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int n = 0;
    for (const cRawButton& touch : touches) {
        const QString logged = WallClockText(touch.DateAndTime);
        ++n;
        if (logged.isEmpty())
            throw AppError(AppError::InvalidValue,
                           QStringLiteral("Touch %1 (%2) has no valid date and time")
                               .arg(n)
                               .arg(touch.ButtonCode()));
        if (n <= alreadyStored)
            continue;
        insert.Execute({downloaded, logged, touch.ButtonCode(), touch.Name, touch.Description,
                        int(touch.EventType), touch.GroupName, touch.GroupDesc, pipeId});
    }
    insert.Close();
    const bool remade = WriteRecord(pipeId, cReaderLog::Of(touches));
    transaction.Commit();
    LogRemade(remade);
    return alreadyStored;
}

void ForgetReaderLog(const QString& pipeId) {
    DbTransaction transaction(*gConn);
    const Shape shape = RecordTableShape();
    if (shape == Shape::AsMade)
        gConn->Execute(QStringLiteral("DELETE FROM main.tblReaderLog WHERE tPipeID = ?"), {pipeId});
    const bool remade = shape == Shape::Other && MakeRecordTable(shape);
    transaction.Commit();
    LogRemade(remade);
}

QVector<cReaderLogRecord> ForgetEveryReaderLog() {
    QVector<cReaderLogRecord> records;
    DbTransaction transaction(*gConn);
    const Shape shape = RecordTableShape();
    if (shape == Shape::AsMade) {
        DbCursor rows(*gConn, QStringLiteral("SELECT tPipeID, lTouches, tDigest FROM "
                                             "main.tblReaderLog ORDER BY tPipeID"));
        while (rows.Next())
            records.append({rows.text(QStringLiteral("tPipeID")),
                            {int(rows.integer(QStringLiteral("lTouches"))),
                             rows.text(QStringLiteral("tDigest")).toLatin1()}});
        rows.Close();
        gConn->Execute(QStringLiteral("DELETE FROM main.tblReaderLog"));
    }
    const bool remade = shape == Shape::Other && MakeRecordTable(shape);
    transaction.Commit();
    LogRemade(remade);
    return records;
}

void RecordReaderLogs(const QVector<cReaderLogRecord>& records) {
    if (records.isEmpty())
        return;
    try {
        DbTransaction transaction(*gConn);
        bool remade = false;
        for (const cReaderLogRecord& record : records)
            remade = WriteRecord(record.pipeId, record.log) || remade;
        transaction.Commit();
        LogRemade(remade);
    } catch (const AppError& e) {
        HandleError(QStringLiteral("RecordReaderLogs"), e, false);
    }
}
