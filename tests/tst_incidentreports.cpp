// The incident report and the incident report with sites: their rows, their boxes, their
// dialogs and their printed pages.
#include "Database.h"
#include "ListChecks.h"
#include "ModalScript.h"
#include "PreviewChecks.h"
#include "ReportPreview.h"
#include "TestHome.h"
#include "TestMain.h"
#include "cReportHost.h"
#include "incident/frmRptIncidentNew.h"
#include "incident/mIncidentReport.h"
#include "incident_sites/frmRptIncidentParam.h"
#include "incident_sites/mIncidentSites.h"
#include "mDbUtil.h"
#include "mDeclareAPI.h"
#include "mGlobals.h"
#include "mSupport.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeWidget>
#include <ctime>

using namespace PreviewChecks;

namespace {

// Reports built with this host are laid out on a fixed width of 12000 twips, so the layout does
// not depend on a real window or printer.
struct Host : cReportHost {
    int widthTwips() const override { return 12000; }
};

const QString kReaderA = "10000001";
const QString kReaderB = "10000002";
// This ID is never inserted into tblReaders, so its touches reach tblEvents without a matching
// reader row.
const QString kReaderC = "10000003"; // touches, but is never chosen
const QString kWindowHeading = "Broken Window [00B001] -- Incident Book";
const QString kDoorHeading = "Open Door [00B002] -- Incident Book";
// This is the line a section carries when no chosen reader has a listed incident of that button in
// the range.
const QString kNone = "No incidents of this type were recorded";

// Two sites with a location each, an event book with two incident buttons, a user group with
// one button and two readers.
void addSiteSetup() {
    // The wType values used here are 1 for a site, 2 for an event book and 0 for a user group. The
    // returned row ID becomes the parent of the buttons inserted below.
    const auto group = [](const QString& name, int type) {
        return gConn->Insert("INSERT INTO tblListItems (tName, tDesc, wType) VALUES (?, '', ?)",
                             {name, type});
    };
    // Each button's description is its name followed by " (description)". incidentDialogOpens
    // relies on this when it checks the tooltip.
    const auto button = [](qint64 parent, const QString& code, const QString& name) {
        gConn->Insert("INSERT INTO tblButtons (lParentID, tButtonCode, tButtonName, tButtonDesc) "
                      "VALUES (?, ?, ?, ?)",
                      {parent, code, name, name + " (description)"});
    };
    // The two sites each hold one location button (Gate and Yard), the event book holds the two
    // incident buttons, and the user group holds Note. The touch scripts rely on these parents.
    const qint64 north = group("North Site", 1);
    const qint64 south = group("South Site", 1);
    const qint64 book = group("Incident Book", 2);
    const qint64 users = group("Staff", 0);
    button(north, "00A001", "Gate");
    button(south, "00A002", "Yard");
    button(book, "00B001", "Broken Window");
    button(book, "00B002", "Open Door");
    button(users, "00C001", "Note");
    // Only readers A and B get a description row. Reader C stays unknown on purpose.
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES (?, 'Guard A')",
                   {kReaderA});
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES (?, 'Guard B')",
                   {kReaderB});
}

// One touch, stored as a download stores it: with the button's and group's names of the day.
void touch(const QString& reader, const QString& when, const QString& code) {
    // The button's and group's names are copied at the moment of the touch. A later rename or
    // delete in tblButtons leaves the stored event as it was, which lets the row tests tell stored
    // names from current ones.
    const DbRows found = gConn->Query(
        "SELECT b.tButtonName, b.tButtonDesc, g.wType, g.tName, g.tDesc FROM tblButtons b "
        "INNER JOIN tblListItems g ON b.lParentID = g.ID WHERE b.tButtonCode = ?",
        {code});
    // A code with no button leaves b null. The event is still stored, with null names and group
    // type 0. The "gone" code and any script word missing from kCodes (which maps to an empty
    // code) both take this path.
    const DbRow* b = found.isEmpty() ? nullptr : &found.first();
    // The download time is the same fixed moment for every touch, so only dtDateTime orders the
    // events. The reader ID goes into tPipeID.
    gConn->Insert("INSERT INTO tblEvents (dtDLDateTime, dtDateTime, tButtonCode, tButtonName, "
                  "tButtonDesc, wGroupType, tGroupName, tGroupDesc, tPipeID) "
                  "VALUES ('2026-03-31 18:00:00', ?, ?, ?, ?, ?, ?, ?, ?)",
                  {when, code, b ? b->text("tButtonName") : QString(),
                   b ? b->text("tButtonDesc") : QString(), b ? b->integer("wType") : 0,
                   b ? b->text("tName") : QString(), b ? b->text("tDesc") : QString(), reader});
}

// The key is the fourth word of a script line. 00D001 has no button in the setup, so "gone" stores
// a touch of an unknown button.
const QMap<QString, QString> kCodes{{"gate", "00A001"}, {"yard", "00A002"}, {"window", "00B001"},
                                    {"door", "00B002"}, {"note", "00C001"}, {"gone", "00D001"}};

// "A 10 08:00 gate": reader A (or B, C) touched the gate on 2026-03-10 at 08:00:00; seconds may
// be given ("23:59:59").
void touches(const QStringList& script) {
    // All inserts of one script are committed together once the last line has been written.
    FixtureWrite write;
    for (const QString& line : script) {
        const QStringList p = line.split(' ');
        // A time of five characters has ":00" appended. For example, "A 10 08:00 gate" becomes
        // 08:00:00 on day 10, while "23:59:59" is kept as written.
        const QString time = p.at(2).size() == 5 ? p.at(2) + ":00" : p.at(2);
        // Any reader letter other than A or B falls through to reader C.
        touch(p.at(0) == "A"   ? kReaderA
              : p.at(0) == "B" ? kReaderB
                               : kReaderC,
              QString("2026-03-%1 %2").arg(p.at(1), time), kCodes.value(p.at(3)));
    }
    // Without this commit the touches would not be written.
    write.commit();
}

// "10 08:00:00" as a moment of March 2026 (wall-clock, as the dialogs build it).
QDateTime at(const QString& dayAndTime) {
    // The moment is built in Qt::UTC so that its fields stay exactly as given. On day 29, 02:30
    // falls in the hour the Berlin clocks skip, and a local-time QDateTime would move it.
    const QStringList p = dayAndTime.split(' ');
    return QDateTime(QDate(2026, 3, p.at(0).toInt()), QTime::fromString(p.at(1), "HH:mm:ss"),
                     Qt::UTC);
}

// "{10}" stands for 2026-03-10 in the short date format.
QString expand(QString text) {
    // The closing brace keeps the patterns apart: "{1}" does not match inside "{10}". The order of
    // replacement is therefore irrelevant, and the date text follows the current locale and the
    // program's short format.
    for (int day = 1; day <= 31; ++day)
        text.replace(QString("{%1}").arg(day),
                     QLocale().toString(QDate(2026, 3, day), GetShortDateFormat()));
    return text;
}

// Applies the single-string expand to each expected row, keeping their order.
QStringList expand(const QStringList& rows) {
    QStringList out;
    for (const QString& r : rows)
        out << expand(r);
    return out;
}

// This takes the first button with that exact name and narrows its ID to the 32-bit type that
// colEvents and the filters take.
qint32 buttonId(const QString& name) {
    return qint32(gConn->Query("SELECT ID FROM tblButtons WHERE tButtonName = ?", {name})
                      .first()
                      .integer("ID"));
}

// This takes the first list item with that exact name, whatever its group type.
qint64 groupId(const QString& name) {
    return gConn->Query("SELECT ID FROM tblListItems WHERE tName = ?", {name})
        .first()
        .integer("ID");
}

