// The tour editor, its interval dialog and the editing of a tour's point list, on a real
// database and real windows.
#include "ModalScript.h"
#include "Settings.h"
#include "TestHome.h"
#include "TestMain.h"
#include "cTourPointList.h"
#include "frmEditTime.h"
#include "frmEditTour.h"
#include "frmMDISetup.h"
#include "frmMain.h"
#include "mEditTour.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"
#include "mSetup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {

// Inserts a group row with an empty description and returns the ID that gConn->Insert gives back,
// which addButton takes as the parent. init passes type 1 for North and East and type 2 for
// Incidents, whose button editTourRowWithoutLocations expects not to count as a location.
qint64 addGroup(const QString& name, int type) {
    return gConn->Insert("INSERT INTO tblListItems (tName, tDesc, wType) VALUES (?, '', ?)",
                         {name, type});
}

// Each button's description is its name plus " desc". Tour points refer to a button only by
// tButtonCode, so deleting a button, as several tests do, leaves points whose code matches
// nothing.
void addButton(qint64 group, const QString& code, const QString& name) {
    gConn->Insert("INSERT INTO tblButtons (lParentID, tButtonCode, tButtonName, tButtonDesc) "
                  "VALUES (?, ?, ?, ?)",
                  {group, code, name, name + " desc"});
}

// Every tour starts with tolerance 5, a start time of midnight and a one-blank description;
// editTourRow reads these columns back to see what a save changed.
qint64 addTour(const QString& name) {
    return gConn->Insert("INSERT INTO tblTours (tName, tDesc, iTolerance, dtStartTime) "
                         "VALUES (?, ' ', 5, '00:00:00')",
                         {name});
}

// The index is stored exactly as given, so tests can lay down gaps (5, 9, 12) and check that a
// save renumbers. The time is the interval as "HH:MM:SS", e.g. "01:30:00" for 90 minutes.
void addPoint(qint64 tour, int index, const QString& time, const QString& code) {
    gConn->Insert("INSERT INTO tblTourPoints (lParentID, lIndex, dtTime, tButtonCode) "
                  "VALUES (?, ?, ?, ?)",
                  {tour, index, time, code});
}

// "index time code" of each stored point in order.
QStringList storedPoints(qint64 tour) {
    QStringList out;
    // Ordering by lIndex makes the list follow the saved order. The fields are joined as stored,
    // e.g. "2 00:10:00 00000A", so a comparison also checks the numbering and the time format.
    for (const DbRow& r : gConn->Query("SELECT lIndex, dtTime, tButtonCode FROM tblTourPoints "
                                       "WHERE lParentID = ? ORDER BY lIndex",
                                       {tour}))
        out << QString("%1 %2 %3").arg(r.text("lIndex"), r.text("dtTime"), r.text("tButtonCode"));
    return out;
}

