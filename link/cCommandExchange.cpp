/*
 * Sends commands to the reader over a cLinkLine and waits for their replies, counting frames
 * written and refused in `sent`. WaitFor is the retry loop: it writes one request frame and reads
 * packets from the line's input buffer until one fits. Command adds a quiet wait before that and
 * checks the reply's status byte. Erase, SetClock and SetOptions are Command with their own
 * timings, reply codes and checks, and the `waiting` callback hears elapsed time during the quiet
 * wait and may cancel it. EraseWithRetries repeats an erase while the caller allows.
 */
#include "cCommandExchange.h"

#include "cInBuffer.h"
#include "cLinkLine.h"
#include "cSerialLink.h"
#include "mDownload.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"
#include "mPacket.h"

#include <QElapsedTimer>

cCommandExchange::cCommandExchange(cLinkLine& exchangeLine, const cLinkTimings& linkTimings)
    : line(exchangeLine), timings(linkTimings) {}

LinkResult cCommandExchange::WaitFor(int Retries, quint8 DestinationID,
                                     const QByteArray& SendCommand, int WaitMilliseconds,
                                     quint8 ExpectCommand, bool bAcceptAll,
                                     QByteArray& ReceivedCmdAndData,
                                     const std::function<bool(const QByteArray& frame)>& isReply) {
    gReceiveEnabled = true;
    cInBuffer& buffer = line.InBuffer();
    // Built once, so each try sends the same bytes.
    const QByteArray frame = RequestFrame(SendCommand, DestinationID);
    for (int tries = 0;; ++tries) {
        // Retries of 0 or less fails before anything is sent.
        if (tries >= Retries) {
            gReceiveEnabled = false;
            return LinkResult::Failed;
        }
        buffer.Clear();
        LinkYield();
        if (!line.IsOpen())
            return LinkResult::LineLost;
        // Counted before the write, so a write that fails still counts as written.
        ++sent.written;
        if (!line.WriteFrame(frame))
            return LinkResult::LineLost;
        LinkYield();
        LinkPause(timings.SettleMs);
        LinkYield();
        LinkYield();

        QElapsedTimer started;
        started.start();
        // Each try listens for WaitMilliseconds after the settle pause, then waits as long again
        // before resending; with 500 ms that is about one second per try, plus the pauses.
        while (started.elapsed() < WaitMilliseconds) {
            QByteArray packet;
            const int held = buffer.size();
            if (!buffer.GetPacket(packet)) {
                // Only bytes before a start mark went: the frame may be there already.
                if (buffer.size() < held)
                    continue;
                if (!line.IsOpen())
                    return LinkResult::LineLost;
                LinkPause(timings.PollMs);
                LinkYield();
                continue;
            }
            // The length byte covers the data, code included: with n = 3, ReceivedCmdAndData gets
            // the code and two bytes after it.
            const int n = quint8(packet.at(Frame::kLengthOffset));
            // A frame without data has no code, so only accept-all takes it.
            const bool fits =
                bAcceptAll || (n > 0 && quint8(packet.at(Frame::kDataOffset)) == ExpectCommand &&
                               (!isReply || isReply(packet)));
            // A frame that does not fit is dropped, and the next one is read within the same wait.
            if (!fits)
                continue;
            // Anything after the reply is discarded, so the next exchange starts empty.
            buffer.Clear();
            ReceivedCmdAndData = packet.mid(Frame::kDataOffset, n);
            gReceiveEnabled = false;
            return LinkResult::Done;
        }
        LinkYield();
        if (!line.IsOpen())
            return LinkResult::LineLost;
        LinkPause(WaitMilliseconds);
    }
}

LinkResult cCommandExchange::WaitQuiet(const Waiting& waiting) {
    const LinkResult result = WaitQuietOnce(waiting);
    // kWaitEnded tells the callback the wait is over, whatever the result, cancellation included.
    if (waiting)
        waiting(kWaitEnded);
    return result;
}