// Gives the incident report's output as strings of the three Field columns. The expected rows in
// the tests show those columns separated by '|'.
QStringList reportTempRows() {
    return TableRows("tblReportTemp", {"Field0", "Field1", "Field2"});
}

// Gives the sites report's six output columns as strings, in the same '|'-separated form the sites
// tests expect.
QStringList tempIncidentRows() {
    return TableRows("tblTempIncident",
                     {"tDate", "tTime", "tReaderName", "tSite", "tLocation", "tIncident"});
}

// Whether the texts appear in this order (on one line or on later ones).
bool inOrder(const QStringList& lines, const QStringList& texts, QString* missing) {
    // Joining with '\n' lets a text match across a line break as well as within one line.
    const QString all = lines.join('\n');
    qsizetype at = 0;
    for (const QString& text : texts) {
        // Each search starts after the end of the previous match. A text that appears twice in the
        // list therefore needs two occurrences in the lines.
        at = all.indexOf(text, at);
        if (at < 0) {
            *missing = text;
            return false;
        }
        // For example, with lines "A B" and texts {"A", "B"}, the search finds "A" at 0, moves to
        // 1, then finds "B" at 2 and succeeds. With texts {"B", "A"} it finds "B" at 2, then fails
        // on "A" and reports "A" as missing.
        at += text.size();
    }
    return true;
}

} // namespace

// Each slot with a _data partner is run once per row of that table. init and cleanup run around
// every test function.
class tst_incidentreports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void incidentRows_data();
    void incidentRows();
    void incidentBoxes_data();
    void incidentBoxes();
    void sitesRows_data();
    void sitesRows();
    void emptySitesReport_data();
    void emptySitesReport();

    void incidentDialogOpens();
    void incidentDialogTicks();
    void incidentDialogWithoutButtons();
    void incidentDialogShowsWhole_data();
    void incidentDialogShowsWhole();
    void incidentReportPrinted();
    void incidentChoices_data();
    void incidentChoices();
    void siteChoices();
    void sitesDialogLists();
    void sitesReportPrinted_data();
    void sitesReportPrinted();
    void previewFailures_data();
    void previewFailures();

private:
    // The per-test database and globals. init enters it and cleanup leaves it.
    RowHome home;
};

// The zone is set before any test runs, so every local-time conversion in the program sees
// Berlin's rule.
void tst_incidentreports::initTestCase() {
    // A zone with daylight saving: no touch may move when the clocks change.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C runtime pick up the TZ value just set in the environment.
    tzset();
}

void tst_incidentreports::init() {
    gCompanyInfo = {};
    // The rows of these change no more than the touches and the site setup.
    const QByteArray function = QTest::currentTestFunction();
    // The bool tells enter whether the test is one of the two row tests. When enter returns true,
    // the tables below still hold an earlier test's rows. When it returns false, the globals are
    // opened instead.
    const bool former = home.enter(function == "incidentRows" || function == "sitesRows");
    if (!former)
        home->openGlobals();
    FixtureWrite write;
    // Only the four tables the setup and the scripts fill are emptied. With an empty list the loop
    // does nothing and addSiteSetup writes into tables that start empty.
    const QStringList left =
        former ? QStringList{"tblEvents", "tblButtons", "tblListItems", "tblReaders"}
               : QStringList();
    for (const QString& table : left) {
        gConn->Execute(QString("DELETE FROM %1").arg(table));
        // Resetting the SQLite autoincrement counter makes the setup's rows get the same IDs in
        // every run. Without it the IDs would keep growing from one test to the next.
        gConn->Execute("DELETE FROM sqlite_sequence WHERE name = ?", {table});
    }
    // The setup rows are inserted inside the same FixtureWrite as the deletes and are committed
    // with them.
    addSiteSetup();
    write.commit();
}

void tst_incidentreports::cleanup() {
    // Every test function leaves the home, whether or not init reused it.
    home.leave();
}

