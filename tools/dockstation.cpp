// trevano-dockstation: a docking station with a reader in it, on a pseudo-terminal, for
// trying the program without the hardware.
#include "DockStation.h"
#include "ProductName.h"
#include "SettingKeys.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <functional>
#include <poll.h>
#include <unistd.h>

namespace {

// A self-pipe that turns signals into something poll can wait on: the handler writes to
// signalPipe[1] and the main loop polls signalPipe[0]. If pipe() fails both stay -1, and poll
// ignores a negative descriptor, so the loop then waits on standard input alone.
int signalPipe[2] = {-1, -1};

// Does nothing but write(), which may be called from a signal handler. The byte's value and the
// write's result do not matter: any readable byte on the pipe wakes poll and ends the main loop.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

// Appends the newline and flushes at once, so each line shows up right away even when standard
// output is a pipe or a file rather than a terminal.
void out(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Printed by the `help` command and also appended to the --help description, so both show the same
// list.
const char* kCommands =
    "Commands (one a line on standard input), taken while the program stays connected:\n"
    "  touch CODE [[YYYY-MM-DD] HH:MM]\n"
    "                   the reader logs a touch of the key CODE (6 hex digits) at that time\n"
    "                   (a time alone is of the reader's day; none is the reader's now); the\n"
    "                   next download brings it. The reader's clock is the computer's until\n"
    "                   the program sets it (the clock after a download, Reader Options'\n"
    "                   custom time); from then on it runs ahead or behind by as much as the\n"
    "                   time set was, so a clock set back logs touches in the past\n"
    "  button CODE      send the key CODE's ID as the dock does while Setup's Add button\n"
    "                   dialog waits for a key; nothing is logged\n"
    "  dock on|off      docking station present (answers) or not\n"
    "  reader on|off    reader in the dock or not (a download reports no reader)\n"
    "  silent on|off    answer nothing at all\n"
    "  bad-first on|off spoil the checksum of a download's first packet\n"
    "  repeat K         send packet K of a download twice (0: none)\n"
    "  missing K        leave packet K of a download out (0: none)\n"
    "  extra on|off     send one more data packet after a download's last\n"
    "  busy on|off      ignore requests while a download is still being sent\n"
    "  erase ok|fail    the reader accepts or refuses to be erased\n"
    "  hangup           close the line: the program shows \"Status: Offline\" (a running\n"
    "                   download fails with a message); start the simulator again, then press\n"
    "                   Home in the program to reconnect\n"
    "  status           what the program has sent so far and what the reader holds\n"
    "  help             this list\n"
    "  quit             end (Ctrl+C too)\n"
    "\n"
    "A guard's walk, given while the program stays connected, then Download on its Download\n"
    "page:\n"
    "  touch 12AB3F 22:00\n"
    "  touch 00A1B2 22:10\n"
    "  touch 5C0F01 22:25";

// Opens the program's own INI settings for this user, with ProductName() as both organisation and
// application, so that writing the port key here changes what the program reads.
QSettings programSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, ProductName(), ProductName());
}

// What the simulator points at its terminal: the program's port setting and a symbolic
// link. Both go as soon as the line goes (a hang-up, the end): a later start of the program
// must never open a terminal that has meanwhile been given to someone else.
class Pointers {
public:
    // `device` is the terminal's path. remove() compares both the setting and the link target
    // against it, so it undoes only pointers that still lead to this terminal.
    explicit Pointers(QString terminal) : device(std::move(terminal)) {}
    // Cleans up on every way out of main after construction, including the early `return
    // fail(...)` after a link was made or a port was set.
    ~Pointers() { remove(); }
    Pointers(const Pointers&) = delete;
    Pointers& operator=(const Pointers&) = delete;

