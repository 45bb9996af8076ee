#pragma once

#include "mDownload.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// The log a reader is known to hold: how many touches, and a digest of them in reader order
// (date, hour and minute, button code). A log that begins with exactly these touches is the
// same log sent again, with what the reader logged since behind it.
struct cReaderLog {
    int touches = 0;
    QByteArray digest; // SHA-256, hexadecimal

    // The log of the first `count` touches (all of them when `count` is negative).
    static cReaderLog Of(const colRawButtons& touches, int count = -1);
    bool operator==(const cReaderLog& other) const {
        return touches == other.touches && digest == other.digest;
    }
};

// One reader's record, as kept in the database.
struct cReaderLogRecord {
    QString pipeId;
    cReaderLog log;
};

// Stores one tblEvents row per touch, all in one transaction with the one download time, and
// in the same transaction records the whole log as what the reader `pipeId` now holds. A
// touch is skipped as already stored only where the reader is known to hold it: when the
// reader has a record and the log begins with exactly the recorded touches, those are skipped;
// otherwise every touch is stored. Throws AppError and stores nothing when any row fails or a
// touch has no valid time. Returns how many were skipped.
int StoreDownload(const colRawButtons& touches, const QString& pipeId,
                  const QDateTime& downloadTime);

// The reader's record; empty (no touches, no digest) when there is none, or none that can be
// read: its next log is then stored whole.
cReaderLog RecordedReaderLog(const QString& pipeId);

// Before an erase frame goes out: the reader may erase, so the record no longer holds. In a
// commit of its own; throws AppError when it cannot be made, and then no erase may be sent.
void ForgetReaderLog(const QString& pipeId);
// The same for every reader (an erase that does not know which reader stands in the dock).
// Returns the records it cleared, so that they can be put back.
QVector<cReaderLogRecord> ForgetEveryReaderLog();
// Where the erase certainly did not happen: the records hold again. A failure is logged and
// otherwise ignored: without a record the next log is stored whole, and nothing is lost.
void RecordReaderLogs(const QVector<cReaderLogRecord>& records);
