#pragma once

#include "cCommandExchange.h"
#include "mDownload.h"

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

// The last steps of a download, in this order: stores the touches (every one or none), waits
// AfterStoreMs, erases the reader on `line` (asked again after a failure), then sets its clock
// when gAutoSetTime is on. A confirmed erase is recorded for the reader (RecordConfirmedErase).
// The reader is erased only after the commit, and neither erased nor
// its clock set when the store failed; after a lost line nothing more is sent.
DownloadFinishResult FinishDownload(const colRawButtons& touches, const QString& pipeId,
                                    cLinkLine& line, const cLinkTimings& timings,
                                    const DownloadFinishCalls& calls);
