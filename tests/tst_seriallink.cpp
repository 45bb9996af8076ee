// The serial link over a real QSerialPort on a pseudo-terminal, against the simulated
// docking station: opening, the receive gate, the command exchange, a hang-up, and the
// simulator's own download stream read through the program's receive path.
#include "Settings.h"
#include "SimulatedDock.h"
#include "TestHome.h"
#include "cCommandExchange.h"
#include "cSerialLink.h"
#include "mLinkGlobals.h"
#include "mPacket.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces used to group bytes
// in the tests below are ignored.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}
// The program's PC code, most significant byte first, as the simulator records it from the request
// frames.
const QByteArray kPc = QByteArray(1, char(kPcCodeMSB)) + char(kPcCodeLSB);

} // namespace

// home is made once for the whole run. dock is rebuilt for each test, so its recorded requests and
// its configured faults never carry over. gReceiveEnabled is a global that the link consults, so
// each test starts with it closed.
class tst_seriallink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { home = std::make_unique<TestHome>(false); }
    void init() {
        dock = std::make_unique<SimulatedDock>();
        gReceiveEnabled = false;
    }
    void cleanup() { dock.reset(); }
    void cleanupTestCase() { home.reset(); }

    void devicePath_data();
    void devicePath();
    void openPort();
    void openFailureWords_data();
    void openFailureWords();
    void receiveGate();
    void waitFor_data();
    void waitFor();
    void closedPort();
    void hangUp();
    void downloadStream_data();
    void downloadStream();
    void simulatorLog();
    void simulatorChecksThePcCode();
    void touchCommand_data();
    void touchCommand();
    void readerClock_data();
    void readerClock();

private:
    std::unique_ptr<TestHome> home;
    std::unique_ptr<SimulatedDock> dock;
};

void tst_seriallink::devicePath_data() {
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("path");
    // With neither the variable nor the setting present, port 5 falls back to /dev/ttyS4.
    QTest::newRow("default") << ""
                             << ""
                             << "/dev/ttyS4";
    QTest::newRow("setting") << ""
                             << "/dev/ttyUSB0"
                             << "/dev/ttyUSB0";
    // TREVANO_COM5 takes precedence over the saved Device5 setting.
    QTest::newRow("environment over setting") << "/tmp/com5"
                                              << "/dev/ttyUSB0"
                                              << "/tmp/com5";
}

void tst_seriallink::devicePath() {
    QFETCH(QString, environment);
    QFETCH(QString, setting);
    QFETCH(QString, path);
    if (environment.isEmpty())
        qunsetenv("TREVANO_COM5");
    else
        qputenv("TREVANO_COM5", environment.toUtf8());
    Settings::SaveSetting("ComPort_Settings", "Device5", setting);
    QCOMPARE(cSerialLink::DevicePath(5), path);
    // The variable is removed so that later tests are not sent to the test path.
    qunsetenv("TREVANO_COM5");
}

void tst_seriallink::openPort() {
    cSerialLink link;
    // An unknown parity letter fails before any port is opened.
    QVERIFY(!link.OpenPort(1, "9600,x,8,1"));
    QVERIFY(link.OpenPort(1, "9600,n,8,1"));
    QVERIFY(link.IsOpen());
    // A successful open writes two CR LF pairs, which the simulator records as noise and not as a
    // frame. QTRY waits because the bytes arrive asynchronously.
    QTRY_COMPARE(dock->noise(), QByteArray("\r\n\r\n"));
    // Open already: nothing is written again.
    QVERIFY(link.OpenPort(1, "9600,n,8,1"));
    QTest::qWait(100);
    QCOMPARE(dock->noise(), QByteArray("\r\n\r\n"));
    link.ClosePort();
    QVERIFY(!link.IsOpen());
    // The simulator provides only COM1 here, so opening port 2 fails and leaves the link closed.
    QVERIFY(!link.OpenPort(2, "9600,n,8,1")); // leads nowhere
    QVERIFY(!link.IsOpen());
}

