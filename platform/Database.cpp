/*
 * Wraps the SQLite C interface behind connections, cursors, reusable statements, transactions and
 * a progress hook. DbConnection opens a file with a key, proves the key by reading, and prepares
 * statements one at a time; Query, Execute and Insert build a short-lived DbCursor or DbStatement
 * over that prepare. Errors become AppError with the SQLite result code, and failures and closing
 * are also reported to the connection's scratch member. DbTransaction takes the write lock at once
 * and rolls back on destruction unless Commit succeeded. DbColumnReads gives rows and cursors
 * lookup by column name over their index-based value.
 */
#include "Database.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QUrl>
#include <sqlite3.h>

namespace {

// Doubles each single quote and wraps the text in quotes, so it's becomes 'it''s'.
QString quoteLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Looks at what SQLite left after the first statement; a null or empty tail, or one of only blanks
// and semicolons, passes, while "SELECT 1; SELECT 2" does not.
bool onlyBlanksOrSemicolons(const char* tail) {
    for (; tail && *tail; ++tail) {
        const char c = *tail;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ';')
            return false;
    }
    return true;
}

} // namespace

// Case-insensitive; the first matching column wins, and no column list finds nothing.
template <class Row> int DbColumnReads<Row>::indexOf(const QString& column) const {
    if (!columns)
        return -1;
    for (int i = 0; i < columns->size(); ++i)
        if (columns->at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Unknown names throw InvalidCall; a known one is read through the Row type's own value by index.
template <class Row> QVariant DbColumnReads<Row>::value(const QString& column) const {
    const int i = indexOf(column);
    if (i < 0)
        throw AppError(AppError::InvalidCall, QStringLiteral("No column named %1").arg(column));
    return static_cast<const Row&>(*this).value(i);
}

// An SQL NULL reads as a null string rather than an empty one.
template <class Row> QString DbColumnReads<Row>::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

template <class Row>
qint64 DbColumnReads<Row>::integer(const QString& column, qint64 nullValue) const {
    const QVariant v = value(column);
    return v.isNull() ? nullValue : v.toLongLong();
}

template <class Row> bool DbColumnReads<Row>::isNull(const QString& column) const {
    return value(column).isNull();
}

// The template bodies live only in this file, so these two row types are the ones that can use
// them.
template class DbColumnReads<DbRow>;
template class DbColumnReads<DbCursor>;

DbConnection::~DbConnection() {
    Close();
}

// Without the create flag a missing file fails to open instead of becoming an empty database.
void DbConnection::Open(const QString& filePath, const QString& key) {
    openWithFlags(filePath, key, SQLITE_OPEN_READWRITE);
}

void DbConnection::Create(const QString& filePath, const QString& key) {
    if (QFileInfo::exists(filePath))
        throw AppError(AppError::FileExists,
                       QStringLiteral("File already exists: %1").arg(filePath));
    openWithFlags(filePath, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

// Any connection already open is closed first. When the open fails SQLite may still hand back a
// handle carrying the message, so the message is read from it before it is closed.
void DbConnection::openWithFlags(const QString& filePath, const QString& key, int flags) {
    Close();
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                       : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(handle);
        throw AppError(rc, QStringLiteral("%1: %2").arg(message, filePath));
    }
    db = handle;
    path = filePath;
    try {
        // A locked database is retried for up to two seconds before a statement fails as busy.
        sqlite3_busy_timeout(db, 2000);
        ExecuteScript(QStringLiteral("PRAGMA key = %1;").arg(quoteLiteral(key)));
        // The key is only proven by reading: a wrong key or a plain file fails here.
        Query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // Checked after the key, so a read-only file with a wrong key reports the key failure.
        if (sqlite3_db_readonly(db, "main") == 1)
            throw AppError(SQLITE_READONLY,
                           QStringLiteral("The database file is read-only: %1").arg(filePath));
        // Temporary tables, sorts and a VACUUM's copy live in files: the page cache still holds
        // the small ones, but a year of touches sorted or copied never fills the memory.
        ExecuteScript(QStringLiteral("PRAGMA temp_store = FILE;"));
    } catch (...) {
        // Once a handle is held, any failure closes it before rethrowing, so the connection is
        // never left half opened.
        Close();
        throw;
    }
}

void DbConnection::Close() {
    if (db) {
        // The hook is removed first so it can never run against a closed handle.
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        // The close_v2 form lets statements not yet finalized keep the handle until they are.
        sqlite3_close_v2(db);
        db = nullptr;
    }
    scratch.ConnectionClosed();
}

// Never returns; the statement that failed travels as the error's statement, apart from the
// message.
void DbConnection::fail(int code, const QString& context) {
    scratch.NoteFailure(code);
    throw AppError(code, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("not open"),
                   context);
}

namespace {

// Parameters bind from position 1. Dates go through DbStoredValue first; integer-like types, bool
// as 0 or 1, bind as 64-bit integers, byte arrays as blobs, and anything else as its text.
void bindAll(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = DbStoredValue(params.at(i));
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::UChar:
            case QMetaType::Char:
            case QMetaType::SChar:
                rc = sqlite3_bind_int64(stmt, n, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, n, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // The transient flag makes SQLite copy the bytes, since the local array goes at
                // the end of the case.
                rc = sqlite3_bind_blob(stmt, n, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, n, text.constData(), text.size(), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            throw AppError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

// Goes by the type of the value stored in this row, not the column's declared type: one column may
// give an integer in one row and text in the next.
QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                              sqlite3_column_bytes(stmt, i)));
    }
}

} // namespace

// Dates and times become text in fixed formats that sort as they compare; an invalid one becomes
// NULL rather than empty text.
QVariant DbStoredValue(const QVariant& value) {
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.isValid() ? QVariant(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                : QVariant();
    }
    case QMetaType::QDate: {
        const QDate day = value.toDate();
        return day.isValid() ? QVariant(day.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        return time.isValid() ? QVariant(time.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    }
    default:
        return value;
    }
}

// Doubles each double quote, so a"b becomes "a""b".
QString DbQuotedName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

sqlite3_stmt* DbConnection::prepare(const QString& sql) {
    if (!db)
        throw AppError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // For SQL holding nothing but blanks or comments, SQLite succeeds with no statement: the null
    // returned here is what cursors and statements treat as blank.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc, sql);
    }
    // A second statement in the text would otherwise be silently ignored.
    if (!onlyBlanksOrSemicolons(tail)) {
        sqlite3_finalize(stmt);
        throw AppError(SQLITE_MISUSE, QStringLiteral("One statement at a time"), sql);
    }
    return stmt;
}

// Reads every row into memory; all rows share one column list.
DbRows DbConnection::Query(const QString& sql, const QVariantList& params) {
    DbCursor cursor(*this, sql, params);
    DbRows result;
    result.columns = std::make_shared<const QStringList>(cursor.columnNames());
    while (cursor.Next())
        result.rows.append(cursor.row());
    return result;
}

// Returns the count of rows changed as run reports it.
int DbConnection::Execute(const QString& sql, const QVariantList& params) {
    DbStatement statement(*this, sql);
    return statement.Execute(params);
}

qint64 DbConnection::Insert(const QString& sql, const QVariantList& params) {
    DbStatement statement(*this, sql);
    return statement.Insert(params);
}

void DbConnection::ExecuteScript(const QString& sql) {
    if (!db)
        throw AppError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message =
            error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        scratch.NoteFailure(rc);
        throw AppError(rc, message);
    }
}

// Matches tables and views by name case-insensitively, or whatever the scratch member reports
// holding.
bool DbConnection::TableExists(const QString& name) {
    return !Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                 "AND name = ? COLLATE NOCASE"),
                  {name})
                .isEmpty() ||
           InScratch(name);
}