// Each row gives a touch script, the readers and incident buttons to report on, a time range as
// day and time, the expected IncidentRows outcome and, for Written, the expected tblReportTemp
// rows.
void tst_incidentreports::incidentRows_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("readers"); // "A", "B"
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("rows");

    // The range is the whole of day 10, from the first second to the last.
    const QStringList day{"10 00:00:00", "10 23:59:59"};
    const QStringList interleaved{"A 10 08:00 gate", "B 10 08:05 yard", "A 10 08:10 window"};
    // An incident line has an empty first field, then the time of the reader's last location (not
    // the time of the incident), then the location, its site and the reader ID. Note the two
    // spaces before "Reader".
    const QString gateA = "|{10} 08:00|Gate, North Site,  Reader 10000001";
    const int written = int(IncidentRows::Written);
    // Each section starts with an empty row and then a heading row built from the button's name,
    // code and book.
    const QStringList window{"||", kWindowHeading + "||"};

    // A touched the gate at 08:00, B the yard at 08:05, and A the window at 08:10. A's incident is
    // placed at A's own last location (the gate, 08:00), not at B's yard, even though the yard
    // came later.
    QTest::newRow("interleaved, both readers: A's incident at A's own location")
        << interleaved << QStringList{"A", "B"} << QStringList{"Broken Window"} << day[0] << day[1]
        << written << window + QStringList{gateA};
    QTest::newRow("interleaved, reader A only")
        << interleaved << QStringList{"A"} << QStringList{"Broken Window"} << day[0] << day[1]
        << written << window + QStringList{gateA};
    // With only B chosen, the window touch belongs to A. B has nothing in the section, which then
    // shows kNone.
    QTest::newRow("interleaved, reader B only: B touched no incident")
        << interleaved << QStringList{"B"} << QStringList{"Broken Window"} << day[0] << day[1]
        << written << window + QStringList{"||" + kNone};
    // A reader that is not chosen and touched most: each chosen reader is then read on its own.
    QStringList busy = interleaved;
    for (int i = 0; i < 30; ++i)
        busy << QString("C 10 08:%1 window").arg(i, 2, 10, QChar('0'));
    QTest::newRow("interleaved among many others, both readers")
        << busy << QStringList{"A", "B"} << QStringList{"Broken Window"} << day[0] << day[1]
        << written << window + QStringList{gateA};
    QTest::newRow("interleaved among many others, reader A only")
        << busy << QStringList{"A"} << QStringList{"Broken Window"} << day[0] << day[1] << written
        << window + QStringList{gateA};
    // Lines follow the incidents' times, though each shows its location's time.
    const QStringList crossed{"A 10 08:00 gate", "B 10 08:01 yard",   "B 10 08:02 window",
                              "A 10 08:03 yard", "A 10 08:04 window", "B 10 08:05 window"};
    // Tracing the crossed script: B's window at 08:02 follows B's yard at 08:01, A's window at
    // 08:04 follows A's yard at 08:03, and B's window at 08:05 still follows B's yard at 08:01. So
    // the lines come in incident order, each with its own reader's location time.
    const QStringList crossedRows =
        window + QStringList{"|{10} 08:01|Yard, South Site,  Reader 10000002",
                             "|{10} 08:03|Yard, South Site,  Reader 10000001",
                             "|{10} 08:01|Yard, South Site,  Reader 10000002"};
    QTest::newRow("incidents of two readers in their order")
        << crossed << QStringList{"A", "B"} << QStringList{"Broken Window"} << day[0] << day[1]
        << written << crossedRows;
    QTest::newRow("incidents of two readers in their order, among many others")
        << crossed + busy.mid(3) << QStringList{"A", "B"} << QStringList{"Broken Window"} << day[0]
        << day[1] << written << crossedRows;
    // B's window at 08:05 has no earlier location of B's own, so it is not listed. A's gate does
    // not count for B. Only the window at 08:07, after B's yard at 08:06, appears.
    QTest::newRow("B's incident after A's location waits for B's own location")
        << QStringList{"A 10 08:00 gate", "B 10 08:05 window", "B 10 08:06 yard",
                       "B 10 08:07 window"}
        << QStringList{"A", "B"} << QStringList{"Broken Window"} << day[0] << day[1] << written
        << window + QStringList{"|{10} 08:06|Yard, South Site,  Reader 10000002"};
    // One location can serve several incidents. Each incident line repeats the same location time,
    // here 07:59.
    QTest::newRow("two incidents after one location: the location's time twice")
        << QStringList{"A 10 07:59 gate", "A 10 08:30 window", "A 10 09:45 window"}
        << QStringList{"A"} << QStringList{"Broken Window"} << day[0] << day[1] << written
        << window + QStringList{"|{10} 07:59|Gate, North Site,  Reader 10000001",
                                "|{10} 07:59|Gate, North Site,  Reader 10000001"};
    // Sections follow the order of the chosen buttons, so Open Door comes first. The door at 08:02
    // follows the gate and the door at 08:04 follows the yard at 08:03. The window at 08:01
    // follows the gate.
    QTest::newRow("sections in the order chosen, each with its own incidents")
        << QStringList{"A 10 08:00 gate", "A 10 08:01 window", "A 10 08:02 door", "A 10 08:03 yard",
                       "A 10 08:04 door"}
        << QStringList{"A"} << QStringList{"Open Door", "Broken Window"} << day[0] << day[1]
        << written
        << QStringList{"||",
                       kDoorHeading + "||",
                       "|{10} 08:00|Gate, North Site,  Reader 10000001",
                       "|{10} 08:03|Yard, South Site,  Reader 10000001",
                       "||",
                       kWindowHeading + "||",
                       "|{10} 08:00|Gate, North Site,  Reader 10000001"};
    // Each chosen button gets its own section, and each section shows kNone when it has no
    // incident.
    QTest::newRow("nothing touched: a section each, saying so")
        << QStringList{"A 10 08:00 gate"} << QStringList{"A"}
        << QStringList{"Broken Window", "Open Door"} << day[0] << day[1] << written
        << QStringList{"||", kWindowHeading + "||", "||" + kNone,
                       "||", kDoorHeading + "||",   "||" + kNone};
    // The gate touch one second before the range is not read. The window at 00:00 therefore has no
    // location and is not listed.
    QTest::newRow("a location before the range does not count")
        << QStringList{"A 09 23:59:59 gate", "A 10 00:00 window"} << QStringList{"A"}
        << QStringList{"Broken Window"} << day[0] << day[1] << written
        << window + QStringList{"||" + kNone};
    // The gate at 00:00:00 and the window at 23:59:59 are both inside the range. The yard and
    // window at midnight of day 11 are outside, so the window is placed at the gate.
    QTest::newRow("bounds: the first and the last second are inside, the next day is not")
        << QStringList{"A 10 00:00:00 gate", "A 10 23:59:59 window", "A 11 00:00:00 yard",
                       "A 11 00:00:00 window"}
        << QStringList{"A"} << QStringList{"Broken Window"} << day[0] << day[1] << written
        << window + QStringList{"|{10} 00:00|Gate, North Site,  Reader 10000001"};
    // All three touches share one second. The location in force for the window is the one entered
    // last before it, the gate, not the yard.
    QTest::newRow("touch order: same second, then entry order")
        << QStringList{"A 10 08:00 yard", "A 10 08:00 gate", "A 10 08:00 window"}
        << QStringList{"A"} << QStringList{"Broken Window"} << day[0] << day[1] << written
        << window + QStringList{"|{10} 08:00|Gate, North Site,  Reader 10000001"};
    // Both touches fall in the skipped hour of day 29, and the line still shows 02:30.
    QTest::newRow("the hour the clocks go forward stays as logged")
        << QStringList{"A 29 02:30 gate", "A 29 02:40 window"} << QStringList{"A"}
        << QStringList{"Broken Window"} << "29 00:00:00"
        << "29 23:59:59" << written
        << window + QStringList{"|{29} 02:30|Gate, North Site,  Reader 10000001"};
    // The only touch is on day 11, so the range holds no rows and nothing is written.
    QTest::newRow("no touch in the range")
        << QStringList{"A 11 08:00 gate"} << QStringList{"A"} << QStringList{"Broken Window"}
        << day[0] << day[1] << int(IncidentRows::NoRecords) << QStringList{};
    // With the bounds swapped, the range is empty. That gives NoRecords, not an error.
    QTest::newRow("start after end")
        << interleaved << QStringList{"A"} << QStringList{"Broken Window"} << day[1] << day[0]
        << int(IncidentRows::NoRecords) << QStringList{};
    // With no reader chosen, the outcome is NoReader, even though touches and a button exist.
    QTest::newRow("no reader") << interleaved << QStringList{} << QStringList{"Broken Window"}
                               << day[0] << day[1] << int(IncidentRows::NoReader) << QStringList{};
}

void tst_incidentreports::incidentRows() {
    QFETCH(QStringList, script);
    QFETCH(QStringList, readers);
    QFETCH(QStringList, buttons);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, outcome);
    QFETCH(QStringList, rows);
    // The script is written before the report is built. Only the setup rows from init are present
    // otherwise.
    touches(script);
    colReaders chosen;
    // Any letter other than "A" maps to reader B. Reader C cannot be chosen.
    for (const QString& r : readers)
        chosen << cReader(r == "A" ? kReaderA : kReaderB);
    colEvents events;
    for (const QString& b : buttons)
        events << buttonId(b);
    // The moments come from at(), so the range is compared as wall-clock time.
    QCOMPARE(int(WriteIncidentRows(at(from), at(to), chosen, events)), outcome);
    // tblReportTemp is checked only when rows were written. For the other outcomes its content is
    // not compared.
    if (outcome == int(IncidentRows::Written))
        QCOMPARE(reportTempRows(), expand(rows));
}

// Each row gives the language, whether to touch, whether to delete the window button after
// touching, and the expected box text.
void tst_incidentreports::incidentBoxes_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("touched");
    QTest::addColumn<bool>("deleteButton");
    QTest::addColumn<QString>("box");
    // Both boxes are the program's own, untranslated.
    QTest::newRow("no records") << 0 << false << false << "No records for the given parameters";
    QTest::newRow("no records, German")
        << 2 << false << false << "No records for the given parameters";
    // A gate and a window touch exist, but the window's button row is removed before the report
    // runs. The report is still asked for that ID.
    QTest::newRow("button deleted meanwhile") << 0 << true << true << "Error Looking up Incident";
    QTest::newRow("button deleted meanwhile, German")
        << 2 << true << true << "Error Looking up Incident";
}

void tst_incidentreports::incidentBoxes() {
    QFETCH(int, language);
    QFETCH(bool, touched);
    QFETCH(bool, deleteButton);
    QFETCH(QString, box);
    home->openGlobals(language);
    if (touched)
        touches({"A 10 08:00 gate", "A 10 08:01 window"});
    // The ID is read before any delete, so the report is asked for the button even after its row
    // is gone.
    const qint32 window = buttonId("Broken Window");
    if (deleteButton)
        gConn->Execute("DELETE FROM tblButtons WHERE ID = ?", {window});
    Host host;
    BoxRecorder boxes;
    bool result = true;
    // WithPreview must return false, just as in the other tests where no preview should open.
    QVERIFY(!WithPreview([&] {
        result = BuildIncidentReport(at("10 00:00:00"), at("10 23:59:59"), {cReader(kReaderA)},
                                     {window}, host);
    }));
    // Both cases make BuildIncidentReport return false.
    QVERIFY(!result);
    QCOMPARE(boxes.texts(), QStringList{box});
    QCOMPARE(boxes.boxes.first().title, QString("Trevano Lite"));
    QCOMPARE(boxes.boxes.first().icon, Boxes::Icon::Information);
    // Both outcomes are information boxes only: nothing goes to the error log.
    QVERIFY(home->errorLog().isEmpty());
}

