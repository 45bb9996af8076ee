/*
 * Simulates a docking station on a pseudo-terminal: a worker thread reads what the program writes,
 * cuts it into checksummed frames and answers clock, option, erase and download requests from a
 * reader log held as four-byte slots. Answers become timed chunks in an output queue that the
 * worker writes once each is due, optionally at line pace, split, delayed or corrupted by the
 * fault settings. The setters, getters and worker share one mutex. start must come before the
 * program opens the terminal named by slaveName or linked by makeLink; stop joins the worker and
 * closes both descriptors. Static helpers build frames, log slots and touch lists, and parse
 * touches from files and commands.
 */
#include "DockStation.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Four bytes that begin every frame; scan looks for them, and MakeFrame writes them first.
constexpr quint8 kStartMark[4] = {0xFF, 0xFF, 0xFF, 0x55};
const QDate kDayZero(2000, 1, 1);

// Days from kDayZero; for example, 2000-01-03 gives 2. The log stores this in two bytes, so
// callers reject dates that give a code below 0 or above 0xFFFF.
int dayCode(const QDate& date) {
    return int(kDayZero.daysTo(date));
}

// Bytes that can never start a frame.
QByteArray garbageBytes() {
    QByteArray bytes;
    // One to six bytes, since bounded(6) yields 0 to 5.
    const int n = 1 + int(QRandomGenerator::global()->bounded(6));
    for (int i = 0; i < n; ++i)
        bytes.append(char(QRandomGenerator::global()->bounded(0xFF))); // never FF
    return bytes;
}

// Upper-case hex with spaces between bytes, used only in monitor lines.
QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

DockStation::DockStation() = default;

DockStation::~DockStation() {
    stop();
}

// On any failure the lambda closes whatever was already opened and reports the failing step
// together with errno's text.
bool DockStation::start(QString* error) {
    const auto fail = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        closeTerminal();
        return false;
    };
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return fail(QStringLiteral("posix_openpt"));
    if (grantpt(master) != 0 || unlockpt(master) != 0)
        return fail(QStringLiteral("grantpt/unlockpt"));
    // The slave's path is kept so makeLink can point a stable path at it.
    const char* name = ptsname(master);
    if (!name)
        return fail(QStringLiteral("ptsname"));
    slaveName = QString::fromLocal8Bit(name);
    // Our own descriptor of the device keeps the terminal alive while the program closes and
    // reopens its port; it is never read. Raw, or the terminal would echo the program's bytes.
    slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave < 0)
        return fail(QStringLiteral("open ") + slaveName);
    termios tio{};
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
    }
    // The master is made non-blocking so that the worker's read after poll returns at once when
    // nothing has arrived.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    started = Clock_t::now();
    // All timing marks start at the start time, so the first answer is not held back by an earlier
    // due time.
    lineFree = lastDue = streamEnd = started;
    stopping = false;
    worker = std::thread([this] { run(); });
    return true;
}

// This also serves the destructor: if no worker was started, nothing is joined and only the
// descriptors are closed.
void DockStation::stop() {
    stopping = true;
    if (worker.joinable())
        worker.join();
    closeTerminal();
}

void DockStation::closeTerminal() {
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    // Marking both as -1 keeps a second close harmless and makes flushOutput stop writing after a
    // hang-up.
    master = slave = -1;
}

bool DockStation::makeLink(const QString& path, QString* error) {
    // Any old file or link at the path is removed first, since symlink fails when the path exists.
    QFile::remove(path);
    if (::symlink(slaveName.toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    return true;
}

qint64 DockStation::elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock_t::now() - started).count();
}

void DockStation::note(const QString& line) {
    if (monitor)
        monitor(QStringLiteral("%1 ms  ").arg(elapsedMs(), 7) + line);
}

