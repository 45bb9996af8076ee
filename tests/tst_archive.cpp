// The event archive: the file it writes, byte for byte, and the touches it leaves behind.
#include "TestHome.h"
#include "TightFolder.h"
#include "frmArchive.h"
#include "mArchive.h"
#include "mGlobals.h"

#include <QDateEdit>
#include <QDir>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>
#include <cerrno>
#include <cstring>

namespace {

// The fixture's touches, stored out of time order so that the file's order is the query's.
void addTouches() {
    // The download time, both descriptions and the reader ID '0123ABCD' are the same in every row;
    // the five placeholders take each touch's fields in order: dtDateTime, tButtonCode,
    // tButtonName, wGroupType, tGroupName.
    const char* sql = "INSERT INTO tblEvents (dtDLDateTime, dtDateTime, tButtonCode, tButtonName, "
                      "tButtonDesc, wGroupType, tGroupName, tGroupDesc, tPipeID) "
                      "VALUES ('2008-05-08 09:00:00', ?, ?, ?, 'desc', ?, ?, 'gdesc', '0123ABCD')";
    // Four touches fall in 2008-05-04..06, including both boundaries; the 05-03 and 05-07 touches
    // fall outside. The two 12:30 touches share a time, so their order in the file comes from
    // their IDs. The null name and group must come out as empty quoted fields.
    const QList<QVariantList> touches = {
        {"2008-05-06 23:59:00", "00000B", "Gate \"B\", north", 3, "Site 001"}, // last minute
        {"2008-05-04 00:00:00", "0A1B2C", "Main door", 1, "Site \"North\""},   // first moment
        {"2008-05-05 12:30:00", "00000C", QVariant(), 0, QVariant()},
        {"2008-05-05 12:30:00", "00000D", "Fire\r\nexit", 2, "Book 001"},
        {"2008-05-03 23:59:00", "0000E1", "Before", 1, "Site 001"},
        {"2008-05-07 00:00:00", "0000E2", "After", 1, "Site 001"},
    };
    // Inserted in list order, so the IDs run 1 to 6 and the two out-of-range touches get IDs 5 and
    // 6, the rows archivesTheRange expects to survive.
    for (const QVariantList& t : touches)
        gConn->Insert(sql, t);
}

// Builds one line per row left in tblEvents, ordered by ID, from five columns joined by '|'; tests
// compare it before and after a run to prove that no row was deleted.
QString tableDump() {
    QStringList lines;
    for (const DbRow& r : gConn->Query("SELECT * FROM tblEvents ORDER BY ID")) {
        QStringList cells;
        for (const char* c : {"ID", "dtDateTime", "tButtonCode", "tButtonName", "wGroupType"})
            cells << r.text(c);
        lines << cells.join('|');
    }
    return lines.join('\n');
}

// An unreadable or absent file yields the "<missing>" marker rather than an empty array, so a
// comparison against expected content fails visibly.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// `perDay` touches on each of the days from 2008-06-01, with names that need quoting.
void addManyTouches(int days, int perDay) {
    // All rows go in under one transaction and are committed together at the end; days * perDay
    // rows in all, for example 6 * 1500 = 9000.
    DbTransaction t(*gConn);
    // tPipeID cycles through three values, from i % 3; every row shares one download time.
    DbStatement insert(*gConn, "INSERT INTO tblEvents (dtDLDateTime, dtDateTime, tButtonCode, "
                               "tButtonName, tButtonDesc, wGroupType, tGroupName, tGroupDesc, "
                               "tPipeID) VALUES ('2008-07-01 07:00:00', ?, ?, ?, '', ?, ?, '', ?)");
    // Times are spread evenly from midnight: i * 86400 / perDay seconds, so with perDay 1500, i =
    // 1 gives 00:00:57 and i = 2 gives 00:01:55. `1 + d` must stay a valid June day, so days can
    // be at most 30. Names hold quotes and a comma to force CSV escaping, and wGroupType i % 4
    // covers all four types.
    for (int d = 0; d < days; ++d)
        for (int i = 0; i < perDay; ++i)
            insert.Execute({QDate(2008, 6, 1 + d).toString("yyyy-MM-dd ") +
                                QTime(0, 0).addSecs(i * 86400 / perDay).toString("HH:mm:ss"),
                            QString("%1").arg(i % 4096, 6, 16, QChar('0')).toUpper(),
                            QString("Point \"%1\", row %2").arg(i % 7).arg(i), i % 4,
                            QString("Site %1").arg(d), QString("0000000%1").arg(i % 3)});
    t.Commit();
}

// Reads an RFC 4180 file back into its records.
QList<QStringList> readCsv(const QByteArray& bytes) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A pair of quotes inside a quoted field stands for one literal quote; the index skips
            // the second one.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // A lone quote closes the field; any characters after it up to the next comma are
                // still appended.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A last record with no trailing CRLF is never appended, so the counts rely on the archive
    // ending every line with CRLF.
    return records;
}