DbTransaction::DbTransaction(DbConnection& conn) : connection(conn) {
    // Mended now, while it can be: inside the transaction a broken file only fails.
    connection.scratch.MendBeforeUse();
    // IMMEDIATE takes the write lock at the start, so a busy database fails here rather than
    // partway through the writes.
    connection.ExecuteScript(QStringLiteral("BEGIN IMMEDIATE;"));
}

// Leaving the scope without Commit, for instance through an exception, rolls back every statement
// since BEGIN.
DbTransaction::~DbTransaction() {
    if (!done) {
        try {
            connection.ExecuteScript(QStringLiteral("ROLLBACK;"));
        } catch (const AppError&) {
            // The connection already rolled back (closed or failed): nothing is left to undo.
        }
    }
}

void DbTransaction::Commit() {
    connection.ExecuteScript(QStringLiteral("COMMIT;"));
    // Set only after COMMIT succeeded: a failed commit still gets its rollback from the
    // destructor.
    done = true;
}

DbCursor::DbCursor(DbConnection& conn, const QString& query, const QVariantList& params)
    : connection(conn), sql(query) {
    stmt = connection.prepare(sql);
    QStringList names;
    // A blank statement gives a cursor with no columns whose Next returns false at once.
    if (stmt) {
        try {
            bindAll(connection.db, stmt, params);
        } catch (...) {
            Close();
            throw;
        }
        const int count = sqlite3_column_count(stmt);
        for (int i = 0; i < count; ++i)
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    }
    columns = std::make_shared<const QStringList>(names);
}

DbCursor::~DbCursor() {
    Close();
}

// Finalizing null does nothing, so closing twice does no harm.
void DbCursor::Close() {
    sqlite3_finalize(stmt);
    stmt = nullptr;
    onRow = false;
}

bool DbCursor::Next() {
    if (!stmt) // a blank statement, or the end was reached
        return false;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        onRow = true;
        return true;
    }
    onRow = false;
    if (rc == SQLITE_DONE) {
        Close();
        return false;
    }
    // The message belongs to the connection until the statement is reset or finalized.
    try {
        connection.fail(rc, sql);
    } catch (...) {
        Close();
        throw;
    }
}

