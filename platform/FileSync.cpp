/*
 * Low-level helpers for putting a file durably on disk: writing every byte, flushing a file and
 * its folder, renaming without overwriting, and naming and clearing the part files a write leaves.
 * Each helper that can fail returns false and, when `why` is given, fills it with the system's
 * words for the error. RemoveLeftovers matches names with a regular expression built from the
 * target's own name, and a caller-supplied test decides which matches are the program's files.
 */
#include "FileSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool WriteAll(int fd, const char* data, qint64 size, QString* why) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        // A write cut short by a signal took nothing and is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (why)
                *why = SystemReason(n < 0 ? errno : ENOSPC); // nothing taken: no room
            return false;
        }
        // A short write moves past what was taken, and the loop writes the rest: 10 bytes with 6
        // taken leaves 4 for the next call, which then tells why it stopped.
        data += n;
        size -= n;
    }
    return true;
}

bool SyncToDisk(int fd, QString* why) {
    if (::fsync(fd) == 0)
        return true;
    if (why)
        *why = SystemReason();
    return false;
}

bool SyncFolder(const QString& folder, QString* why) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        if (why)
            *why = SystemReason();
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot
    if (!synced && why)
        *why = SystemReason();
    ::close(fd);
    return synced;
}

bool RenameNoReplace(const QString& from, const QString& to, QString* why) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    // EINVAL or ENOSYS means the call or its flag is not supported here; any other error, such as
    // EEXIST when `to` exists, is final.
    if (errno != EINVAL && errno != ENOSYS) {
        if (why)
            *why = SystemReason();
        return false;
    }
    // A file system without that flag: a second name that must be new, then the first goes.
    if (::link(source.constData(), target.constData()) != 0) {
        if (why)
            *why = SystemReason();
        return false;
    }
    ::unlink(source.constData());
    return true;
}

QString PartFileName(const QString& chosen) {
    // Eight lowercase hex digits from a 32-bit random number, zero-padded, so RemoveStaleParts's
    // pattern matches every name this gives.
    return chosen + QStringLiteral(".%1.part")
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

QStringList RemoveLeftovers(const QString& beside, const QString& suffixPattern,
                            const LeftoverTest& isOurs) {
    const QFileInfo info(beside);
    const QRegularExpression leftover(
        QStringLiteral("^%1%2(?<journal>-journal)?$")
            .arg(QRegularExpression::escape(info.fileName()), suffixPattern));
    const QDir folder = info.absoluteDir();
    const QString journal = QStringLiteral("-journal");
    QStringList kept;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = leftover.match(name);
        if (!match.hasMatch())
            continue;
        const QString file = folder.filePath(name);
        // Without a test, every matching file goes, journals included, each in the order the
        // listing gives.
        if (isOurs) {
            // A journal goes with the file it belongs to, and before it: a journal whose
            // file is gone would prove nothing.
            if (match.capturedLength(QStringLiteral("journal")) > 0)
                continue;
            if (!isOurs(file))
                continue;
            const QString ownJournal = file + journal;
            if (QFileInfo::exists(ownJournal) && !QFile::remove(ownJournal)) {
                // When the journal cannot be removed, its file stays too and both are reported, so
                // no file is left behind without its journal.
                kept << ownJournal << file;
                continue;
            }
        }
        if (!QFile::remove(file))
            kept << file;
    }
    return kept;
}

void RemoveStaleParts(const QString& chosen, const LeftoverTest& isOurs) {
    RemoveLeftovers(chosen, QStringLiteral("\\.[0-9a-f]{8}\\.part"), isOurs);
}