// Column `column` of every row of a list.
QStringList column(QTreeWidget* list, int column) {
    QStringList out;
    // Only top-level rows are read, and an empty list gives an empty QStringList.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// "ABC" as tour points whose codes are the letters.
cTourPointList letters(const QString& order) {
    cTourPointList list;
    for (QChar c : order)
        list.Add({10, QString(), QString(c), QString(c)});
    return list;
}

QString order(const cTourPointList& list) {
    QString out;
    // Concatenates the codes in list order. Because letters() uses one-character codes, the result
    // spells the order directly, e.g. "BAC" after moving B up.
    for (const cTourPoint& p : list.Items())
        out += p.buttonCode;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after every one, and
// first runs a slot's _data companion to supply the rows it reads with QFETCH.
class tst_touredit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listEditing_data();
    void listEditing();
    void saveChecks_data();
    void saveChecks();
    void saveAndReload();
    void failedSaveKeepsFormerPoints();
    void intervalDialog_data();
    void intervalDialog();
    void storedDefaultInterval_data();
    void storedDefaultInterval();
    void intervalEditingSetsTheDefault();
    void expectedTimesWrap();
    void buttonsAndKeys();
    void stateOnOpening_data();
    void stateOnOpening();
    void dragAndDrop();
    void editTourRow();
    void editTourRowWithoutLocations();
    void editTourRowFailedWrite();
    void goneTourGetsNoPoints();
    void editFromThePage();
    void pageWithoutLocations();

private:
    // The editor on `tour` (shown, not modal), as the setup page opens it.
    std::unique_ptr<frmEditTour> openEditor(qint64 tour, const QString& name = "Tour 001");

    // Entered in init and left in cleanup; the value enter returns decides whether the fixture
    // rows are rebuilt or only the tour points are cleared.
    RowHome home;
    // Set by init when it writes the fixture. When init returns early they keep the values from an
    // earlier full setup, which saveChecks relies on through tour1.
    qint64 north = 0, east = 0, tour1 = 0, tour2 = 0;
};

void tst_touredit::init() {
    // The rows of these change no more than the first tour's points.
    const QByteArray function = QTest::currentTestFunction();
    // Only these three tests take the early path: listEditing and intervalDialog touch no tables,
    // and saveChecks writes only the first tour's points, so clearing tblTourPoints is enough to
    // start each of them clean.
    if (home.enter(function == "listEditing" || function == "saveChecks" ||
                   function == "intervalDialog")) {
        // Every saveChecks row adds points to tour1, so without this delete each row would find
        // the previous row's points.
        gConn->Execute("DELETE FROM tblTourPoints");
        return;
    }
    home->openGlobals();
    // The fixture inserts are made between this and write.commit(). Groups are inserted before
    // their buttons because each button row needs its group's ID.
    FixtureWrite write;
    // Sites are listed by name: East first.
    north = addGroup("North", 1);
    addButton(north, "00000A", "Gate");
    addButton(north, "00000B", "Dock");
    addButton(north, "00000C", "Yard");
    east = addGroup("East", 1);
    addButton(east, "0000E1", "Office");
    // The Incidents group and its one button remain when tests delete the North and East buttons,
    // which lets them check that such a button does not make a location.
    addButton(addGroup("Incidents", 2), "0000F1", "Fire");
    // Both names appear in the existing-names list that openEditor passes, so renaming one tour to
    // the other's name is refused.
    tour1 = addTour("Tour 001");
    tour2 = addTour("Tour 002");
    write.commit();
}

void tst_touredit::cleanup() {
    home.leave();
}

std::unique_ptr<frmEditTour> tst_touredit::openEditor(qint64 tour, const QString& name) {
    // The editor is set up as the setup page would set it up, and Populate runs only once every
    // value is in. saveAndReload shows the list holding the tour's stored points once this
    // returns.
    auto editor = std::make_unique<frmEditTour>();
    editor->setGroupID(tour);
    editor->setTolerance(5);
    editor->setListName(name);
    editor->setListDesc(" ");
    editor->setExistingNames({"Tour 001", "Tour 002"});
    // The seconds are dropped in the expected-time column: with 10-minute intervals the first
    // points show 08:10, 08:20 and so on.
    editor->setStartTime(QTime(8, 0, 42));
    editor->Populate();
    // show() rather than a modal run keeps the editor non-modal, so a test can click its buttons
    // directly and read its state after a save has hidden it.
    editor->show();
    return editor;
}

// Each case starts from the points "ABC" (or as given) and runs one operation: the order
// afterwards and the position selected (the moved, added or following point).
void tst_touredit::listEditing_data() {
    // The meaning of a and b depends on op. For "move", a is the point's 1-based position and b
    // the position it is dropped before, where count + 1 means the end. "promote", "demote" and
    // "remove" use a alone. "add" inserts before position a, with 0 meaning the end.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("result");
    // The value the operation returns: the position to select, or 0 when nothing is left or
    // nothing was removed.
    QTest::addColumn<int>("selected");
    QTest::newRow("up") << "ABC"
                        << "move" << 2 << 1 << "BAC" << 1;
    QTest::newRow("down") << "ABC"
                          << "move" << 2 << 4 << "ACB" << 3;
    QTest::newRow("down on the last") << "ABC"
                                      << "move" << 3 << 5 << "ABC" << 3;
    QTest::newRow("up on the first") << "ABC"
                                     << "move" << 1 << 0 << "ABC" << 1;
    QTest::newRow("drop on itself") << "ABC"
                                    << "move" << 2 << 2 << "ABC" << 2;
    QTest::newRow("drop on the next row") << "ABC"
                                          << "move" << 1 << 2 << "ABC" << 1;
    // Trace: A at row 1, dropped before row 3, goes in front of C. That gives BAC with A now at
    // position 2, while dropping before row 2 ("drop on the next row") leaves A where it was.
    QTest::newRow("drop two rows lower") << "ABC"
                                         << "move" << 1 << 3 << "BAC" << 2;
    QTest::newRow("drop below the last") << "ABC"
                                         << "move" << 1 << 4 << "BCA" << 3;
    QTest::newRow("drop on row 1") << "ABC"
                                   << "move" << 3 << 1 << "CAB" << 1;
    QTest::newRow("promote first") << "ABC"
                                   << "promote" << 1 << 0 << "ABC" << 1;
    // Demote swaps the point with the next one and returns its new position: B at 2 gives ACB,
    // selected 3. On the last point nothing moves and the position stays 3.
    QTest::newRow("demote middle") << "ABC"
                                   << "demote" << 2 << 0 << "ACB" << 3;
    QTest::newRow("demote last") << "ABC"
                                 << "demote" << 3 << 0 << "ABC" << 3;
    QTest::newRow("add at the end") << "ABC"
                                    << "add" << 0 << 0 << "ABCX" << 4;
    QTest::newRow("add at marker 2") << "ABC"
                                     << "add" << 2 << 0 << "AXBC" << 2;
    QTest::newRow("add below the last") << "ABC"
                                        << "add" << 4 << 0 << "ABCX" << 4;
    QTest::newRow("add to an empty tour") << ""
                                          << "add" << 1 << 0 << "X" << 1;
    // After a removal the selection goes to the point that followed, or to the new last point when
    // the last was removed. Removing the only point returns 0.
    QTest::newRow("remove middle") << "ABC"
                                   << "remove" << 2 << 0 << "AC" << 2;
    QTest::newRow("remove last") << "ABC"
                                 << "remove" << 3 << 0 << "AB" << 2;
    QTest::newRow("remove only") << "A"
                                 << "remove" << 1 << 0 << "" << 0;
    QTest::newRow("remove nothing") << "ABC"
                                    << "remove" << 0 << 0 << "ABC" << 0;
}

void tst_touredit::listEditing() {
    QFETCH(QString, start);
    QFETCH(QString, op);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, result);
    QFETCH(int, selected);
    cTourPointList list = letters(start);
    // Starts at -1, which no row expects, so an op name not handled below fails the second
    // comparison.
    int got = -1;
    if (op == "move")
        got = list.MoveTourPoint(a, b);
    else if (op == "promote")
        got = list.Promote(a);
    else if (op == "demote")
        got = list.Demote(a);
    else if (op == "add")
        got = list.Add({10, {}, "X", "X"}, a);
    else if (op == "remove")
        got = list.Remove(a);
    QCOMPARE(order(list), result);
    QCOMPARE(got, selected);
}