void tst_incidentreports::sitesRows_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("event"); // a button's name, or empty for all
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("rows");

    // A's gate is at North and B's yard at South. A's window at 08:10 therefore belongs to North.
    const QStringList interleaved{"A 10 08:00 gate", "B 10 08:05 yard", "A 10 08:10 window"};
    // A location row has an empty incident field. An incident row carries the place of its
    // reader's last location.
    const QString gateA = "{10}|08:00|Guard A|North Site|Gate|";
    const QString yardB = "{10}|08:05|Guard B|South Site|Yard|";
    const QString windowA = "{10}|08:10|Guard A|North Site|Gate|Broken Window";
    const QString none;

    // With no filter, every touch is listed in time order, each with its own reader's place.
    QTest::newRow("interleaved, no filter: each touch at its own reader's place")
        << interleaved << none << none << none << none << QStringList{gateA, yardB, windowA};
    QTest::newRow("interleaved, reader A")
        << interleaved << none << none << "A" << none << QStringList{gateA, windowA};
    QTest::newRow("interleaved, reader B")
        << interleaved << none << none << "B" << none << QStringList{yardB};
    QTest::newRow("interleaved, site North: A's incident is at North")
        << interleaved << none << none << none << "North Site" << QStringList{gateA, windowA};
    QTest::newRow("interleaved, site South: B's location only")
        << interleaved << none << none << none << "South Site" << QStringList{yardB};
    QTest::newRow("interleaved, incident button")
        << interleaved << none << "Broken Window" << none << none << QStringList{windowA};
    QTest::newRow("interleaved, reader A and site South") << interleaved << none << none << "A"
                                                          << "South Site" << QStringList{};
    // The yard is not a Broken Window touch, so the button filter leaves it out. It still sets A's
    // place, and the window is listed at South Site, Yard.
    QTest::newRow("a location the button filter rejects still moves the place")
        << QStringList{"A 10 08:00 gate", "A 10 08:01 yard", "A 10 08:02 window"} << none
        << "Broken Window" << none << none
        << QStringList{"{10}|08:02|Guard A|South Site|Yard|Broken Window"};
    // The window at 08:03 comes after the yard and so lies at South. The North filter keeps only
    // the gate and the first window.
    QTest::newRow("an incident after another site's location leaves the chosen site")
        << QStringList{"A 10 08:00 gate", "A 10 08:01 window", "A 10 08:02 yard",
                       "A 10 08:03 window"}
        << none << none << none << "North Site"
        << QStringList{gateA, "{10}|08:01|Guard A|North Site|Gate|Broken Window"};
    // Unlike the incident report, this report lists an incident before any location, with empty
    // site and location.
    QTest::newRow("before any location: listed without a place, left out by a site")
        << QStringList{"A 10 07:00 window", "A 10 08:00 gate"} << none << none << none << none
        << QStringList{"{10}|07:00|Guard A|||Broken Window", gateA};
    QTest::newRow("before any location, site chosen")
        << QStringList{"A 10 07:00 window", "A 10 08:00 gate"} << none << none << none
        << "North Site" << QStringList{gateA};
    // Note belongs to a group of type 0. It is listed with the current place but does not change
    // it, so the window that follows is still at the gate.
    QTest::newRow("a user-group touch is listed and leaves the place alone")
        << QStringList{"A 10 08:00 gate", "A 10 08:01 note", "A 10 08:02 window"} << none << none
        << none << none
        << QStringList{gateA, "{10}|08:01|Guard A|North Site|Gate|Note",
                       "{10}|08:02|Guard A|North Site|Gate|Broken Window"};
    // The gone code has no button. Its touch leaves no row and does not change the place.
    QTest::newRow("an unknown button is neither listed nor a place")
        << QStringList{"A 10 08:00 gate", "A 10 08:01 gone", "A 10 08:02 window"} << none << none
        << none << none << QStringList{gateA, "{10}|08:02|Guard A|North Site|Gate|Broken Window"};
    // Once its button is deleted, the yard touch disappears, and the window keeps the gate as its
    // place.
    QTest::newRow("a deleted location is neither listed nor a place")
        << QStringList{"A 10 08:00 gate", "A 10 08:01 yard", "A 10 08:02 window"} << "delete yard"
        << none << none << none
        << QStringList{gateA, "{10}|08:02|Guard A|North Site|Gate|Broken Window"};
    // Once B's reader row is deleted, B's yard touch no longer appears.
    QTest::newRow("a deleted reader's touches are left out")
        << interleaved << "delete reader B" << none << none << none << QStringList{gateA, windowA};
    // The location name comes from tblButtons as it is now, not from the name stored with the
    // touch.
    QTest::newRow("a renamed location prints its new name")
        << interleaved << "rename gate" << none << "A" << none
        << QStringList{"{10}|08:00|Guard A|North Site|Main Gate|",
                       "{10}|08:10|Guard A|North Site|Main Gate|Broken Window"};
    // B's yard was entered first, yet A's two touches come before it. At equal times the rows are
    // ordered by reader ID, then by entry order.
    QTest::newRow("same second: reader ID, then entry order")
        << QStringList{"B 10 08:00 yard", "A 10 08:00 gate", "A 10 08:00 window"} << none << none
        << none << none
        << QStringList{"{10}|08:00|Guard A|North Site|Gate|",
                       "{10}|08:00|Guard A|North Site|Gate|Broken Window",
                       "{10}|08:00|Guard B|South Site|Yard|"};
    // The reader description is set to NULL and shows as an empty name. The South Site rows that
    // follow the longer North name come out unchanged.
    QTest::newRow("names beyond ASCII, a reader without a description, a shorter place next")
        << QStringList{"A 10 08:00 gate", "A 10 08:01 window", "A 10 08:02 yard",
                       "A 10 08:03 window"}
        << "umlauts" << none << none << none
        << QStringList{"{10}|08:00||Nördlicher Hof|Tor Ü|",
                       "{10}|08:01||Nördlicher Hof|Tor Ü|Broken Window",
                       "{10}|08:02||South Site|Yard|", "{10}|08:03||South Site|Yard|Broken Window"};
    // The window's stored time lacks seconds. That row's tDate holds the raw text and tTime is
    // empty, while the gate row is split as usual.
    QTest::newRow("a stored time that is no moment is listed as it stands")
        << QStringList{"A 10 08:00 gate", "A 10 08:01 window"} << "minutes only" << none << none
        << none
        << QStringList{"{10}|08:00|Guard A|North Site|Gate|",
                       "2026-03-10 08:01||Guard A|North Site|Gate|Broken Window"};
    // A touch in the skipped hour of day 29 is listed at 02:30.
    QTest::newRow("the hour the clocks go forward stays as logged")
        << QStringList{"A 29 02:30 gate"} << none << none << none << none
        << QStringList{"{29}|02:30|Guard A|North Site|Gate|"};
}