    void setPort(int n) { port = n; }
    void setLink(const QString& path) { link = path; }
    // Safe to call twice: the port is reset to 0 and the link cleared, so after a hang-up the
    // later call at the end does nothing.
    void remove() {
        if (port > 0) {
            QSettings s = programSettings();
            // If another run or the user has since pointed this port at a different device, the
            // setting is left alone.
            if (s.value(key()).toString() == device) {
                s.remove(key());
                s.sync();
            }
            port = 0;
        }
        if (!link.isEmpty()) {
            // symLinkTarget() gives an absolute path, so the device path is made absolute too. A
            // link that now leads elsewhere is kept.
            if (QFileInfo(link).symLinkTarget() == QFileInfo(device).absoluteFilePath())
                QFile::remove(link);
            link.clear();
        }
    }
    // The key depends on the port number, so it is only meaningful after setPort(). Before that it
    // is the key numbered 0.
    QString key() const { return SettingKeys::Device.Numbered(port).Path(); }

private:
    QString device;
    int port = 0;
    QString link;
};

// Leaves `value` unchanged and returns false for anything other than on or off. The command's test
// then fails, and the line is reported as unknown.
bool onOff(const QString& word, bool& value) {
    if (word == QLatin1String("on"))
        value = true;
    else if (word == QLatin1String("off"))
        value = false;
    else
        return false;
    return true;
}

// Rejects negative numbers as well as non-numbers, so `repeat -1` counts as an unknown command. 0
// is allowed and means none for repeat and missing.
bool number(const QString& word, int& value) {
    bool ok = false;
    value = word.toInt(&ok);
    return ok && value >= 0;
}

// Handles one line of standard input. Verb and argument are lowercased, so commands are
// case-insensitive. `lineGone` is called after a hang-up so the caller can remove its pointers to
// the terminal.
void command(DockStation& station, const QString& line, bool& quit,
             const std::function<void()>& lineGone) {
    // simplified() collapses runs of spaces and tabs, so "touch   12AB3F" splits into the same
    // words as with a single space.
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString verb = words.first().toLower();
    // value(1) gives an empty string when there is no argument. A bare `dock` or `repeat` then
    // fails onOff() or number() and falls through to unknown.
    const QString arg = words.value(1).toLower();
    bool flag = false;
    int k = 0;
    if (verb == QLatin1String("quit") || verb == QLatin1String("exit")) {
        quit = true;
    } else if (verb == QLatin1String("help")) {
        out(QString::fromLatin1(kCommands));
    } else if (verb == QLatin1String("button") &&
               QRegularExpression(QStringLiteral("^[0-9a-f]{6}$")).match(arg).hasMatch()) {
        station.sendButton(arg.toUpper());
    } else if (verb == QLatin1String("touch")) {
        DockStation::Touch touch;
        QString error;
        // The touch is placed relative to the reader's clock, not the computer's. A time without a
        // date therefore falls on the reader's day, which after the clock is set back can be
        // yesterday.
        if (!DockStation::ParseTouch(words.mid(1), station.readerTime(QDateTime::currentDateTime()),
                                     touch, &error))
            out(error);
        else if (!station.addTouch(touch))
            out(QStringLiteral("The reader's memory is full: download and erase it first"));
        else
            out(QStringLiteral("Logged: key %1 at %2 (%3 record slot(s) in the reader's log)")
                    .arg(touch.code, touch.time.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                    .arg(station.logSlots().size() / 4));
    } else if (verb == QLatin1String("dock") && onOff(arg, flag)) {
        station.setDockPresent(flag);
    } else if (verb == QLatin1String("reader") && onOff(arg, flag)) {
        station.setReaderPresent(flag);
    } else if (verb == QLatin1String("silent") && onOff(arg, flag)) {
        station.setSilent(flag);
    } else if (verb == QLatin1String("bad-first") && onOff(arg, flag)) {
        station.setBadFirstPacket(flag);
    } else if (verb == QLatin1String("repeat") && number(arg, k)) {
        station.setRepeatPacket(k);
    } else if (verb == QLatin1String("missing") && number(arg, k)) {
        station.setMissingPacket(k);
    } else if (verb == QLatin1String("extra") && onOff(arg, flag)) {
        station.setExtraPacket(flag);
    } else if (verb == QLatin1String("busy") && onOff(arg, flag)) {
        station.setBusyWhileSending(flag);
    } else if (verb == QLatin1String("erase") &&
               (arg == QLatin1String("ok") || arg == QLatin1String("fail"))) {
        // Only the erase status is chosen: 0 lets the erase succeed, 1 refuses it. The clock and
        // options statuses are also reset to 0 as a side effect.
        station.setStatuses(0, 0, arg == QLatin1String("ok") ? 0 : 1);
    } else if (verb == QLatin1String("hangup")) {
        // The order matters: the terminal is closed first, then the port setting and link are
        // removed. A later start of the program then cannot open a terminal number the system may
        // hand out again.
        station.hangUp();
        lineGone();
    } else if (verb == QLatin1String("status")) {
        // Copied from the station under its lock, so the count reflects the moment of the call.
        const auto requests = station.requests();
        out(QStringLiteral("%1 request(s) received, PC code %2, %3 PC-code mismatch(es), %4 record "
                           "slot(s) in the log")
                .arg(requests.size())
                .arg(QString::fromLatin1(station.pcCode().toHex(' ').toUpper()))
                .arg(station.pcCodeMismatches())
                .arg(station.logSlots().size() / 4));
    } else {
        // Also reached by known verbs with a bad or missing argument, e.g. `dock maybe` or `button
        // 12AB3`.
        out(QStringLiteral("Unknown command \"%1\" (help lists them)").arg(line.trimmed()));
    }
}

} // namespace