// Each pass handles a pending hang-up, waits briefly for input, scans what arrived and writes
// whatever output is due. The mutex is not held during poll, so setters called from the test
// thread are not kept waiting.
void DockStation::run() {
    char chunk[4096];
    while (!stopping) {
        // After a hang-up the terminal is closed and queued output is dropped; the loop then only
        // sleeps until stop.
        if (hangUpRequested.exchange(false)) {
            std::lock_guard<std::mutex> lock(mutex);
            closeTerminal();
            output.clear();
            hungUp = true;
            note(QStringLiteral("hung up"));
        }
        if (hungUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        int timeout = 5;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!output.empty()) {
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                    output.front().due - Clock_t::now());
                // The wait is at most 5 ms and shorter when the next chunk falls due sooner; for
                // example, a chunk due in 2 ms gives a 2 ms timeout, so output leaves near its due
                // time.
                timeout = int(std::clamp<qint64>(qint64(wait.count()), 0, 5));
            }
        }
        pollfd fd{master, POLLIN, 0};
        ::poll(&fd, 1, timeout);
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        std::lock_guard<std::mutex> lock(mutex);
        if (n > 0) {
            received.append(chunk, int(n));
            scan();
        }
        flushOutput();
    }
}

// Bytes before a start mark go to noiseBytes. A frame is 4 mark bytes, 5 header bytes, one length
// byte n at index 9, n data bytes and one checksum byte, n + 11 in all. The checksum is the low
// byte of the sum of indexes 4 through 9 + n. An incomplete frame stays in received until more
// bytes arrive.
void DockStation::scan() {
    const QByteArray mark(reinterpret_cast<const char*>(kStartMark), 4);
    for (;;) {
        const int s = int(received.indexOf(mark));
        if (s < 0) {
            // Keep a tail that may still become a start mark.
            int keep = 0;
            // For example, a buffer ending FF FF keeps those two bytes, because the next read may
            // bring FF 55 and complete the mark.
            for (int k = 3; k > 0; --k)
                if (received.size() >= k && received.endsWith(mark.left(k))) {
                    keep = k;
                    break;
                }
            noiseBytes.append(received.left(received.size() - keep));
            received.remove(0, received.size() - keep);
            return;
        }
        noiseBytes.append(received.left(s));
        received.remove(0, s);
        if (received.size() < 10)
            return;
        const int n = quint8(received.at(9));
        if (received.size() < n + 11)
            return;
        unsigned sum = 0;
        for (int i = 4; i < 10 + n; ++i)
            sum += quint8(received.at(i));
        if ((sum & 0xFF) != quint8(received.at(10 + n))) {
            // Dropping only the first mark byte lets a real mark that starts inside the rejected
            // bytes still be found.
            note(QStringLiteral("bad checksum, skipping a byte"));
            noiseBytes.append(received.left(1));
            received.remove(0, 1);
            continue;
        }
        const QByteArray frame = received.left(n + 11);
        received.remove(0, n + 11);
        handle(frame);
    }
}