void tst_incidentreports::sitesRows() {
    QFETCH(QStringList, script);
    QFETCH(QString, change);
    QFETCH(QString, event);
    QFETCH(QString, reader);
    QFETCH(QString, site);
    QFETCH(QStringList, rows);
    touches(script);
    if (change == "delete yard")
        gConn->Execute("DELETE FROM tblButtons WHERE tButtonCode = '00A002'");
    else if (change == "delete reader B")
        gConn->Execute("DELETE FROM tblReaders WHERE tReaderId = ?", {kReaderB});
    else if (change == "rename gate")
        gConn->Execute("UPDATE tblButtons SET tButtonName = 'Main Gate' WHERE tButtonCode = "
                       "'00A001'");
    else if (change == "minutes only")
        gConn->Execute("UPDATE tblEvents SET dtDateTime = '2026-03-10 08:01' WHERE tButtonCode = "
                       "'00B001'");
    else if (change == "umlauts") {
        // The new names are bound as parameters, so the non-ASCII text reaches the database
        // unchanged.
        gConn->Execute("UPDATE tblButtons SET tButtonName = ? WHERE tButtonCode = '00A001'",
                       {QString("Tor Ü")});
        gConn->Execute("UPDATE tblListItems SET tName = ? WHERE tName = 'North Site'",
                       {QString("Nördlicher Hof")});
        // A NULL description must come out as an empty reader name, not as a null field.
        gConn->Execute("UPDATE tblReaders SET tDescription = NULL WHERE tReaderId = ?", {kReaderA});
    }
    // -1 in an ID filter and an empty reader ID each mean "all".
    IncidentFilters filters;
    // The event filter takes the button's ID looked up by name. Deleted or renamed buttons are not
    // used as event filters in these rows.
    filters.eventId = event.isEmpty() ? -1 : buttonId(event);
    filters.siteId = site.isEmpty() ? -1 : groupId(site);
    // An empty reader stays an empty QString. "A" maps to reader A and anything else to reader B.
    filters.readerId = reader.isEmpty() ? QString() : reader == "A" ? kReaderA : kReaderB;
    // Only the daylight-saving row starts its script on day 29. Every other row reads day 10.
    const bool march29 = script.first().contains(" 29 ");
    // The scratch table is created before the events are opened and written into it.
    CreateTempIncidentTable();
    // The reader ID is applied when the events are read. The event and site filters are applied
    // only while rows are written.
    auto events = OpenIncidentEvents(at(march29 ? "29 00:00:00" : "10 00:00:00"),
                                     at(march29 ? "29 23:59:59" : "10 23:59:59"), filters.readerId);
    // The return value must equal the number of rows written, which is also the number expected.
    QCOMPARE(WriteTempIncidentRows(*events, filters), qint64(rows.size()));
    QCOMPARE(tempIncidentRows(), expand(rows));
    // An empty field is an empty text, never null.
    QCOMPARE(gConn
                 ->Query("SELECT count(*) AS n FROM tblTempIncident WHERE tDate IS NULL OR tTime "
                         "IS NULL OR tReaderName IS NULL OR tSite IS NULL OR tLocation IS NULL "
                         "OR tIncident IS NULL")
                 .first()
                 .integer("n"),
             qint64(0));
}

// The empty-result box is translated, unlike the incident report's boxes.
void tst_incidentreports::emptySitesReport_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("box");
    QTest::newRow("English") << 0 << "No Data on the report";
    QTest::newRow("German") << 2 << "Keine Daten für den Bericht";
}

// Nothing accepted: the translated notice, no preview, and the window idle again.
void tst_incidentreports::emptySitesReport() {
    QFETCH(int, language);
    QFETCH(QString, box);
    home->openGlobals(language);
    // Reader A touches only North and reader B only South, so Reader A with South Site accepts
    // nothing.
    touches({"A 10 08:00 gate", "B 10 08:05 yard"});
    Host host;
    frmRptIncidentParam dialog(host);
    Child<QDateEdit>(dialog, "dtpStartDate")->setDate(QDate(2026, 3, 10));
    Child<QDateEdit>(dialog, "dtpEndDate")->setDate(QDate(2026, 3, 10));
    // Reader A touched no site South.
    Child<QComboBox>(dialog, "cboReader")->setCurrentText("Guard A");
    Child<QComboBox>(dialog, "cboSite")->setCurrentText("South Site");
    BoxRecorder boxes;
    // The dialog path must open no preview when nothing is accepted.
    QVERIFY(!WithPreview([&] { dialog.cmdPrintPreview_Click(); }));
    QCOMPARE(boxes.texts(), QStringList{box});
    // This box uses the Warning icon, where the incident report's empty result uses Information.
    QCOMPARE(boxes.boxes.first().icon, Boxes::Icon::Warning);
    // After the refusal both buttons are enabled again and no override cursor is left.
    QVERIFY(Child<QPushButton>(dialog, "cmdPrintPreview")->isEnabled());
    QVERIFY(Child<QPushButton>(dialog, "cmdCancel")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(home->errorLog().isEmpty());
}

void tst_incidentreports::incidentDialogOpens() {
    // This reader has no description, and its ID sorts before the setup's readers.
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES ('0000000F', NULL)");
    Host host;
    BoxRecorder boxes;
    frmRptIncidentNew dialog(host);
    QVERIFY(boxes.boxes.isEmpty());
    // Both dates default to today. The end time is compared only to the minute.
    QCOMPARE(Child<QDateEdit>(dialog, "dtpStartDate")->date(), QDate::currentDate());
    QCOMPARE(Child<QDateEdit>(dialog, "dtpEndDate")->date(), QDate::currentDate());
    QCOMPARE(Child<QTimeEdit>(dialog, "dtpStartTime")->time(), QTime(0, 0));
    QCOMPARE(Child<QTimeEdit>(dialog, "dtpEndTime")->time().toString("HH:mm"), QString("23:59"));

    QTreeWidget* readers = dialog.lvwReaders();
    QStringList texts;
    for (int i = 0; i < readers->topLevelItemCount(); ++i) {
        texts << readers->topLevelItem(i)->text(0);
        QCOMPARE(readers->topLevelItem(i)->checkState(0), Qt::Checked);
    }
    // By ID; the description apart from the ID, as the other reports show it; none: the ID alone.
    QCOMPARE(texts, QStringList({"0000000F", "10000001 - Guard A", "10000002 - Guard B"}));

    // Only the buttons of event books are listed. The location buttons and the user group's Note
    // do not appear.
    QTreeWidget* events = dialog.lvwEvents();
    QCOMPARE(events->headerItem()->text(0), QString("Select Incident/s"));
    QCOMPARE(events->topLevelItemCount(), 2);
    QCOMPARE(events->topLevelItem(0)->text(0), kWindowHeading);
    // The tooltip is the button's description, as written by addSiteSetup.
    QCOMPARE(events->topLevelItem(0)->toolTip(0), QString("Broken Window (description)"));
    QCOMPARE(events->topLevelItem(1)->text(0), kDoorHeading);
    QVERIFY(Child<QPushButton>(dialog, "cmdPrintPreview")->isEnabled());
}

// "All" and "None" tick one list only; nothing ticked is refused with its message.
void tst_incidentreports::incidentDialogTicks() {
    Host host;
    frmRptIncidentNew dialog(host);
    const auto ticked = [](QTreeWidget* list) {
        int n = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            n += list->topLevelItem(i)->checkState(0) == Qt::Checked;
        return n;
    };
    // cmdReaders_1 unticks every reader and leaves the events as they were.
    Child<QPushButton>(dialog, "cmdReaders_1")->click();
    QCOMPARE(ticked(dialog.lvwReaders()), 0);
    // Both incident buttons stay ticked, so the refusal that follows is for the readers alone.
    QCOMPARE(ticked(dialog.lvwEvents()), 2);
    BoxRecorder boxes;
    QVERIFY(!WithPreview([&] { dialog.cmdPrintPreview_Click(); }));
    QCOMPARE(boxes.texts(),
             QStringList{"There must be at least one reader selected to create a report"});

    // cmdReaders_0 ticks every reader again. cmdEvents_1 then unticks only the events.
    Child<QPushButton>(dialog, "cmdReaders_0")->click();
    Child<QPushButton>(dialog, "cmdEvents_1")->click();
    QCOMPARE(ticked(dialog.lvwReaders()), 2);
    QCOMPARE(ticked(dialog.lvwEvents()), 0);
    QVERIFY(!WithPreview([&] { dialog.cmdPrintPreview_Click(); }));
    // last() is used because the recorder still holds the first box.
    QCOMPARE(boxes.texts().last(),
             QString("There must be at least one event selected to create a report"));
    QVERIFY(Child<QPushButton>(dialog, "cmdPrintPreview")->isEnabled());
    QVERIFY(Child<QPushButton>(dialog, "cmdCancel")->isEnabled());
}

void tst_incidentreports::incidentDialogWithoutButtons() {
    // The LIKE pattern removes both incident buttons, which leaves the event book empty.
    gConn->Execute("DELETE FROM tblButtons WHERE tButtonCode LIKE '00B%'");
    Host host;
    BoxRecorder boxes;
    frmRptIncidentNew dialog(host);
    // The refusal box is shown while the dialog is being built, and no preview can be asked for
    // afterwards.
    QCOMPARE(boxes.texts(),
             QStringList{"There must be at least one event selected to create a report"});
    // Only printing is disabled. The readers are still listed.
    QVERIFY(!Child<QPushButton>(dialog, "cmdPrintPreview")->isEnabled());
    QCOMPARE(dialog.lvwReaders()->topLevelItemCount(), 2);
}

void tst_incidentreports::incidentDialogShowsWhole_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("German") << 2;
}

