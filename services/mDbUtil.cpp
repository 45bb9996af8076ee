/*
 * Manages the report table tblReportTemp and the other scratch tables on the global connection
 * gConn, and opens the program's connection with its scratch database attached. Report tables are
 * created through gConn->ScratchDdl, then emptied by EmptyScratchTable or, when that returns
 * false, by a DELETE. OpenProgramDatabase opens the file, hooks log messages to a scratch database
 * lost or renewed, attaches the scratch file and drops leftover report tables; a failure there is
 * logged and the connection is still returned.
 */
#include "mDbUtil.h"

#include "Database.h"
#include "mErrorHandler.h"
#include "mGlobals.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kReportTable = QStringLiteral("tblReportTemp");

// Only errors with a positive number are logged; any other error is dropped silently, and the
// caller sees only false.
void logFailure(const QString& procedure, const AppError& error) {
    if (error.number > 0)
        HandleError(procedure + QStringLiteral(" of Module mDbUtil"), error, false);
}

// Every report table has the same shape: an autoincrement ID and ten text fields. The name is
// quoted, so it is taken literally.
QString createStatement(const QString& name) {
    return QStringLiteral("CREATE TABLE %1( ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "Field0 TEXT, Field1 TEXT, Field2 TEXT, Field3 TEXT, "
                          "Field4 TEXT, Field5 TEXT, Field6 TEXT, Field7 TEXT, "
                          "Field8 TEXT, Field9 TEXT )")
        .arg(DbQuotedName(name));
}

} // namespace

bool TableExists(const QString& name) {
    if (!gConn)
        throw AppError(AppError::InvalidCall, QStringLiteral("The database is not open"));
    return gConn->TableExists(name);
}

bool CreateTblReportTemp(const QString& name) {
    try {
        if (!gConn)
            throw AppError(AppError::InvalidCall, QStringLiteral("The database is not open"));
        gConn->Execute(gConn->ScratchDdl(createStatement(name)));
        return true;
    } catch (const AppError& e) {
        logFailure(QStringLiteral("CreateTblReportTemp"), e);
        return false;
    }
}

// TableExists throws when gConn is null, so the gConn calls below are reached only with an open
// connection.
void PrepareRptTmp() {
    if (!TableExists(kReportTable))
        gConn->Execute(gConn->ScratchDdl(createStatement(kReportTable)));
    // When EmptyScratchTable returns false, the rows are removed with a plain DELETE instead.
    if (!gConn->EmptyScratchTable(kReportTable))
        gConn->Execute(QStringLiteral("DELETE FROM tblReportTemp"));
}

bool InitRptTmp() {
    try {
        // CreateTblReportTemp logs its own failure, so its false returns at once without a second
        // log entry.
        if (!TableExists(kReportTable) && !CreateTblReportTemp(kReportTable))
            return false;
        if (!gConn->EmptyScratchTable(kReportTable))
            gConn->Execute(QStringLiteral("DELETE FROM tblReportTemp"));
        return true;
    } catch (const AppError& e) {
        logFailure(QStringLiteral("InitRptTmp"), e);
        return false;
    }
}

QStringList ScratchTableNames() {
    return {kReportTable, QStringLiteral("tblXXXException"), QStringLiteral("tblXXXPatrol"),
            QStringLiteral("tblTempIncident"), QStringLiteral("tblCustom")};
}

// IF EXISTS turns each drop into a no-op when the table is absent, so this can run on every open.
void DropReportTablesLeftInFile(DbConnection& db) {
    for (const QString& table : ScratchTableNames())
        db.Execute(QStringLiteral("DROP TABLE IF EXISTS main.%1").arg(DbQuotedName(table)));
}

QStringList ReaderLogObjects(DbConnection& db) {
    QStringList types;
    for (const DbRow& row : db.Query(QStringLiteral(
             "SELECT type FROM main.sqlite_master WHERE name = 'tblReaderLog' COLLATE NOCASE "
             "AND type IN ('table', 'view', 'index')")))
        types << row.text(QStringLiteral("type"));
    return types;
}

void DropReaderLogTable(DbConnection& db) {
    // A view or an index cannot be removed with DROP TABLE, so each type gets its own statement;
    // the query found the names without regard to case.
    for (const QString& type : ReaderLogObjects(db)) {
        if (type == QLatin1String("view"))
            db.Execute(QStringLiteral("DROP VIEW main.tblReaderLog"));
        else if (type == QLatin1String("index"))
            db.Execute(QStringLiteral("DROP INDEX main.tblReaderLog"));
        else
            db.Execute(QStringLiteral("DROP TABLE main.tblReaderLog"));
    }
}

QString ScratchFilePath(const QString& dbPath) {
    return QFileInfo(dbPath).dir().filePath(QStringLiteral("scratch.mdb"));
}

std::unique_ptr<DbConnection> OpenProgramDatabase(const QString& dbPath, const QString& key) {
    auto connection = std::make_unique<DbConnection>();
    connection->Open(dbPath, key);
    const QString scratch = ScratchFilePath(dbPath);
    connection->OnScratchLost([scratch, dbPath](const QString& why) {
        LogError(
            QStringLiteral("The report scratch database %1 could not be renewed (%2); the "
                           "reports keep their tables in %3 until it can be attached again")
                .arg(QDir::toNativeSeparators(scratch), why, QDir::toNativeSeparators(dbPath)));
    });
    connection->OnScratchRenewed([scratch](const QString& why) {
        LogError(QStringLiteral("The report scratch database %1 could not be written (%2); it "
                                "has been made anew")
                     .arg(QDir::toNativeSeparators(scratch), why));
    });
    try {
        connection->AttachScratch(scratch, key);
        // An unqualified name finds the main file's table first: none may be left there.
        DropReportTablesLeftInFile(*connection);
    } catch (const AppError& e) {
        // Detaching is tried in case the attach succeeded before the drop failed; its own failure
        // is swallowed so that the first error is the one logged.
        try {
            connection->DetachScratch();
        } catch (const AppError&) {
        }
        LogError(QStringLiteral("The report scratch database %1 cannot be used (Error %2: %3); "
                                "the reports keep their tables in %4")
                     .arg(QDir::toNativeSeparators(scratch))
                     .arg(e.number)
                     .arg(e.LogText(), QDir::toNativeSeparators(dbPath)));
    }
    return connection;
}