void tst_seriallink::openFailureWords_data() {
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<bool>("usable"); // whether the user may read and write the device
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("words"); // what the user reads after the port's name
    QTest::addColumn<int>("logged");    // the error number in the log; 0 for no failure
    QTest::newRow("opened") << QSerialPort::NoError << true << "No error"
                            << "" << 0;
    // The log numbers differ by kind: 53 for a missing device, 70 for a refused one, and 75 for
    // the rest.
    QTest::newRow("no such device")
        << QSerialPort::DeviceNotFoundError << false << "No such file or directory"
        << "No such device." << 53;
    // The device's owner and mode keep the user out: the group named is the usual way in.
    QTest::newRow("permission denied")
        << QSerialPort::PermissionError << false << "Permission denied"
        << "Permission denied.\r\nYour user must be allowed to use serial ports (on Debian: a "
           "member of the group \"dialout\")."
        << 70;
    // Refused although the user may use it: another program's lock or exclusive open.
    QTest::newRow("busy") << QSerialPort::PermissionError << true << "Device or resource busy"
                          << "The device is in use by another program." << 70;
    QTest::newRow("no terminal") << QSerialPort::UnsupportedOperationError << true
                                 << "Inappropriate ioctl for device"
                                 << "The device is not a serial port." << 75;
    // Nothing the user could mend: the system's own words.
    QTest::newRow("input/output error")
        << QSerialPort::ResourceError << true << "Input/output error"
        << "Input/output error" << 75;
    QTest::newRow("unknown") << QSerialPort::UnknownError << true << "Unknown error"
                             << "Unknown error" << 75;
}