// The checks of "&Save" in their order: the first that fails shows its text and nothing is
// written; otherwise the points are replaced and the editor closes.
void tst_touredit::saveChecks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QList<int>>("intervals");
    QTest::addColumn<QString>("tolerance");
    QTest::addColumn<QString>("message"); // empty: saved

    // The messages are compared as whole strings, including the two spaces after the first
    // sentence.
    const QString used = "That name is already used.  Please enter another name.";
    const QString noName = "You must enter a name for this group";
    const QString twice = "Cannot assign two sequential tour points with the same location";
    const QString tolerance = "The tolerance value can only range from 0 to 59 minutes";
    const QString tooLong = "The total tour time can only range from 0 to 1439 minutes";
    const QStringList abc{"00000A", "00000B", "00000C"};
    const QList<int> tens{10, 10, 10};

    // The editor's own name is in the existing-names list yet is accepted, so only the other
    // tours' names count as used.
    QTest::newRow("unchanged name") << "Tour 001" << abc << tens << "5"
                                    << "";
    QTest::newRow("name in blanks") << "  Morning  " << abc << tens << "5"
                                    << "";
    QTest::newRow("other tour's name") << "Tour 002" << abc << tens << "5" << used;
    // Accepted: the used-name check compares case by case, so "tour 002" differs from "Tour 002".
    QTest::newRow("only the case differs") << "tour 002" << abc << tens << "5"
                                           << "";
    QTest::newRow("blanks only") << "   " << abc << tens << "5" << noName;
    // Only neighbouring points with the same code are refused; "A B A" below is saved.
    QTest::newRow("A A") << "Tour 001" << QStringList{"00000A", "00000A"} << QList<int>{5, 5} << "5"
                         << twice;
    QTest::newRow("A B A") << "Tour 001" << QStringList{"00000A", "00000B", "00000A"} << tens << "5"
                           << "";
    QTest::newRow("tolerance 59") << "Tour 001" << abc << tens << "59"
                                  << "";
    QTest::newRow("tolerance 60") << "Tour 001" << abc << tens << "60" << tolerance;
    QTest::newRow("tolerance -1") << "Tour 001" << abc << tens << "-1" << tolerance;
    QTest::newRow("tolerance empty") << "Tour 001" << abc << tens << "" << tolerance;
    QTest::newRow("tolerance letters") << "Tour 001" << abc << tens << "x" << tolerance;
    // ".5" passes the tolerance check while "x", "" and "-1" fail, so the text is read as a number
    // rather than required to be a whole number.
    QTest::newRow("tolerance .5 rounds to 0") << "Tour 001" << abc << tens << ".5"
                                              << "";
    // These two rows differ by one minute in the middle interval, one accepted and one refused, so
    // they pin the edge of the total-time check. The next row keeps a 1439-minute first interval
    // and still passes.
    QTest::newRow("1439 minutes") << "Tour 001" << abc << QList<int>{30, 1420, 9} << "5"
                                  << "";
    QTest::newRow("1440 minutes") << "Tour 001" << abc << QList<int>{30, 1421, 9} << "5" << tooLong;
    QTest::newRow("first interval not counted")
        << "Tour 001" << abc << QList<int>{1439, 1, 1} << "59"
        << "";
    QTest::newRow("no points") << "Tour 001" << QStringList() << QList<int>() << "59"
                               << "";
    // The last three rows each break two checks and expect the earlier check's message. Together
    // they fix the order: name, neighbouring duplicates, tolerance, total time.
    QTest::newRow("name before points")
        << "" << QStringList{"00000A", "00000A"} << QList<int>{5, 5} << "99" << noName;
    QTest::newRow("points before tolerance")
        << "Tour 001" << QStringList{"00000A", "00000A"} << QList<int>{5, 5} << "99" << twice;
    QTest::newRow("tolerance before time")
        << "Tour 001" << abc << QList<int>{0, 1439, 1439} << "99" << tolerance;
}

void tst_touredit::saveChecks() {
    QFETCH(QString, name);
    QFETCH(QStringList, codes);
    QFETCH(QList<int>, intervals);
    QFETCH(QString, tolerance);
    QFETCH(QString, message);
    // Stored with gaps in their numbers: a save numbers them 1, 2, 3 ...
    for (int i = 0; i < codes.size(); ++i)
        addPoint(tour1, (i + 1) * 10,
                 QString("%1:%2:00")
                     .arg(intervals[i] / 60, 2, 10, QChar('0'))
                     .arg(intervals[i] % 60, 2, 10, QChar('0')),
                 codes[i]);
    // Taken before the click so that a refused save can be checked to have written nothing.
    const QStringList before = storedPoints(tour1);
    auto editor = openEditor(tour1);
    Child<QLineEdit>(editor.get(), "txtName")->setText(name);
    Child<QLineEdit>(editor.get(), "txtTolerance")->setText(tolerance);
    // Created before the click so that any message box raised by "&Save" is recorded.
    BoxRecorder boxes;
    Child<QPushButton>(editor.get(), "cmdOK")->click();

    if (message.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList());
        // A save sets OK and hides the editor, and the name comes back trimmed, e.g. "  Morning  "
        // as "Morning".
        QVERIFY(editor->OK());
        QVERIFY(!editor->isVisible());
        QCOMPARE(editor->ListName(), name.trimmed());
        // Points are expected renumbered 1, 2, 3 with their times unchanged, e.g. the 1420-minute
        // point still "23:40:00".
        QStringList expected;
        for (int i = 0; i < codes.size(); ++i)
            expected << QString("%1 %2:%3:00 %4")
                            .arg(i + 1)
                            .arg(intervals[i] / 60, 2, 10, QChar('0'))
                            .arg(intervals[i] % 60, 2, 10, QChar('0'))
                            .arg(codes[i]);
        QCOMPARE(storedPoints(tour1), expected);
    } else {
        // On refusal exactly one box with the expected text appears, the editor stays open and the
        // stored points match those taken before the click.
        QCOMPARE(boxes.texts(), QStringList{message});
        QVERIFY(!editor->OK());
        QVERIFY(editor->isVisible());
        QCOMPARE(storedPoints(tour1), before);
    }
}

// Points stored with gaps in their numbers and one whose button was deleted: they load in
// order, the orphan with empty site and location; after a move they are saved numbered
// 1, 2, 3 with the orphan's code kept, and they load again as saved. Cancel writes nothing.
void tst_touredit::saveAndReload() {
    // Indexes 5, 9 and 12 leave gaps: the load must order by them and a save must renumber them.
    addPoint(tour1, 5, "00:10:00", "00000A");
    addPoint(tour1, 9, "01:30:00", "00000D"); // no such button
    addPoint(tour1, 12, "00:05:00", "0000E1");
    {
        // Each editor lives in its own block, so it is destroyed before the next one opens on the
        // same tour.
        auto editor = openEditor(tour1);
        auto* list = Child<QTreeWidget>(editor.get(), "lvwSelected");
        // The first column shows the interval in minutes: "00:10:00" gives 10 and "01:30:00" gives
        // 90.
        QCOMPARE(column(list, 0), QStringList({"10", "90", "5"}));
        // The orphan point shows an empty site and location but keeps its place in the list.
        QCOMPARE(column(list, 1), QStringList({"North", "", "East"}));
        QCOMPARE(column(list, 2), QStringList({"Gate", "", "Office"}));
        list->setCurrentItem(list->topLevelItem(0));
        Child<QPushButton>(editor.get(), "cmdMove_3")->click(); // Move Down
        Child<QPushButton>(editor.get(), "cmdCancel")->click();
        QVERIFY(!editor->OK());
        // Cancel after a move writes nothing: the stored rows still carry their original indexes
        // 5, 9 and 12.
        QCOMPARE(storedPoints(tour1),
                 QStringList({"5 00:10:00 00000A", "9 01:30:00 00000D", "12 00:05:00 0000E1"}));
    }
    {
        auto editor = openEditor(tour1);
        auto* list = Child<QTreeWidget>(editor.get(), "lvwSelected");
        list->setCurrentItem(list->topLevelItem(0));
        Child<QPushButton>(editor.get(), "cmdMove_3")->click();
        BoxRecorder boxes;
        // Moving the first point down swaps it with the orphan. The save writes D, A, E1 numbered
        // 1 to 3 and keeps the orphan's code, though it matches no button.
        Child<QPushButton>(editor.get(), "cmdOK")->click();
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(editor->OK());
    }
    const QStringList saved{"1 01:30:00 00000D", "2 00:10:00 00000A", "3 00:05:00 0000E1"};
    QCOMPARE(storedPoints(tour1), saved);
    // Reloading shows the saved order, with the orphan's empty location now first.
    auto again = openEditor(tour1);
    QCOMPARE(column(Child<QTreeWidget>(again.get(), "lvwSelected"), 2),
             QStringList({"", "Gate", "Office"}));
    QCOMPARE(storedPoints(tour2), QStringList()); // another tour's points are never touched
}