// Column reads are valid only between a Next that returned true and the following Next or Close.
void DbCursor::checkColumn(int i) const {
    if (!onRow || i < 0 || i >= columnCount())
        throw AppError(AppError::InvalidCall, QStringLiteral("No current row or column %1").arg(i));
}

QVariant DbCursor::value(int i) const {
    checkColumn(i);
    return columnValue(stmt, i);
}

QByteArray DbCursor::utf8(int i) const {
    checkColumn(i);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return text ? QByteArray(text, sqlite3_column_bytes(stmt, i)) : QByteArray();
}

// Points into SQLite's memory: good only until the cursor moves or closes.
QByteArrayView DbCursor::utf8View(int i) const {
    checkColumn(i);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt, i)) : QByteArrayView();
}

qint64 DbCursor::int64(int i) const {
    checkColumn(i);
    return sqlite3_column_int64(stmt, i);
}

// Copies the current row's values so they outlive the cursor, sharing its column list.
DbRow DbCursor::row() const {
    QVariantList values;
    values.reserve(columnCount());
    for (int i = 0; i < columnCount(); ++i)
        values << value(i);
    return DbRow(columns, std::move(values));
}

// Prepared once: StoreDownload reuses one statement for every touch, rebinding per Execute.
DbStatement::DbStatement(DbConnection& conn, const QString& query) : connection(conn), sql(query) {
    stmt = connection.prepare(sql);
}

DbStatement::~DbStatement() {
    Close();
}

void DbStatement::Close() {
    sqlite3_finalize(stmt);
    stmt = nullptr;
}

int DbStatement::Execute(const QVariantList& params) {
    if (!stmt) {
        if (!connection.IsOpen())
            throw AppError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
        return 0; // a blank statement
    }
    // Reset and clearing the bindings mean a parameter the call leaves out binds NULL, not the
    // previous call's value.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    bindAll(connection.db, stmt, params);
    return run();
}

int DbStatement::ExecuteTexts(std::initializer_list<QByteArrayView> texts) {
    if (!stmt) {
        if (!connection.IsOpen())
            throw AppError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
        return 0; // a blank statement
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    int n = 0;
    for (const QByteArrayView& text : texts) {
        // A null pointer would bind null: an empty text points at a literal instead.
        const char* bytes = text.isEmpty() ? "" : text.data();
        // STATIC makes SQLite use the caller's bytes without copying them, so they must live until
        // run returns.
        const int rc = sqlite3_bind_text(stmt, ++n, bytes, int(text.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(connection.db));
            sqlite3_clear_bindings(stmt);
            throw AppError(rc, message);
        }
    }
    const int changed = run();
    // The texts go with the call: nothing may point at them afterwards.
    sqlite3_clear_bindings(stmt);
    return changed;
}

int DbStatement::run() {
    int rc;
    // Any rows a statement yields are stepped over and discarded.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The message is read before reset, while it still describes this failure.
        const QString message = QString::fromUtf8(sqlite3_errmsg(connection.db));
        sqlite3_reset(stmt);
        connection.scratch.NoteFailure(rc);
        throw AppError(rc, message, sql);
    }
    const int changed = sqlite3_changes(connection.db);
    sqlite3_reset(stmt);
    return changed;
}

// The row id SQLite reports for the connection's last successful insert.
qint64 DbStatement::Insert(const QVariantList& params) {
    Execute(params);
    return sqlite3_last_insert_rowid(connection.db);
}

namespace {

int progressCallback(void* context) {
    // A nonzero return makes SQLite interrupt the statement that is running.
    return static_cast<DbProgress*>(context)->Call() ? 0 : 1;
}

} // namespace

DbProgress::DbProgress(DbConnection& conn, std::function<bool()> onProgress)
    : connection(conn), handler(std::move(onProgress)) {
    if (!connection.db)
        throw AppError(SQLITE_MISUSE, QStringLiteral("The database is not open"));
    db = connection.db;
    // About a thousand virtual machine steps: far below a millisecond of work.
    sqlite3_progress_handler(db, 1000, &progressCallback, this);
}

DbProgress::~DbProgress() {
    // Removed only if the connection still holds the same handle; a Close or reopen has already
    // dropped it.
    if (connection.db == db && db)
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

bool DbProgress::Call() {
    if (!handler)
        return true;
    try {
        return handler();
    } catch (...) {
        return false; // nothing may leave the database engine by an exception
    }
}

// Tells whether `key` opens the file, without locking or writing it; a missing or empty file
// answers false.
bool FirstPageReadsWithKey(const QString& path, const QString& key) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return false;
    // "immutable": no lock, no look at a journal, no write of any kind.
    const QByteArray uri =
        QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded() + QByteArray("?immutable=1");
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // The handle is closed on every path, including a failed open that still returned one.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, &sqlite3_close_v2);
    if (rc != SQLITE_OK)
        return false;
    const QByteArray pragma =
        QStringLiteral("PRAGMA key = %1; PRAGMA user_version;").arg(quoteLiteral(key)).toUtf8();
    // The header's user version lies in the first page: reading it decrypts and checks it.
    return sqlite3_exec(db.get(), pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}