// The dialog as it opens, with names and descriptions at their length limits and an "&" in a
// name: every entry of both lists shows whole, over more lines where it must, nothing is behind
// a scroll bar, and an assistive client hears each entry as the screen shows it.
void tst_incidentreports::incidentDialogShowsWhole() {
    QFETCH(int, language);
    // The language is switched and the dictionary reopened before the dialog is made, so its texts
    // are built in that language.
    gTranslator->language = language;
    gTranslator->Open();
    // The forms' own texts pass through this translator once it is installed.
    DictionaryQtTranslator forms(*gTranslator); // as the program installs it
    QCoreApplication::installTranslator(&forms);
    const QString book = "Incident Book Staff Affai", reader = "FFFFFFFF",
                  readerDesc = "Wachmann O'Neill & Co, Nachtschicht Tor 3 (Ersatz)";
    const QStringList names{"Broken Window & Door ffi9", "WWWWWWWWWWWWWWWWWWWWWWWWW"};
    // The two button names and the book name must each be exactly 25 characters and the
    // description exactly 50. A change in the test data cannot then quietly drop the limits.
    for (const QString& text : names + QStringList{book})
        QCOMPARE(text.size(), 25);
    QCOMPARE(readerDesc.size(), 50);
    const qint64 bookId =
        gConn->Insert("INSERT INTO tblListItems (tName, tDesc, wType) VALUES (?, '', 2)", {book});
    // The codes 00BFF0 and 00BFF1 are built from the loop index. The long event entry is looked
    // for by the first of them.
    for (int i = 0; i < names.size(); ++i)
        gConn->Insert("INSERT INTO tblButtons (lParentID, tButtonCode, tButtonName, tButtonDesc) "
                      "VALUES (?, ?, ?, 'Every Office Affair incident and the staffing here')",
                      {bookId, QString("00BFF%1").arg(i), names.at(i)});
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES (?, ?)",
                   {reader, readerDesc});

    Host host;
    // The dialog comes from the program's factory rather than from the class directly, and is
    // shown so that layout and wrapping happen.
    const std::unique_ptr<QDialog> dialog = MakeIncidentReportDialog(host, "Incident Report");
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(Child<QPushButton>(*dialog, "cmdReaders_0")->text(), Translate("All"));
    // A screenshot per language is saved only when the environment variable is set. The test
    // itself does not depend on it.
    if (qEnvironmentVariableIsSet("TREVANO_KEEP_PNG"))
        dialog->grab().save(qEnvironmentVariable("TREVANO_KEEP_PNG") +
                            QString("/incident-dialog-%1.png").arg(language));
    auto* readers = Child<QTreeWidget>(*dialog, "lvwReaders");
    auto* events = Child<QTreeWidget>(*dialog, "lvwEvents");
    // An invalid index is returned unless exactly one entry has that text, so a duplicate or
    // missing entry fails the check below.
    const auto row = [](QTreeWidget* list, const QString& text) {
        const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        return found.size() == 1 ? list->indexFromItem(found.first()) : QModelIndex();
    };
    const QModelIndex longReader = row(readers, reader + " - " + readerDesc);
    const QModelIndex longEvent = row(events, names.at(0) + " [00BFF0] -- " + book);
    QVERIFY(longReader.isValid() && longEvent.isValid());
    // QTRY_VERIFY keeps retrying until the timeout, since the rows' wrapping can settle after the
    // window is first exposed.
    QTRY_VERIFY(Wrapped(readers, longReader));
    QTRY_VERIFY(Wrapped(events, longEvent));
    for (QTreeWidget* list : {readers, events}) {
        // Each check returns an empty string when nothing is cut. Otherwise it names what is cut,
        // and QCOMPARE then shows that name.
        QCOMPARE(FirstCutCell(list), QString());
        QCOMPARE(HeadingsOrWidthCut(list), QString());
        // A horizontal scroll maximum of 0 means the whole width is visible without scrolling.
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        // Each entry by its accessible name, "&" and all.
        QStringList shown, heard;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << list->topLevelItem(i)->text(0);
        // Header children are skipped so that only the entries are compared, one for one, with the
        // item texts.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; i < a->childCount(); ++i)
            if (a->child(i)->role() != QAccessible::ColumnHeader)
                heard << a->child(i)->text(QAccessible::Name);
        QCOMPARE(heard, shown);
    }
}

// The whole road from the dialog: the rows while the preview shows, the printed page, an
// empty table afterwards, and no scratch table of the other report left when it closes.
void tst_incidentreports::incidentReportPrinted() {
    // These two company info lines are expected in the page header of the PDF.
    gCompanyInfo[1] = "ACME Security";
    gCompanyInfo[4] = "North Gate Lodge";
    // B's window at 08:20 follows B's yard at 08:05. Both window incidents are therefore listed,
    // each at its own reader's location.
    touches({"A 10 08:00 gate", "B 10 08:05 yard", "A 10 08:10 window", "B 10 08:20 window"});
    // A leftover scratch table of the sites report, made here, must be gone once this dialog is
    // rejected.
    gConn->Execute("CREATE TABLE tblTempIncident (tDate VARCHAR NULL)");
    Host host;
    frmRptIncidentNew dialog(host);
    dialog.setWindowTitle("Incident Report");
    Child<QDateEdit>(dialog, "dtpStartDate")->setDate(QDate(2026, 3, 10));
    Child<QDateEdit>(dialog, "dtpEndDate")->setDate(QDate(2026, 3, 10));
    // The start time is 07:30, and the page's From line must show it.
    Child<QTimeEdit>(dialog, "dtpStartTime")->setTime(QTime(7, 30));
    const QString pdf = home->file("incident.pdf");
    FileAnswers files({pdf});
    QStringList rows;
    QString title;
    bool buttonsOff = false;
    // The rows, the title and the button states are read inside the callback, while the preview is
    // open, because the table is empty afterwards.
    QVERIFY(WithPreview([&] { dialog.cmdPrintPreview_Click(); },
                        [&](ReportPreview& preview) {
                            rows = reportTempRows();
                            title = preview.windowTitle();
                            // Both buttons must be disabled while the preview is open.
                            buttonsOff =
                                !Child<QPushButton>(dialog, "cmdPrintPreview")->isEnabled() &&
                                !Child<QPushButton>(dialog, "cmdCancel")->isEnabled();
                            QVERIFY(preview.SaveAsPdf());
                        }));
    // Open Door is chosen as well but never touched, so its section shows kNone after the
    // window's.
    const QStringList door{"||", kDoorHeading + "||", "||" + kNone};
    QCOMPARE(rows, expand(QStringList{"||", kWindowHeading + "||",
                                      "|{10} 08:00|Gate, North Site,  Reader 10000001",
                                      "|{10} 08:05|Yard, South Site,  Reader 10000002"} +
                          door));
    QCOMPARE(title, QString("Incident Report"));
    QVERIFY(buttonsOff);
    // The report's scratch rows are removed once the preview closes.
    QVERIFY(reportTempRows().isEmpty());
    QVERIFY(Child<QPushButton>(dialog, "cmdPrintPreview")->isEnabled());

    // The saved PDF is read back as lines of text for the order check below.
    const QStringList lines = PdfLines(pdf);
    QString missing;
    // On failure the message gives the first missing text and then every line that was read.
    QVERIFY2(
        inOrder(lines,
                expand({"Print Date:", "TK-22 Trevano Reports", "Page 1 / 1", "ACME Security",
                        "North Gate Lodge", "Incident Report", "From: {10} 07:30", "To: {10} 23:59",
                        kWindowHeading, "{10} 08:00 Gate, North Site, Reader 10000001",
                        "{10} 08:05 Yard, South Site, Reader 10000002", kDoorHeading, kNone,
                        "End Of Report"}),
                &missing),
        qPrintable(missing + "\n" + lines.join('\n')));

    // Rejecting the dialog must drop the tblTempIncident table created above.
    dialog.reject();
    QVERIFY(!TableExists("tblTempIncident"));
    QVERIFY(home->errorLog().isEmpty());
}

