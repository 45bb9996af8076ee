#include "mDownload.h"

#include "AppError.h"
#include "mErrorHandler.h"
#include "mGlobals.h"

#include <QHash>
#include <QtGlobal>

namespace {

constexpr int kFirstRecordOffset = 19;
constexpr int kLaterRecordOffset = 11;
constexpr quint8 kDateMarker = 0xAA;

quint8 at(const QByteArray& frame, int i) {
    return static_cast<quint8>(frame.at(i));
}

} // namespace

QDateTime WallClock(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

QString WallClockText(const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    if (!date.isValid() || !time.isValid())
        return QString();
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

cRawButton& colRawButtons::Add(quint8 EventType, const QDateTime& DateAndTime,
                               const QString& ButtonCode, const QString& Name,
                               const QString& Description, const QString& GroupName,
                               const QString& GroupDesc, const QString& sKey) {
    cRawButton b;
    b.EventType = EventType;
    b.DateAndTime = DateAndTime;
    b.setButtonCode(ButtonCode);
    b.Name = Name;
    b.Description = Description;
    b.GroupName = GroupName;
    b.GroupDesc = GroupDesc;
    return Add(b, sKey);
}

cRawButton& colRawButtons::Add(const cRawButton& button, const QString& sKey) {
    if (!sKey.isEmpty() && keys.contains(sKey))
        throw AppError(
            457,
            QStringLiteral("This key is already associated with an element of this collection"));
    items.append(button);
    keys.append(sKey);
    return items.last();
}

const cRawButton& colRawButtons::Item(int index) const {
    if (index < 1 || index > items.size())
        throw AppError(AppError::InvalidCall, QStringLiteral("No touch number %1").arg(index));
    return items.at(index - 1);
}

const cRawButton& colRawButtons::Item(const QString& key) const {
    const int i = key.isEmpty() ? -1 : keys.indexOf(key);
    if (i < 0)
        throw AppError(AppError::InvalidCall, QStringLiteral("No touch with the key %1").arg(key));
    return items.at(i);
}

void colRawButtons::Remove(int index) {
    Item(index);
    items.remove(index - 1);
    keys.remove(index - 1);
}

cDownloadHeader ReadFirstPacket(const QByteArray& frame) {
    cDownloadHeader header;
    if (frame.size() < kDownloadFrameLength)
        return header;
    header.PipeID =
        Hex00(at(frame, 15)) + Hex00(at(frame, 16)) + Hex00(at(frame, 14)) + Hex00(at(frame, 13));
    header.RecordCount = static_cast<quint16>(at(frame, 12) << 8 | at(frame, 11));
    header.Firmware = at(frame, 17);
    return header;
}

QString FirmwareText(quint8 firmware) {
    return QStringLiteral("V") + Hex00(firmware);
}

int ExpectedPacketCount(int recordCount) {
    if (recordCount <= 58)
        return 1;
    return (recordCount - 58 + 59) / 60 + 1;
}

bool IsWholeDownload(const colPackets& packets, int recordCount) {
    if (recordCount < 0 || packets.Count() != ExpectedPacketCount(recordCount))
        return false;
    int record = 0;
    int offset = kFirstRecordOffset;
    for (const cPacket& packet : packets) {
        const QByteArray frame = packet.RawData();
        if (frame.size() < kDownloadFrameLength)
            return false;
        for (int i = offset; i + 4 < frame.size(); i += 4, ++record) {
            // A reader whose erase only resets its pointer leaves its old records behind the
            // end of the log: they are not part of it.
            if (record == recordCount)
                return frame.mid(i, 4) == QByteArray(4, '\0');
        }
        offset = kLaterRecordOffset;
    }
    // A log that fills its last packet has no room for the end of the log.
    return record >= recordCount;
}

colRawButtons DecodePackets(const colPackets& packets, int recordCount, const ButtonLookup& lookUp,
                            const DecodeProgress& progress) {
    colRawButtons touches;
    // A touch logged before any date marker falls on day 0 at hour 0.
    QDate date = DayCodeToDate(0, 0);
    int hour = 0;
    int record = 0;
    bool first = true;
    for (const cPacket& packet : packets) {
        const QByteArray frame = packet.RawData();
        const int offset = first ? kFirstRecordOffset : kLaterRecordOffset;
        first = false;
        const int records = frame.size() > offset ? (frame.size() - 1 - offset) / 4 : 0;
        for (int r = 0; r < records; ++r, ++record) {
            if (record >= recordCount)
                return touches;
            const int i = offset + 4 * r;
            const quint8 r0 = at(frame, i), r1 = at(frame, i + 1), r2 = at(frame, i + 2),
                         r3 = at(frame, i + 3);
            if (r3 == kDateMarker) {
                hour = qMin<int>(r0, 23);
                date = DayCodeToDate(r2, r1);
                continue;
            }
            const QString code = Hex00(r2) + Hex00(r1) + Hex00(r0);
            cRawButton touch = lookUp(code);
            touch.setButtonCode(code);
            touch.DateAndTime = WallClock(date, QTime(hour, qMin<int>(r3, 59)));
            touches.Add(touch);
            if (progress)
                progress(touches.Count());
        }
    }
    return touches;
}

cRawButton LookUpButtonData(const QString& code) {
    cRawButton button;
    button.setButtonCode(code);
    button.Name = Translate(QStringLiteral("Unknown"));
    const DbRows rows = gConn->Query(
        QStringLiteral(
            "SELECT tblButtons.tButtonCode, tblListItems.wType, tblButtons.tButtonName, "
            "tblButtons.tButtonDesc, tblListItems.tName AS tGroupName, tblListItems.tDesc AS tGroupDesc "
            "FROM tblButtons INNER JOIN tblListItems ON tblButtons.lParentID = tblListItems.ID "
            "WHERE tblButtons.tButtonCode = ?"),
        {code});
    if (rows.count() == 1) {
        const DbRow& row = rows.first();
        button.EventType = static_cast<quint8>(row.integer(QStringLiteral("wType")));
        button.Name = row.text(QStringLiteral("tButtonName"));
        button.Description = row.text(QStringLiteral("tButtonDesc"));
        button.GroupName = row.text(QStringLiteral("tGroupName"));
        button.GroupDesc = row.text(QStringLiteral("tGroupDesc"));
    }
    return button;
}

namespace {

const QString kDayStart = QStringLiteral(" 00:00:00");
const QString kDayEnd = QStringLiteral(" 23:59:59");

// Where a reader's confirmed erases are recorded: a table of the program's own, made by the
// first record, so that a database without it (from before, or a backup of one) reads as
// having no record.
const QString kCreateEraseTable =
    QStringLiteral("CREATE TABLE IF NOT EXISTS main.tblReaderErase (tPipeID TEXT PRIMARY KEY, "
                   "lLastEventID INTEGER NOT NULL, dtErased TEXT)");

// The highest tblEvents ID of the reader's last confirmed erase; 0 when none is recorded.
qint64 ErasedUpTo(const QString& pipeId) {
    try {
        if (gConn
                ->Query(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                       "AND name = 'tblReaderErase'"))
                .isEmpty())
            return 0;
        const DbRows rows = gConn->Query(
            QStringLiteral("SELECT lLastEventID FROM main.tblReaderErase WHERE tPipeID = ?"),
            {pipeId});
        return rows.isEmpty() ? 0 : rows.first().integer(QStringLiteral("lLastEventID"));
    } catch (const AppError& e) {
        // A record that cannot be read is no record: the rule stays as it was without one.
        HandleError(QStringLiteral("StoreDownload"), e, false);
        return 0;
    }
}

// The IDs around a row, whatever reader they belong to: a gap between them is rows an archive
// deleted (IDs are never used twice, and nothing else deletes touches).
qint64 ExistingBefore(qint64 id) {
    return gConn->Query(QStringLiteral("SELECT max(ID) AS n FROM tblEvents WHERE ID < ?"), {id})
        .first()
        .integer(QStringLiteral("n"));
}
qint64 ExistingAfter(qint64 id) {
    return gConn->Query(QStringLiteral("SELECT min(ID) AS n FROM tblEvents WHERE ID > ?"), {id})
        .first()
        .integer(QStringLiteral("n"));
}

// Whether the day of a touch holds no stored touch at all, as the archive of that day leaves
// it: only such a touch may stand for a row the archive took. Asked once per day.
class cArchivedDays {
public:
    bool Holds(const cRawButton& touch) {
        const QDate day = touch.DateAndTime.date();
        if (!day.isValid() || !touch.DateAndTime.time().isValid())
            return false;
        const auto found = empty.constFind(day);
        if (found != empty.cend())
            return *found;
        const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
        const bool none =
            gConn
                ->Query(QStringLiteral("SELECT 1 FROM tblEvents WHERE dtDateTime >= ? AND "
                                       "dtDateTime <= ? LIMIT 1"),
                        {text + kDayStart, text + kDayEnd})
                .isEmpty();
        empty.insert(day, none);
        return none;
    }

private:
    QHash<QDate, bool> empty;
};

bool SameTouch(const cRawButton& touch, const DbCursor& row) {
    return row.text(QStringLiteral("dtDateTime")) == WallClockText(touch.DateAndTime) &&
           row.text(QStringLiteral("tButtonCode")) == touch.ButtonCode();
}

// How many leading touches a reader that was not erased sends again: from touch `from` (counted
// from 0) on they repeat, row for row, every row of the reader from row `first` on; 0 when they
// do not. Where rows of the reader were archived between two of its rows, as many touches as
// IDs are missing there may stand for them, each on a day that holds no touch any more. The
// rows are read in ID order from `first` on, one at a time.
int RepeatedFrom(const colRawButtons& touches, int from, const QString& pipeId, qint64 first,
                 cArchivedDays& archived) {
    // Not through the reader's index: that would sort all its rows before the first came.
    DbCursor stored(*gConn,
                    QStringLiteral("SELECT ID, dtDateTime, tButtonCode FROM tblEvents "
                                   "WHERE ID >= ? AND +tPipeID = ? ORDER BY ID"),
                    {first, pipeId});
    const int count = touches.Count();
    int n = from;
    qint64 previous = 0;
    while (stored.Next()) {
        const qint64 id = stored.integer(QStringLiteral("ID"));
        if (previous > 0 && id != previous + 1) {
            // Other readers' rows may lie between: only the gaps next to the reader's two rows
            // can be its own.
            const qint64 next = ExistingAfter(previous);
            qint64 missing = next == id ? id - previous - 1
                                        : (next - previous - 1) + (id - ExistingBefore(id) - 1);
            while (missing-- > 0 && n < count && archived.Holds(touches.Item(n + 1)))
                ++n;
        }
        if (n >= count || !SameTouch(touches.Item(n + 1), stored))
            return 0;
        ++n;
        previous = id;
    }
    return n;
}

// The touches a reader that was not erased sends again: they begin with the first row of one
// of its stored downloads and repeat everything stored for it since, or, when the first days
// of that download were archived, with touches on those days and then its first row that is
// left. A touch that repeats a row within a download, or rows of a download that the reader was
// erased after, is new; only the reader's rows after its last confirmed erase are looked at.
int AlreadyStored(const colRawButtons& touches, const QString& pipeId) {
    if (touches.Count() == 0)
        return 0;
    const qint64 erasedUpTo = ErasedUpTo(pipeId);
    cArchivedDays archived;
    int leading = 0;
    while (leading < touches.Count() && archived.Holds(touches.Item(leading + 1)))
        ++leading;
    if (leading == touches.Count())
        return 0;
    const cRawButton& first = touches.Item(leading + 1);
    const DbRows candidates = gConn->Query(
        QStringLiteral("SELECT ID, dtDLDateTime FROM tblEvents WHERE tPipeID = ? "
                       "AND dtDateTime = ? AND tButtonCode = ? AND ID > ? ORDER BY ID"),
        {pipeId, WallClockText(first.DateAndTime), first.ButtonCode(), erasedUpTo});
    for (const DbRow& candidate : candidates) {
        const qint64 id = candidate.integer(QStringLiteral("ID"));
        // The rows of one download are written together, so the row before the first one of a
        // download (the first one left of it) belongs to another download, or there is none.
        const DbRows before =
            gConn->Query(QStringLiteral("SELECT ID, tPipeID, dtDLDateTime FROM tblEvents "
                                        "WHERE ID < ? ORDER BY ID DESC LIMIT 1"),
                         {id});
        // A download stored before the reader's last confirmed erase is not this one.
        if (!before.isEmpty() && before.first().integer(QStringLiteral("ID")) > erasedUpTo &&
            before.first().text(QStringLiteral("tPipeID")) == pipeId &&
            before.first().text(QStringLiteral("dtDLDateTime")) ==
                candidate.text(QStringLiteral("dtDLDateTime")))
            continue;
        // Touches before it stand for archived rows only as far as IDs are missing before it
        // since the reader's last confirmed erase.
        const qint64 previous =
            qMax(before.isEmpty() ? 0 : before.first().integer(QStringLiteral("ID")), erasedUpTo);
        if (leading > id - previous - 1)
            continue;
        const int repeated = RepeatedFrom(touches, leading, pipeId, id, archived);
        if (repeated > 0)
            return repeated;
    }
    return 0;
}

} // namespace

void RecordConfirmedErase(const QString& pipeId) {
    if (pipeId.isEmpty())
        return;
    try {
        DbTransaction transaction(*gConn);
        gConn->Execute(kCreateEraseTable);
        gConn->Execute(
            QStringLiteral(
                "INSERT OR REPLACE INTO main.tblReaderErase (tPipeID, lLastEventID, dtErased) "
                "SELECT ?, max(COALESCE((SELECT max(ID) FROM tblEvents), 0), "
                "COALESCE((SELECT lLastEventID FROM main.tblReaderErase WHERE tPipeID = ?), 0)), ?"),
            {pipeId, pipeId,
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        transaction.Commit();
    } catch (const AppError& e) {
        // The download is stored and the reader erased: without the record the next download
        // of this reader is only compared as before.
        HandleError(QStringLiteral("RecordConfirmedErase"), e, false);
    }
}

int StoreDownload(const colRawButtons& touches, const QString& pipeId,
                  const QDateTime& downloadTime) {
    const QString downloaded = downloadTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    DbTransaction transaction(*gConn);
    // Read inside the transaction, so that what is compared is what the inserts follow.
    const int alreadyStored = AlreadyStored(touches, pipeId);
    DbStatement insert(*gConn, QStringLiteral("INSERT INTO tblEvents (dtDLDateTime, dtDateTime, "
                                              "tButtonCode, tButtonName, tButtonDesc, wGroupType, "
                                              "tGroupName, tGroupDesc, tPipeID) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int n = 0;
    for (const cRawButton& touch : touches) {
        if (n++ < alreadyStored)
            continue;
        const QString logged = WallClockText(touch.DateAndTime);
        if (logged.isEmpty())
            throw AppError(AppError::InvalidValue,
                           QStringLiteral("Touch %1 (%2) has no valid date and time")
                               .arg(n)
                               .arg(touch.ButtonCode()));
        insert.Execute({downloaded, logged, touch.ButtonCode(), touch.Name, touch.Description,
                        int(touch.EventType), touch.GroupName, touch.GroupDesc, pipeId});
    }
    insert.Close();
    transaction.Commit();
    return alreadyStored;
}