// A save whose second insert fails leaves the former points, shows the error box and keeps
// the editor open with the list as edited.
void tst_touredit::failedSaveKeepsFormerPoints() {
    addPoint(tour1, 1, "00:10:00", "00000A");
    addPoint(tour1, 2, "00:20:00", "00000B");
    const QStringList before = storedPoints(tour1);
    auto editor = openEditor(tour1);
    // Appends one point, so the edited list (three points) differs from the stored two.
    Child<QPushButton>(editor.get(), "cmdMove_0")->click(); // adds Gate as point 3
    // The save numbers points from 1, so the first insert succeeds and the insert of index 2
    // aborts. The test then expects the stored rows unchanged, so no part of the failed write may
    // remain.
    gConn->Execute("CREATE TEMP TRIGGER fail BEFORE INSERT ON tblTourPoints WHEN NEW.lIndex = 2 "
                   "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    BoxRecorder boxes;
    // Answers the error box with OK so that the click returns.
    boxes.answers = {Boxes::AnswerOk};
    Child<QPushButton>(editor.get(), "cmdOK")->click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().title, QString("Error"));
    QVERIFY2(boxes.texts().first().contains("cmdOK_Click of Form frmEditTour") &&
                 boxes.texts().first().contains("injected"),
             qPrintable(boxes.texts().first()));
    // The same failure is also written to the error log.
    QVERIFY(home->errorLog().contains("cmdOK_Click of Form frmEditTour"));
    QVERIFY(!editor->OK());
    QVERIFY(editor->isVisible());
    // The edited list is kept, so the user can retry without redoing the changes.
    QCOMPARE(editor->TourPoints().Count(), 3);
    QCOMPARE(storedPoints(tour1), before);

    // With the trigger gone, the same click saves all three points.
    gConn->Execute("DROP TRIGGER fail");
    Child<QPushButton>(editor.get(), "cmdOK")->click();
    QVERIFY(editor->OK());
    QCOMPARE(storedPoints(tour1).size(), 3);
}

void tst_touredit::intervalDialog_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");  // the Enter key in the box instead of "&OK"
    QTest::addColumn<int>("minutes"); // -1: refused
    QTest::newRow("0") << "0" << false << 0;
    QTest::newRow("1439") << "1439" << false << 1439;
    // Halves round to even: 12.5 gives 12 and 13.5 gives 14. 1439.5 below is refused rather than
    // rounded to 1440.
    QTest::newRow("12.5 to even") << "12.5" << false << 12;
    QTest::newRow("13.5 to even") << "13.5" << false << 14;
    // Surrounding blanks and a plus sign are accepted, while a second decimal point or an exponent
    // is refused.
    QTest::newRow("blanks and sign") << " +7 " << false << 7;
    QTest::newRow("Enter accepts") << "45" << true << 45;
    QTest::newRow("1440") << "1440" << false << -1;
    QTest::newRow("1439.5") << "1439.5" << false << -1;
    QTest::newRow("-1") << "-1" << false << -1;
    QTest::newRow("empty") << "" << false << -1;
    QTest::newRow("letters") << "abc" << true << -1;
    QTest::newRow("two points") << "1.2.3" << false << -1;
    QTest::newRow("exponent") << "1e3" << false << -1;
}

void tst_touredit::intervalDialog() {
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(int, minutes);
    frmEditTime dialog;
    // The dialog shows the interval it is given as plain text before anything is typed.
    dialog.setIntervalTime(25);
    auto* text = Child<QLineEdit>(&dialog, "txtTime");
    QCOMPARE(text->text(), QString("25"));
    dialog.show();
    // Waits until the window is exposed, so the key click below reaches a shown line edit.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    text->setText(typed);
    BoxRecorder boxes;
    if (enter)
        QTest::keyClick(text, Qt::Key_Return);
    else
        Child<QPushButton>(&dialog, "cmdOK")->click();
    // A refused value leaves the dialog open with OK unset and the typed text in place; an
    // accepted one closes the dialog and returns the rounded minutes.
    if (minutes < 0) {
        QCOMPARE(boxes.texts(), QStringList{"Only valid numbers from 0 to 1439 can be entered"});
        QVERIFY(!dialog.OK());
        QVERIFY(dialog.isVisible());
        QCOMPARE(text->text(), typed);
    } else {
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(dialog.OK());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.IntervalTime(), minutes);
    }
}

void tst_touredit::storedDefaultInterval_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("minutes");
    QTest::newRow("none") << "" << 10;
    QTest::newRow("25") << "25" << 25;
    // 25 and 1439 are kept, while 0, 1440, 4000 and text all fall back to 10.
    QTest::newRow("0") << "0" << 10;
    QTest::newRow("1439") << "1439" << 1439;
    QTest::newRow("1440, more than a day") << "1440" << 10;
    QTest::newRow("4000") << "4000" << 10;
    QTest::newRow("not a number") << "ten" << 10;
}