// Sets up the station from the options, starts it, points the program at it, then reads commands
// until quit, end-of-input-plus-signal or a signal. Option errors exit with 2.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trevano-dockstation"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "A simulated docking station with a reader in it, on a pseudo-terminal.\n"
            "It prints the device it listens on; --port N points the program's port N at it\n"
            "(setting ComPort_Settings/DeviceN, removed again when the line goes: hangup or\n"
            "exit; --link likewise).\n\n") +
        QString::fromLatin1(kCommands));
    parser.addHelpOption();
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Point the program's port <n> (1 to 8) at the simulator."),
        QStringLiteral("n"));
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Also make a symbolic link <path> to the device."),
                                  QStringLiteral("path"));
    const QCommandLineOption noDock(QStringLiteral("no-dock"),
                                    QStringLiteral("No docking station: nothing is answered."));
    const QCommandLineOption noReader(
        QStringLiteral("no-reader"),
        QStringLiteral("The dock answers, but no reader stands in it."));
    const QCommandLineOption readerId(QStringLiteral("reader-id"),
                                      QStringLiteral("Reader ID, 8 hex digits (default 34125678)."),
                                      QStringLiteral("id"), QStringLiteral("34125678"));
    const QCommandLineOption firmware(
        QStringLiteral("firmware"), QStringLiteral("Firmware byte in hex (default 08; FF: none)."),
        QStringLiteral("hex"), QStringLiteral("08"));
    const QCommandLineOption touches(QStringLiteral("touches"),
                                     QStringLiteral("Touches in the reader's log (default 20)."),
                                     QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption days(
        QStringLiteral("days"),
        QStringLiteral("Days the touches are spread over, ending today (default 2)."),
        QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption buttons(
        QStringLiteral("buttons"),
        QStringLiteral(
            "Button codes touched in turn, comma separated (default 12AB3F,00A1B2,5C0F01)."),
        QStringLiteral("codes"), QStringLiteral("12AB3F,00A1B2,5C0F01"));
    const QCommandLineOption logFile(
        QStringLiteral("log-file"),
        QStringLiteral("Take the touches from <file>: lines \"YYYY-MM-DD HH:MM CODE\"."),
        QStringLiteral("file"));
    const QCommandLineOption downloadError(
        QStringLiteral("download-error"),
        QStringLiteral("Answer a download with the \"download error\" status packet."));
    const QCommandLineOption countError(
        QStringLiteral("count-error"),
        QStringLiteral("Answer a download with the record count FFFF."));
    const QCommandLineOption optionsCode(
        QStringLiteral("options-code"),
        QStringLiteral("Reply code to set-options, hex (default 94)."), QStringLiteral("hex"),
        QStringLiteral("94"));
    const QCommandLineOption latency(QStringLiteral("latency"),
                                     QStringLiteral("Milliseconds before a reply (default 20)."),
                                     QStringLiteral("ms"), QStringLiteral("20"));
    const QCommandLineOption paced(
        QStringLiteral("paced"), QStringLiteral("Send at the 9600-baud line rate (960 bytes/s)."));
    const QCommandLineOption silentFirst(QStringLiteral("silent-first"),
                                         QStringLiteral("Ignore the first <k> requests."),
                                         QStringLiteral("k"));
    const QCommandLineOption badChecksum(
        QStringLiteral("bad-checksum-first"),
        QStringLiteral("Send a copy with a wrong checksum before every reply."));
    const QCommandLineOption corrupt(QStringLiteral("corrupt"),
                                     QStringLiteral("Spoil the checksum of the next <k> replies."),
                                     QStringLiteral("k"));
    const QCommandLineOption garbage(
        QStringLiteral("garbage"),
        QStringLiteral("Send bytes of no frame before and between frames."));
    const QCommandLineOption split(
        QStringLiteral("split"),
        QStringLiteral("Write frames in chunks of <bytes>, <ms> apart (default 5 ms)."),
        QStringLiteral("bytes[:ms]"));
    const QCommandLineOption stray(QStringLiteral("stray"),
                                   QStringLiteral("Send a button-ID frame before every reply."));
    const QCommandLineOption stallAfter(QStringLiteral("stall-after"),
                                        QStringLiteral("Stop a download after <k> packets."),
                                        QStringLiteral("k"));
    const QCommandLineOption badFirst(
        QStringLiteral("bad-first-packet"),
        QStringLiteral("Spoil the checksum of the first packet of every download."));
    const QCommandLineOption repeat(QStringLiteral("repeat-packet"),
                                    QStringLiteral("Send packet <k> of a download twice."),
                                    QStringLiteral("k"));
    const QCommandLineOption missing(QStringLiteral("missing-packet"),
                                     QStringLiteral("Leave packet <k> of a download out."),
                                     QStringLiteral("k"));
    const QCommandLineOption extra(
        QStringLiteral("extra-packet"),
        QStringLiteral("Send one more data packet after the last one of a download."));
    const QCommandLineOption busy(
        QStringLiteral("busy-while-sending"),
        QStringLiteral("A download goes on to its end whatever the program does (Cancel); "
                       "requests meanwhile are ignored."));
    const QCommandLineOption zeroRecord(
        QStringLiteral("zero-record"),
        QStringLiteral("Put a record of four zero bytes (key 000000 at minute 00) into the log as "
                       "slot <k> (from 0)."),
        QStringLiteral("k"));
    const QCommandLineOption eraseFails(
        QStringLiteral("erase-fails"),
        QStringLiteral(
            "The reader refuses to be erased and keeps its log (`erase ok` allows it)."));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Print every frame received."));
    parser.addOptions({port,        link,    noDock,  noReader,    readerId,      firmware,
                       touches,     days,    buttons, logFile,     downloadError, countError,
                       optionsCode, latency, paced,   silentFirst, badChecksum,   corrupt,
                       garbage,     split,   stray,   stallAfter,  badFirst,      repeat,
                       missing,     extra,   busy,    zeroRecord,  eraseFails,    verbose});
    // Handles --help and unknown options itself, ending the process before anything is set up.
    parser.process(app);

    // Every setup error goes through this: one line on standard error and exit status 2.
    const auto fail = [](const QString& text) {
        std::fputs(qPrintable(QStringLiteral("trevano-dockstation: ") + text + QLatin1Char('\n')),
                   stderr);
        return 2;
    };
    bool ok = true;
    // Parse failures only clear `ok` and do not stop at once. Setup goes on with the value 0 and
    // is abandoned at the `!ok` check further down. Firmware and options code pass base 16.
    const auto number = [&](const QCommandLineOption& o, int base = 10) {
        bool good = false;
        const int v = parser.value(o).toInt(&good, base);
        ok = ok && good;
        return v;
    };

    DockStation station;
    station.setDockPresent(!parser.isSet(noDock));
    station.setReaderPresent(!parser.isSet(noReader));
    // Checked before setReaderId(), which is given the text exactly as typed, in either letter
    // case.
    if (!QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{8}$"))
             .match(parser.value(readerId))
             .hasMatch())
        return fail(QStringLiteral("--reader-id needs 8 hexadecimal digits"));
    station.setReaderId(parser.value(readerId));
    // Only the low byte is kept. The help's FF (no firmware) passes through as 255, and 1FF would
    // also become FF.
    station.setFirmware(quint8(number(firmware, 16)));
    station.setOptionsReplyCode(quint8(number(optionsCode, 16)));
    station.setLatency(number(latency));
    if (parser.isSet(logFile)) {
        QVector<DockStation::Touch> list;
        QString error;
        if (!DockStation::ReadTouches(parser.value(logFile), list, &error))
            return fail(parser.value(logFile) + QStringLiteral(": ") + error);
        station.setLog(list);
    } else {
        // At least one day. The first date is today plus 1 - d, so for example d = 2 starts
        // yesterday and the touches end today.
        const int d = qMax(1, number(days));
        const QStringList codes = parser.value(buttons).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Every code must be 6 hex digits after trimming; one bad code stops the run before any
        // log is made.
        for (const QString& c : codes)
            if (!QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{6}$"))
                     .match(c.trimmed())
                     .hasMatch())
                return fail(QStringLiteral("--buttons: \"%1\" is not 6 hexadecimal digits").arg(c));
        station.setLog(DockStation::MakeTouches(number(touches), d, codes,
                                                QDate::currentDate().addDays(1 - d)));
    }
    if (parser.isSet(downloadError))
        station.setDownloadReply(DockStation::DownloadReply::DownloadError);
    // Checked after --download-error, so when both are given the count error is the reply that
    // stays.
    if (parser.isSet(countError))
        station.setDownloadReply(DockStation::DownloadReply::CountError);
    station.setPaced(parser.isSet(paced));
    if (parser.isSet(silentFirst))
        station.setSilentRequests(number(silentFirst));
    station.setBadChecksumFirst(parser.isSet(badChecksum));
    if (parser.isSet(corrupt))
        station.setCorruptReplies(number(corrupt));
    station.setGarbage(parser.isSet(garbage));
    // "16" gives 16-byte chunks 5 ms apart, and "16:0" gives chunks with no delay. "0" or a
    // non-number for either part fails.
    if (parser.isSet(split)) {
        const QStringList parts = parser.value(split).split(QLatin1Char(':'));
        bool good = false, goodDelay = true;
        const int bytes = parts.at(0).toInt(&good);
        const int delay = parts.size() > 1 ? parts.at(1).toInt(&goodDelay) : 5;
        if (!good || !goodDelay || bytes < 1)
            return fail(QStringLiteral("--split needs <bytes>[:<ms>]"));
        station.setSplit(bytes, delay);
    }
    station.setStrayFrameFirst(parser.isSet(stray));
    if (parser.isSet(stallAfter))
        station.setStallAfterPackets(number(stallAfter));
    station.setBadFirstPacket(parser.isSet(badFirst));
    if (parser.isSet(repeat))
        station.setRepeatPacket(number(repeat));
    if (parser.isSet(missing))
        station.setMissingPacket(number(missing));
    station.setExtraPacket(parser.isSet(extra));
    station.setBusyWhileSending(parser.isSet(busy));
    // Done after setLog(), so the zero record goes into the log just built rather than being
    // replaced by it.
    if (parser.isSet(zeroRecord))
        station.insertZeroRecord(number(zeroRecord));
    // Same effect as the live command `erase fail`; `erase ok` undoes it.
    if (parser.isSet(eraseFails))
        station.setStatuses(0, 0, 1);
    // Catches any bad number from the options above; --port is parsed and checked separately after
    // start().
    if (!ok)
        return fail(QStringLiteral("a number is not valid (see --help)"));
    const bool loud = parser.isSet(verbose);
    // The monitor is called on the station's thread. Lines containing "received " show only with
    // --verbose; all other events are always printed.
    station.setMonitor([loud](const QString& line) {
        if (loud || !line.contains(QLatin1String("received ")))
            out(line);
    });

    QString error;
    // Nothing points at the terminal before this succeeds, so a failure here leaves no setting or
    // link behind.
    if (!station.start(&error))
        return fail(QStringLiteral("cannot open a pseudo-terminal: ") + error);
    out(QStringLiteral("Docking station listening on %1").arg(station.devicePath()));
    // Created right after start(), so every later return, including --link and --port failures,
    // removes whatever was already recorded.
    Pointers pointers(station.devicePath());
    if (parser.isSet(link)) {
        // On failure the link was never recorded in `pointers`, so the destructor does not try to
        // remove it.
        if (!station.makeLink(parser.value(link), &error))
            return fail(parser.value(link) + QStringLiteral(": ") + error);
        pointers.setLink(parser.value(link));
        out(QStringLiteral("Linked from %1").arg(parser.value(link)));
    }
    if (parser.isSet(port)) {
        const int portNumber = number(port);
        // `ok` is tested again because number() may have just cleared it for a port that is not a
        // number.
        if (!ok || portNumber < 1 || portNumber > 8)
            return fail(QStringLiteral("--port needs a number from 1 to 8"));
        // Recorded before the setting is written, so a crash-free exit after this point always
        // tries to remove it.
        pointers.setPort(portNumber);
        QSettings s = programSettings();
        s.setValue(pointers.key(), station.devicePath());
        // Written to disk now, so a program started while the simulator runs already sees the
        // port.
        s.sync();
        out(QStringLiteral("Port COM%1 of the program now opens it (%2)")
                .arg(portNumber)
                .arg(s.fileName()));
    }
    out(QStringLiteral("%1 record slot(s) in the reader's log. Type help for commands.")
            .arg(station.logSlots().size() / 4));

    // Without the pipe the default handlers stay, and Ctrl+C ends the process without removing the
    // port setting or the link.
    if (::pipe(signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGHUP, onSignal);
    }
    bool quit = false;
    bool input = true;
    QByteArray pending;
    while (!quit) {
        // Rebuilt on each pass because poll writes revents; once input is false only the first
        // entry is passed.
        pollfd fds[2] = {{signalPipe[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply retried; the signal's byte
        // is then seen on the next pass.
        if (::poll(fds, input ? 2 : 1, -1) < 0)
            continue;
        // Any event on the pipe, even an error flag, ends the loop. The byte is never read because
        // the loop does not come back.
        if (fds[0].revents)
            break;
        if (input && fds[1].revents) {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // At end of input, for example with stdin redirected from a file, the station keeps
            // answering the program until a signal arrives.
            if (n <= 0) {
                input = false; // no more input: run until a signal ends it
                continue;
            }
            // Input arrives in arbitrary pieces, so a partial line is kept here until its newline
            // comes.
            pending.append(buffer, int(n));
            // Runs one command for each complete line. It stops at `quit`, leaving any later lines
            // in the same read unrun.
            for (int end = int(pending.indexOf('\n')); end >= 0 && !quit;
                 end = int(pending.indexOf('\n'))) {
                command(station, QString::fromLocal8Bit(pending.left(end)), quit, [&] {
                    pointers.remove();
                    out(QStringLiteral("Line closed: the port setting and link are removed"));
                });
                // Drops the line and its newline. A line without a newline stays pending.
                pending.remove(0, end + 1);
            }
        }
    }

    // Removed before stop(); after a hang-up this does nothing, because remove() already cleared
    // both pointers.
    pointers.remove();
    station.stop();
    out(QStringLiteral("Docking station stopped"));
    return 0;
}
