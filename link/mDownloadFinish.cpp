#include "mDownloadFinish.h"

#include "AppError.h"
#include "cSerialLink.h"
#include "mGlobals.h"

DownloadFinishResult FinishDownload(const colRawButtons& touches, const QString& pipeId,
                                    cLinkLine& line, const cLinkTimings& timings,
                                    const DownloadFinishCalls& calls) {
    DownloadFinishResult result;
    if (touches.Count() > 0) {
        try {
            result.alreadyStored = StoreDownload(touches, pipeId, QDateTime::currentDateTime());
        } catch (const AppError& e) {
            if (calls.storeFailed)
                calls.storeFailed(e);
            return result;
        }
    }
    result.stored = true;
    if (calls.stored)
        calls.stored(result.alreadyStored);

    LinkPause(timings.AfterStoreMs);
    LinkYield();
    cCommandExchange exchange(line, timings);
    const auto lost = [&calls] {
        if (calls.lineLost)
            calls.lineLost();
    };
    result.erased = EraseWithRetries(
        exchange, [&calls] { return calls.eraseAgain && calls.eraseAgain(); }, calls.waiting);
    // The reader holds nothing of what is stored: its next log is compared only with what
    // comes after.
    if (*result.erased == LinkResult::Done)
        RecordConfirmedErase(pipeId);
    if (*result.erased == LinkResult::LineLost) {
        lost(); // the clock could not reach the reader either
        return result;
    }
    if (!gAutoSetTime)
        return result;
    // One reading of the clock, so hour and minute always belong together.
    result.clock = exchange.SetClock(QDateTime::currentDateTime(), calls.waiting);
    if (*result.clock == LinkResult::LineLost)
        lost();
    else if (*result.clock != LinkResult::Done && calls.clockFailed)
        calls.clockFailed();
    return result;
}