// A new point takes the stored default interval; a value no tour could hold gives 10.
void tst_touredit::storedDefaultInterval() {
    QFETCH(QString, stored);
    QFETCH(int, minutes);
    // An empty row writes no setting at all, so the editor meets the key absent.
    if (!stored.isEmpty())
        Settings::SaveSetting("Settings", "LastTourInterval", stored);
    auto editor = openEditor(tour1);
    // tour1 has no points here, so this adds the first and only point, and its interval column
    // shows the default.
    Child<QPushButton>(editor.get(), "cmdMove_0")->click();
    QCOMPARE(column(Child<QTreeWidget>(editor.get(), "lvwSelected"), 0),
             QStringList{QString::number(minutes)});
}

// Every interval dialog leaves the interval it showed last as the next point's; only OK
// writes the setting.
void tst_touredit::intervalEditingSetsTheDefault() {
    addPoint(tour1, 1, "00:25:00", "00000A");
    // The setting (15) differs from the point's interval (25), so the test can tell which one a
    // new point takes.
    Settings::SaveSetting("Settings", "LastTourInterval", "15");
    auto editor = openEditor(tour1);
    auto* list = Child<QTreeWidget>(editor.get(), "lvwSelected");
    list->setCurrentItem(list->topLevelItem(0));

    int shown = -1;
    // The interval dialog is modal; this callback drives it while the click below waits on it.
    WhenOpen<frmEditTime>([&](frmEditTime* d) {
        shown = Child<QLineEdit>(d, "txtTime")->text().toInt();
        // Typing 99 and then cancelling checks that a cancelled value is neither stored nor used.
        Child<QLineEdit>(d, "txtTime")->setText("99");
        Child<QPushButton>(d, "cmdCancel")->click();
    });
    Child<QPushButton>(editor.get(), "cmdEditTime")->click();
    QCOMPARE(shown, 25);
    QCOMPARE(Settings::GetSetting("Settings", "LastTourInterval"), QString("15"));
    Child<QPushButton>(editor.get(), "cmdMove_0")->click();
    // The new point takes 25, the interval the cancelled dialog showed, rather than the stored 15
    // or the typed 99.
    QCOMPARE(column(list, 0), QStringList({"25", "25"}));

    list->setCurrentItem(list->topLevelItem(0));
    WhenOpen<frmEditTime>([&](frmEditTime* d) {
        Child<QLineEdit>(d, "txtTime")->setText("40");
        Child<QPushButton>(d, "cmdOK")->click();
    });
    // The double-click opens the interval dialog for the point, just as cmdEditTime did.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    QCOMPARE(Settings::GetSetting("Settings", "LastTourInterval"), QString("40"));
    // OK writes 40 to the setting and to the first point, and the expected times follow: 08:00 +
    // 40 = 08:40, then + 25 = 09:05.
    QCOMPARE(column(list, 0), QStringList({"40", "25"}));
    QCOMPARE(column(list, 3), QStringList({"08:40", "09:05"}));
    Child<QPushButton>(editor.get(), "cmdMove_0")->click();
    // The next added point takes 40.
    QCOMPARE(column(list, 0), QStringList({"40", "25", "40"}));
}

void tst_touredit::expectedTimesWrap() {
    addPoint(tour1, 1, "00:30:00", "00000A");
    addPoint(tour1, 2, "00:20:00", "00000B");
    auto editor = openEditor(tour1);
    auto* list = Child<QTreeWidget>(editor.get(), "lvwSelected");
    // From the 08:00 start: 08:00 + 30 = 08:30, then + 20 = 08:50.
    QCOMPARE(column(list, 3), QStringList({"08:30", "08:50"}));
    Child<QTimeEdit>(editor.get(), "dtpStartTime")->setTime(QTime(23, 45));
    // Changing the start time updates the column at once, and times wrap past midnight: 23:45 + 30
    // = 00:15, then + 20 = 00:35.
    QCOMPARE(column(list, 3), QStringList({"00:15", "00:35"}));
    Child<QPushButton>(editor.get(), "cmdOK")->click();
    QCOMPARE(editor->StartTime(), QTime(23, 45));
}

// "&Add ->" walks through the site's locations; buttons that act on a point wait for a
// selected point; Delete removes a point only from the focused list, never from a text box.
void tst_touredit::buttonsAndKeys() {
    auto editor = openEditor(tour1);
    auto* sites = Child<QComboBox>(editor.get(), "imgCboSites");
    // East comes first because sites are ordered by name.
    QCOMPARE(sites->currentText(), QString("East"));
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    sites->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the test emits it to load the site's locations.
    emit sites->activated(1);
    auto* locations = Child<QTreeWidget>(editor.get(), "lvwLocations");
    // Locations appear in the order their buttons were inserted.
    QCOMPARE(column(locations, 0), QStringList({"Gate", "Dock", "Yard"}));
    auto* list = Child<QTreeWidget>(editor.get(), "lvwSelected");
    auto* add = Child<QPushButton>(editor.get(), "cmdMove_0");
    auto* remove = Child<QPushButton>(editor.get(), "cmdMove_1");
    auto* editTime = Child<QPushButton>(editor.get(), "cmdEditTime");
    // With no point selected, the buttons that act on one are disabled.
    QVERIFY(!remove->isEnabled() && !editTime->isEnabled());
    for (int i = 0; i < 4; ++i)
        add->click();
    // Each add takes the next location and stays on the last, so the fourth add repeats Yard. Each
    // point gets 10 minutes, giving 08:10 to 08:40.
    QCOMPARE(column(list, 2), QStringList({"Gate", "Dock", "Yard", "Yard"}));
    QCOMPARE(column(list, 1), QStringList({"North", "North", "North", "North"}));
    QCOMPARE(column(list, 3), QStringList({"08:10", "08:20", "08:30", "08:40"}));
    QVERIFY(remove->isEnabled());

    list->setCurrentItem(list->topLevelItem(1));
    // Move Up leaves the moved point current at its new row 0.
    Child<QPushButton>(editor.get(), "cmdMove_2")->click(); // Move Up
    QCOMPARE(column(list, 2), QStringList({"Dock", "Gate", "Yard", "Yard"}));
    QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), 0);

    auto* name = Child<QLineEdit>(editor.get(), "txtName");
    name->setFocus();
    name->setCursorPosition(0);
    // Delete in a text box edits the text ("Tour 001" loses its "T") and leaves the points alone.
    QTest::keyClick(name, Qt::Key_Delete);
    QCOMPARE(name->text(), QString("our 001"));
    QCOMPARE(list->topLevelItemCount(), 4);

    list->setCurrentItem(list->topLevelItem(1));
    list->setFocus();
    // Delete in the focused list removes the selected point and selects the one that followed it,
    // now at row 1.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(column(list, 2), QStringList({"Dock", "Yard", "Yard"}));
    QCOMPARE(list->indexOfTopLevelItem(list->selectedItems().value(0)), 1);
    // Two more removes leave only Dock, which stays selected.
    remove->click();
    remove->click();
    QCOMPARE(column(list, 2), QStringList({"Dock"}));
    QCOMPARE(list->selectedItems().size(), 1);

    list->clearSelection();
    QVERIFY(!remove->isEnabled() && !editTime->isEnabled());
    // With nothing selected, Delete removes nothing.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(list->topLevelItemCount(), 1);
    // Reset empties the list even with nothing selected.
    Child<QPushButton>(editor.get(), "cmdMove_4")->click(); // Reset
    QCOMPARE(list->topLevelItemCount(), 0);

    // East now has no buttons, so choosing it disables add.
    gConn->Execute("DELETE FROM tblButtons WHERE lParentID = ?", {east});
    sites->setCurrentIndex(0);
    emit sites->activated(0);
    QVERIFY(!add->isEnabled());
}

