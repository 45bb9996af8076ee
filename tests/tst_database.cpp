// The database layer on real SQLCipher files.
#include "Database.h"
#include "DatabaseKey.h"
#include "DatabaseMaker.h"
#include "TestHome.h"
#include "mSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <malloc.h>
#include <sqlite3.h>

// Tests DbConnection with its statements, cursors, transactions and compaction against files built
// by MakeDeliveredDatabase; each slot writes its own file under dir, and the data-driven slots
// that reuse a path remove it first.
class tst_database : public QObject {
    Q_OBJECT
private slots:
    // Each slot ending in _data supplies rows for the slot of the same name, and QtTest runs that
    // slot once per row.
    void open_data();
    void open();
    void parametersAndRows();
    void transactionRollsBack();
    void schemaRefusesMalformedCodes_data();
    void schemaRefusesMalformedCodes();
    void compactionKeepsRows();
    void datesBindAsStoredText_data();
    void datesBindAsStoredText();
    void cursorAndPreparedStatement();
    void rowAndCursorReadAlike();
    void textsBoundAsStored();
    void tableNamesIgnoreCase();
    void cursorMemoryStaysFlat();
    void compactionOnlyWhenWorthwhile_data();
    void compactionOnlyWhenWorthwhile();

private:
    // Holds every test file; QTemporaryDir deletes the directory and its contents when the test
    // object is destroyed.
    QTemporaryDir dir;
};

// Each row gives how the file is prepared, the key passed to Open, and whether Open must succeed;
// only the delivered file with DatabaseKey() should open.
void tst_database::open_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("opens");
    QTest::newRow("delivered, right key") << "delivered" << DatabaseKey() << true;
    QTest::newRow("delivered, wrong key") << "delivered"
                                          << "wrong" << false;
    QTest::newRow("plain SQLite file") << "plain" << DatabaseKey() << false;
    QTest::newRow("missing file") << "missing" << DatabaseKey() << false;
    QTest::newRow("text file") << "text" << DatabaseKey() << false;
}

void tst_database::open() {
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(bool, opens);
    // The data tag with spaces replaced names each row's file, so "delivered, right key" becomes
    // "delivered,_right_key.mdb".
    const QString path = dir.filePath(QString(QTest::currentDataTag()).replace(" ", "_") + ".mdb");
    // "missing" matches no branch, so nothing is written at its path.
    if (kind == "delivered") {
        MakeDeliveredDatabase(path);
    } else if (kind == "plain") {
        DbConnection plain;
        plain.Create(path, QString()); // an empty key writes an unencrypted file
        plain.ExecuteScript("CREATE TABLE tblOperators (LoginName TEXT, Password TEXT);");
    } else if (kind == "text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "this is no database, but it is long enough to look like a header of one........\n");
    }
    // The file's bytes before Open, compared after a failed open to show Open changed nothing;
    // empty when there is no file.
    const QByteArray before = QFile::exists(path) ? [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }() : QByteArray();

    DbConnection db;
    bool opened = false;
    int code = 0;
    // Open either returns or throws AppError; opened is true only if it returns in StateOpen, and
    // code keeps the error number when it throws.
    try {
        db.Open(path, key);
        opened = db.State() == DbConnection::StateOpen;
    } catch (const AppError& e) {
        code = e.number;
    }
    QCOMPARE(opened, opens);
    // A failed open must give a positive error number, a closed connection and an untouched path:
    // still absent for the missing file, byte for byte the same otherwise.
    if (!opens) {
        QVERIFY2(code > 0, "a database failure carries its positive SQLite code");
        QCOMPARE(db.State(), DbConnection::StateClosed);
        if (kind == "missing")
            QVERIFY2(!QFile::exists(path), "opening never creates a file");
        else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
    }
}