// What the user reads, and the log keeps, for each reason the system gives for a port that will
// not open. No device is opened, so the rows run as root as well, whom no device refuses.
void tst_seriallink::openFailureWords() {
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(bool, usable);
    QFETCH(QString, system);
    QFETCH(QString, words);
    QFETCH(int, logged);
    // A file of the test's own stands for a device the user may use; a path to nothing, which
    // nobody may read or write, for one the user may not.
    QString device = home->file("no-port-2");
    if (usable) {
        device = home->file("usable-port");
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The result depends on the error kind, the system's words, and whether the path is usable by
    // the user.
    const cPortFailure failure = cPortFailure::Found(2, device, error, system);
    QCOMPARE(failure.IsFailure(), logged != 0);
    if (!failure.IsFailure()) {
        QCOMPARE(failure.Text(), QString());
        return;
    }
    // The user's text adds "COM2 (path): " before the chosen words. The log description instead
    // keeps the system's own words after "Could not open".
    QCOMPARE(failure.Text(), QString("COM2 (%1): %2").arg(device, words));
    const AppError forLog = failure.Error();
    QCOMPARE(forLog.number, logged);
    QCOMPARE(forLog.description, QString("Could not open COM2 (%1): %2").arg(device, system));
}

// With the gate closed, arriving bytes are read and discarded rather than left in the port.
// Otherwise they would turn up later as a packet once the gate opened.
void tst_seriallink::receiveGate() {
    cSerialLink link;
    QVERIFY(link.OpenPort(1, "9600,n,8,1"));
    QSignalSpy arrived(&link.comPort(), &QSerialPort::readyRead);
    gReceiveEnabled = false;
    dock->sendButton("12AB3F");
    QTRY_VERIFY(arrived.count() > 0);
    QCOMPARE(link.InBuffer().size(), 0);
    QCOMPARE(link.comPort().bytesAvailable(), 0); // read and dropped, not left waiting

    gReceiveEnabled = true;
    dock->sendButton("12AB3F");
    // 16 bytes is one whole packet, which GetPacket takes out in one piece.
    QTRY_COMPARE(link.InBuffer().size(), 16);
    QByteArray packet;
    QVERIFY(link.InBuffer().GetPacket(packet));
    // The code 12AB3F comes back least significant byte first, as 3F AB 12.
    QCOMPARE(packet.mid(10, 5), hex("24003FAB12"));
    QVERIFY2(packet.mid(4, 5) != hex("0301035100"), "replies carry header bytes of their own");
}

// setup words: stray, garbage, split, badfirst, ff, silent, silent1, late, corrupt1
void tst_seriallink::waitFor_data() {
    // retries is the number of request frames WaitFor may send, and waitMs is the time it waits
    // after each one. written is the number of frames the simulator should receive.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("expect");
    QTest::addColumn<bool>("acceptAll");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("written");

    const QByteArray dockCheck = CmdDockingCheck();
    QTest::newRow("reply at once")
        << "" << dockCheck << 1 << 900 << 0x80 << false << true << hex("80") << 1;
    QTest::newRow("a stray frame of another code first")
        << "stray" << dockCheck << 1 << 900 << 0x80 << false << true << hex("80") << 1;
    QTest::newRow("accept-all takes the stray frame")
        << "stray" << dockCheck << 1 << 900 << 0x80 << true << true << hex("24003FAB12") << 1;
    QTest::newRow("garbage, a corrupt copy, in chunks")
        << "garbage badfirst split" << dockCheck << 1 << 900 << 0x80 << false << true << hex("80")
        << 1;
    QTest::newRow("four FF before the start mark")
        << "ff" << dockCheck << 1 << 900 << 0x80 << false << true << hex("80") << 1;
    // Three unanswered tries give three writes and a failure, and received is left as it was.
    QTest::newRow("silent for all tries") << "silent" << CmdSetClock(14, 5, 0x0B, 0xE6) << 3 << 300
                                          << 0x93 << false << false << QByteArray() << 3;
    QTest::newRow("silent to the first try") << "silent1" << CmdSetClock(14, 5, 0x0B, 0xE6) << 3
                                             << 300 << 0x93 << false << true << hex("9300") << 2;
    QTest::newRow("corrupt reply: the next try gets a good one")
        << "corrupt1" << CmdSetClock(14, 5, 0x0B, 0xE6) << 3 << 300 << 0x93 << false << true
        << hex("9300") << 2;
    // The reply to try 1 arrives after it gave up: the buffer is emptied before try 2.
    QTest::newRow("a late reply is not taken by the next try")
        << "late" << dockCheck << 2 << 900 << 0x80 << false << false << QByteArray() << 2;
    // acceptAll also accepts a 0x94 reply, although 0x80 was expected.
    QTest::newRow("set options: any code")
        << "" << CmdSetOptions(0x07) << 3 << 900 << 0x80 << true << true << hex("9400") << 1;
    // With zero tries, nothing is written and the call fails.
    QTest::newRow("no tries") << "" << dockCheck << 0 << 900 << 0x80 << false << false
                              << QByteArray() << 0;
}

void tst_seriallink::waitFor() {
    QFETCH(QString, setup);
    QFETCH(QByteArray, command);
    QFETCH(int, retries);
    QFETCH(int, waitMs);
    QFETCH(int, expect);
    QFETCH(bool, acceptAll);
    QFETCH(bool, result);
    QFETCH(QByteArray, reply);
    QFETCH(int, written);
    // Each setup word switches on one simulator behaviour. A row may combine several of them.
    const QStringList words = setup.split(' ', Qt::SkipEmptyParts);
    dock->setStrayFrameFirst(words.contains("stray"));
    dock->setGarbage(words.contains("garbage"));
    dock->setBadChecksumFirst(words.contains("badfirst"));
    dock->setExtraPreambleFF(words.contains("ff") ? 1 : 0);
    if (words.contains("split"))
        dock->setSplit(3, 40);
    dock->setSilent(words.contains("silent"));
    dock->setSilentRequests(words.contains("silent1") ? 1 : 0);
    dock->setCorruptReplies(words.contains("corrupt1") ? 1 : 0);
    if (words.contains("late")) {
        dock->setLatency(1850); // halfway between try 1 giving up and try 2
        // Only one answer is given, so try 2 gets nothing and must not take the late answer to try
        // 1.
        dock->setAnswerLimit(1);
    }

    cSerialLink link;
    QVERIFY(link.OpenPort(1, "9600,n,8,1"));
    // A frame left over from earlier traffic is already buffered. The "late" and "no tries" rows
    // expect 0x80 and still fail with it there, so WaitFor never answers with a frame that was
    // buffered before its request.
    link.InBuffer().Append(hex("FFFFFF5503010351000180D9")); // left from earlier traffic
    // The sentinel shows that received is written only on success.
    QByteArray received = "untouched";
    QCOMPARE(link.WaitFor(retries, 0x01, command, waitMs, quint8(expect), acceptAll, received),
             result);
    QCOMPARE(received, result ? reply : QByteArray("untouched"));
    QVERIFY2(!gReceiveEnabled, "the gate closes with the reply or when the tries run out");
    // On failure the buffer size is compared with itself, so only the emptied buffer after success
    // is checked.
    QCOMPARE(link.InBuffer().size(), result ? 0 : link.InBuffer().size());

    // Each try writes exactly the same frame, and the number of frames equals the tries used.
    const auto requests = dock->requests();
    QCOMPARE(requests.size(), written);
    for (const auto& r : requests)
        QCOMPARE(r.frame, RequestFrame(command));
    // Docking-check frames are left out of this check, and so are rows that wrote nothing.
    if (command.at(0) != char(kCmdDockingCheck) && written > 0)
        QCOMPARE(dock->pcCode(), kPc);
    QCOMPARE(dock->pcCodeMismatches(), 0);
}

// The link is never opened here.
void tst_seriallink::closedPort() {
    cSerialLink link;
    QByteArray received;
    gReceiveEnabled = false;
    QVERIFY(!link.WaitFor(3, 0x01, CmdDockingCheck(), 900, 0x80, false, received));
    QVERIFY2(gReceiveEnabled, "a closed port answers at once and leaves the gate set");
    // Writing on a closed link fails, and the 50 ms wait shows that nothing reached the simulator.
    QVERIFY(!link.WriteFrame(RequestFrame(CmdDockingCheck())));
    QTest::qWait(50);
    QVERIFY(dock->requests().isEmpty());
}

void tst_seriallink::hangUp() {
    cSerialLink link;
    QSignalSpy lost(&link, &cSerialLink::portLost);
    QVERIFY(link.OpenPort(1, "9600,n,8,1"));
    // After the hang-up, the link must notice the lost line by itself and close.
    dock->hangUp();
    QTRY_VERIFY(!link.IsOpen());
    QTest::qWait(100); // a hung-up line must not report itself again and again
    QCOMPARE(lost.count(), 1);
    // The second signal argument is the description. It names the port and its path, then adds the
    // system's words, so it must be longer than the prefix.
    const QString description = lost.first().at(1).toString();
    const QString named = QString("Lost the line on COM1 (%1): ").arg(dock->portPath(1));
    QVERIFY2(description.startsWith(named) && description.size() > named.size(),
             qPrintable(description));
    QByteArray received;
    // Once the line is lost, both a command exchange and a new open fail.
    QVERIFY(!link.WaitFor(1, 0x01, CmdDockingCheck(), 900, 0x80, false, received));
    QVERIFY(!link.OpenPort(1, "9600,n,8,1"));
}

void tst_seriallink::downloadStream_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("reply"); // DockStation::DownloadReply
    // The first packet holds 58 records and each later packet holds 60. So 58 records need 1
    // packet, 59 need 2, 118 = 58 + 60 still need 2, and 119 need 3. An empty reader still sends
    // one packet.
    QTest::addColumn<int>("packets");
    QTest::addColumn<bool>("paced");
    QTest::newRow("empty reader") << 0 << 0 << 1 << false;
    QTest::newRow("58 records") << 58 << 0 << 1 << false;
    QTest::newRow("59 records") << 59 << 0 << 2 << false;
    QTest::newRow("118 records") << 118 << 0 << 2 << false;
    QTest::newRow("119 records") << 119 << 0 << 3 << false;
    QTest::newRow("119 records at the line rate") << 119 << 0 << 3 << true;
    QTest::newRow("no reader") << 5 << int(DockStation::DownloadReply::NoReader) << 1 << false;
    QTest::newRow("download error")
        << 5 << int(DockStation::DownloadReply::DownloadError) << 1 << false;
    QTest::newRow("count error") << 5 << int(DockStation::DownloadReply::CountError) << 1 << false;
}

