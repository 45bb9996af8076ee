/*
 * Builds the incidents-and-locations rows in the scratch table tblTempIncident. OpenIncidentEvents
 * gives the range's touches in time order, and CountIncidentEvents gives an approximate total for
 * progress. WriteTempIncidentRows walks the cursor once, keeping for each reader the site and
 * location of its last location touch, and inserts one row per touch the filters accept.
 * IncidentSitesLayout fills every text of the printed layout. The table must be created before
 * writing and is dropped when the dialog closes.
 */
#include "mIncidentSites.h"

#include "Database.h"
#include "ReportFrame.h"
#include "StoredMoment.h"
#include "incident/mIncidentTexts.h"
#include "mDeclareAPI.h"
#include "mGlobals.h"
#include "mGroupTypes.h"
#include "mSupport.h"

#include <QHash>
#include <QLocale>
#include <cstring>

namespace {

// Rows between two calls of the progress.
constexpr qint64 kProgressStep = 2000;

// A reader's current place: the site and location it touched last.
struct Place {
    // Stays 0 until the reader's first location touch. A site filter of 1 or more never matches 0,
    // so that reader's earlier touches are dropped.
    qint64 siteKey = 0;
    QByteArray site;
    QByteArray location;
};

} // namespace

void CreateTempIncidentTable() {
    // Dropping first lets the create succeed whether or not an earlier table remains.
    DropTempIncidentTable();
    gConn->Execute(gConn->ScratchDdl(QStringLiteral(
        "CREATE TABLE tblTempIncident ( tDate VARCHAR NULL, tTime VARCHAR NULL, tReaderName "
        "VARCHAR NULL, tSite VARCHAR NULL, tLocation VARCHAR NULL, tIncident VARCHAR NULL)")));
}

void DropTempIncidentTable() {
    try {
        // Emptied with the scratch file first, the drop costs nothing.
        gConn->EmptyScratchTable(QStringLiteral("tblTempIncident"));
        gConn->Execute(QStringLiteral("DROP TABLE tblTempIncident"));
    } catch (const AppError&) {
        // Absent unless a preview ran: nothing to say.
    }
}

// The inner joins leave out touches whose button, button group or reader is missing. Ordering by
// time, reader and event ID fixes the walk order that the per-reader places depend on.
std::unique_ptr<DbCursor> OpenIncidentEvents(const QDateTime& start, const QDateTime& end,
                                             const QString& readerId) {
    QString sql = QStringLiteral(
        "SELECT tblReaders.tReaderId, tblReaders.tDescription, tblListItems.wType, "
        "tblListItems.tName, tblEvents.dtDateTime, tblButtons.ID AS ButtonID, "
        "tblEvents.tButtonCode, tblButtons.tButtonName, tblButtons.tButtonDesc, "
        "tblListItems.ID AS GroupID, tblEvents.tPipeId "
        "FROM ((tblEvents INNER JOIN tblButtons ON tblEvents.tButtonCode = tblButtons.tButtonCode) "
        "INNER JOIN tblListItems ON tblButtons.lParentID = tblListItems.ID) "
        "INNER JOIN tblReaders ON tblEvents.tPipeId = tblReaders.tReaderId "
        "WHERE tblEvents.dtDateTime >= ? AND tblEvents.dtDateTime <= ? ");
    // Both bounds are inclusive and pass through SqlDateTimeFmt, as the count query's bounds do.
    QVariantList params{SqlDateTimeFmt(start), SqlDateTimeFmt(end)};
    if (!readerId.isEmpty()) {
        sql += QStringLiteral("AND tblEvents.tPipeId = ? ");
        params << readerId;
    }
    sql += QStringLiteral("ORDER BY tblEvents.dtDateTime, tblReaders.tReaderId, tblEvents.ID");
    return std::make_unique<DbCursor>(*gConn, sql, params);
}

qint64 CountIncidentEvents(const QDateTime& start, const QDateTime& end, const QString& readerId) {
    // Without the joins, this count can exceed the cursor's rows, but it only scales the progress.
    QString sql = QStringLiteral(
        "SELECT count(*) AS n FROM tblEvents WHERE dtDateTime >= ? AND dtDateTime <= ?");
    QVariantList params{SqlDateTimeFmt(start), SqlDateTimeFmt(end)};
    if (!readerId.isEmpty()) {
        sql += QStringLiteral(" AND tPipeID = ?");
        params << readerId;
    }
    return gConn->Query(sql, params).first().integer(QStringLiteral("n"));
}

