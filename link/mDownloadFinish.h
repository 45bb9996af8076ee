#pragma once

#include "cCommandExchange.h"
#include "mDownloadStore.h"

#include <functional>
#include <optional>

class AppError;
class cLinkLine;

// What the last steps of a download ask and say; a call left empty asks or says nothing.
struct DownloadFinishCalls {
    // The touches are in the database (none for an empty reader); `alreadyStored` of them were
    // there from an earlier download of the same reader.
    std::function<void(int alreadyStored)> stored;
    // The touches could not be stored: nothing is sent to the reader, which keeps them.
    std::function<void(const AppError& error)> storeFailed;
    // The erase failed: true tries once more.
    std::function<bool()> eraseAgain;
    // The wait for a quiet line before the erase and before the clock.
    cCommandExchange::Waiting waiting;
    // The line is gone; said once, whichever step found it.
    std::function<void()> lineLost;
    // The reader did not take the clock.
    std::function<void()> clockFailed;
};

// How the last steps ended.
struct DownloadFinishResult {
    bool stored = false;
    int alreadyStored = 0;
    std::optional<LinkResult> erased; // empty: not tried
    std::optional<LinkResult> clock;  // empty: not sent
};

// The last steps of a download, in this order: stores the touches (every one or none) with the
// record of the log the reader holds, waits AfterStoreMs, erases the reader on `line` (asked
// again after a failure), then sets its clock when `setClock`. The record is cleared before the
// erase frame goes out (no erase is sent when that fails) and written back where the erase
// certainly did not happen; after an erase frame without a valid answer it stays cleared, and
// the reader's next log is stored whole. The reader is erased only after the commit, and
// neither erased nor its clock set when the store failed; after a lost line nothing more is
// sent.
DownloadFinishResult FinishDownload(const colRawButtons& touches, const QString& pipeId,
                                    cLinkLine& line, const cLinkTimings& timings, bool setClock,
                                    const DownloadFinishCalls& calls);

// Erase Reader, outside a download: which reader stands in the dock is not known, so every
// reader's record is cleared before the erase frame goes out, and put back only where the erase
// certainly did not happen. Throws AppError, and sends nothing, when the records cannot be
// cleared.
EraseResult EraseDockedReader(cCommandExchange& exchange, const std::function<bool()>& askAgain,
                              const cCommandExchange::Waiting& waiting = {});
