// Downloading a reader: the decoder on packets the simulator builds and the button look-up on
// a seeded database (storing a download again: tst_storeagain).
#include "DownloadLogs.h"
#include "TestHome.h"
#include "mDownload.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"

#include <QtTest>
#include <memory>

namespace {

// Wraps each frame in a packet tagged with its place in arrival order, counted from 1, so three
// frames carry tags 1, 2 and 3.
colPackets toPackets(const QVector<QByteArray>& frames) {
    colPackets packets;
    int n = 0;
    for (const QByteArray& f : frames)
        packets.Add(f).Tag = ++n;
    return packets;
}

// The look-up passed to DecodePackets only sets the code and never reads the database, so each
// touch keeps the time and code the decoder found, written through line() as "date time code".
QStringList decodeAll(const colPackets& packets, int recordCount) {
    QStringList out;
    const colRawButtons touches = DecodePackets(packets, recordCount, [](const QString& code) {
        cRawButton b;
        b.setButtonCode(code);
        return b;
    });
    for (const cRawButton& t : touches)
        out << line(t.DateAndTime, t.ButtonCode());
    return out;
}

} // namespace

// Decoder and header tests run on simulator frames; the look-up tests need the seeded database
// that the home opens.
class tst_download : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void decode_data();
    void decode();
    void whole_data();
    void whole();
    void firstPacket_data();
    void firstPacket();
    void lookUp_data();
    void lookUp();

private:
    std::unique_ptr<TestHome> home;
};

// Every test gets a new home and sets these three globals to the same values, so nothing one row
// changes carries over to the next.
void tst_download::init() {
    home = std::make_unique<TestHome>();
    home->openGlobals();
    gDocked = false;
    gReceiveEnabled = false;
    gAutoSetTime = true;
}

// Drops the home after each test; init builds the next one from scratch.
void tst_download::cleanup() {
    home.reset();
}

void tst_download::decode_data() {
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("packets");
    QTest::addColumn<QStringList>("touches");
    // The counts sit on both sides of each packet boundary: the first packet takes up to 58
    // records and each later one up to 60. So 58 gives 1 packet, 59 gives 2, 118 gives 58+60 = 2,
    // and 119 gives 3. Zero records still make one packet.
    for (int count : {0, 58, 59, 118, 119}) {
        QStringList expected;
        const QByteArray s = makeSlots(count, &expected);
        QTest::addRow("%d records", count) << s
                                           << (count <= 58    ? 1
                                               : count <= 118 ? 2
                                                              : 3)
                                           << expected;
    }
    // The day code of kDay, which the marker rows below carry; their touches come out dated
    // 2008-05-04.
    const int d = dayCode(kDay);
    // An hour of 30 and a minute of 75 are past any clock, and the expected touch shows them as
    // 23:59 on the marker's day.
    QTest::newRow("minute 75, hour 30")
        << marker(30, d) + touch("12AB3F", 75) << 1 << QStringList{"2008-05-04 23:59 12AB3F"};
    // An all-zero record within the count is not skipped: it decodes as code 000000 at the
    // marker's hour and minute 0.
    QTest::newRow("a zero record inside the count is a touch")
        << marker(9, d) + touch("12AB3F", 1) + QByteArray(4, '\0') + touch("00A1B2", 2) << 1
        << QStringList{"2008-05-04 09:01 12AB3F", "2008-05-04 09:00 000000",
                       "2008-05-04 09:02 00A1B2"};
    QStringList zeroAtEnd;
    // makeSlots builds the expected touches itself, so this row only checks that the decoder
    // agrees with the simulator here.
    QTest::newRow("a zero record ends the first packet")
        << makeSlots(58, &zeroAtEnd, kDay, 57) << 1 << zeroAtEnd;
    // A touch before any marker falls on 2000-01-01 and keeps its minute. The touch after the
    // marker takes that marker's day and hour.
    QTest::newRow("touch before any marker")
        << touch("12AB3F", 7) + marker(15, d) + touch("12AB3F", 8) << 1
        << QStringList{"2000-01-01 00:07 12AB3F", "2008-05-04 15:08 12AB3F"};
    // The marker with hour 0 and day code 0 still counts as a marker, so the touch keeps the
    // 2000-01-01 date.
    QTest::newRow("00 00 00 AA is a marker")
        << marker(0, 0) + touch("00A1B2", 5) << 1 << QStringList{"2000-01-01 00:05 00A1B2"};
}