qint64 WriteTempIncidentRows(DbCursor& events, const IncidentFilters& filters, qint64 total,
                             const ReportDocument::Progress& progress) {
    // The early return of -1, or an exception, skips Commit below, so the delete and the inserts
    // are not committed.
    DbTransaction transaction(*gConn);
    gConn->Execute(QStringLiteral("DELETE FROM tblTempIncident"));
    DbStatement insert(*gConn, QStringLiteral("INSERT INTO tblTempIncident (tDate, tTime, "
                                              "tReaderName, tSite, tLocation, tIncident) "
                                              "VALUES (?, ?, ?, ?, ?, ?)"));
    // Column indexes are looked up once and reused for every row.
    const int cType = events.indexOf(QStringLiteral("wType"));
    const int cGroupId = events.indexOf(QStringLiteral("GroupID"));
    const int cGroupName = events.indexOf(QStringLiteral("tName"));
    const int cButtonId = events.indexOf(QStringLiteral("ButtonID"));
    const int cButtonName = events.indexOf(QStringLiteral("tButtonName"));
    const int cReader = events.indexOf(QStringLiteral("tPipeId"));
    const int cDescription = events.indexOf(QStringLiteral("tDescription"));
    const int cTime = events.indexOf(QStringLiteral("dtDateTime"));

    // The texts travel as the stored UTF-8 bytes, without a detour through QString. The rows
    // come in time order: a day's date text is made once (as ShortDateOf and ShortTimeOf make
    // them, from the same reading of the stored time).
    QDate lastDay;
    QByteArray lastDayText;
    const QString shortDate = GetShortDateFormat();
    // timeText starts as "00:00", and only its digits are rewritten later.
    QByteArray dateText, timeText(5, '0');
    // Sets dateText as a side effect and returns the time view. An unparsable stored value gives
    // its own text as the date and an empty time.
    const auto texts = [&](QByteArrayView stored) {
        QDate day;
        int seconds = 0;
        if (!ParseStoredMoment(stored, &day, &seconds)) {
            // Not a stored moment: as the text reads, whatever its type.
            dateText = events.value(cTime).toString().toUtf8();
            return QByteArrayView();
        }
        // Rows arrive in time order, so consecutive rows of one day reuse the formatted date.
        if (day != lastDay) {
            lastDay = day;
            lastDayText = QLocale().toString(day, shortDate).toUtf8();
        }
        dateText = lastDayText;
        // Seconds are dropped. For example, 49530 gives 13 hours and 825 % 60 = 45 minutes,
        // written as "13:45".
        const int hours = seconds / 3600, minutes = seconds / 60 % 60;
        char* t = timeText.data();
        t[0] = char('0' + hours / 10);
        t[1] = char('0' + hours % 10);
        t[2] = ':';
        t[3] = char('0' + minutes / 10);
        t[4] = char('0' + minutes % 10);
        return QByteArrayView(timeText);
    };
    const auto assign = [](QByteArray& to, QByteArrayView from) {
        // Reuses the place's own buffer: most touches move it.
        to.resize(from.size());
        if (!from.isEmpty())
            std::memcpy(to.data(), from.data(), size_t(from.size()));
    };
    // Kept as UTF-8 so it compares directly with the cursor's byte view.
    const QByteArray readerFilter = filters.readerId.toUtf8();
    // Each reader walks its own round: another reader's location never becomes this one's.
    QHash<QByteArray, Place> places;
    qint64 written = 0;
    qint64 done = 0;
    while (events.Next()) {
        const QByteArrayView reader = events.utf8View(cReader);
        // The lookup wraps the row's bytes without copying. Only a new reader gets an owning key,
        // because the view points into the current row, which the next call to Next replaces.
        auto found = places.find(QByteArray::fromRawData(reader.data(), reader.size()));
        if (found == places.end())
            found = places.insert(reader.toByteArray(), Place());
        Place& place = *found;
        // A touch whose button group has the site type is a location touch. It moves the place
        // before the filters run, so the touch prints its own new site and location with an empty
        // incident.
        const bool location = events.int64(cType) == GroupTypeSite;
        if (location) {
            place.siteKey = events.int64(cGroupId);
            assign(place.site, events.utf8View(cGroupName));
            assign(place.location, events.utf8View(cButtonName));
        }
        // For example, with a site filter of 7, a reader's touches print only while its last
        // location touch was in site 7.
        const bool accepted = (filters.eventId < 1 || events.int64(cButtonId) == filters.eventId) &&
                              (readerFilter.isEmpty() || reader == readerFilter) &&
                              (filters.siteId < 1 || place.siteKey == filters.siteId);
        if (accepted) {
            const QByteArrayView time = texts(events.utf8View(cTime));
            insert.ExecuteTexts({dateText, time, events.utf8View(cDescription), place.site,
                                 place.location,
                                 location ? QByteArrayView() : events.utf8View(cButtonName)});
            ++written;
        }
        // Progress is called every 2000 rows, so 4500 rows give calls at 2000 and 4000. A false
        // answer abandons the work.
        if (++done % kProgressStep == 0 && progress && !progress(done, total))
            return -1;
    }
    // The insert statement is closed before the commit.
    insert.Close();
    transaction.Commit();
    return written;
}

darIncidentOld IncidentSitesLayout(const QDateTime& start, const QDateTime& end,
                                   const QString& eventName, const QString& readerName,
                                   const QString& siteName) {
    darIncidentOld layout;
    // Three spaces separate the date from the time in the print date and the range texts.
    const QString separator = QStringLiteral("   ");
    layout.SetReportParam(PrintDateText(separator),
                          Translate(QStringLiteral("Incidents And Locations Report")),
                          DateAndTimeText(start, separator), DateAndTimeText(end, separator),
                          CompanyText(), eventName, readerName, siteName);
    const ReportTexts shared = SharedReportTexts();
    const QString colon = QStringLiteral(" : ");
    layout.SetText(shared.MyPrintDate, shared.MyPageHeader, shared.MyPageNumber,
                   Translate(QStringLiteral("Event")) + colon,
                   Translate(QStringLiteral("Reader")) + colon,
                   Translate(QStringLiteral("Site")) + colon, Translate(QStringLiteral("From:")),
                   Translate(QStringLiteral("To:")), Translate(QStringLiteral("Date / Time")),
                   Translate(QStringLiteral("Reader Name")), Translate(QStringLiteral("Site")),
                   Translate(QStringLiteral("Location")), Translate(QStringLiteral("Incident")),
                   shared.EndOfReport);
    return layout;
}