// Sets the range and presses OK; boxes and file dialogs are answered by the caller's fixtures.
void pressOk(frmArchive& dialog, const QDate& start, const QDate& end) {
    // Both dates are set by object name before the dialog is shown.
    dialog.findChild<QDateEdit*>("dtpStartDate")->setDate(start);
    dialog.findChild<QDateEdit*>("dtpEndDate")->setDate(end);
    dialog.show();
    // Callers check results right after this call, so everything OK starts runs within the click,
    // with boxes and file dialogs answered by the fixtures the caller set up.
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
}

} // namespace

// Each test function, and each data row, starts from a fresh TestHome with the globals opened and
// the six fixture touches.
class tst_archive : public QObject {
    Q_OBJECT
private slots:
    void init() {
        home = std::make_unique<TestHome>();
        home->openGlobals();
        addTouches();
    }
    // Destroying the TestHome makes the next test start from a new one.
    void cleanup() { home.reset(); }
    void archivesTheRange();
    void nothingIsDeleted_data();
    void nothingIsDeleted();
    void manyTouchesReadBack();
    void cancelWhileWriting();
    void fullDisk();
    void killedWhileWriting();
    void partFilesOfOthersStay_data();
    void partFilesOfOthersStay();
    void nameTakenWhileWriting();

private:
    std::unique_ptr<TestHome> home;
};

// The exact bytes: every field quoted, inner quotes doubled, CRLF inside a field kept as is, type
// codes 0 to 3 written as User, Location, Event and an empty string, rows in time order, and both
// boundary days included.
void tst_archive::archivesTheRange() {
    const QString path = home->file("out/touches.csv");
    QDir().mkpath(home->file("out"));
    BoxRecorder boxes;
    FileAnswers files({path});
    frmArchive dialog;
    pressOk(dialog, QDate(2008, 5, 4), QDate(2008, 5, 6));

    // A single save dialog, offering a name built from the range and starting in the home folder.
    QCOMPARE(files.dialogs.size(), 1);
    QCOMPARE(files.dialogs[0].fileName, QString("Archive2008-05-04_to_2008-05-06.csv"));
    QCOMPARE(files.dialogs[0].folder, home->path());
    QCOMPARE(
        readAll(path),
        QByteArray("\"Date\",\"Time\",\"Button ID\",\"Type\",\"Group Name\",\"Button Name\","
                   "\"Reader ID\"\r\n"
                   "\"2008-05-04\",\"00:00\",\"0A1B2C\",\"Location\",\"Site \"\"North\"\"\","
                   "\"Main door\",\"0123ABCD\"\r\n"
                   "\"2008-05-05\",\"12:30\",\"00000C\",\"User\",\"\",\"\",\"0123ABCD\"\r\n"
                   "\"2008-05-05\",\"12:30\",\"00000D\",\"Event\",\"Book 001\",\"Fire\r\nexit\","
                   "\"0123ABCD\"\r\n"
                   "\"2008-05-06\",\"23:59\",\"00000B\",\"\",\"Site 001\",\"Gate \"\"B\"\", "
                   "north\",\"0123ABCD\"\r\n"));
    // Only the touches outside the range remain.
    QCOMPARE(tableDump(), QString("5|2008-05-03 23:59:00|0000E1|Before|1\n"
                                  "6|2008-05-07 00:00:00|0000E2|After|1"));
    // The confirmation comes first, then the success message; note the two spaces after "FileName
    // =".
    QCOMPARE(boxes.texts(),
             QStringList(
                 {"Warning: This action will permanently delete the events from the "
                  "database.\r\nAre you sure you want to continue?",
                  "Events Archived Successfully\r\nNumber of Events = 4\r\nFileName =  " + path}));
    QCOMPARE(boxes.boxes[1].icon, Boxes::Icon::Information);
    QVERIFY(dialog.OK());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.StartDate(), QDate(2008, 5, 4));
}