void tst_download::decode() {
    QFETCH(QByteArray, records);
    QFETCH(int, packets);
    QFETCH(QStringList, touches);
    const QVector<QByteArray> frames = DockStation::DownloadPackets(records, kReaderId, 0x08);
    QCOMPARE(frames.size(), packets);
    // Each record takes 4 bytes, so the byte length divided by 4 is the count the header would
    // carry.
    const int count = int(records.size() / 4);
    QCOMPARE(ExpectedPacketCount(count), packets);
    // An empty history, so the stream is judged whole on its own packets alone.
    cLastDownloads none;
    QVERIFY(IsWholeDownload(toPackets(frames), count, none));
    QCOMPARE(decodeAll(toPackets(frames), count), touches);
}

void tst_download::whole_data() {
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("whole");
    // The streams the same run downloaded before, in order, whatever came of them.
    QTest::addColumn<QList<QList<QByteArray>>>("earlier");
    // The history defaults to empty, so most rows judge a single press.
    const auto row = [](const char* name, const QList<QByteArray>& frames, int count, bool whole,
                        const QList<QList<QByteArray>>& earlier = {}) {
        QTest::newRow(name) << frames << count << whole << earlier;
    };
    QStringList unused;
    const QByteArray ten = makeSlots(10, &unused);
    const QList<QByteArray> three =
        DockStation::DownloadPackets(makeSlots(150, &unused), kReaderId, 8);
    // An empty reader still sends one packet, and that packet counts as whole.
    row("empty reader", DockStation::DownloadPackets({}, kReaderId, 8), 0, true);
    row("three packets", three, 150, true);
    // The header says 9 while ten records are sent; the one past the count makes the stream not
    // whole.
    row("a record after the count", DockStation::DownloadPackets(ten, kReaderId, 8, 9), 9, false);
    // The -1 keeps the real count of 10. The old records after the log's end are then ignored
    // rather than refused.
    row("old records after the end of the log",
        DockStation::DownloadPackets(ten, kReaderId, 8, -1, makeSlots(150, &unused)), 10, true);
    row("old records after the end of a log of two packets",
        DockStation::DownloadPackets(makeSlots(70, &unused), kReaderId, 8, -1,
                                     makeSlots(150, &unused)),
        70, true);
    row("a packet short", three.mid(0, 2), 150, false);
    row("a packet too many", three + three.mid(2), 150, false);
    // One packet twice and another lost: the count fits, but the doubled one stands in for the
    // lost one.
    const QList<QByteArray> five =
        DockStation::DownloadPackets(makeSlots(270, &unused), kReaderId, 8);
    // Checks the premise of the next two rows: 58+60+60+60 = 238 < 270 ≤ 298, so 270 records make
    // exactly five packets.
    QCOMPARE(five.size(), 5);
    row("packets 1, 2, 2, 3, 5", {five.at(0), five.at(1), five.at(1), five.at(2), five.at(4)}, 270,
        false);
    row("packets 1, 1, 3, 4, 5", {five.at(0), five.at(0), five.at(2), five.at(3), five.at(4)}, 270,
        false);
    // Its first packet lost, the second is read as the first: its first record as the count.
    row("the second packet read as the first", three.mid(1),
        int(ReadFirstPacket(three.at(1)).RecordCount), false);

    // A log whose own packets repeat: refused at the first press, whole at a second one that
    // brings the very same stream.
    const QByteArray alike = slotsWithTwoAlikePackets(&unused);
    const QList<QByteArray> log = DockStation::DownloadPackets(alike, kReaderId, 8);
    QCOMPARE(log.size(), 4);
    // The reader's own packets 2 and 3 are identical, the same shape that a doubled packet from
    // the line would show.
    QCOMPARE(log.at(1), log.at(2));
    const int count = int(alike.size() / 4);
    row("two alike packets in the log, first press", log, count, false);
    // Given the same stream from an earlier press, the second press accepts the repeat as the
    // reader's own.
    row("two alike packets in the log, second press", log, count, true, {log});
    row("two alike packets in the log, after two presses", log, count, true, {log, log});
    // The line doubled the first packet and lost the last at the first press.
    row("two alike packets in the log, the first press differs", log, count, false,
        {{log.at(0), log.at(0), log.at(1), log.at(2)}});
    // The earlier stream came from another reader's id, so it does not vouch for this one.
    row("two alike packets in the log, another reader's before", log, count, false,
        {DockStation::DownloadPackets(alike, "0000A0B1", 8)});
    // A different download between the two presses breaks the match with the earlier one.
    row("two alike packets in the log, another download between", log, count, false, {log, three});
    // Two identical presses are not enough on their own: a stream that is short both times is
    // still refused.
    row("a packet short, twice", three.mid(0, 2), 150, false, {three.mid(0, 2)});
}

