#include "mDownloadStore.h"

#include "AppError.h"
#include "mErrorHandler.h"
#include "mGlobals.h"

#include <QCryptographicHash>

namespace {

// A table of the program's own beside the seven, made by the first download stored, so that a
// database without it (of an earlier version, or a backup of one) reads as holding no record.
const QString kCreateTable =
    QStringLiteral("CREATE TABLE IF NOT EXISTS main.tblReaderLog (tPipeID TEXT PRIMARY KEY, "
                   "lTouches INTEGER NOT NULL, tDigest TEXT NOT NULL, dtRecorded TEXT)");
// The record of confirmed erases that came before: the log record replaces it.
const QString kDropOldTable = QStringLiteral("DROP TABLE IF EXISTS main.tblReaderErase");

bool HasTable() {
    return !gConn
                ->Query(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                       "AND name = 'tblReaderLog'"))
                .isEmpty();
}

QString Now() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Inside the caller's transaction.
void WriteRecord(const QString& pipeId, const cReaderLog& log) {
    gConn->Execute(kCreateTable);
    gConn->Execute(kDropOldTable);
    gConn->Execute(QStringLiteral("INSERT OR REPLACE INTO main.tblReaderLog (tPipeID, lTouches, "
                                  "tDigest, dtRecorded) VALUES (?, ?, ?, ?)"),
                   {pipeId, log.touches, QString::fromLatin1(log.digest), Now()});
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
        if (!HasTable())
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
    WriteRecord(pipeId, cReaderLog::Of(touches));
    transaction.Commit();
    return alreadyStored;
}

void ForgetReaderLog(const QString& pipeId) {
    DbTransaction transaction(*gConn);
    if (HasTable())
        gConn->Execute(QStringLiteral("DELETE FROM main.tblReaderLog WHERE tPipeID = ?"), {pipeId});
    transaction.Commit();
}

QVector<cReaderLogRecord> ForgetEveryReaderLog() {
    QVector<cReaderLogRecord> records;
    DbTransaction transaction(*gConn);
    if (HasTable()) {
        DbCursor rows(*gConn, QStringLiteral("SELECT tPipeID, lTouches, tDigest FROM "
                                             "main.tblReaderLog ORDER BY tPipeID"));
        while (rows.Next())
            records.append({rows.text(QStringLiteral("tPipeID")),
                            {int(rows.integer(QStringLiteral("lTouches"))),
                             rows.text(QStringLiteral("tDigest")).toLatin1()}});
        rows.Close();
        gConn->Execute(QStringLiteral("DELETE FROM main.tblReaderLog"));
    }
    transaction.Commit();
    return records;
}

void RecordReaderLogs(const QVector<cReaderLogRecord>& records) {
    if (records.isEmpty())
        return;
    try {
        DbTransaction transaction(*gConn);
        for (const cReaderLogRecord& record : records)
            WriteRecord(record.pipeId, record.log);
        transaction.Commit();
    } catch (const AppError& e) {
        HandleError(QStringLiteral("RecordReaderLogs"), e, false);
    }
}