// setup picks the special case, answers feed the message boxes, files are the file-dialog answers
// in order (empty means the dialog is cancelled), boxStarts are prefixes of each box text, and
// closed is whether the dialog ends hidden.
void tst_archive::nothingIsDeleted_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("boxStarts"); // after the confirmation
    QTest::addColumn<bool>("closed");
    const QString confirm = "Warning: This action will permanently delete";
    // Refusing the confirmation asks for no file, and the dialog stays open.
    QTest::newRow("confirmation refused")
        << "" << QList<int>{Boxes::AnswerNo} << QStringList() << QStringList{confirm} << false;
    // Checked before the question: nobody is asked to confirm a delete that cannot happen.
    QTest::newRow("start after end")
        << "reversed" << QList<int>() << QStringList()
        << QStringList{"The start date is later than the end date. Please correct the dates."}
        << false;
    // Cancelling the file dialog closes the archive dialog, yet OK() stays false.
    QTest::newRow("file dialog cancelled")
        << "" << QList<int>() << QStringList{""} << QStringList{confirm} << true;
    // A name already in use is refused and the file dialog repeats; the second answer cancels it.
    QTest::newRow("name in use, then cancelled")
        << "" << QList<int>() << QStringList{"existing.csv", ""}
        << QStringList{confirm, "That filename is already in use. Please choose another filename"}
        << true;
    // Nobody, root included, may create a file there.
    QTest::newRow("unwritable folder")
        << "" << QList<int>() << QStringList{"/proc/Archive.csv"}
        << QStringList{confirm, "File Save Error: Archive Not Saved.  Please Try again.\r\n"}
        << false;
    // The trigger makes the delete fail after the file is written; the file checks below expect
    // that file to be gone as well.
    QTest::newRow("delete fails") << "trigger" << QList<int>() << QStringList{"archive.csv"}
                                  << QStringList{confirm, "Error 19 in frmArchive::ArchiveEvents"}
                                  << false;
}

// For every row: the table is unchanged, only existing.csv is in the folder with its content
// intact, no file appears under /proc, and OK() is false.
void tst_archive::nothingIsDeleted() {
    QFETCH(QString, setup);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, files);
    QFETCH(QStringList, boxStarts);
    QFETCH(bool, closed);
    QDir out(home->file("out"));
    out.mkpath(".");
    QFile existing(out.filePath("existing.csv"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    // Aborts every DELETE on tblEvents, so only the final delete step can fail.
    if (setup == "trigger")
        gConn->ExecuteScript("CREATE TRIGGER keepEvents BEFORE DELETE ON tblEvents "
                             "BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    // Relative answers are placed in the out folder; empty (cancel) and absolute answers stay as
    // given.
    for (QString& f : files)
        if (!f.isEmpty() && QDir::isRelativePath(f))
            f = out.filePath(f);
    const QString before = tableDump();

    BoxRecorder boxes;
    boxes.answers = answers;
    FileAnswers fileAnswers(files);
    frmArchive dialog;
    // The end date is earlier than the start, which must be refused before any confirmation.
    if (setup == "reversed")
        pressOk(dialog, QDate(2008, 5, 7), QDate(2008, 5, 4));
    else
        pressOk(dialog, QDate(2008, 5, 4), QDate(2008, 5, 6));

    QCOMPARE(boxes.boxes.size(), boxStarts.size());
    for (int i = 0; i < boxStarts.size(); ++i)
        QVERIFY2(boxes.boxes[i].text.startsWith(boxStarts[i]), qPrintable(boxes.boxes[i].text));
    // Every scripted file answer is used, and no dialog is asked beyond them.
    QCOMPARE(fileAnswers.dialogs.size(), files.size());
    QCOMPARE(tableDump(), before);
    // QDir::Hidden also catches hidden temporary files left behind.
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden), QStringList{"existing.csv"});
    QCOMPARE(readAll(existing.fileName()), QByteArray("kept"));
    QVERIFY(!QFile::exists("/proc/Archive.csv"));
    QCOMPARE(dialog.isVisible(), !closed);
    QVERIFY(!dialog.OK());
}