void tst_database::parametersAndRows() {
    const QString path = dir.filePath("rows.mdb");
    MakeDeliveredDatabase(path);
    DbConnection db;
    db.Open(path, DatabaseKey());
    // A quote followed by SQL; bound as a parameter, it must be stored exactly as written and
    // tblEvents must survive.
    const QString hostile = "O'Brien'); DROP TABLE tblEvents; --";
    const qint64 first =
        db.Insert("INSERT INTO tblEvents (tButtonName, tPipeID, wGroupType) VALUES (?, ?, ?)",
                  {hostile, "0A0B0C0D", 2});
    // QVariant() binds SQL NULL; Insert returns the new row's ID, so two inserts into the empty
    // table differ by one.
    const qint64 second = db.Insert("INSERT INTO tblEvents (tButtonName) VALUES (?)", {QVariant()});
    QCOMPARE(second, first + 1);
    const DbRows rows = db.Query("SELECT * FROM tblEvents ORDER BY ID");
    QCOMPARE(rows.count(), 2);
    // text, integer and isNull find columns regardless of case, as "TBUTTONNAME" and "tpipeid"
    // show.
    QCOMPARE(rows.at(0).text("TBUTTONNAME"), hostile);
    QCOMPARE(rows.at(0).text("tpipeid"), QString("0A0B0C0D"));
    QCOMPARE(rows.at(0).integer("wGroupType"), 2);
    QVERIFY(rows.at(1).isNull("tButtonName"));
    QCOMPARE(rows.at(1).text("tButtonName"), QString()); // null reads as empty text
    // Execute returns the number of rows changed, and the ID filter matches only the first row.
    QCOMPARE(db.Execute("UPDATE tblEvents SET tGroupName = ? WHERE ID = ?", {"g", first}), 1);
    try {
        // An unknown table throws AppError whose number is SQLITE_ERROR.
        db.Query("SELECT * FROM tblNoSuchTable");
        QFAIL("a missing table must fail");
    } catch (const AppError& e) {
        QCOMPARE(e.number, SQLITE_ERROR);
    }
}

void tst_database::transactionRollsBack() {
    const QString path = dir.filePath("tx.mdb");
    MakeDeliveredDatabase(path);
    DbConnection db;
    db.Open(path, DatabaseKey());
    // The second insert throws before Commit, so t goes out of scope uncommitted and the first
    // insert must be undone; the catch swallows the error so the count can be checked.
    try {
        DbTransaction t(db);
        db.Insert("INSERT INTO tblEvents (tButtonCode) VALUES ('000001')");
        db.Insert("INSERT INTO tblNoSuchTable VALUES (1)");
        t.Commit();
    } catch (const AppError&) {
    }
    QCOMPARE(db.Query("SELECT * FROM tblEvents").count(), 0);
    {
        // A committed transaction keeps its row after t is destroyed.
        DbTransaction t(db);
        db.Insert("INSERT INTO tblEvents (tButtonCode) VALUES ('000001')");
        t.Commit();
    }
    QCOMPARE(db.Query("SELECT * FROM tblEvents").count(), 1);
}

// Each row is one INSERT against the delivered schema and whether its CHECK constraints let it in;
// tblEvents accepts any text as a button code.
void tst_database::schemaRefusesMalformedCodes_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("button code ok")
        << "INSERT INTO tblButtons (lParentID, tButtonCode) VALUES (1, '0A1B2C')" << true;
    QTest::newRow("button code lower case")
        << "INSERT INTO tblButtons (lParentID, tButtonCode) VALUES (1, '0a1b2c')" << false;
    QTest::newRow("button code five digits")
        << "INSERT INTO tblButtons (lParentID, tButtonCode) VALUES (1, 'ABC12')" << false;
    QTest::newRow("reader id ok") << "INSERT INTO tblReaders VALUES ('0123ABCD', 'r')" << true;
    QTest::newRow("reader id short") << "INSERT INTO tblReaders VALUES ('0123ABC', 'r')" << false;
    QTest::newRow("start time ok")
        << "INSERT INTO tblTours (tName, dtStartTime) VALUES ('t', '23:59:00')" << true;
    QTest::newRow("start time without seconds")
        << "INSERT INTO tblTours (tName, dtStartTime) VALUES ('t', '23:59')" << false;
    QTest::newRow("any touch is stored")
        << "INSERT INTO tblEvents (tButtonCode, wGroupType) VALUES ('?x', 9)" << true;
}

void tst_database::schemaRefusesMalformedCodes() {
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    const QString path = dir.filePath("checks.mdb");
    // A fresh delivered file per row, so each row sees only its own insert.
    QFile::remove(path);
    MakeDeliveredDatabase(path);
    DbConnection db;
    db.Open(path, DatabaseKey());
    bool ok = true;
    try {
        // Any AppError counts as a refusal; the test does not check which constraint fired.
        db.Execute(sql);
    } catch (const AppError&) {
        ok = false;
    }
    QCOMPARE(ok, accepted);
}