void tst_touredit::stateOnOpening_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("afterRemove"); // locations left after "<- Remove" at once
    QTest::newRow("no points") << QStringList() << "";
    QTest::newRow("one point") << QStringList{"00000A"} << "";
    // Removing at once takes away the first point: with three points, Dock and Office remain; with
    // one or none, the list ends empty.
    QTest::newRow("three points") << QStringList{"00000A", "00000B", "0000E1"} << "Dock Office";
}

// The editor opens with its first point selected, so that the buttons that act on a point
// are ready and act on it; without points they wait.
void tst_touredit::stateOnOpening() {
    QFETCH(QStringList, codes);
    QFETCH(QString, afterRemove);
    for (int i = 0; i < codes.size(); ++i)
        addPoint(tour1, i + 1, "00:10:00", codes.at(i));
    auto editor = openEditor(tour1);
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    auto* list = Child<QTreeWidget>(editor.get(), "lvwSelected");
    const bool points = !codes.isEmpty();
    // Exactly the first point is selected and current, so the remove below acts on row 0.
    QCOMPARE(list->selectedItems().size(), points ? 1 : 0);
    if (points) {
        QCOMPARE(list->indexOfTopLevelItem(list->selectedItems().first()), 0);
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
    }
    // These need a point and are enabled only when there is one; the next three are enabled either
    // way.
    for (const char* name : {"cmdMove_1", "cmdMove_2", "cmdMove_3", "cmdEditTime"})
        QVERIFY2(Child<QPushButton>(editor.get(), name)->isEnabled() == points, name);
    for (const char* name : {"cmdMove_0", "cmdMove_4", "cmdOK"})
        QVERIFY2(Child<QPushButton>(editor.get(), name)->isEnabled(), name);
    Child<QPushButton>(editor.get(), "cmdMove_1")->click(); // "<- Remove"
    QCOMPARE(column(list, 2).join(' '), afterRemove);
}