void tst_seriallink::downloadStream() {
    QFETCH(int, records);
    QFETCH(int, reply);
    QFETCH(int, packets);
    QFETCH(bool, paced);
    QByteArray log;
    // Every slot is four bytes. The first slot differs from the rest, and the others vary with i
    // so that their order can be checked.
    for (int i = 0; i < records; ++i)
        log += i == 0 ? hex("0EE60BAA") : QByteArray(1, char(i)) + hex("AB12") + char(i % 60);
    dock->setLogSlots(log);
    dock->setReaderId("34125678");
    dock->setFirmware(0x08);
    dock->setDownloadReply(DockStation::DownloadReply(reply));
    dock->setPaced(paced);

    cSerialLink link;
    QVERIFY(link.OpenPort(1, "9600,n,8,1"));
    // WriteFrame is used without WaitFor, so nothing opens the gate, and it is opened by hand.
    gReceiveEnabled = true;
    QVERIFY(link.WriteFrame(RequestFrame(CmdDownload())));
    QList<QByteArray> got;
    // Drains every complete packet into got and returns the running total. QTRY calls it again
    // until the expected count is reached.
    const auto take = [&] {
        QByteArray p;
        while (link.InBuffer().GetPacket(p))
            got << p;
        return got.size();
    };
    QTRY_COMPARE(take(), packets);
    // Waiting until the simulator has nothing left to send, and then 50 ms more, shows that no
    // extra packet follows.
    QTRY_VERIFY(!dock->outputPending());
    QTest::qWait(50);
    QCOMPARE(take(), packets); // nothing more comes

    const QByteArray first = got.first();
    // These replies are shorter than a full packet and carry eight equal bytes from offset 11:
    // 0xFF for no reader, 0x01 for a download error.
    if (reply == int(DockStation::DownloadReply::NoReader) ||
        reply == int(DockStation::DownloadReply::DownloadError)) {
        QVERIFY(first.size() < 252);
        QCOMPARE(first.mid(11, 8),
                 QByteArray(8, reply == int(DockStation::DownloadReply::NoReader) ? char(0xFF)
                                                                                  : char(0x01)));
        return;
    }
    for (const QByteArray& p : got) {
        QCOMPARE(p.size(), 252);
        QCOMPARE(quint8(p.at(10)), quint8(0xF3));
    }
    // The record count is stored low byte first at offsets 11 and 12. CountError reports 0xFFFF
    // instead of the real count.
    const int count = quint8(first.at(12)) * 256 + quint8(first.at(11));
    QCOMPARE(count, reply == int(DockStation::DownloadReply::CountError) ? 0xFFFF : records);
    // The reader ID "34125678" is read back from bytes 15, 16, 14 and 13, in that order.
    QCOMPARE(Hex00(first.at(15)) + Hex00(first.at(16)) + Hex00(first.at(14)) + Hex00(first.at(13)),
             QString("34125678"));
    QCOMPARE(quint8(first.at(17)), quint8(0x08));
    // The remaining checks apply only to a normal download.
    if (reply != 0)
        return;
    // 58 slots from offset 19 in the first packet, 60 from offset 11 in later ones, zeros after.
    QByteArray stream = first.mid(19, 58 * 4);
    for (int i = 1; i < got.size(); ++i)
        stream += got.at(i).mid(11, 60 * 4);
    QCOMPARE(stream.left(log.size()), log);
    // Slots past the log are zero-filled up to the end of the last packet.
    QCOMPARE(stream.mid(log.size()), QByteArray(stream.size() - log.size(), '\0'));
}

