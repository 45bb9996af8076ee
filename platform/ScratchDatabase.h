#pragma once

#include <QPair>
#include <QString>
#include <functional>

class DbConnection;

// The scratch database of a connection: a keyed file of its own, attached as "scratch", for
// the tables that come and go with a report, so that the main file neither grows nor
// fragments. A leftover file (after a crash) is removed first; the file goes again when the
// connection closes. Its connection owns it and hands its calls on (DbConnection::AttachScratch
// and the others).
class ScratchDatabase {
public:
    explicit ScratchDatabase(DbConnection& owner) : connection(owner) {}
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // Throws on failure and then leaves nothing attached.
    void Attach(const QString& path, const QString& key);
    void Detach();
    bool IsAttached() const { return !path.isEmpty(); }
    QString Path() const { return path; }
    // A CREATE TABLE statement turned to create its table in the scratch database when one
    // is attached (unqualified names find it there while the main file has no such table).
    // A scratch database that could not be renewed is attached again here first.
    QString Ddl(const QString& createTable);
    // Whether the table lives in the scratch database.
    bool Holds(const QString& table);
    // Empties the scratch table at no cost by replacing the scratch file with a fresh one
    // that holds the same (empty) tables and counters. Done only when every other scratch
    // table is empty; false, with nothing changed, when it is not, when the table is not in
    // the scratch database, inside a transaction or while a statement reads the scratch
    // database: the caller then empties it in SQL.
    bool EmptyTable(const QString& table);
    // Told once each time the connection falls back to keeping report tables in the main file.
    void OnLost(std::function<void(const QString& why)> handler) { lost = std::move(handler); }
    // Told once each time a scratch file that no longer took writes was made anew.
    void OnRenewed(std::function<void(const QString& why)> handler) {
        renewed = std::move(handler);
    }
    // A statement of the connection failed with this result code: when the scratch file may
    // be the cause, it is tried before it is used again.
    void NoteFailure(int code);
    // Before the scratch database is used (a table made or looked for, a transaction begun):
    // a file that no longer takes writes (made read-only or immutable, a failing disk) or is
    // no longer the file it made (removed, replaced by another file, a link or a folder) is
    // made anew, or given up for the main file when it cannot be, with the tables it held;
    // either is told once. Only outside a transaction and while no statement reads the scratch
    // database. Never throws.
    void MendBeforeUse();
    // The connection has closed: the file goes, unless another connection put a file of its
    // own in its place.
    void ConnectionClosed();

private:
    void attachFile();
    void removeFiles() const;
    void giveUp(const QString& why);
    // Whether the attached file takes a write now; else `why` says what failed.
    bool takesWrites(QString* why);

    DbConnection& connection;
    QString path;
    QString key; // for the fresh file that empties the scratch tables
    QPair<quint64, quint64> identity;
    // Kept while the scratch database is given up, so that the next report attaches it again.
    QString lostPath;
    QString lostKey;
    std::function<void(const QString&)> lost;
    std::function<void(const QString&)> renewed;
    bool suspect = false; // a failure may have been the file's
};