void tst_database::compactionKeepsRows() {
    const QString path = dir.filePath("vacuum.mdb");
    MakeDeliveredDatabase(path);
    {
        DbConnection db;
        db.Open(path, DatabaseKey());
        // The 50 rows get IDs 1 to 50; deleting up to 40 leaves IDs 41 to 50, then VACUUM rewrites
        // the file while the connection is open.
        for (int i = 0; i < 50; ++i)
            db.Insert("INSERT INTO tblEvents (tButtonCode) VALUES (?)", {QString::number(i)});
        db.Execute("DELETE FROM tblEvents WHERE ID <= 40");
        db.ExecuteScript("VACUUM;");
    }
    DbConnection db;
    db.Open(path, DatabaseKey());
    const DbRows rows = db.Query("SELECT ID FROM tblEvents ORDER BY ID");
    QCOMPARE(rows.count(), 10);
    // After reopening, the ten rows keep their IDs, so the first is 41, and the delivered MASTER
    // operator is still there.
    QCOMPARE(rows.first().integer("ID"), 41);
    QCOMPARE(db.Query("SELECT Password FROM tblOperators WHERE LoginName = 'MASTER'")
                 .first()
                 .text("Password"),
             QString("master"));
    // New rows still get larger IDs than any row ever stored.
    QCOMPARE(db.Insert("INSERT INTO tblEvents (tButtonCode) VALUES ('x')"), 51);
}

// Qt's own texts ("2026-03-01T10:00:00.000") compare wrongly with every stored value.
void tst_database::datesBindAsStoredText_data() {
    // lower and upper bind to one range query; found is how many of the four stored moments fall
    // within both bounds.
    QTest::addColumn<QVariant>("lower");
    QTest::addColumn<QVariant>("upper");
    QTest::addColumn<int>("found");
    // Time bounds at 10:00 and 10:30 match only the two moments equal to them, giving 2; date
    // bounds match the three moments on the lower day but not the one a second after midnight on
    // the upper day, giving 3.
    QTest::newRow("QDateTime bounds") << QVariant(QDateTime(QDate(2026, 3, 1), QTime(10, 0)))
                                      << QVariant(QDateTime(QDate(2026, 3, 1), QTime(10, 30))) << 2;
    QTest::newRow("QDate bounds take the whole first day")
        << QVariant(QDate(2026, 3, 1)) << QVariant(QDate(2026, 3, 2)) << 3;
    QTest::newRow("stored-text bounds")
        << QVariant("2026-03-01 10:00:00") << QVariant("2026-03-01 10:30:00") << 2;
}

void tst_database::datesBindAsStoredText() {
    QFETCH(QVariant, lower);
    QFETCH(QVariant, upper);
    QFETCH(int, found);
    const QString path = dir.filePath("dates.mdb");
    // A fresh file per row, so the count covers only this row's four inserts.
    QFile::remove(path);
    MakeDeliveredDatabase(path);
    DbConnection db;
    db.Open(path, DatabaseKey());
    // One second before the lower time, the two bound times themselves, and one second past the
    // next midnight.
    for (const char* moment : {"2026-03-01 09:59:59", "2026-03-01 10:00:00", "2026-03-01 10:30:00",
                               "2026-03-02 00:00:01"})
        db.Insert("INSERT INTO tblEvents (dtDateTime) VALUES (?)", {QString(moment)});
    QCOMPARE(db.Query("SELECT ID FROM tblEvents WHERE dtDateTime >= ? AND dtDateTime <= ?",
                      {lower, upper})
                 .count(),
             found);
    // A time of day passes the CHECK of the tour tables.
    db.Insert("INSERT INTO tblTours (tName, dtStartTime) VALUES ('t', ?)", {QTime(23, 5)});
    // A bound QTime is stored as hours, minutes and seconds, the form the tour table's CHECK
    // requires.
    QCOMPARE(db.Query("SELECT dtStartTime FROM tblTours").first().text("dtStartTime"),
             QString("23:05:00"));
}