void tst_incidentreports::incidentChoices_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    // "alarm" and "Alarm" differ only in case, as do the books "INCIDENT BOOK" and "Incident
    // Book". "Zone" lies in a book whose name sorts first.
    const QString lower = "alarm [00B004] INCIDENT BOOK", upper = "Alarm [00B003] Incident Book",
                  window = "Broken Window [00B001] Incident Book",
                  door = "Open Door [00B002] Incident Book", zone = "Zone [00B005] alarm book";
    // The sites dialog's list of events.
    QTest::newRow("by name") << int(IncidentOrder::ByName)
                             << QStringList{lower, upper, window, door, zone};
    // The incident dialog's: books of the same name in another case are one book to the order.
    QTest::newRow("by book") << int(IncidentOrder::ByBook)
                             << QStringList{zone, lower, upper, window, door};
}

// The buttons of the event books, and no others. "alarm" and "Alarm" tie: the one added first
// comes first, though its code and its book's ID come later.
void tst_incidentreports::incidentChoices() {
    // The order arrives as an int because QTest columns hold it that way, and it is cast back
    // below.
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    {
        FixtureWrite write;
        const auto book = [](const QString& name) {
            return gConn->Insert("INSERT INTO tblListItems (tName, tDesc, wType) VALUES (?, '', 2)",
                                 {name});
        };
        const auto button = [](qint64 parent, const QString& code, const QString& name,
                               const QVariant& description) {
            gConn->Insert("INSERT INTO tblButtons (lParentID, tButtonCode, tButtonName, "
                          "tButtonDesc) VALUES (?, ?, ?, ?)",
                          {parent, code, name, description});
        };
        // This book is added after the setup's "Incident Book", so it gets the higher ID.
        const qint64 sameName = book("INCIDENT BOOK");
        const qint64 alarms = book("alarm book");
        // A NULL description must come back equal to the text the row query reads for it.
        button(sameName, "00B004", "alarm", QVariant());
        // "Alarm" goes into the setup's book with code 00B003, after "alarm" has been added with
        // 00B004.
        button(groupId("Incident Book"), "00B003", "Alarm", "first");
        button(alarms, "00B005", "Zone", "zone");
        // No list item has ID alarms + 100, so this button has no book and must not be offered.
        button(alarms + 100, "00B006", "Group gone", "");
        write.commit();
    }
    QStringList shown;
    // For ByBook, "alarm book" sorts before the incident books. Inside the tied book the names
    // then run alarm, Alarm, Broken Window, Open Door.
    for (const IncidentChoice& choice : IncidentChoices(*gConn, IncidentOrder(order))) {
        shown << choice.name + " [" + choice.code + "] " + choice.book;
        const DbRow row =
            gConn
                ->Query("SELECT ID, tButtonDesc FROM tblButtons WHERE tButtonCode = ?",
                        {choice.code})
                .first();
        QCOMPARE(choice.id, row.integer("ID"));
        // Every choice must carry the ID and description of the button row with its code.
        QCOMPARE(choice.description, row.text("tButtonDesc"));
    }
    QCOMPARE(shown, expected);

    // Books without buttons offer none, whatever the other groups hold.
    gConn->Execute("DELETE FROM tblButtons WHERE tButtonCode LIKE '00B%'");
    // Only the 00B buttons are removed. The location and user-group buttons remain and still give
    // no choices.
    QCOMPARE(IncidentChoices(*gConn, IncidentOrder(order)).size(), 0);
}

// The sites, by name and then ID; the other groups are no sites.
void tst_incidentreports::siteChoices() {
    const qint64 north = groupId("North Site"), south = groupId("South Site");
    const auto add = [](const QString& name, int type) {
        return gConn->Insert("INSERT INTO tblListItems (tName, tDesc, wType) VALUES (?, '', ?)",
                             {name, type});
    };
    // "NORTH SITE" ties with "North Site" when case is ignored. Its later ID puts it after that
    // site.
    const qint64 upper = add("NORTH SITE", 1);
    const qint64 annex = add("Annex", 1);
    add("A book", 2);
    add("A group", 0);
    QStringList shown;
    for (const SiteChoice& site : SiteChoices(*gConn))
        shown << site.name + "=" + QString::number(site.id);
    const auto entry = [](const QString& name, qint64 id) {
        return name + "=" + QString::number(id);
    };
    // Annex sorts first by name. The tie between the North names is settled by ID. The book and
    // the group are absent.
    QCOMPARE(shown, QStringList({entry("Annex", annex), entry("North Site", north),
                                 entry("NORTH SITE", upper), entry("South Site", south)}));

    // Deleting every type-1 item leaves the other groups in place, and still no site is offered.
    gConn->Execute("DELETE FROM tblListItems WHERE wType = 1");
    QCOMPARE(SiteChoices(*gConn).size(), 0);
}

void tst_incidentreports::sitesDialogLists() {
    // Same name as an incident button: only the incident button is an event.
    gConn->Insert("INSERT INTO tblButtons (lParentID, tButtonCode, tButtonName) VALUES (?, "
                  "'00A003', 'Open Door')",
                  {groupId("North Site")});
    // An empty description makes this reader appear by its position in the list.
    gConn->Execute("INSERT INTO tblReaders (tReaderId, tDescription) VALUES ('10000003', '')");
    Host host;
    frmRptIncidentParam dialog(host);
    const auto entries = [&](const char* name) {
        QComboBox* list = Child<QComboBox>(dialog, name);
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i) + "=" + list->itemData(i).toString();
        return out;
    };
    const QString window = QString::number(buttonId("Broken Window"));
    const QString door =
        QString::number(gConn->Query("SELECT ID FROM tblButtons WHERE tButtonCode = '00B002'")
                            .first()
                            .integer("ID"));
    // Each entry's data is the button ID, and "All" carries -1. The location button named Open
    // Door is absent.
    QCOMPARE(entries("cboEvent"),
             QStringList({"All=-1", "Broken Window=" + window, "Open Door=" + door}));
    QCOMPARE(entries("cboSite"),
             QStringList({"All=-1", "North Site=" + QString::number(groupId("North Site")),
                          "South Site=" + QString::number(groupId("South Site"))}));
    // Keyed by position; an empty description is "Reader" and the position from 1.
    QCOMPARE(entries("cboReader"), QStringList({"All=-1", "Guard A=0", "Guard B=1", "Reader 3=2"}));
    // Every combo starts on "All".
    for (const char* list : {"cboEvent", "cboReader", "cboSite"})
        QCOMPARE(Child<QComboBox>(dialog, list)->currentIndex(), 0);
    QCOMPARE(Child<QDateEdit>(dialog, "dtpStartDate")->date(), QDate::currentDate());
    QCOMPARE(Child<QTimeEdit>(dialog, "dtpStartTime")->time(), QTime(0, 0));
    // The sites dialog's end time defaults to 23:59:59, with seconds.
    QCOMPARE(Child<QTimeEdit>(dialog, "dtpEndTime")->time(), QTime(23, 59, 59));
}