// Drops as the window receives them: the marker shows where a location goes in, a point
// dragged within the list moves, a point dragged back to the locations leaves the tour and
// a location dropped on the locations changes nothing.
void tst_touredit::dragAndDrop() {
    addPoint(tour1, 1, "00:10:00", "0000E1");
    addPoint(tour1, 2, "00:10:00", "00000A");
    addPoint(tour1, 3, "00:10:00", "00000B");
    auto editor = openEditor(tour1);
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    auto* locations = Child<QTreeWidget>(editor.get(), "lvwLocations");
    auto* list = Child<QTreeWidget>(editor.get(), "lvwSelected");
    auto* marker = Child<QLabel>(editor.get(), "picInsertPtr");
    QVERIFY(!marker->isVisible());
    // Centre of a row in viewport coordinates, where the mouse and drag events are sent.
    const auto rowCentre = [](QTreeWidget* l, int row) {
        return l->visualItemRect(l->topLevelItem(row)).center();
    };
    // Sends enter, move and drop to the target's viewport and reports whether both enter and move
    // were accepted. The drop is sent even when refused, so the last case can check that a refused
    // drop changes nothing.
    const auto drop = [&](QTreeWidget* target, const QPoint& at) {
        QMimeData mime;
        mime.setData("application/x-trevano-tour-row", QByteArray("row"));
        // A widget takes drag moves only after it accepted the drag's entry.
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target->viewport(), &move);
        const bool accepted = enter.isAccepted() && move.isAccepted();
        QDropEvent dropEvent(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target->viewport(), &dropEvent);
        return accepted;
    };

    // Location "Office" of East onto row 2.
    QTest::mousePress(locations->viewport(), Qt::LeftButton, {}, rowCentre(locations, 0));
    // The press and release on a row record where a drag would start, which the test reads back as
    // DragSource.
    QTest::mouseRelease(locations->viewport(), Qt::LeftButton, {}, rowCentre(locations, 0));
    QCOMPARE(editor->DragSource(), QString("lvwLocations"));
    {
        QMimeData mime;
        mime.setData("application/x-trevano-tour-row", QByteArray("row"));
        // Only enter and move are sent here, so the marker can be checked before the drop hides
        // it.
        QDragEnterEvent enter(rowCentre(list, 1), Qt::MoveAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(rowCentre(list, 1), Qt::MoveAction, &mime, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        QVERIFY(marker->isVisible());
        // Hovering over row index 1 gives insertion position 2, matching the 1-based positions of
        // the list operations.
        QCOMPARE(editor->InsertionIndex(), 2);
        const QPoint rowTop = list->viewport()->mapTo(
            editor.get(), list->visualItemRect(list->topLevelItem(1)).topLeft());
        // The marker is centred on the top edge of the target row and sits to the left of the
        // list, both measured in editor coordinates.
        QCOMPARE(marker->geometry().center().y(), rowTop.y());
        QVERIFY(marker->geometry().right() < list->mapTo(editor.get(), QPoint(0, 0)).x());
    }
    QVERIFY(drop(list, rowCentre(list, 1)));
    // Office from East goes in at position 2 with the default 10 minutes. After the drop the
    // marker is hidden and the insertion index is back to 0.
    QCOMPARE(column(list, 2), QStringList({"Office", "Office", "Gate", "Dock"}));
    QCOMPARE(column(list, 0), QStringList({"10", "10", "10", "10"}));
    QVERIFY(!marker->isVisible());
    QCOMPARE(editor->InsertionIndex(), 0);

    // Point 1 below the last row: it becomes the last point.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
    QCOMPARE(editor->DragSource(), QString("lvwSelected"));
    const QRect last = list->visualItemRect(list->topLevelItem(3));
    // 8 pixels below the last row is empty viewport, which counts as after the last point; the
    // moved point stays selected at row 3.
    QVERIFY(drop(list, QPoint(last.center().x(), last.bottom() + 8)));
    QCOMPARE(column(list, 2), QStringList({"Office", "Gate", "Dock", "Office"}));
    QCOMPARE(list->indexOfTopLevelItem(list->selectedItems().value(0)), 3);

    // Point 2 ("Gate") back onto the locations: it leaves the tour.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 1));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 1));
    // A point dropped on the locations leaves the tour, while the locations themselves do not
    // change.
    QVERIFY(drop(locations, rowCentre(locations, 0)));
    QCOMPARE(column(list, 2), QStringList({"Office", "Dock", "Office"}));

    // A location dropped on the locations is refused and changes nothing.
    QTest::mousePress(locations->viewport(), Qt::LeftButton, {}, rowCentre(locations, 0));
    QTest::mouseRelease(locations->viewport(), Qt::LeftButton, {}, rowCentre(locations, 0));
    // drop returns false here because the locations refuse a location.
    QVERIFY(!drop(locations, rowCentre(locations, 0)));
    QCOMPARE(column(list, 2), QStringList({"Office", "Dock", "Office"}));
}

// "&Edit" on a tour: the editor gets the row's values; after "&Save" the tour's row holds
// the trimmed name and description, the start time and the tolerance; Cancel writes nothing.
void tst_touredit::editTourRow() {
    // The header's values, not the table's, fill the editor: the row holds tolerance 5 and
    // midnight, while the editor shows 7 and 06:30.
    const cTourHeader tour{tour1, "Tour 001", " ", QTime(6, 30), 7};
    // Reads, as text, the four columns a save may change.
    const auto row = [&] {
        const DbRow r = gConn->Query("SELECT * FROM tblTours WHERE ID = ?", {tour1}).first();
        return QStringList{r.text("tName"), r.text("tDesc"), r.text("dtStartTime"),
                           r.text("iTolerance")};
    };
    const QStringList before = row();
    // EditTourRow runs the editor modally. This callback cancels after typing a new name, which
    // must not reach the row.
    WhenOpen<frmEditTour>([](frmEditTour* d) {
        Child<QLineEdit>(d, "txtName")->setText("Night");
        Child<QPushButton>(d, "cmdCancel")->click();
    });
    QCOMPARE(EditTourRow(nullptr, tour, {"Tour 001", "Tour 002"}), EditTourOutcome::Cancelled);
    QCOMPARE(row(), before);

    QStringList shown;
    WhenOpen<frmEditTour>([&](frmEditTour* d) {
        shown << d->windowTitle() << Child<QLineEdit>(d, "txtName")->text()
              << Child<QLineEdit>(d, "txtTolerance")->text()
              << Child<QTimeEdit>(d, "dtpStartTime")->time().toString("HH:mm");
        Child<QLineEdit>(d, "txtName")->setText(" Night ");
        Child<QLineEdit>(d, "txtDesc")->setText(" back gate ");
        Child<QLineEdit>(d, "txtTolerance")->setText("12");
        Child<QTimeEdit>(d, "dtpStartTime")->setTime(QTime(22, 15));
        // Adds one point (Office, since East is the first site), so the save also writes points.
        Child<QPushButton>(d, "cmdMove_0")->click();
        Child<QPushButton>(d, "cmdOK")->click();
    });
    BoxRecorder boxes;
    QCOMPARE(EditTourRow(nullptr, tour, {"Tour 001", "Tour 002"}), EditTourOutcome::Saved);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(shown, QStringList({"Customize Tour Sequence", "Tour 001", "7", "06:30"}));
    // Name and description come back trimmed, and the time is stored with seconds.
    QCOMPARE(row(), QStringList({"Night", "back gate", "22:15:00", "12"}));
    QCOMPARE(storedPoints(tour1), QStringList{"1 00:10:00 0000E1"});
}

// With no site holding a location the editor does not open: a button of an event book or
// a site without buttons does not count.
void tst_touredit::editTourRowWithoutLocations() {
    // Only the Incidents button remains, and it must not count as a location.
    gConn->Execute("DELETE FROM tblButtons WHERE lParentID IN (?, ?)", {north, east});
    BoxRecorder boxes;
    bool opened = false;
    // QPointer is null if the timer has already been destroyed, so the delete below then does
    // nothing.
    QPointer<QTimer> watcher = WhenOpen<frmEditTour>([&](frmEditTour* d) {
        opened = true;
        d->reject();
    });
    QCOMPARE(EditTourRow(nullptr, {tour1, "Tour 001", " ", QTime(0, 0), 5}, {"Tour 001"}),
             EditTourOutcome::NoLocations);
    delete watcher;
    QVERIFY(!opened);
    QCOMPARE(boxes.texts(),
             QStringList{"You must add at least one location before you can define a tour"});
}

// The points are saved before the tour's row: a failed row write is reported and the
// points stay saved.
void tst_touredit::editTourRowFailedWrite() {
    // Every update of tblTours aborts, so only the row write fails.
    gConn->Execute("CREATE TEMP TRIGGER fail BEFORE UPDATE ON tblTours "
                   "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    WhenOpen<frmEditTour>([](frmEditTour* d) {
        Child<QLineEdit>(d, "txtName")->setText("Night");
        Child<QPushButton>(d, "cmdMove_0")->click();
        Child<QPushButton>(d, "cmdOK")->click();
    });
    BoxRecorder boxes;
    boxes.answers = {Boxes::AnswerOk};
    QCOMPARE(EditTourRow(nullptr, {tour1, "Tour 001", " ", QTime(0, 0), 5}, {"Tour 001"}),
             EditTourOutcome::Failed);
    // The error is reported once, under the setup page's EditTour, and the outcome is Failed.
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.texts().first().contains("EditTour of Form frmMDISetup") &&
                 boxes.texts().first().contains("injected"),
             qPrintable(boxes.texts().first()));
    // The name stays "Tour 001" while the added point is stored, which shows the points are
    // written before the row.
    QCOMPARE(gConn->Query("SELECT tName FROM tblTours WHERE ID = ?", {tour1}).first().text("tName"),
             QString("Tour 001"));
    QCOMPARE(storedPoints(tour1), QStringList{"1 00:10:00 0000E1"});
}