void tst_database::cursorAndPreparedStatement() {
    const QString path = dir.filePath("cursor.mdb");
    MakeDeliveredDatabase(path);
    DbConnection db;
    db.Open(path, DatabaseKey());
    {
        DbTransaction t(db);
        // One prepared statement reused for 5000 inserts inside one transaction; the table starts
        // empty, so each returned ID equals i.
        DbStatement insert(db, "INSERT INTO tblEvents (tButtonCode, wGroupType) VALUES (?, ?)");
        for (int i = 1; i <= 5000; ++i)
            QCOMPARE(insert.Insert({QString("%1").arg(i, 6, 10, QChar('0')), i}), qint64(i));
        t.Commit();
    }
    // The cursor binds 10 and returns IDs 11 to 5000 in order, one row per Next; columnNames keeps
    // the case written in the SELECT.
    DbCursor cursor(db, "SELECT ID, tButtonCode FROM tblEvents WHERE ID > ? ORDER BY ID", {10});
    QCOMPARE(cursor.columnNames(), QStringList({"ID", "tButtonCode"}));
    qint64 expected = 11;
    while (cursor.Next()) {
        QCOMPARE(cursor.integer("id"), expected);
        QCOMPARE(cursor.row().text("TBUTTONCODE"), QString("%1").arg(expected, 6, 10, QChar('0')));
        ++expected;
    }
    // expected ends one past the last ID, which shows no row was skipped or repeated.
    QCOMPARE(expected, qint64(5001));
    QVERIFY(!cursor.Next()); // stays at the end
    // Once at the end, Next keeps returning false and reading a column throws AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, cursor.value(0));

    // A failing row leaves the prepared statement usable for the next.
    db.ExecuteScript("CREATE UNIQUE INDEX ixTest ON tblEvents (wGroupType);");
    // The loop already stored wGroupType 5, so the unique index makes Execute throw; the same
    // statement must then insert 6000 and report one changed row.
    DbStatement insert(db, "INSERT INTO tblEvents (wGroupType) VALUES (?)");
    QVERIFY_THROWS_EXCEPTION(AppError, insert.Execute({5}));
    QCOMPARE(insert.Execute({6000}), 1);

    // An open cursor is finished by Close, so its table can be dropped.
    db.ExecuteScript("CREATE TABLE tblScratch (x TEXT); INSERT INTO tblScratch VALUES ('a');");
    // Next leaves one row read and the result unfinished, so Close is what ends the cursor before
    // the DROP.
    DbCursor open(db, "SELECT x FROM tblScratch");
    QVERIFY(open.Next());
    open.Close();
    db.ExecuteScript("DROP TABLE tblScratch;");
    QVERIFY(!db.TableExists("tblScratch"));
}

void tst_database::rowAndCursorReadAlike() {
    const QString path = dir.filePath("reads.mdb");
    MakeDeliveredDatabase(path);
    DbConnection db;
    db.Open(path, DatabaseKey());
    // One row with an integer, a text and a NULL, read once through a DbRows row and once through
    // a DbCursor.
    db.ExecuteScript("CREATE TABLE tblScratch (n INTEGER, t TEXT, z TEXT);"
                     "INSERT INTO tblScratch VALUES (7, 'x', NULL);");
    const QString select = "SELECT n, t, z FROM tblScratch";
    // check is a generic lambda, so both types must offer the same readers; integer with a second
    // argument returns that value for NULL, here -1.
    const auto check = [](const auto& row) {
        QCOMPARE(row.integer("N"), 7);
        QCOMPARE(row.text("T"), QString("x"));
        QVERIFY(row.isNull("z"));
        QCOMPARE(row.text("z"), QString()); // null reads as empty text
        QCOMPARE(row.integer("z", -1), -1);
        QCOMPARE(row.indexOf("t"), 1);
        QVERIFY(!row.has("missing"));
        try {
            row.value("missing");
            QFAIL("a column the query lacks must fail");
        } catch (const AppError& e) {
            // A column the query lacks throws AppError with number InvalidCall and a description
            // naming the column.
            QCOMPARE(e.number, int(AppError::InvalidCall));
            QCOMPARE(e.description, QString("No column named missing"));
        }
    };
    check(db.Query(select).first());
    // A failed QCOMPARE inside the lambda returns only from the lambda, so the failure is checked
    // here to stop before the cursor pass.
    if (QTest::currentTestFailed())
        return;
    DbCursor cursor(db, select);
    QVERIFY(cursor.Next());
    // The cursor itself is passed to check, which reads its current row.
    check(cursor);
}

