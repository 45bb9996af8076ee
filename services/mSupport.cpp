/*
 * Collects helpers shared by the screens: dates in the text form the database stores, list-view
 * sorting, counts, choice lists and compaction. Each choice list orders by a name and then by an
 * ID, so equal names come out in a fixed order. CompactDatabase opens its own connection, drops
 * leftover report tables, and runs VACUUM only when at least a tenth of the pages are free,
 * calling keepAlive at most every 100 ms meanwhile.
 */
#include "mSupport.h"

#include "Boxes.h"
#include "Database.h"
#include "mDbUtil.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mGroupTypes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

QString SqlDateFmt(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString SqlDateTimeFmt(const QDateTime& moment) {
    return moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QDateTime ParseSqlDateTime(const QString& text) {
    const QString t = text.trimmed();
    // Text without a time part is read again as a date at midnight; text that fits neither format
    // gives an invalid QDateTime.
    QDateTime moment = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return moment;
}

void SortListViewColumn(QTreeWidget* list, int column) {
    // The sort column and direction are dynamic properties of the widget itself; with none set,
    // column 0 ascending (order 0) is assumed.
    const int key = list->property("SortKey").isValid() ? list->property("SortKey").toInt() : 0;
    int order = list->property("SortOrder").toInt();
    // A click on the sorted column flips 0 and 1, and a new column starts ascending. Example: key
    // 2, order 0, a click on 2 gives descending; a click on 4 then gives key 4, ascending.
    if (column == key) {
        order = order == 1 ? 0 : 1;
    } else {
        order = 0;
        list->setProperty("SortKey", column);
    }
    list->setProperty("SortOrder", order);
    const Qt::SortOrder qtOrder = order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(column, qtOrder);
    // The indicator is always updated, but the rows are resorted only when the tree has sorting
    // enabled.
    if (list->isSortingEnabled())
        list->sortItems(column, qtOrder);
}

int ReaderCount() {
    return static_cast<int>(gConn->Query(QStringLiteral("SELECT count(*) AS n FROM tblReaders"))
                                .first()
                                .integer(QStringLiteral("n")));
}

int TourCount() {
    return static_cast<int>(gConn->Query(QStringLiteral("SELECT count(*) AS n FROM tblTours"))
                                .first()
                                .integer(QStringLiteral("n")));
}

QList<ReaderChoice> ReaderChoices(DbConnection& db, ReaderOrder order) {
    const QString sql =
        order == ReaderOrder::ById
            ? QStringLiteral("SELECT tReaderId, tDescription FROM tblReaders ORDER BY tReaderId")
            : QStringLiteral("SELECT tReaderId, tDescription FROM tblReaders "
                             "ORDER BY tDescription, tReaderId");
    QList<ReaderChoice> readers;
    for (const DbRow& row : db.Query(sql))
        readers.append(
            {row.text(QStringLiteral("tReaderId")), row.text(QStringLiteral("tDescription"))});
    return readers;
}

QList<TourChoice> TourChoices(DbConnection& db) {
    QList<TourChoice> tours;
    for (const DbRow& row : db.Query(QStringLiteral(
             "SELECT ID, tName, tDesc, dtStartTime FROM tblTours ORDER BY tName, ID")))
        tours.append({row.integer(QStringLiteral("ID")), row.text(QStringLiteral("tName")),
                      row.text(QStringLiteral("tDesc")), row.text(QStringLiteral("dtStartTime"))});
    return tours;
}

// Only buttons whose parent list item is of the event-book group type are listed; ByName sorts by
// button name, and the other order groups the buttons by the parent's name first.
QList<IncidentChoice> IncidentChoices(DbConnection& db, IncidentOrder order) {
    const QString sql =
        QStringLiteral("SELECT tblButtons.ID, tblButtons.tButtonCode, tblButtons.tButtonName, "
                       "tblButtons.tButtonDesc, tblListItems.tName FROM tblButtons "
                       "INNER JOIN tblListItems ON tblButtons.lParentID = tblListItems.ID "
                       "WHERE tblListItems.wType = ? ORDER BY ") +
        (order == IncidentOrder::ByName
             ? QStringLiteral("tblButtons.tButtonName, tblButtons.ID")
             : QStringLiteral("tblListItems.tName, tblButtons.tButtonName, tblButtons.ID"));
    QList<IncidentChoice> buttons;
    for (const DbRow& row : db.Query(sql, {GroupTypeEventBook}))
        buttons.append({row.integer(QStringLiteral("ID")), row.text(QStringLiteral("tButtonCode")),
                        row.text(QStringLiteral("tButtonName")),
                        row.text(QStringLiteral("tButtonDesc")),
                        row.text(QStringLiteral("tName"))});
    return buttons;
}

QList<SiteChoice> SiteChoices(DbConnection& db) {
    QList<SiteChoice> sites;
    for (const DbRow& row :
         db.Query(QStringLiteral("SELECT ID, tName FROM tblListItems WHERE wType = ? "
                                 "ORDER BY tName, ID"),
                  {GroupTypeSite}))
        sites.append({row.integer(QStringLiteral("ID")), row.text(QStringLiteral("tName"))});
    return sites;
}

// Worth doing when free pages make up at least a tenth of the file: 100 free of 1000 pages
// qualifies, 99 does not; a file with no free pages never does.
bool CompactionWorthwhile(DbConnection& db) {
    const qint64 freePages = db.Query(QStringLiteral("PRAGMA freelist_count"))
                                 .first()
                                 .integer(QStringLiteral("freelist_count"));
    const qint64 pages =
        db.Query(QStringLiteral("PRAGMA page_count")).first().integer(QStringLiteral("page_count"));
    return freePages > 0 && freePages * 10 >= pages;
}

void CompactDatabase(const QString& dbPath, const QString& tempPath, const QString& password,
                     const std::function<void()>& keepAlive) {
    try {
        // A leftover temporary file is removed first; if it cannot be, the compaction is abandoned
        // with a logged error.
        if (QFile::exists(tempPath) && !QFile::remove(tempPath))
            throw AppError(AppError::PermissionDenied,
                           QStringLiteral("Cannot remove %1").arg(tempPath));
        DbConnection db;
        db.Open(dbPath, password);
        // Their pages count as free when deciding, or they would stay for another session.
        DropReportTablesLeftInFile(db);
        if (!CompactionWorthwhile(db))
            return;
        QElapsedTimer sinceLast;
        sinceLast.start();
        // The progress callback runs while VACUUM works; keepAlive is throttled to once per 100
        // ms, and the callback always returns true, so it never stops the work.
        DbProgress progress(db, [&] {
            if (keepAlive && sinceLast.elapsed() >= 100) {
                keepAlive();
                sinceLast.restart();
            }
            return true;
        });
        db.ExecuteScript(QStringLiteral("VACUUM;"));
    } catch (const AppError& e) {
        // Failures are logged without a box, and the caller is not told of them.
        HandleError(QStringLiteral("CompactDatabase of Module mSupport"), e, false);
    }
}

QString ChooseNewFileName(const Boxes::FileDialog& dialog) {
    // Asks again until the chosen path does not exist or the dialog returns an empty path, which
    // is passed back as a cancel.
    for (;;) {
        const QString path = Boxes::GetFileName(dialog);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return path;
        gTranslator->IvMessageBox(
            QStringLiteral("That filename is already in use. Please choose another filename"),
            QString(), IvBox::Warning, IvBox::Ok, 0);
    }
}
