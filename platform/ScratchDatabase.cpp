#include "ScratchDatabase.h"

#include "Database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kScratch = QStringLiteral("scratch");

// The device and inode of what stands at the path, or zeros when nothing does: another
// connection may have put a scratch file of its own where ours was, and that one is not ours
// to remove. A symbolic link is never the file we made, whatever it leads to.
QPair<quint64, quint64> fileIdentity(const QString& file) {
    struct stat info {};
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0)
        return {0, 0};
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

// Something at the path, a symbolic link that leads nowhere included.
bool present(const QString& file) {
    struct stat info {};
    return ::lstat(QFile::encodeName(file).constData(), &info) == 0;
}

bool inAutocommit(const DbConnection& connection) {
    return connection.handle() && sqlite3_get_autocommit(connection.handle());
}

} // namespace

void ScratchDatabase::removeFiles() const {
    // The journal first: a journal left beside a file that stays would be applied to it.
    for (const QString& file : {path + QStringLiteral("-journal"), path}) {
        // A link goes itself, never the file it leads to.
        if (present(file) && !QFile::remove(file))
            throw AppError(AppError::PermissionDenied,
                           QStringLiteral("Cannot remove the scratch file %1").arg(file));
    }
}

void ScratchDatabase::attachFile() {
    removeFiles();
    // The connection opens files without creating them: an empty file is an empty database.
    QFile fresh(path);
    if (!fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AppError(
            AppError::PathError,
            QStringLiteral("Cannot create the scratch file %1: %2").arg(path, fresh.errorString()));
    fresh.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    fresh.close();
    identity = fileIdentity(path);
    connection.Execute(QStringLiteral("ATTACH DATABASE ? AS scratch KEY ?"), {path, key});
    try {
        // Larger pages: fewer to encrypt and sign for a year of rows. Nothing in it has to
        // outlive a crash: the next start removes it anyway.
        connection.ExecuteScript(QStringLiteral("PRAGMA scratch.cipher_page_size = 8192;"));
        connection.ExecuteScript(QStringLiteral("PRAGMA scratch.synchronous = OFF;"));
        connection.Query(QStringLiteral("SELECT count(*) FROM scratch.sqlite_master"));
    } catch (...) {
        try {
            connection.ExecuteScript(QStringLiteral("DETACH DATABASE scratch;"));
        } catch (const AppError&) {
        }
        throw;
    }
}

void ScratchDatabase::Attach(const QString& file, const QString& fileKey) {
    if (!connection.IsOpen())
        throw AppError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
    Detach();
    lostPath.clear();
    lostKey.clear();
    path = file;
    key = fileKey;
    try {
        attachFile();
    } catch (...) {
        try {
            removeFiles();
        } catch (const AppError&) {
        }
        path.clear();
        key.clear();
        throw;
    }
}

void ScratchDatabase::Detach() {
    if (!IsAttached())
        return;
    if (connection.IsOpen())
        connection.ExecuteScript(QStringLiteral("DETACH DATABASE scratch;"));
    removeFiles();
    path.clear();
    key.clear();
}

void ScratchDatabase::ConnectionClosed() {
    if (!IsAttached())
        return;
    if (fileIdentity(path) == identity) {
        try {
            removeFiles();
        } catch (const AppError&) {
            // The next start removes it.
        }
    }
    path.clear();
    key.clear();
}

void ScratchDatabase::NoteFailure(int code) {
    switch (code & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FULL:
        suspect = IsAttached();
        break;
    default:
        break;
    }
}

bool ScratchDatabase::takesWrites(QString* why) {
    try {
        if (connection.Query(QStringLiteral("PRAGMA query_only"))
                .first()
                .integer(QStringLiteral("query_only"))) {
            suspect = false;
            return true; // writes are refused on purpose, not by the file
        }
        // A write of its own, which touches nothing a report reads.
        connection.ExecuteScript(QStringLiteral("PRAGMA scratch.user_version = 1;"));
        suspect = false;
        return true;
    } catch (const AppError& e) {
        const int code = e.number & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return true; // another holds it for now: no sign of a broken file
        *why = e.LogText();
        return false;
    }
}

void ScratchDatabase::MendBeforeUse() {
    if (!IsAttached() || !inAutocommit(connection))
        return;
    // Replaced (by another file, a link, a folder): the connection still writes the file it
    // made, which is no longer there to take writes.
    const bool replaced = fileIdentity(path) != identity;
    if (!replaced && !suspect && ::access(QFile::encodeName(path).constData(), W_OK) == 0)
        return;
    QString why = QStringLiteral("it is no longer the file the program made");
    if (!replaced && takesWrites(&why))
        return;
    try {
        connection.ExecuteScript(QStringLiteral("DETACH DATABASE scratch;"));
    } catch (const AppError&) {
        return; // a statement still reads it: that statement meets the failure itself
    }
    suspect = false;
    try {
        attachFile();
        if (renewed)
            renewed(why);
    } catch (const AppError& e) {
        lostPath = path;
        lostKey = key;
        path.clear();
        key.clear();
        if (lost)
            lost(why + QStringLiteral("; ") + e.LogText());
    }
}

QString ScratchDatabase::Ddl(const QString& createTable) {
    MendBeforeUse();
    if (!IsAttached() && !lostPath.isEmpty() && inAutocommit(connection)) {
        path = lostPath;
        key = lostKey;
        try {
            attachFile();
            lostPath.clear();
            lostKey.clear();
        } catch (const AppError&) {
            path.clear();
            key.clear();
        }
    }
    if (!IsAttached())
        return createTable;
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(createTable);
    if (!match.hasMatch())
        throw AppError(AppError::InvalidCall,
                       QStringLiteral("Not a CREATE TABLE statement: %1").arg(createTable));
    return createTable.left(match.capturedEnd()) + kScratch + QLatin1Char('.') +
           createTable.mid(match.capturedEnd());
}

bool ScratchDatabase::Holds(const QString& table) {
    MendBeforeUse();
    return IsAttached() &&
           !connection
                .Query(QStringLiteral("SELECT name FROM scratch.sqlite_master WHERE type = "
                                      "'table' AND name = ? COLLATE NOCASE"),
                       {table})
                .isEmpty();
}

bool ScratchDatabase::EmptyTable(const QString& table) {
    if (!connection.IsOpen() || !Holds(table) || !inAutocommit(connection) ||
        connection.Query(QStringLiteral("PRAGMA query_only"))
            .first()
            .integer(QStringLiteral("query_only")))
        return false;
    const DbRows tables = connection.Query(
        QStringLiteral("SELECT name, sql FROM scratch.sqlite_master WHERE type = 'table' "
                       "AND sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY rowid"));
    for (const DbRow& t : tables) {
        const QString name = t.text(QStringLiteral("name"));
        if (name.compare(table, Qt::CaseInsensitive) != 0 &&
            !connection
                 .Query(QStringLiteral("SELECT 1 FROM scratch.%1 LIMIT 1").arg(DbQuotedName(name)))
                 .isEmpty())
            return false; // another report's rows: they stay
    }
    DbRows counters;
    if (!connection
             .Query(QStringLiteral("SELECT name FROM scratch.sqlite_master WHERE name = "
                                   "'sqlite_sequence'"))
             .isEmpty())
        counters =
            connection.Query(QStringLiteral("SELECT name, seq FROM scratch.sqlite_sequence"));
    try {
        // Fails while a statement still reads it; then nothing has changed.
        connection.ExecuteScript(QStringLiteral("DETACH DATABASE scratch;"));
    } catch (const AppError&) {
        return false;
    }
    try {
        attachFile();
        // A deferred transaction locks only the file it writes: another program's lock on the
        // main file does not stand in the way.
        connection.ExecuteScript(QStringLiteral("BEGIN;"));
        try {
            for (const DbRow& t : tables)
                connection.Execute(Ddl(t.text(QStringLiteral("sql"))));
            for (const DbRow& c : counters)
                connection.Execute(
                    QStringLiteral("INSERT INTO scratch.sqlite_sequence (name, seq) VALUES (?, ?)"),
                    {c.value(QStringLiteral("name")), c.value(QStringLiteral("seq"))});
            connection.ExecuteScript(QStringLiteral("COMMIT;"));
        } catch (...) {
            try {
                connection.ExecuteScript(QStringLiteral("ROLLBACK;"));
            } catch (const AppError&) {
            }
            throw;
        }
    } catch (const AppError& e) {
        // Once more with a fresh file and its empty tables, outside any transaction; the
        // counters start again, which no report relies on.
        try {
            if (inAutocommit(connection)) {
                try {
                    connection.ExecuteScript(QStringLiteral("DETACH DATABASE scratch;"));
                } catch (const AppError&) {
                }
                attachFile();
                for (const DbRow& t : tables)
                    connection.Execute(Ddl(t.text(QStringLiteral("sql"))));
                return true;
            }
        } catch (const AppError&) {
        }
        giveUp(e.LogText());
        throw;
    }
    return true;
}

void ScratchDatabase::giveUp(const QString& why) {
    lostPath = path;
    lostKey = key;
    try {
        Detach();
    } catch (const AppError&) {
        path.clear();
        key.clear();
    }
    if (lost)
        lost(why);
}