// The tour is deleted while its editor is open: saving writes no point and no row, says why
// and closes the editor.
void tst_touredit::goneTourGetsNoPoints() {
    addPoint(tour1, 1, "00:10:00", "00000A");
    WhenOpen<frmEditTour>([&](frmEditTour* d) {
        Child<QLineEdit>(d, "txtName")->setText("Night");
        Child<QPushButton>(d, "cmdMove_0")->click();
        // Deletes the tour while its editor is open, between the editing and "&Save".
        DeleteTourRows(*gConn, tour1);
        Child<QPushButton>(d, "cmdOK")->click();
    });
    BoxRecorder boxes;
    QCOMPARE(EditTourRow(nullptr, {tour1, "Tour 001", " ", QTime(0, 0), 5}, {"Tour 001"}),
             EditTourOutcome::Cancelled);
    QCOMPARE(boxes.texts(), QStringList{"This tour no longer exists. Nothing was saved."});
    // No modal window is left, so the editor closed after its message.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(gConn->Query("SELECT ID FROM tblTours WHERE ID = ?", {tour1}).isEmpty());
    // No points were written for the deleted tour. The error log stays empty because this case is
    // reported as a message, not as an error.
    QVERIFY(gConn
                ->Query("SELECT ID FROM tblTourPoints WHERE lParentID NOT IN "
                        "(SELECT ID FROM tblTours)")
                .isEmpty());
    QCOMPARE(home->errorLog(), QString());
}

// "&Edit" and the double-click on the Tours tab: the editor gets the selected row's values
// and the names listed; after a save the list shows the tour as written, still selected.
void tst_touredit::editFromThePage() {
    // Gives tour2 values unlike the defaults, so the test can see which row's values reach the
    // editor.
    gConn->Execute("UPDATE tblTours SET dtStartTime = '21:40:00', iTolerance = 9 WHERE ID = ?",
                   {tour2});
    gDocked = false;
    frmMain main;
    main.setUserType(1);
    main.show();
    main.GoSetup();
    auto* page = qobject_cast<frmMDISetup*>(main.CurrentPage());
    QVERIFY(page);
    page->findChild<QTabWidget*>("tabSetup")->setCurrentIndex(2);
    auto* list = Child<QTreeWidget>(page, "lvwProgram");
    auto* edit = Child<QPushButton>(page, "cmdSetup_0");
    QVERIFY(edit->isEnabled());
    // Row 1 is Tour 002 because the list is ordered by name, as the rebuilt list after the rename
    // also shows.
    list->setCurrentItem(list->topLevelItem(1)); // Tour 002

    // A name listed for another tour is refused; the editor stays until cancelled.
    QStringList shown, refused;
    WhenOpen<frmEditTour>([&](frmEditTour* d) {
        shown << Child<QLineEdit>(d, "txtName")->text()
              << Child<QLineEdit>(d, "txtTolerance")->text()
              << Child<QTimeEdit>(d, "dtpStartTime")->time().toString("HH:mm");
        Child<QLineEdit>(d, "txtName")->setText("Tour 001");
        // A recorder made inside the callback catches the box raised while the editor is open.
        BoxRecorder inner;
        Child<QPushButton>(d, "cmdOK")->click();
        refused = inner.texts();
        // The refusal leaves the editor open, so it is cancelled here to let the click return.
        Child<QPushButton>(d, "cmdCancel")->click();
    });
    edit->click();
    QCOMPARE(shown, QStringList({"Tour 002", "9", "21:40"}));
    QCOMPARE(refused, QStringList{"That name is already used.  Please enter another name."});

    // Double-click, rename, add a point and save: the rebuilt list selects the tour again.
    WhenOpen<frmEditTour>([&](frmEditTour* d) {
        Child<QLineEdit>(d, "txtName")->setText("Alpha round");
        Child<QTimeEdit>(d, "dtpStartTime")->setTime(QTime(6, 5));
        Child<QPushButton>(d, "cmdMove_0")->click();
        Child<QPushButton>(d, "cmdOK")->click();
    });
    // The double-click opens the same editor as "&Edit".
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    // The rebuilt list sorts "Alpha round" first and selects it. Its start column shows 06:05, and
    // the added point is Office at 10 minutes.
    QCOMPARE(column(list, 0), QStringList({"Alpha round", "Tour 001"}));
    QCOMPARE(column(list, 1), QStringList({"06:05", "00:00"}));
    QCOMPARE(list->selectedItems().value(0)->text(0), QString("Alpha round"));
    QCOMPARE(storedPoints(tour2), QStringList{"1 00:10:00 0000E1"});
    main.close();
}

// Without a location button "&Edit" says why and opens nothing; the list stays as it was.
void tst_touredit::pageWithoutLocations() {
    // Leaves only the Incidents button, which does not count as a location.
    gConn->Execute("DELETE FROM tblButtons WHERE lParentID IN (?, ?)", {north, east});
    gDocked = false;
    frmMain main;
    main.setUserType(1);
    main.show();
    main.GoSetup();
    auto* page = main.CurrentPage();
    page->findChild<QTabWidget*>("tabSetup")->setCurrentIndex(2);
    auto* list = Child<QTreeWidget>(page, "lvwProgram");
    list->setCurrentItem(list->topLevelItem(1));
    bool opened = false;
    QPointer<QTimer> watcher = WhenOpen<frmEditTour>([&](frmEditTour* d) {
        opened = true;
        d->reject();
    });
    BoxRecorder boxes;
    Child<QPushButton>(page, "cmdSetup_0")->click();
    delete watcher;
    QVERIFY(!opened);
    QCOMPARE(boxes.texts(),
             QStringList{"You must add at least one location before you can define a tour"});
    // The tour list is not rebuilt, and Tour 002 is still selected.
    QCOMPARE(list->selectedItems().value(0)->text(0), QString("Tour 002"));
    main.close();
}

TREVANO_TEST_MAIN(tst_touredit)
#include "tst_touredit.moc"