void tst_incidentreports::sitesReportPrinted_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("expected");
    // The texts are checked in page order, with the filter labels in two columns. The header line
    // is built from the translated column names.
    QTest::newRow("English") << 0
                             << QStringList{"Incidents And Locations Report",
                                            "Event : All",
                                            "From: {10} 08:15",
                                            "Reader : All",
                                            "To: {10} 08:16",
                                            "Site : North Site",
                                            "Date / Time Reader Name Site Location Incident",
                                            "{10} 08:15 Guard A North Site Gate",
                                            "{10} 08:16 Guard A North Site Gate Broken Window",
                                            "End Of Report"};
    QTest::newRow("German") << 2
                            << QStringList{"Bericht Vorfälle und Standorte",
                                           "Ereignis : Alle",
                                           "Von: {10} 08:15",
                                           "Lesegerät : Alle",
                                           "Bis: {10} 08:16",
                                           "Objekt : North Site",
                                           "Datum / Uhrzeit Name des Lesegeräts Objekt Standort "
                                           "Vorfall",
                                           "{10} 08:15 Guard A North Site Gate",
                                           "{10} 08:16 Guard A North Site Gate Broken Window",
                                           "Ende des Berichts"};
}

// From the dialog: the minute bounds (second 0 of the start, second 59 of the end), the
// site filter against two readers interleaved, the printed page, a fresh table for a
// second preview and the table dropped when the dialog closes.
void tst_incidentreports::sitesReportPrinted() {
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    home->openGlobals(language);
    // Tracing the range 08:15:00 to 08:16:59: A's yard at 08:14:59 and A's window at 08:17:00 fall
    // outside. The other four touches are read.
    touches({"A 10 08:14:59 yard", "A 10 08:15:00 gate", "B 10 08:15:30 yard",
             "B 10 08:16:00 window", "A 10 08:16:59 window", "A 10 08:17:00 window"});
    Host host;
    frmRptIncidentParam dialog(host);
    dialog.setWindowTitle("Incident Report with Sites");
    for (const char* name : {"dtpStartDate", "dtpEndDate"})
        Child<QDateEdit>(dialog, name)->setDate(QDate(2026, 3, 10));
    // The seconds given here (40) must drop to 0 for the start.
    Child<QTimeEdit>(dialog, "dtpStartTime")->setTime(QTime(8, 15, 40));
    // The seconds given here (10) must rise to 59 for the end, so A's window at 08:16:59 is
    // inside.
    Child<QTimeEdit>(dialog, "dtpEndTime")->setTime(QTime(8, 16, 10));
    // B's touches all lie at South, so the North filter leaves only A's gate and window.
    Child<QComboBox>(dialog, "cboSite")->setCurrentText("North Site");
    const QString pdf = home->file("sites.pdf");
    FileAnswers files({pdf});
    QStringList rows;
    QString title;
    QVERIFY(WithPreview([&] { dialog.cmdPrintPreview_Click(); },
                        [&](ReportPreview& preview) {
                            rows = tempIncidentRows();
                            title = preview.windowTitle();
                            QVERIFY(!QApplication::overrideCursor());
                            QVERIFY(preview.SaveAsPdf());
                        }));
    // The rows hold minutes only: 08:16:59 is shown as 08:16.
    QCOMPARE(rows, expand(QStringList{"{10}|08:15|Guard A|North Site|Gate|",
                                      "{10}|08:16|Guard A|North Site|Gate|Broken Window"}));
    QCOMPARE(title, Translate("Incidents And Locations Report"));
    QString missing;
    const QStringList lines = PdfLines(pdf);
    QVERIFY2(inOrder(lines, expand(expected), &missing),
             qPrintable(missing + "\n" + lines.join('\n')));

    // The rows stay until the next preview, which starts from an empty table.
    QCOMPARE(tempIncidentRows().size(), 2);
    // The second preview asks for all sites but only Guard B. Its table holds only B's two rows,
    // so the earlier rows were cleared first.
    Child<QComboBox>(dialog, "cboSite")->setCurrentIndex(0);
    Child<QComboBox>(dialog, "cboReader")->setCurrentText("Guard B");
    QVERIFY(WithPreview([&] { dialog.cmdPrintPreview_Click(); },
                        [&](ReportPreview&) { rows = tempIncidentRows(); }));
    QCOMPARE(rows, expand(QStringList{"{10}|08:15|Guard B|South Site|Yard|",
                                      "{10}|08:16|Guard B|South Site|Yard|Broken Window"}));
    QVERIFY(!QApplication::overrideCursor());
    // Rejecting the dialog drops the scratch table, which stayed between the previews.
    dialog.reject();
    QVERIFY(!TableExists("tblTempIncident"));
    QVERIFY(home->errorLog().isEmpty());
}

void tst_incidentreports::previewFailures_data() {
    QTest::addColumn<bool>("sites");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("boxShown");
    QTest::newRow("incident report: shown")
        << false << "cmdPrintPreview_Click of Form frmRptIncidentNew" << true;
    QTest::newRow("with sites: shown")
        << true << "cmdPrintPreview_Click of Form frmRptIncidentParam" << true;
}

void tst_incidentreports::previewFailures() {
    QFETCH(bool, sites);
    QFETCH(QString, label);
    QFETCH(bool, boxShown);
    Host host;
    std::unique_ptr<QDialog> dialog;
    if (sites)
        dialog = std::make_unique<frmRptIncidentParam>(host);
    else
        dialog = std::make_unique<frmRptIncidentNew>(host);
    // The table is dropped after the dialog is built, so the dialog's lists fill normally and only
    // the preview's query fails.
    gConn->Execute("DROP TABLE tblEvents");
    BoxRecorder boxes;
    // This answers the one error box the failure raises.
    boxes.answers << Boxes::AnswerOk;
    QVERIFY(!WithPreview([&] {
        if (sites)
            static_cast<frmRptIncidentParam*>(dialog.get())->cmdPrintPreview_Click();
        else
            static_cast<frmRptIncidentNew*>(dialog.get())->cmdPrintPreview_Click();
    }));
    QCOMPARE(boxes.boxes.size(), boxShown ? 1 : 0);
    if (boxShown)
        QVERIFY(boxes.boxes.first().text.contains(label));
    // The log line must name the handler and carry the SQLite message for the missing table.
    QVERIFY2(home->errorLog().contains(" in " + label + "\t(no such table: tblEvents"),
             qPrintable(home->errorLog()));
    // After the failure the dialog is usable again: both buttons are enabled and no busy cursor is
    // left.
    QVERIFY(Child<QPushButton>(*dialog, "cmdPrintPreview")->isEnabled());
    QVERIFY(Child<QPushButton>(*dialog, "cmdCancel")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

TREVANO_TEST_MAIN(tst_incidentreports)
#include "tst_incidentreports.moc"