// Every touch of the range once in the file, in time order, none of them left behind.
void tst_archive::manyTouchesReadBack() {
    // 9000 touches from June 1 to June 6; the range June 2 to 5 holds 4 * 1500 = 6000 of them.
    addManyTouches(6, 1500);
    QStringList expected;
    // The expected lines mirror the file: the first ten characters as the date, HH:mm without
    // seconds, the type from wGroupType, then group, name and reader. Rows are ordered by time and
    // then ID.
    for (const DbRow& r : gConn->Query(
             "SELECT * FROM tblEvents WHERE dtDateTime BETWEEN '2008-06-02' AND '2008-06-05 "
             "23:59:59' ORDER BY dtDateTime, ID"))
        expected << QStringList{r.text("dtDateTime").left(10),
                                r.text("dtDateTime").mid(11, 5),
                                r.text("tButtonCode"),
                                QStringList{"User", "Location", "Event", ""}.at(
                                    int(r.integer("wGroupType"))),
                                r.text("tGroupName"),
                                r.text("tButtonName"),
                                r.text("tPipeID")}
                        .join('|');
    QCOMPARE(expected.size(), 6000);
    const QString path = home->file("many.csv");
    BoxRecorder boxes;
    FileAnswers files({path});
    frmArchive dialog;
    pressOk(dialog, QDate(2008, 6, 2), QDate(2008, 6, 5));
    QVERIFY(dialog.OK());
    // The second line of the success box holds the count.
    QCOMPARE(boxes.boxes.last().text.section("\r\n", 1, 1), QString("Number of Events = 6000"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QStringList> records = readCsv(file.readAll());
    // The header plus 6000 records.
    QCOMPARE(records.size(), 6001);
    QCOMPARE(records.first().join('|'), QString("Date|Time|Button ID|Type|Group Name|Button "
                                                "Name|Reader ID"));
    QStringList read;
    for (int i = 1; i < records.size(); ++i)
        read << records.at(i).join('|');
    QCOMPARE(read, expected);
    // June 1 and June 6 remain: 9000 - 6000 = 3000.
    QCOMPARE(gConn->Query("SELECT count(*) AS n FROM tblEvents WHERE dtDateTime LIKE '2008-06%'")
                 .first()
                 .integer("n"),
             3000);
    // No rollback journal is left beside the database after the delete.
    QVERIFY(!QFile::exists(gConn->Path() + "-journal"));
}

// Cancel while the file is written: the partial file goes, every touch stays, and the dialog
// stays open for another try.
void tst_archive::cancelWhileWriting() {
    // 8000 touches, all inside the range pressed below.
    addManyTouches(4, 2000);
    const QString before = tableDump();
    const QString path = home->file("cancelled.csv");
    BoxRecorder boxes;
    FileAnswers files({path});
    frmArchive dialog;
    // These start at values the later checks reject, so the test fails unless the timer really
    // cancelled.
    qint64 sizeAtCancel = -1;
    bool chosenAtCancel = true;
    QStringList partsAtCancel;
    QTimer canceller;
    // A zero-interval timer fires from the event loop running under the modal dialog. It waits
    // until the progress shows at least 500, so part of the file is already written.
    connect(&canceller, &QTimer::timeout, &dialog, [&] {
        auto* progress = dialog.findChild<QProgressDialog*>();
        if (!progress || !progress->isVisible() || progress->value() < 500)
            return;
        // Written under a name of its own until it is whole.
        chosenAtCancel = QFile::exists(path);
        partsAtCancel = QDir(home->path()).entryList({"cancelled.csv.*.part"}, QDir::Files);
        if (partsAtCancel.size() == 1)
            sizeAtCancel = QFileInfo(home->file(partsAtCancel.first())).size();
        // It clicks Cancel once and stops, so the timer never acts again.
        QTest::mouseClick(progress->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        canceller.stop();
    });
    // Started before pressOk, because that call returns only after the work is done.
    canceller.start(0);
    pressOk(dialog, QDate(2008, 6, 1), QDate(2008, 6, 4));

    QCOMPARE(partsAtCancel.size(), 1);
    QVERIFY(!chosenAtCancel);
    QVERIFY2(sizeAtCancel > 0, "cancelled after part of the file was written");
    QVERIFY(!QFile::exists(path));
    // No name starting with the chosen one remains, the .part file included.
    QVERIFY(QDir(home->path()).entryList({"cancelled.csv*"}).isEmpty());
    QCOMPARE(tableDump(), before);
    QCOMPARE(boxes.boxes.size(), 1); // the confirmation, nothing after it
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.OK());
    QVERIFY(!dialog.findChild<QProgressDialog*>() ||
            !dialog.findChild<QProgressDialog*>()->isVisible());
}

// A disk that fills while the file is written: the system's reason in the box and the log,
// no file, every touch kept.
void tst_archive::fullDisk() {
    // 3000 touches on one day, more than the 64 KiB the folder leaves room for.
    addManyTouches(1, 3000); // a file larger than the room left
    const QString before = tableDump();
    TightFolder disk(home->file("disk"), TightFolder::Full, 64 * 1024);
    // Skips with the reason TightFolder gives when the full disk cannot be set up here.
    if (!disk.usable())
        QSKIP(qPrintable(disk.how));
    qInfo("full disk: %s", qPrintable(disk.how));
    const QString path = home->file("disk/archive.csv");
    BoxRecorder boxes;
    FileAnswers files({path});
    frmArchive dialog;
    disk.close();
    pressOk(dialog, QDate(2008, 5, 1), QDate(2008, 6, 30));
    const QStringList texts = boxes.texts();
    QCOMPARE(texts.size(), 2);
    // The fixed message is followed by the system's reason that TightFolder reports.
    QCOMPARE(texts.last(),
             "File Save Error: Archive Not Saved.  Please Try again.\r\n" + disk.reason);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(tableDump(), before);
    QVERIFY(dialog.isVisible());
    // The error log must hold a tab-prefixed line naming the path and the reason.
    QVERIFY2(home->errorLog().contains("\tArchive not saved to " + path + ": " + disk.reason),
             qPrintable(home->errorLog()));
}

// A crash while the file is written leaves nothing under the chosen name and every touch; the
// next archive to that name works.
void tst_archive::killedWhileWriting() {
    // 6000 touches from June 1 to June 3.
    addManyTouches(3, 2000);
    const QString before = tableDump();
    const QString path = home->file("out/killed.csv");
    QDir().mkpath(home->file("out"));

    QProcess child;
    // The archive runs in a child process so that it can be killed mid-write; it gets the
    // database, output path and range.
    child.start(ARCHIVE_CHILD, {gConn->Path(), path, "2008-06-01", "2008-06-03"});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    // Output is collected until "writing" appears or the child exits, waiting up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("writing") ||
                                 child.state() != QProcess::Running,
                             20000);
    // If the child ended early, its output is shown as the failure message.
    QVERIFY2(child.state() == QProcess::Running, said.constData());
    const QStringList parts = QDir(home->file("out")).entryList({"killed.csv.*.part"});
    QCOMPARE(parts.size(), 1);
    QVERIFY(QFileInfo(home->file("out/" + parts.first())).size() > 0);
    child.kill();
    QVERIFY(child.waitForFinished());
    // A kill is reported as CrashExit, not as a normal exit.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The chosen name is absent and no touch is gone, because the delete comes only after the file
    // is whole.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(tableDump(), before);

    BoxRecorder boxes;
    FileAnswers files({path});
    frmArchive dialog;
    // The same range again must succeed despite the part file the killed run left.
    pressOk(dialog, QDate(2008, 6, 1), QDate(2008, 6, 3));
    QVERIFY(dialog.OK());
    QCOMPARE(boxes.boxes.last().text.section("\r\n", 1, 1), QString("Number of Events = 6000"));
    QCOMPARE(readCsv(readAll(path)).size(), 6001);
    // The touches the killed archive left in clear are gone with it.
    QCOMPARE(QDir(home->file("out")).entryList({"killed.csv.*"}), QStringList());
    // The range covered every June touch, so none remain.
    QCOMPARE(gConn->Query("SELECT count(*) AS n FROM tblEvents WHERE dtDateTime LIKE '2008-06%'")
                 .first()
                 .integer("n"),
             0);
}

// content is what lies in a file named like the archive's unfinished file; removed is whether the
// archive deletes it.
void tst_archive::partFilesOfOthersStay_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("removed");
    const QByteArray english = "\"Date\",\"Time\",\"Button ID\",\"Type\",\"Group Name\","
                               "\"Button Name\",\"Reader ID\"\r\n";
    const QByteArray touch = "\"2008-05-04\",\"00:00\",\"0A1B2C\",\"Location\",\"Site\","
                             "\"Main door\",\"0123ABCD\"\r\n";
    QTest::newRow("a killed archive's part") << english + touch << true;
    // The same header in another of the program's languages, followed by a touch.
    QTest::newRow("a killed archive's part, in German")
        << QByteArray("\"Datum\",\"Uhrzeit\",\"Knopf-ID\",\"Typ\",\"Gruppenname\","
                      "\"Knopfname\",\"Leseger\xC3\xA4t-ID\"\r\n") +
               touch
        << true;
    QTest::newRow("only its header") << english << true;
    QTest::newRow("the user's text file") << QByteArray("my own notes\n") << false;
    QTest::newRow("a file of another program")
        << QByteArray("\"Date\",\"Amount\"\r\n\"2008-05-04\",\"12\"\r\n") << false;
    // Only the first 20 bytes of the header, which must not count as the archive's own.
    QTest::newRow("the header cut short") << english.left(20) << false;
    QTest::newRow("an empty file") << QByteArray() << false;
}

