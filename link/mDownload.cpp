/*
 * Turns a reader's download into touches. ReadFirstPacket reads the header of the first frame,
 * IsWholeDownload checks that the packets hold exactly the announced log, and DecodePackets turns
 * the records into touches, looking each code up through a ButtonLookup such as LookUpButtonData.
 * Records are four bytes long and start at byte 19 of the first frame and byte 11 of each later
 * one. A record whose fourth byte is the date marker sets the date and hour for the touches after
 * it. colRawButtons keeps touches with optional unique keys, and cLastDownloads keeps one digest
 * per reader across calls.
 */
#include "mDownload.h"

#include "AppError.h"
#include "mGlobals.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtGlobal>

namespace {

// A 252-byte frame holds 58 records from here, the last one at bytes 247 to 250; byte 251 is never
// part of a record.
constexpr int kFirstRecordOffset = 19;
// Counted the same way, 60 records fit from here: (247 - 11) / 4 + 1 = 60.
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
    // An empty key is never checked, so any number of unkeyed items can be added; a repeated
    // non-empty key throws 457 and adds nothing.
    if (!sKey.isEmpty() && keys.contains(sKey))
        throw AppError(
            457,
            QStringLiteral("This key is already associated with an element of this collection"));
    // items and keys always grow together, so one index serves both.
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
    // An empty key never matches, even though unkeyed items store one.
    const int i = key.isEmpty() ? -1 : keys.indexOf(key);
    if (i < 0)
        throw AppError(AppError::InvalidCall, QStringLiteral("No touch with the key %1").arg(key));
    return items.at(i);
}

void colRawButtons::Remove(int index) {
    // Item validates the 1-based index and throws before either vector changes.
    Item(index);
    items.remove(index - 1);
    keys.remove(index - 1);
}

// A frame shorter than a full download frame gives the defaults: an empty PipeID, count 0 and
// firmware 0.
cDownloadHeader ReadFirstPacket(const QByteArray& frame) {
    cDownloadHeader header;
    if (frame.size() < kDownloadFrameLength)
        return header;
    header.PipeID =
        Hex00(at(frame, 15)) + Hex00(at(frame, 16)) + Hex00(at(frame, 14)) + Hex00(at(frame, 13));
    // Bytes 11 and 12 hold the count low byte first, so 0x3A, 0x00 gives 58.
    header.RecordCount = static_cast<quint16>(at(frame, 12) << 8 | at(frame, 11));
    header.Firmware = at(frame, 17);
    return header;
}

QString FirmwareText(quint8 firmware) {
    return QStringLiteral("V") + Hex00(firmware);
}

// Up to 58 records, including none, fit in the first packet; the rest take 60 per packet, rounded
// up. For example, 118 gives (60 + 59) / 60 + 1 = 2, and 119 gives 3.
int ExpectedPacketCount(int recordCount) {
    if (recordCount <= 58)
        return 1;
    return (recordCount - 58 + 59) / 60 + 1;
}

bool cLastDownloads::SameAsLast(const QString& pipeId, const colPackets& packets) {
    // The packet count goes in before everything and each frame's size before its bytes, so
    // streams that split the same bytes differently give different digests.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const qint32 count = packets.Count();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&count), sizeof count));
    for (const cPacket& packet : packets) {
        const QByteArray frame = packet.RawData();
        const qint32 size = qint32(frame.size());
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(frame);
    }
    // operator[] creates an empty entry for a reader not seen before, so its first stream never
    // matches a SHA-256 digest.
    QByteArray& last = digests[pipeId];
    const QByteArray digest = hash.result();
    const bool same = last == digest;
    last = digest;
    return same;
}

bool IsWholeDownload(const colPackets& packets, int recordCount, cLastDownloads& lastDownloads) {
    // A negative count or a wrong number of packets fails before anything is hashed. So only
    // streams of the right length become a reader's last download, and begin() is sure to point at
    // a packet.
    if (recordCount < 0 || packets.Count() != ExpectedPacketCount(recordCount))
        return false;
    // The digest is taken and stored before the frames are checked, so a stream that is rejected
    // below is still remembered.
    const bool same =
        lastDownloads.SameAsLast(ReadFirstPacket(packets.begin()->RawData()).PipeID, packets);
    int record = 0;
    int offset = kFirstRecordOffset;
    QSet<QByteArray> seen;
    for (const cPacket& packet : packets) {
        const QByteArray frame = packet.RawData();
        if (frame.size() < kDownloadFrameLength)
            return false;
        // A repeated frame is allowed only when the previous stream from this reader was exactly
        // this one.
        if (seen.contains(frame) && !same)
            return false;
        seen.insert(frame);
        // Walks the record slots in the same 4-byte steps as DecodePackets. For example, with
        // recordCount 3 the slot after the last record is the first packet's bytes 31 to 34, and
        // they must be zero.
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
        // The size check keeps a short frame from giving a negative count; a full frame gives (252
        // - 1 - 19) / 4 = 58 records first and 60 in each later frame.
        const int records = frame.size() > offset ? (frame.size() - 1 - offset) / 4 : 0;
        for (int r = 0; r < records; ++r, ++record) {
            // Date markers count as records too, so recordCount limits markers and touches
            // together.
            if (record >= recordCount)
                return touches;
            const int i = offset + 4 * r;
            const quint8 r0 = at(frame, i), r1 = at(frame, i + 1), r2 = at(frame, i + 2),
                         r3 = at(frame, i + 3);
            if (r3 == kDateMarker) {
                // The marker's first byte is the hour, capped at 23, and its second and third
                // bytes form the day code.
                hour = qMin<int>(r0, 23);
                date = DayCodeToDate(r2, r1);
                continue;
            }
            // The code is the first three bytes in reverse order: 0x12, 0x34, 0x56, 0x07 gives
            // code 563412 at minute 7.
            const QString code = Hex00(r2) + Hex00(r1) + Hex00(r0);
            cRawButton touch = lookUp(code);
            touch.setButtonCode(code);
            // The fourth byte, capped at 59, is the minute within the hour set by the last marker.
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
    // Only a single match fills the fields; no match, or several, keeps Unknown and EventType 0.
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