LinkResult cCommandExchange::WaitQuietOnce(const Waiting& waiting) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        LinkYield();
        if (!line.IsOpen())
            return LinkResult::LineLost;
        const qint64 quiet = line.QuietMs();
        // Done only after QuietMs of silence; bytes that arrived meanwhile are dropped.
        if (quiet >= timings.QuietMs) {
            line.InBuffer().Clear();
            return LinkResult::Done;
        }
        if (waited.elapsed() >= timings.QuietLimitMs)
            return LinkResult::Failed;
        if (waiting && !waiting(waited.elapsed()))
            return LinkResult::Cancelled;
        // Sleeps until the silence would be long enough, but no longer than QuietPollMs: with
        // QuietMs 300, quiet 250 and a poll of 100, it sleeps 50 ms.
        LinkPause(int(qMin<qint64>(timings.QuietMs - quiet, timings.QuietPollMs)));
    }
}

LinkResult cCommandExchange::Command(const cLinkTimings::Exchange& exchange,
                                     const QByteArray& command, quint8 expect, bool acceptAll,
                                     const Waiting& waiting,
                                     const std::function<bool(const QByteArray& frame)>& isReply) {
    const LinkResult quiet = WaitQuiet(waiting);
    if (quiet != LinkResult::Done)
        return quiet;
    QByteArray reply;
    const LinkResult answered =
        WaitFor(exchange.Tries, 0x01, command, exchange.WaitMs, expect, acceptAll, reply, isReply);
    if (answered != LinkResult::Done)
        return answered;
    if (reply.size() < 2)
        return LinkResult::Failed;
    // The byte after the reply code is its status; anything but 0 is a refusal and is counted.
    if (reply.at(1) != 0) {
        ++sent.refused;
        return LinkResult::Failed;
    }
    return LinkResult::Done;
}

LinkResult cCommandExchange::Erase(const Waiting& waiting) {
    gReceiveEnabled = true;
    line.InBuffer().Clear();
    LinkYield();
    LinkPause(timings.BeforeEraseMs);
    // The erase reply shares its code with the data packets of a download: only a frame
    // shorter than those is the answer, and only one sent after the reader went quiet.
    const LinkResult result =
        Command(timings.Erase, CmdErase(), kReplyErase, false, waiting,
                [](const QByteArray& frame) { return frame.size() < kDownloadFrameLength; });
    // Cleared on every return, unlike the LineLost returns inside WaitFor.
    gReceiveEnabled = false;
    return result;
}

LinkResult cCommandExchange::TxNewDate(quint8 hour, quint8 minute, quint8 dayHigh, quint8 dayLow,
                                       const Waiting& waiting) {
    return Command(timings.SetClock, CmdSetClock(hour, minute, dayHigh, dayLow), kReplySetClock,
                   false, waiting);
}

LinkResult cCommandExchange::SetClock(const QDateTime& moment, const Waiting& waiting) {
    quint8 high = 0, low = 0;
    // A date DateToDayCode cannot encode sends nothing.
    if (!DateToDayCode(moment.date(), high, low))
        return LinkResult::Failed;
    const QTime time = moment.time();
    return TxNewDate(static_cast<quint8>(time.hour()), static_cast<quint8>(time.minute()), high,
                     low, waiting);
}

LinkResult cCommandExchange::SetOptions(quint8 options, const Waiting& waiting) {
    // Any reply code is taken here, so a reader still sending must have finished first.
    return Command(timings.SetOptions, CmdSetOptions(options), kReplyDockingCheck, true, waiting);
}

EraseResult EraseWithRetries(cCommandExchange& exchange, const std::function<bool()>& askAgain,
                             const cCommandExchange::Waiting& waiting) {
    const cCommandExchange::Frames before = exchange.Sent();
    EraseResult erase;
    for (;;) {
        erase.result = exchange.Erase(waiting);
        // A lost line ends the retries without asking; any other failure asks askAgain.
        if (erase.result == LinkResult::Done || erase.result == LinkResult::LineLost || !askAgain())
            break;
    }
    const cCommandExchange::Frames after = exchange.Sent();
    // kept holds when the erase failed and every frame written during these tries drew a refusal,
    // for example two writes and two refusals. Tries that wrote nothing also count as kept, while
    // one write left unanswered does not.
    erase.kept = erase.result != LinkResult::Done &&
                 after.written - before.written == after.refused - before.refused;
    return erase;
}

QString LinkLostText() {
    return Translate(QStringLiteral(
        "The connection to the docking station was lost. Check the docking station and its cable, then go to the Home page to connect again."));
}
