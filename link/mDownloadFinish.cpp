/*
 * Runs the steps that follow a download, and the stand-alone reader erase. In both, the stored log
 * records are cleared before the erase and written back when the erase result reports that the log
 * was kept.
 */
#include "mDownloadFinish.h"

#include "AppError.h"
#include "cSerialLink.h"
#include "mErrorHandler.h"

DownloadFinishResult FinishDownload(const colRawButtons& touches, const QString& pipeId,
                                    cLinkLine& line, const cLinkTimings& timings, bool setClock,
                                    const DownloadFinishCalls& calls) {
    DownloadFinishResult result;
    try {
        // A store failure is reported through storeFailed and ends here with stored false and
        // nothing sent.
        result.alreadyStored = StoreDownload(touches, pipeId, QDateTime::currentDateTime());
    } catch (const AppError& e) {
        if (calls.storeFailed)
            calls.storeFailed(e);
        return result;
    }
    result.stored = true;
    if (calls.stored)
        calls.stored(result.alreadyStored);

    LinkPause(timings.AfterStoreMs);
    LinkYield();
    cCommandExchange exchange(line, timings);
    // In one run lineLost is called from only one place: either the erase return below or the
    // clock check.
    const auto lost = [&calls] {
        if (calls.lineLost)
            calls.lineLost();
    };
    bool forgotten = false;
    try {
        ForgetReaderLog(pipeId);
        forgotten = true;
    } catch (const AppError& e) {
        // The record still describes the log, so the reader must keep it.
        HandleError(QStringLiteral("FinishDownload"), e, false);
        result.erased = LinkResult::Failed;
    }
    if (forgotten) {
        const EraseResult erase = EraseWithRetries(
            exchange, [&calls] { return calls.eraseAgain && calls.eraseAgain(); }, calls.waiting);
        result.erased = erase.result;
        if (erase.kept)
            RecordReaderLogs({{pipeId, cReaderLog::Of(touches)}});
        if (erase.result == LinkResult::LineLost) {
            lost(); // the clock could not reach the reader either
            return result;
        }
    }
    // Without setClock, clock stays empty.
    if (!setClock)
        return result;
    // One reading of the clock, so hour and minute always belong together.
    result.clock = exchange.SetClock(QDateTime::currentDateTime(), calls.waiting);
    if (*result.clock == LinkResult::LineLost)
        lost();
    else if (*result.clock != LinkResult::Done && calls.clockFailed)
        calls.clockFailed();
    return result;
}

EraseResult EraseDockedReader(cCommandExchange& exchange, const std::function<bool()>& askAgain,
                              const cCommandExchange::Waiting& waiting) {
    // Throws before the exchange is used when the records cannot be cleared.
    const QVector<cReaderLogRecord> records = ForgetEveryReaderLog();
    const EraseResult erase = EraseWithRetries(exchange, askAgain, waiting);
    if (erase.kept)
        RecordReaderLogs(records);
    return erase;
}