void tst_download::whole() {
    QFETCH(QList<QByteArray>, frames);
    QFETCH(int, count);
    QFETCH(bool, whole);
    QFETCH(QList<QList<QByteArray>>, earlier);
    cLastDownloads lastDownloads;
    // Each earlier stream is judged in order with its own header count. The result is dropped,
    // since only what it leaves in lastDownloads matters.
    for (const QList<QByteArray>& stream : earlier)
        IsWholeDownload(toPackets(stream), ReadFirstPacket(stream.first()).RecordCount,
                        lastDownloads);
    QCOMPARE(IsWholeDownload(toPackets(frames), count, lastDownloads), whole);
}

void tst_download::firstPacket_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firmware");
    // The reader's own first packet, byte for byte: three touches over two hours.
    const QByteArray worked =
        QByteArray::fromHex("FF FF FF 55 03 01 03 51 00 F1 F3 05 00 78 56 34 12 08 00"
                            " 0E E6 0B AA 3F AB 12 05 B2 A1 00 25 0F E6 0B AA 3F AB 12 02") +
        QByteArray(212, '\0') + QByteArray::fromHex("27");
    QTest::newRow("worked example") << worked << "34125678" << 5 << "V08";
    // A count of FFFF is read back as it is, and the firmware byte 0xFF shows as "VFF".
    QTest::newRow("count FFFF")
        << DockStation::DownloadPackets({}, "D1D2D3D4", 0xFF, 0xFFFF).first() << "D1D2D3D4"
        << 0xFFFF << "VFF";
    // 0x8001 must come back as 32769, not as a negative number, so the count is read unsigned.
    QTest::newRow("count above 7FFF is unsigned")
        << DockStation::DownloadPackets({}, "0000A0B1", 0x12, 0x8001).first() << "0000A0B1"
        << 0x8001 << "V12";
}

void tst_download::firstPacket() {
    QFETCH(QByteArray, frame);
    QFETCH(QString, id);
    QFETCH(int, count);
    QFETCH(QString, firmware);
    const cDownloadHeader header = ReadFirstPacket(frame);
    QCOMPARE(header.PipeID, id);
    QCOMPARE(int(header.RecordCount), count);
    QCOMPARE(FirmwareText(header.Firmware), firmware);
    // Only the worked example has count 5, and only it carries touches to decode.
    if (count == 5)
        QCOMPARE(decodeAll(toPackets({frame}), count),
                 (QStringList{"2008-05-04 14:05 12AB3F", "2008-05-04 14:37 00A1B2",
                              "2008-05-04 15:02 12AB3F"}));
}

void tst_download::lookUp_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("found"); // type|name|description|group|group description
    QTest::newRow("site button") << 0 << "12AB3F"
                                 << "1|Gate 1|Left post|North Gate|Gate house";
    // Null texts in the database come out as empty fields between the separators.
    QTest::newRow("event book, null texts") << 0 << "00A1B2"
                                            << "2|Fire||Incidents|";
    // An unknown code gets type 0 and a name in the open language: "Unknown" in English,
    // "Unbekannt" with language 2.
    QTest::newRow("unknown") << 0 << "00FFFF"
                             << "0|Unknown|||";
    QTest::newRow("unknown, German") << 2 << "00FFFF"
                                     << "0|Unbekannt|||";
}

void tst_download::lookUp() {
    QFETCH(int, language);
    QFETCH(QString, code);
    QFETCH(QString, found);
    // Globals are reopened in the row's language, and the buttons are seeded after that reopen,
    // once per row.
    home->openGlobals(language);
    seedButtons();
    const cRawButton b = LookUpButtonData(code);
    // The result keeps the code it was asked for, even when the code is unknown.
    QCOMPARE(b.ButtonCode(), code);
    QCOMPARE(
        QStringList({QString::number(b.EventType), b.Name, b.Description, b.GroupName, b.GroupDesc})
            .join('|'),
        found);
}

QTEST_MAIN(tst_download)
#include "tst_download.moc"