void tst_seriallink::simulatorLog() {
    // Markers when the hour changes; touches carry the code least significant byte first.
    const QVector<DockStation::Touch> touches = {
        {QDateTime(QDate(2008, 5, 4), QTime(14, 5)), "12AB3F"},
        {QDateTime(QDate(2008, 5, 4), QTime(14, 37)), "00A1B2"},
        {QDateTime(QDate(2008, 5, 4), QTime(15, 2)), "12AB3F"}};
    // The fourth byte of each touch slot is the minute: 05, 0x25 = 37, and 02. Each marker starts
    // with the hour, 0x0E for 14 and 0x0F for 15, and a new marker appears only when the hour
    // changes.
    QCOMPARE(DockStation::SlotsFromTouches(touches).toHex(' '),
             hex("0EE60BAA 3FAB1205 B2A10025 0FE60BAA 3FAB1202").toHex(' '));
    QFile file(home->file("touches.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Lines starting with # and blank lines are skipped, and a lowercase code reads the same as an
    // uppercase one.
    file.write("# a day's round\n2008-05-04 14:05 12ab3f\n\n2008-05-04 14:37 00A1B2\n2008-05-04 "
               "15:02 12AB3F\n");
    file.close();
    QVector<DockStation::Touch> read;
    QVERIFY(DockStation::ReadTouches(file.fileName(), read));
    QCOMPARE(DockStation::SlotsFromTouches(read), DockStation::SlotsFromTouches(touches));
    QVERIFY(file.open(QIODevice::Append));
    file.write("2008-05-04 25:00 12AB3F\n");
    file.close();
    QString error;
    QVERIFY(!DockStation::ReadTouches(file.fileName(), read, &error));
    QVERIFY(error.contains("line 6"));
}

void tst_seriallink::simulatorChecksThePcCode() {
    cSerialLink link;
    QVERIFY(link.OpenPort(1, "9600,n,8,1"));
    QByteArray reply;
    // These bytes carry the PC code 0102 instead of the program's own code.
    const QByteArray otherPc = hex("72"
                                   "0102"
                                   "FF");
    QVERIFY(link.WaitFor(1, 0x01, otherPc, 900, 0xF3, false, reply));
    // The simulator keeps the first PC code it sees. CmdErase, sent with the program's code, gets
    // no answer, and the mismatch is counted once.
    QVERIFY2(!link.WaitFor(1, 0x01, CmdErase(), 900, 0xF3, false, reply),
             "a second PC code is not answered");
    QCOMPARE(dock->pcCode(), hex("0102"));
    QCOMPARE(dock->pcCodeMismatches(), 1);
}

void tst_seriallink::touchCommand_data() {
    QTest::addColumn<QString>("words");  // after `touch`
    // Words without a day take the day of the fixed reader clock set in touchCommand, 2026-03-29.
    // The "now" row also takes that clock's time.
    QTest::addColumn<QString>("logged"); // "yyyy-MM-dd HH:mm CODE", empty: refused
    QTest::newRow("now") << "12ab3f"
                         << "2026-03-29 02:30 12AB3F";
    QTest::newRow("a time today") << "00A1B2 22:05"
                                  << "2026-03-29 22:05 00A1B2";
    QTest::newRow("one-digit hour") << "00A1B2 7:05"
                                    << "2026-03-29 07:05 00A1B2";
    QTest::newRow("a day and time") << "5C0F01 2025-12-31 23:59"
                                    << "2025-12-31 23:59 5C0F01";
    QTest::newRow("short code") << "12AB3"
                                << "";
    QTest::newRow("no hex") << "12AB3G"
                            << "";
    QTest::newRow("no code") << ""
                             << "";
    QTest::newRow("hour 24") << "12AB3F 24:00"
                             << "";
    QTest::newRow("day before the reader's day zero") << "12AB3F 1999-12-31 10:00"
                                                      << "";
    QTest::newRow("no such day") << "12AB3F 2026-02-30 10:00"
                                 << "";
    QTest::newRow("too many words") << "12AB3F 2026-03-01 10:00 x"
                                    << "";
}

void tst_seriallink::touchCommand() {
    QFETCH(QString, words);
    QFETCH(QString, logged);
    // The reader's clock: 02:30:41 on the night the clocks go forward, a time it logs.
    const QDateTime now = DockStation::WallClock(QDate(2026, 3, 29), QTime(2, 30, 41));
    DockStation::Touch touch;
    QString error;
    const bool ok =
        DockStation::ParseTouch(words.split(' ', Qt::SkipEmptyParts), now, touch, &error);
    QCOMPARE(ok, !logged.isEmpty());
    if (!ok) {
        QVERIFY(!error.isEmpty());
        return;
    }
    // The parsed time always has zero seconds, so the 41 seconds of now are dropped. Inserting
    // ":00" at position 16, right after "yyyy-MM-dd HH:mm", turns "2026-03-29 22:05 00A1B2" into
    // "2026-03-29 22:05:00 00A1B2".
    QCOMPARE(touch.time.toString("yyyy-MM-dd HH:mm:ss ") + touch.code, logged.insert(16, ":00"));
}

void tst_seriallink::readerClock_data() {
    QTest::addColumn<bool>("sent");        // whether the program sets the clock
    QTest::addColumn<int>("minutes");      // the time set, from the computer's
    QTest::addColumn<QDateTime>("custom"); // else this time
    // When the clock is never set, the simulated reader is expected to run on the computer's time.
    QTest::newRow("never set: the computer's") << false << 0 << QDateTime();
    QTest::newRow("set to the computer's") << true << 0 << QDateTime();
    QTest::newRow("set back") << true << -200 << QDateTime();
    QTest::newRow("a day ahead") << true << 24 * 60 << QDateTime();
    QTest::newRow("another year") << true << 0
                                  << DockStation::WallClock(QDate(2010, 2, 3), QTime(14, 5));
}

void tst_seriallink::readerClock() {
    QFETCH(bool, sent);
    QFETCH(int, minutes);
    QFETCH(QDateTime, custom);
    cSerialLink link;
    QVERIFY(link.OpenPort(1, "9600,n,8,1"));
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime computer = DockStation::WallClock(before.date(), before.time());
    // A custom time replaces the offset. Otherwise the offset in minutes is added to the
    // computer's wall-clock time.
    const QDateTime set = custom.isValid() ? custom : computer.addSecs(minutes * 60);
    if (sent)
        QCOMPARE(cCommandExchange(link, link.Timings()).SetClock(set), LinkResult::Done);
    const QDateTime now = QDateTime::currentDateTime();
    // The reader runs on from the time set; that carries no seconds, and the computer's minute
    // may turn meanwhile.
    const QDateTime expected = set.addSecs(before.secsTo(now));
    // The simulator's reader time at the moment now is compared against the set time plus the time
    // elapsed since before.
    const QDateTime reader = dock->readerTime(now);
    QVERIFY2(qAbs(reader.secsTo(expected)) < 120,
             qPrintable(reader.toString(Qt::ISODate) + " for " + expected.toString(Qt::ISODate)));
    // The simulator records whether a set-clock command arrived at all, which must match sent.
    QCOMPARE(dock->clock().set, sent);
}

QTEST_MAIN(tst_seriallink)
#include "tst_seriallink.moc"
