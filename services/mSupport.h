#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class DbConnection;
class QTreeWidget;
namespace Boxes {
struct FileDialog;
}

// "YYYY-MM-DD"; the time is dropped. Empty for an invalid date.
QString SqlDateFmt(const QDate& date);
// "YYYY-MM-DD HH:MM:SS", always all 19 characters.
QString SqlDateTimeFmt(const QDateTime& moment);
// The inverse of SqlDateTimeFmt (and of SqlDateFmt, at midnight); invalid when it does not parse.
QDateTime ParseSqlDateTime(const QString& text);

// Sorts by the clicked column: a new column ascending, the same column toggled.
void SortListViewColumn(QTreeWidget* list, int column);

int ReaderCount();
int TourCount();

// The readers, tours, incident buttons and sites as the dialogs offer them to choose from.
struct ReaderChoice {
    QString id; // tReaderId
    QString description;
};
enum class ReaderOrder { ById, ByDescription };
// Every reader, by ID, or by description (without one first) and then ID.
QList<ReaderChoice> ReaderChoices(DbConnection& db, ReaderOrder order);

struct TourChoice {
    qint64 id = 0;
    QString name;
    QString description;
    QString startTime; // as stored, "HH:MM:SS"
};
// Every tour, by name and then ID.
QList<TourChoice> TourChoices(DbConnection& db);

// The incident buttons: the buttons of the event books.
struct IncidentChoice {
    qint64 id = 0;
    QString code; // tButtonCode
    QString name;
    QString description;
    QString book; // the event book's name
};
enum class IncidentOrder { ByName, ByBook };
// Every incident button, by name and then ID, or by its book's name, then its name and ID.
QList<IncidentChoice> IncidentChoices(DbConnection& db, IncidentOrder order);

struct SiteChoice {
    qint64 id = 0;
    QString name;
};
// Every site, by name and then ID.
QList<SiteChoice> SiteChoices(DbConnection& db);

// Whether a VACUUM reclaims enough to be worth its wait: the free pages are at least a tenth
// of the file.
bool CompactionWorthwhile(DbConnection& db);
// Compacts the database in place on a keyed connection of its own when that is worthwhile,
// after dropping the report tables a session left in it; a failure is logged and leaves the
// rows as they were. `keepAlive` is called now and then
// while the VACUUM runs (the splash keeps painting).
void CompactDatabase(const QString& dbPath, const QString& tempPath, const QString& password,
                     const std::function<void()>& keepAlive = {});

// Asks for the name of a file to write until it names no existing file (an existing file is
// never overwritten); empty when the user cancelled.
QString ChooseNewFileName(const Boxes::FileDialog& dialog);