// Bulk writes bind UTF-8 bytes as they are: an empty one is an empty text, not null, and the
// bytes may go as soon as the call returns.
void tst_database::textsBoundAsStored() {
    const QString path = dir.filePath("texts.mdb");
    MakeDeliveredDatabase(path);
    DbConnection db;
    db.Open(path, DatabaseKey());
    db.ExecuteScript("CREATE TABLE tblScratch (a TEXT, b TEXT, c TEXT NOT NULL);");
    // c is NOT NULL, which makes the failing row below possible.
    DbStatement insert(db, "INSERT INTO tblScratch (a, b, c) VALUES (?, ?, ?)");
    {
        // gone is overwritten right after ExecuteTexts returns, so reading back "Tür Süd" shows
        // the bytes were used during the call; the default QByteArrayView for a is stored as empty
        // text.
        QByteArray gone = QString("Tür Süd").toUtf8();
        QCOMPARE(insert.ExecuteTexts({QByteArrayView(), gone, "12"}), 1);
        gone.fill('x');
    }
    // A failing row (c may not be null) throws and leaves the statement usable.
    QVERIFY_THROWS_EXCEPTION(AppError, insert.Execute({"a", "b", QVariant()}));
    // After the failed Execute, the statement still takes a row; c given as "7" reads back as the
    // integer 7.
    QCOMPARE(insert.ExecuteTexts({"", "", "7"}), 1);

    // typeof(a) reports the type stored for a in each row.
    DbCursor cursor(db, "SELECT a, typeof(a) AS t, b, c FROM tblScratch ORDER BY rowid");
    QVERIFY(cursor.Next());
    QCOMPARE(cursor.text("t"), QString("text"));
    // utf8View and int64 take column positions: 0 is a, 2 is b, 3 is c.
    QCOMPARE(cursor.utf8View(0), QByteArrayView(""));
    QCOMPARE(QString::fromUtf8(cursor.utf8View(2)), QString("Tür Süd"));
    QCOMPARE(cursor.int64(3), qint64(12));
    QVERIFY(cursor.Next());
    QCOMPARE(cursor.int64(3), qint64(7));
    QVERIFY(!cursor.Next());
    // Past the last row, utf8View throws just as value does.
    QVERIFY_THROWS_EXCEPTION(AppError, cursor.utf8View(0));
}

void tst_database::tableNamesIgnoreCase() {
    const QString path = dir.filePath("names.mdb");
    MakeDeliveredDatabase(path);
    DbConnection db;
    db.Open(path, DatabaseKey());
    // TableExists ignores case but needs the whole name; a prefix does not match.
    QVERIFY(db.TableExists("tblEvents"));
    QVERIFY(db.TableExists("TBLEVENTS"));
    QVERIFY(!db.TableExists("tblEvent"));
}

// A cursor over many rows holds one row at a time: the heap in use does not grow with them.
void tst_database::cursorMemoryStaysFlat() {
    const QString path = dir.filePath("flat.mdb");
    MakeDeliveredDatabase(path);
    DbConnection db;
    db.Open(path, DatabaseKey());
    {
        DbTransaction t(db);
        // 150000 rows with distinct text timestamps and names, inserted through one statement in
        // one transaction.
        DbStatement insert(db, "INSERT INTO tblEvents (dtDateTime, tButtonCode, tButtonName, "
                               "tGroupName, tPipeID) VALUES (?, ?, ?, ?, '0C5E0001')");
        for (int i = 0; i < 150000; ++i)
            insert.Execute({QString("2025-01-01 %1").arg(i), QString::number(i),
                            QString("Location with a longish name %1").arg(i), "North Gate"});
        t.Commit();
    }
    DbCursor cursor(db, "SELECT * FROM tblEvents ORDER BY dtDateTime");
    qint64 rows = 0, bytes = 0;
    size_t early = 0, late = 0;
    // Every value of every row is converted to a string and its length added up, so all the data
    // passes through the cursor; heap use is sampled at row 1000 and again at the end.
    while (cursor.Next()) {
        for (int i = 0; i < cursor.columnCount(); ++i)
            bytes += cursor.value(i).toString().size();
        if (++rows == 1000)
            early = mallinfo2().uordblks;
    }
    late = mallinfo2().uordblks;
    QCOMPARE(rows, 150000);
    // More than ten million characters read shows the data far exceeds the 2 MiB of growth allowed
    // below.
    QVERIFY(bytes > 10 * 1000 * 1000); // what a snapshot would hold
    // Heap use may grow by at most 2 MiB from row 1000 to the end; on failure the message gives
    // both readings.
    QVERIFY2(late < early + 2 * 1024 * 1024,
             qPrintable(QString("heap %1 at row 1000, %2 at the end").arg(early).arg(late)));
}