// Every complete frame is journalled before any filter, so tests can see requests that were
// ignored or left unanswered. The filters then run in order: PC code, dock absent or silent,
// silent-request count, busy stream, answer limit.
void DockStation::handle(const QByteArray& frame) {
    Request request;
    request.ms = elapsedMs();
    request.frame = frame;
    request.data = frame.mid(10, quint8(frame.at(9)));
    journal.append(request);
    note(QStringLiteral("received ") + hex(frame));
    const QByteArray& data = request.data;
    if (data.isEmpty())
        return;
    const quint8 code = quint8(data.at(0));
    // Code 0x11 is exempt from the check. The first other request sets the session's code from
    // data bytes 1 and 2.
    if (code != 0x11) {
        // Every reader command of a session must carry the same PC code.
        const QByteArray pc = data.mid(1, 2);
        if (sessionPcCode.isEmpty()) {
            sessionPcCode = pc;
        } else if (pc != sessionPcCode) {
            ++mismatches;
            note(QStringLiteral("PC code %1 differs from the session's %2: ignored")
                     .arg(hex(pc), hex(sessionPcCode)));
            return;
        }
    }
    if (!dock || silent)
        return;
    if (silentRequests > 0) {
        --silentRequests;
        note(QStringLiteral("staying silent"));
        return;
    }
    if (busyWhileSending && Clock_t::now() < streamEnd) {
        note(QStringLiteral("busy sending: request ignored"));
        return;
    }
    // A negative limit means no limit, and zero blocks every answer. Each request that reaches
    // this point uses up one answer, whatever its code.
    if (answerLimit == 0)
        return;
    if (answerLimit > 0)
        --answerLimit;

    switch (code) {
    case 0x11:
        answer(QByteArray(1, char(0x80)));
        return;
    case 0x12: {
        if (!reader || data.size() < 7)
            return;
        const int hour = quint8(data.at(3));
        const int minute = quint8(data.at(4));
        const QDate date = kDayZero.addDays(quint8(data.at(5)) * 256 + quint8(data.at(6)));
        const bool valid = hour <= 23 && minute <= 59;
        if (valid) {
            clockState.set = true;
            clockState.hour = hour;
            clockState.minute = minute;
            clockState.date = date;
            // Only minutes are set: counted from the computer's minute, a clock set to the
            // computer's time reads the computer's time, seconds and all.
            const QDateTime computer = QDateTime::currentDateTime();
            const QTime computerMinute(computer.time().hour(), computer.time().minute());
            const QDateTime set = WallClock(date, QTime(hour, minute));
            clockState.offsetSecs = WallClock(computer.date(), computerMinute).secsTo(set);
            note(QStringLiteral("reader's clock set to %1")
                     .arg(set.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        }
        // An invalid hour or minute leaves clockState unchanged and is answered with status 1
        // instead of clockStatus.
        answer(QByteArray::fromHex("93") + char(valid ? clockStatus : 0x01));
        return;
    }
    case 0x13:
        if (!reader || data.size() < 4)
            return;
        options = quint8(data.at(3));
        answer(QByteArray(1, char(optionsCode)) + char(optionsStatus));
        return;
    case 0x72:
        // A four-byte request ending in FF is the erase. Only erase status 0 clears the log. With
        // eraseKeeps, the old slots are first laid over the front of memoryBytes, so a later
        // download can still send them from behind the new log.
        if (data.size() == 4 && quint8(data.at(3)) == 0xFF) {
            if (!reader)
                return;
            if (eraseStatus == 0) {
                if (eraseKeeps)
                    memoryBytes = logBytes + memoryBytes.mid(logBytes.size());
                logBytes.clear();
            }
            // The erase has already taken effect at this point, so the program sees no answer even
            // though the log is gone.
            if (eraseAnswerLost) {
                note(QStringLiteral("erased; the answer is lost"));
                return;
            }
            answer(QByteArray::fromHex("F3") + char(eraseStatus));
            return;
        }
        if (data.size() == 6 && data.mid(3) == QByteArray(3, '\0')) {
            if (!reader || downloadReply == DownloadReply::NoReader) {
                answer(QByteArray::fromHex("F3") + QByteArray(8, char(0xFF)));
                return;
            }
            if (downloadReply == DownloadReply::DownloadError) {
                answer(QByteArray::fromHex("F3") + QByteArray(8, char(0x01)));
                return;
            }
            // CountError sends one packet that declares 0xFFFF records and carries none; otherwise
            // the log is sent, with memoryBytes as the slots that lie behind it.
            QVector<QByteArray> packets =
                downloadReply == DownloadReply::CountError
                    ? DownloadPackets(QByteArray(), readerId, firmware, 0xFFFF).mid(0, 1)
                    : DownloadPackets(logBytes, readerId, firmware, -1, memoryBytes);
            // Faults are applied in this order, so the 1-based numbers for repeat and missing
            // refer to the list after stalling, and missing counts the repeated copy. For example,
            // repeatPacket 2 puts a copy of packet 2 right after it.
            if (stallAfter >= 0 && stallAfter < packets.size())
                packets.resize(stallAfter);
            if (badFirstPacket && !packets.isEmpty()) {
                QByteArray& first = packets.first();
                first[first.size() - 1] = char(quint8(first.at(first.size() - 1)) + 1);
            }
            if (repeatPacket > 0 && repeatPacket <= packets.size())
                packets.insert(repeatPacket, packets.at(repeatPacket - 1));
            if (missingPacket > 0 && missingPacket <= packets.size())
                packets.remove(missingPacket - 1);
            if (extraPacket)
                packets.append(MakeFrame(QByteArray(1, char(0xF3)) + QByteArray(240, '\0')));
            note(QStringLiteral("sending %1 download packet(s)").arg(packets.size()));
            // The whole stream begins no earlier than the latency from now. streamEnd then marks
            // when its last byte is due, and busyWhileSending ignores requests until then.
            lastDue = qMax(lastDue, Clock_t::now() + std::chrono::milliseconds(latency));
            for (const QByteArray& packet : packets)
                queueFrame(packet, true);
            if (!afterStream.isEmpty())
                queueFrame(MakeFrame(afterStream), true);
            streamEnd = qMax(lastDue, lineFree);
            return;
        }
        return;
    default:
        return;
    }
}

// With strayFirst, a button frame is queued before each answer, and it never gets the checksum
// extras.
void DockStation::answer(const QByteArray& data) {
    lastDue = qMax(lastDue, Clock_t::now() + std::chrono::milliseconds(latency));
    if (strayFirst)
        queueFrame(ButtonPacket(QStringLiteral("12AB3F")), false);
    queueFrame(MakeFrame(data), true);
}

// withExtras is false for button frames, which keeps the checksum faults and the corruptReplies
// count for replies and download packets. Garbage and extra FF bytes still apply to every frame.
void DockStation::queueFrame(QByteArray frame, bool withExtras) {
    if (garbage)
        enqueue(garbageBytes(), 0);
    if (extraFF > 0)
        frame.prepend(QByteArray(extraFF, char(0xFF)));
    if (withExtras && badChecksumFirst) {
        QByteArray bad = frame;
        // The corrupt copy goes out first, so the reader has to skip it and still accept the good
        // frame that follows.
        bad[bad.size() - 1] = char(quint8(bad.at(bad.size() - 1)) + 1);
        enqueue(bad, 0);
    }
    if (withExtras && corruptReplies > 0) {
        --corruptReplies;
        frame[frame.size() - 1] = char(quint8(frame.at(frame.size() - 1)) + 1);
    }
    if (splitBytes <= 0) {
        enqueue(frame, 0);
        return;
    }
    // For example, a 20-byte frame with splitBytes 8 goes out as 8, 8 and 4 bytes; each later part
    // is due splitDelay ms after the part before, because enqueue counts from lastDue.
    for (int i = 0; i < frame.size(); i += splitBytes)
        enqueue(frame.mid(i, splitBytes), i == 0 ? 0 : splitDelay);
}

void DockStation::enqueue(const QByteArray& bytes, int delayMs) {
    if (bytes.isEmpty())
        return;
    // Chunks never fall due before earlier output, so the queue stays in time order.
    Clock_t::time_point due = qMax(lastDue, Clock_t::now()) + std::chrono::milliseconds(delayMs);
    if (!paced) {
        output.push_back({due, bytes});
        lastDue = due;
        return;
    }
    // At the line rate: small chunks, each when the line has sent the one before.
    constexpr int chunkSize = 8;
    const auto perByte = std::chrono::microseconds(1000000 / kLineBytesPerSecond);
    // For example, 20 bytes become parts of 8, 8 and 4, each due when the line is free after the
    // previous one, at perByte per byte.
    for (int i = 0; i < bytes.size(); i += chunkSize) {
        const QByteArray part = bytes.mid(i, chunkSize);
        due = qMax(due, lineFree);
        output.push_back({due, part});
        lineFree = due + perByte * part.size();
        due = lineFree;
    }
    lastDue = due;
}

// Only called with the mutex held, from run. It writes due chunks in order; a short write keeps
// the unsent rest at the head of the queue for the next pass.
void DockStation::flushOutput() {
    while (!output.empty() && output.front().due <= Clock_t::now() && master >= 0) {
        Chunk& c = output.front();
        const ssize_t n = ::write(master, c.bytes.constData(), size_t(c.bytes.size()));
        if (n < 0)
            return; // the terminal's buffer is full: later
        if (n < c.bytes.size()) {
            c.bytes.remove(0, int(n));
            return;
        }
        output.pop_front();
    }
}

// Times are built in UTC, so touch times and clock offsets are not shifted by local
// daylight-saving changes.
QDateTime DockStation::WallClock(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

// The checksum covers the header, the length byte and the data; corrupt adds one to it. The length
// is one byte, so data must stay under 256 bytes.
QByteArray DockStation::MakeFrame(const QByteArray& data, bool corrupt) {
    QByteArray frame(reinterpret_cast<const char*>(kStartMark), 4);
    frame.append(reinterpret_cast<const char*>(kReplyHeader), 5);
    frame.append(char(data.size()));
    frame.append(data);
    unsigned sum = 0;
    for (int i = 4; i < frame.size(); ++i)
        sum += quint8(frame.at(i));
    frame.append(char((sum + (corrupt ? 1 : 0)) & 0xFF));
    return frame;
}

// The code travels least significant byte first; for example, "12AB3F" becomes data 24 00 3F AB
// 12.
QByteArray DockStation::ButtonPacket(const QString& code) {
    const QByteArray bytes = QByteArray::fromHex(code.toLatin1()); // most significant first
    QByteArray data = QByteArray::fromHex("2400");
    for (int i = bytes.size() - 1; i >= 0; --i)
        data.append(bytes.at(i));
    return MakeFrame(data);
}

// A marker slot (hour, day code low then high, 0xAA) is written whenever the date or hour differs
// from the previous touch. Each touch then takes one slot: three code bytes, least significant
// first, and the minute. Example: 2000-01-03 10:05 with code 12AB3F gives 0A 02 00 AA, then 3F AB
// 12 05.
QByteArray DockStation::SlotsFromTouches(const QVector<Touch>& touches) {
    QByteArray out;
    QDate markerDate;
    int markerHour = -1;
    for (const Touch& t : touches) {
        const QDate date = t.time.date();
        const int hour = t.time.time().hour();
        if (date != markerDate || hour != markerHour) {
            const int day = dayCode(date);
            out.append(char(hour));
            out.append(char(day & 0xFF));
            out.append(char((day >> 8) & 0xFF));
            out.append(char(0xAA));
            markerDate = date;
            markerHour = hour;
        }
        const QByteArray code = QByteArray::fromHex(t.code.toLatin1());
        for (int i = 2; i >= 0; --i)
            out.append(i < code.size() ? code.at(i) : '\0');
        out.append(char(t.time.time().minute()));
    }
    return out;
}

QVector<DockStation::Touch> DockStation::MakeTouches(int count, int days, const QStringList& codes,
                                                     const QDate& first) {
    QVector<Touch> touches;
    if (count <= 0 || codes.isEmpty())
        return touches;
    days = qMax(1, days);
    // Touches are spread evenly over days starting at 08:00. Example: count 10 over 3 days gives 4
    // per day, 150 minutes apart, at 08:00, 10:30, 13:00 and 15:30, and day index i / 4.
    const int perDay = (count + days - 1) / days;
    const int step = qMax(1, 600 / perDay); // minutes between touches, 08:00 to 18:00
    for (int i = 0; i < count; ++i) {
        const int day = i / perDay;
        const int minutes = 8 * 60 + (i % perDay) * step;
        Touch t;
        // Taking minutes modulo 1440 keeps the time within the day when step is 1 and a day holds
        // more than 960 touches.
        t.time = WallClock(first.addDays(day), QTime(0, 0).addSecs(qint64(minutes % 1440) * 60));
        t.code = codes.at(i % codes.size()).toUpper();
        touches.append(t);
    }
    return touches;
}

bool DockStation::ReadTouches(const QString& path, QVector<Touch>& touches, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    static const QRegularExpression line(
        QStringLiteral("^\\s*(\\d{4}-\\d{2}-\\d{2})[ T](\\d{2}:\\d{2})\\s+([0-9A-Fa-f]{6})\\s*$"));
    touches.clear();
    int number = 0;
    while (!file.atEnd()) {
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        ++number;
        // Blank lines and lines starting with # are skipped but still counted, so an error names
        // the file's own line number.
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const auto m = line.match(text);
        const QDate date = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
        const QTime clock = QTime::fromString(m.captured(2), QStringLiteral("HH:mm"));
        if (!m.hasMatch() || !date.isValid() || !clock.isValid() || dayCode(date) < 0 ||
            dayCode(date) > 0xFFFF) {
            if (error)
                *error = QStringLiteral("line %1: expected \"YYYY-MM-DD HH:MM CODE\"").arg(number);
            return false;
        }
        touches.append({WallClock(date, clock), m.captured(3).toUpper()});
    }
    return true;
}

bool DockStation::ParseTouch(const QStringList& words, const QDateTime& now, Touch& touch,
                             QString* error) {
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    static const QRegularExpression code(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (words.isEmpty() || words.size() > 3 || !code.match(words.first()).hasMatch())
        return fail(QStringLiteral("expected: touch CODE [[YYYY-MM-DD] HH:MM], CODE being 6 "
                                   "hexadecimal digits"));
    // One word uses the current date and minute; two words give a time today; three give a date
    // and a time. "H:mm" also accepts times such as 9:05.
    QDate date = now.date();
    QTime clock(now.time().hour(), now.time().minute());
    if (words.size() == 3) {
        date = QDate::fromString(words.at(1), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid() || dayCode(date) < 0 || dayCode(date) > 0xFFFF)
            return fail(
                QStringLiteral("\"%1\" is no date YYYY-MM-DD from 2000-01-01 on").arg(words.at(1)));
    }
    if (words.size() >= 2) {
        clock = QTime::fromString(words.last(), QStringLiteral("H:mm"));
        if (!clock.isValid())
            return fail(QStringLiteral("\"%1\" is no time HH:MM").arg(words.last()));
    }
    touch.time = WallClock(date, clock);
    touch.code = words.first().toUpper();
    return true;
}

// The first packet holds 58 slots and each later one 60. Examples: 58 records give 1 packet, 59
// give 2, 118 give 2, and 119 give 3.
int DockStation::PacketCount(int records) {
    return records <= 58 ? 1 : 1 + (records - 58 + 59) / 60;
}

QVector<QByteArray> DockStation::DownloadPackets(const QByteArray& recordSlots, const QString& id,
                                                 quint8 fw, int recordCount,
                                                 const QByteArray& behindLog) {
    const int records = int(recordSlots.size() / 4);
    // An explicit recordCount is sent as the declared count; 0xFFFF is not used for sizing, so the
    // packet count then follows the real records.
    const int count = recordCount >= 0 ? recordCount : records;
    const int packets =
        PacketCount(recordCount >= 0 && recordCount != 0xFFFF ? recordCount : records);
    // The ID text D1D2D3D4D5D6D7D8 travels as D7D8 D5D6 D1D2 D3D4.
    const QByteArray idBytes = QByteArray::fromHex(id.toLatin1()).leftJustified(4, '\0', true);
    QVector<QByteArray> frames;
    int next = 0;
    for (int p = 0; p < packets; ++p) {
        QByteArray data(1, char(0xF3));
        int slotCount = 60;
        if (p == 0) {
            data.append(char(count & 0xFF));
            data.append(char((count >> 8) & 0xFF));
            data.append(idBytes.at(3));
            data.append(idBytes.at(2));
            data.append(idBytes.at(0));
            data.append(idBytes.at(1));
            data.append(char(fw));
            data.append('\0');
            slotCount = 58;
        }
        // Slots past the log are taken from behindLog at the same slot index where it has them,
        // and are zero otherwise.
        for (int s = 0; s < slotCount; ++s, ++next) {
            if (next < records)
                data.append(recordSlots.mid(next * 4, 4));
            else if (next > records && (next + 1) * 4 <= behindLog.size())
                data.append(behindLog.mid(next * 4, 4));
            else
                data.append(QByteArray(4, '\0'));
        }
        frames.append(MakeFrame(data));
    }
    return frames;
}

// Setters and journal, under the lock.

#define LOCKED std::lock_guard<std::mutex> lock(mutex)

void DockStation::setDockPresent(bool on) {
    LOCKED;
    dock = on;
}
void DockStation::setReaderPresent(bool on) {
    LOCKED;
    reader = on;
}
void DockStation::setReaderId(const QString& id) {
    LOCKED;
    readerId = id.toUpper();
}
void DockStation::setFirmware(quint8 fw) {
    LOCKED;
    firmware = fw;
}
void DockStation::setLog(const QVector<Touch>& touches) {
    LOCKED;
    logBytes = SlotsFromTouches(touches);
}
void DockStation::setLogSlots(const QByteArray& recordSlots) {
    LOCKED;
    logBytes = recordSlots;
}
QByteArray DockStation::logSlots() const {
    LOCKED;
    return logBytes;
}
void DockStation::setDownloadReply(DownloadReply reply) {
    LOCKED;
    downloadReply = reply;
}
void DockStation::setOptionsReplyCode(quint8 code) {
    LOCKED;
    optionsCode = code;
}
void DockStation::setStatuses(quint8 clock, quint8 opts, quint8 erase) {
    LOCKED;
    clockStatus = clock;
    optionsStatus = opts;
    eraseStatus = erase;
}
DockStation::Clock DockStation::clock() const {
    LOCKED;
    return clockState;
}
QDateTime DockStation::readerTime(const QDateTime& now) const {
    LOCKED;
    return WallClock(now.date(), now.time()).addSecs(clockState.offsetSecs);
}
int DockStation::optionByte() const {
    LOCKED;
    return options;
}
void DockStation::setLatency(int ms) {
    LOCKED;
    latency = qMax(0, ms);
}
void DockStation::setPaced(bool on) {
    LOCKED;
    paced = on;
}
void DockStation::setSilent(bool on) {
    LOCKED;
    silent = on;
}
void DockStation::setSilentRequests(int count) {
    LOCKED;
    silentRequests = count;
}
void DockStation::setAnswerLimit(int count) {
    LOCKED;
    answerLimit = count;
}
void DockStation::setBadChecksumFirst(bool on) {
    LOCKED;
    badChecksumFirst = on;
}
void DockStation::setCorruptReplies(int count) {
    LOCKED;
    corruptReplies = count;
}
void DockStation::setGarbage(bool on) {
    LOCKED;
    garbage = on;
}
void DockStation::setSplit(int bytes, int delayMs) {
    LOCKED;
    splitBytes = bytes;
    splitDelay = delayMs;
}
void DockStation::setStrayFrameFirst(bool on) {
    LOCKED;
    strayFirst = on;
}
void DockStation::setExtraPreambleFF(int count) {
    LOCKED;
    extraFF = qMax(0, count);
}
void DockStation::setStallAfterPackets(int count) {
    LOCKED;
    stallAfter = count;
}
void DockStation::setAfterStream(const QByteArray& data) {
    LOCKED;
    afterStream = data;
}
void DockStation::setBadFirstPacket(bool on) {
    LOCKED;
    badFirstPacket = on;
}
void DockStation::setRepeatPacket(int number) {
    LOCKED;
    repeatPacket = number;
}
void DockStation::setMissingPacket(int number) {
    LOCKED;
    missingPacket = number;
}
void DockStation::setExtraPacket(bool on) {
    LOCKED;
    extraPacket = on;
}
void DockStation::setEraseAnswerLost(bool on) {
    LOCKED;
    eraseAnswerLost = on;
}
// Turning this off also drops the memory kept by earlier erases.
void DockStation::setEraseKeepsRecords(bool on) {
    LOCKED;
    eraseKeeps = on;
    if (!on)
        memoryBytes.clear();
}
void DockStation::setBusyWhileSending(bool on) {
    LOCKED;
    busyWhileSending = on;
}
// Resets only the download-stream faults; latency, splitting, checksum faults and the other
// settings are left as they are.
void DockStation::clearStreamFaults() {
    LOCKED;
    badFirstPacket = extraPacket = busyWhileSending = false;
    repeatPacket = missingPacket = 0;
    stallAfter = -1;
    afterStream.clear();
}
// The last marker slot in the log decides whether the new touch needs a marker of its own. The
// append is refused, leaving the log unchanged, when the result would exceed kMaxSlots.
bool DockStation::addTouch(const Touch& touch) {
    LOCKED;
    QDate markerDate;
    int markerHour = -1;
    // The walk starts at the last whole slot, so a trailing partial slot is ignored.
    for (qsizetype at = logBytes.size() / 4 * 4 - 4; at >= 0; at -= 4) {
        if (quint8(logBytes.at(at + 3)) == 0xAA) {
            markerHour = quint8(logBytes.at(at));
            markerDate =
                kDayZero.addDays(quint8(logBytes.at(at + 1)) + 256 * quint8(logBytes.at(at + 2)));
            break;
        }
    }
    const bool marker = touch.time.date() != markerDate || touch.time.time().hour() != markerHour;
    QByteArray bytes = SlotsFromTouches({touch});
    if (!marker)
        bytes.remove(0, 4);
    if (logBytes.size() / 4 + bytes.size() / 4 > kMaxSlots)
        return false;
    logBytes.append(bytes);
    return true;
}

void DockStation::insertZeroRecord(int index) {
    LOCKED;
    // The index is clamped to the slot range; for example, -3 inserts at the front, and any index
    // past the end appends.
    const int at = qBound(0, index, int(logBytes.size() / 4)) * 4;
    logBytes.insert(at, QByteArray(4, '\0'));
}
void DockStation::setMonitor(std::function<void(const QString&)> m) {
    LOCKED;
    monitor = std::move(m);
}

void DockStation::sendButton(const QString& code) {
    LOCKED;
    note(QStringLiteral("button %1 touched").arg(code));
    // Button frames are queued without the extras, so the checksum faults and the corruptReplies
    // count are kept for replies.
    queueFrame(ButtonPacket(code), false);
}

void DockStation::hangUp() {
    hangUpRequested = true;
}

QVector<DockStation::Request> DockStation::requests() const {
    LOCKED;
    return journal;
}
QByteArray DockStation::noise() const {
    LOCKED;
    return noiseBytes;
}
int DockStation::pcCodeMismatches() const {
    LOCKED;
    return mismatches;
}
QByteArray DockStation::pcCode() const {
    LOCKED;
    return sessionPcCode;
}
bool DockStation::outputPending() const {
    LOCKED;
    return !output.empty();
}

// Clears the journal and noise only; the session's PC code and the mismatch count stay as they
// are.
void DockStation::clearJournal() {
    LOCKED;
    journal.clear();
    noiseBytes.clear();
}