// A file named as the archive names its unfinished file goes only when it begins with the
// header line the archive writes first, in any of the program's languages; anything else
// there may be the user's and is neither removed nor written.
void tst_archive::partFilesOfOthersStay() {
    QFETCH(QByteArray, content);
    QFETCH(bool, removed);
    const QString path = home->file("out/touches.csv");
    QDir().mkpath(home->file("out"));
    // The name follows the archive's own pattern: the chosen path, a hex token, then ".part".
    const QString part = path + ".0badcafe.part";
    {
        QFile f(part);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Calls the archive function directly, with no dialog, over the fixture's four in-range
    // touches.
    const ArchiveResult result =
        ArchiveToFile(*gConn, ArchiveBounds(QDate(2008, 5, 4), QDate(2008, 5, 6)), path);
    QVERIFY2(result.fileError.isEmpty(), qPrintable(result.fileError));
    QCOMPARE(result.count, qint64(4));
    // The header plus four records.
    QCOMPARE(readCsv(readAll(path)).size(), 5);
    QStringList left{"touches.csv"};
    if (!removed)
        left << "touches.csv.0badcafe.part";
    // Sorted by name, so the kept .part file comes after touches.csv.
    QCOMPARE(QDir(home->file("out")).entryList(QDir::Files, QDir::Name), left);
    if (!removed)
        QCOMPARE(readAll(part), content);
}

// A file that takes the chosen name while the archive is written is never replaced: the
// archive is not saved, and every touch stays.
void tst_archive::nameTakenWhileWriting() {
    // 8000 touches, so the writing takes long enough for the timer to step in.
    addManyTouches(4, 2000);
    const QString before = tableDump();
    const QString path = home->file("taken.csv");
    BoxRecorder boxes;
    FileAnswers files({path});
    frmArchive dialog;
    QTimer intruder;
    // Once the .part file appears, another file takes the chosen name; NewOnly creates it only if
    // the name is still free. The timer then stops.
    connect(&intruder, &QTimer::timeout, &dialog, [&] {
        if (QDir(home->path()).entryList({"taken.csv.*.part"}).isEmpty())
            return;
        QFile other(path);
        if (other.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            other.write("someone else's");
        intruder.stop();
    });
    intruder.start(0);
    pressOk(dialog, QDate(2008, 6, 1), QDate(2008, 6, 4));

    QCOMPARE(boxes.texts().size(), 2);
    // The box ends with the system's text for EEXIST: the final step refuses an existing name
    // rather than replacing it.
    QCOMPARE(boxes.texts().last(), "File Save Error: Archive Not Saved.  Please Try again.\r\n" +
                                       QString::fromLocal8Bit(strerror(EEXIST)));
    QCOMPARE(readAll(path), QByteArray("someone else's"));
    // Only the intruder's file remains; the archive's .part file is removed.
    QCOMPARE(QDir(home->path()).entryList({"taken.csv*"}), QStringList{"taken.csv"});
    QCOMPARE(tableDump(), before);
    QVERIFY(!dialog.OK());
}

// Generates main() for this test class; the .moc include is needed because the class is declared
// in this .cpp.
QTEST_MAIN(tst_archive)
#include "tst_archive.moc"