void tst_database::compactionOnlyWhenWorthwhile_data() {
    // deleted is how many rows the DELETE removes, IDs 1 to deleted; a positive reportRows fills
    // tblCustom with that many rows.
    QTest::addColumn<int>("deleted");    // of 2000 touches
    QTest::addColumn<int>("reportRows"); // in a report's table a session left in the file
    QTest::addColumn<bool>("compacted");
    // Deleting 100 of 2000 rows is too little to compact and 1000 is enough; with tblCustom
    // present, 100 deletions also lead to compaction.
    QTest::newRow("a few rows gone") << 100 << 0 << false;
    QTest::newRow("half of them gone") << 1000 << 0 << true;
    // Its pages count as free when the start decides: they are not kept for another session.
    QTest::newRow("a few rows gone, a report's table left") << 100 << 2000 << true;
}

// The start's compaction runs only when it gives back a tenth of the file, and keeps every row.
void tst_database::compactionOnlyWhenWorthwhile() {
    QFETCH(int, deleted);
    QFETCH(int, reportRows);
    QFETCH(bool, compacted);
    const QString path = dir.filePath("compact.mdb");
    // A fresh delivered file per row.
    QFile::remove(path);
    MakeDeliveredDatabase(path);
    qint64 freeBefore = 0;
    {
        DbConnection db;
        db.Open(path, DatabaseKey());
        DbTransaction t(db);
        DbStatement insert(db, "INSERT INTO tblEvents (tButtonName) VALUES (?)");
        for (int i = 0; i < 2000; ++i)
            insert.Execute({QString(100, QChar('a' + i % 26))});
        t.Commit();
        db.Execute("DELETE FROM tblEvents WHERE ID <= ?", {deleted});
        freeBefore = db.Query("PRAGMA freelist_count").first().integer("freelist_count");
        QVERIFY(freeBefore > 0);
        if (reportRows > 0) {
            // As the database report leaves it when the reports kept their tables in the file.
            db.ExecuteScript("CREATE TABLE tblCustom (tButtonName VARCHAR NULL);");
            // The recursive CTE counts from 1 to reportRows, and each number yields one row
            // holding 50 zero bytes as 100 hex characters.
            db.Execute(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO tblCustom SELECT hex(zeroblob(50)) FROM n",
                {reportRows});
        }
    }
    // An empty file is left at the temporary path first; CompactDatabase must leave nothing there.
    const QString temp = dir.filePath("temp.mdb");
    QFile leftover(temp);
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    int calls = 0;
    // calls counts how often the callback runs; its value is not checked.
    CompactDatabase(path, temp, DatabaseKey(), [&] { ++calls; });
    QVERIFY(!QFile::exists(temp));
    DbConnection db;
    db.Open(path, DatabaseKey());
    // A compacted file has no free pages; otherwise the free count is the same as before.
    QCOMPARE(db.Query("PRAGMA freelist_count").first().integer("freelist_count"),
             compacted ? 0 : freeBefore);
    // Either way the events left are 2000 minus deleted, user_version is 1, and tblCustom is gone.
    QCOMPARE(db.Query("SELECT count(*) AS n FROM tblEvents").first().integer("n"), 2000 - deleted);
    QCOMPARE(db.Query("PRAGMA user_version").first().integer("user_version"), 1);
    QVERIFY(!db.TableExists("tblCustom"));
}

// Expands to a main that runs every private slot under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
