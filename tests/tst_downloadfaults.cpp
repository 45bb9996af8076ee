// Downloads of the page that fail at the reader or at the database: nothing stored, the reader
// neither erased nor its clock set.
#include "BriskTimings.h"
#include "DatabaseKey.h"
#include "DownloadLogs.h"
#include "DownloadPage.h"
#include "SimulatedDock.h"

#include <QPushButton>
#include <QtTest>

namespace {
// These tests look at what a failed download leaves, not at the line's pace.
const cLinkTimings kRowsNotPace = BriskTimings(0.2);
} // namespace

class tst_downloadfaults : public QObject, private DownloadPageFixture {
    Q_OBJECT
private slots:
    void init() { start(); }
    void cleanup() { end(); }

    void readerFault_data();
    void readerFault();
    void logWithAlikePackets_data();
    void logWithAlikePackets();
    void storeFails();
    void databaseLocked_data();
    void databaseLocked();
};

void tst_downloadfaults::readerFault_data() {
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("repeat");  // the packet sent twice (the simulator's count, from 1)
    QTest::addColumn<int>("missing"); // then the packet left out, counted in what is sent
    QTest::addColumn<QString>("box");
    const int data = int(DockStation::DownloadReply::Data);
    QTest::newRow("no reader") << int(DockStation::DownloadReply::NoReader) << 0 << 0
                               << "Reader not detected. Check reader and try again.";
    QTest::newRow("download error")
        << int(DockStation::DownloadReply::DownloadError) << 0 << 0 << "Download Error (002)";
    QTest::newRow("count FFFF") << int(DockStation::DownloadReply::CountError) << 0 << 0
                                << "Download Error";
    // The count of packets fits, but a doubled one stands in for a lost one.
    QTest::newRow("packet 2 twice, packet 4 lost") << data << 2 << 5 << kIncomplete;
    QTest::newRow("packet 1 twice, packet 2 lost") << data << 1 << 3 << kIncomplete;
}

void tst_downloadfaults::readerFault() {
    QFETCH(int, reply);
    QFETCH(int, repeat);
    QFETCH(int, missing);
    QFETCH(QString, box);
    SimulatedDock dock;
    QStringList unused;
    dock.setLogSlots(makeSlots(270, &unused)); // five packets
    dock.setRepeatPacket(repeat);
    dock.setMissingPacket(missing);
    dock.setDownloadReply(DockStation::DownloadReply(reply));
    frmMdiDownload* page = openPage(dock, kRowsNotPace);
    QVERIFY(page);
    BoxRecorder boxes;
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    QCOMPARE(boxes.texts(), QStringList{box});
    QCOMPARE(pageMessage(), QString("Download Failed"));
    QCOMPARE(gConn->Query("SELECT ID FROM tblEvents").count(), 0);
    QCOMPARE(dock.requests().size(), 1); // the download request only: no erase, no clock
    QVERIFY(!dock.logSlots().isEmpty());
    QVERIFY(!gReceiveEnabled);
}

void tst_downloadfaults::logWithAlikePackets_data() {
    QTest::addColumn<int>("repeat");  // at the second press, the packet the line sends twice
    QTest::addColumn<int>("missing"); // and the one it loses, counted in what is sent
    QTest::newRow("the same stream again") << 0 << 0;
    QTest::newRow("packet 1 twice, packet 5 lost") << 1 << 5;
}

// A reader whose own log holds two alike packets: the first press is refused as a line fault
// would be; a second press that brings the very same stream stores it and erases the reader.
void tst_downloadfaults::logWithAlikePackets() {
    QFETCH(int, repeat);
    QFETCH(int, missing);
    SimulatedDock dock;
    QStringList touches;
    dock.setLogSlots(slotsWithTwoAlikePackets(&touches));
    frmMdiDownload* page = openPage(dock, kRowsNotPace);
    QVERIFY(page);
    BoxRecorder boxes;
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    QCOMPARE(boxes.texts(), QStringList{kIncomplete});
    QCOMPARE(pageMessage(), QString("Download Failed"));
    QCOMPARE(gConn->Query("SELECT ID FROM tblEvents").count(), 0);
    QCOMPARE(eraseRequests(dock), 0);

    boxes.boxes.clear();
    dock.setRepeatPacket(repeat);
    dock.setMissingPacket(missing);
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    if (repeat > 0) {
        QCOMPARE(boxes.texts(), QStringList{kIncomplete});
        QCOMPARE(gConn->Query("SELECT ID FROM tblEvents").count(), 0);
        QCOMPARE(eraseRequests(dock), 0);
        QVERIFY(!dock.logSlots().isEmpty());
        return;
    }
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" / ")));
    QCOMPARE(storedTouches(), withReader(touches));
    QVERIFY2(pageMessage().startsWith("Download Successful\r\nData Readings = 178"),
             qPrintable(pageMessage()));
    QCOMPARE(eraseRequests(dock), 1);
    QVERIFY(dock.logSlots().isEmpty());
}

void tst_downloadfaults::storeFails() {
    gConn->Execute(
        "CREATE TRIGGER tFull BEFORE INSERT ON tblEvents WHEN (SELECT count(*) FROM tblEvents) >= 3 "
        "BEGIN SELECT RAISE(ABORT, 'full'); END");
    SimulatedDock dock;
    dock.setLog(DockStation::MakeTouches(5, 1, {"12AB3F"}, kDay));
    frmMdiDownload* page = openPage(dock, kRowsNotPace);
    QVERIFY(page);
    BoxRecorder boxes;
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.texts().first().startsWith(
                 "The touches could not be stored. The reader keeps them.\r\n"),
             qPrintable(boxes.texts().first()));
    QVERIFY(pageMessage().startsWith("Download Failed"));
    QVERIFY(!pageMessage().contains("Successful"));
    QCOMPARE(gConn->Query("SELECT ID FROM tblEvents").count(), 0);
    QCOMPARE(dock.requests().size(), 1); // neither erased nor its clock set
    QVERIFY(!dock.logSlots().isEmpty());
    QVERIFY(home->errorLog().contains("DownloadReader of Form frmMdiDownload"));
    QVERIFY(page->QueryClose());
}

void tst_downloadfaults::databaseLocked_data() {
    QTest::addColumn<QString>("lock"); // what the other program holds on main.mdb
    QTest::newRow("the whole file: the buttons' names cannot be read") << "BEGIN EXCLUSIVE;";
    QTest::newRow("a write: the touches cannot be written") << "BEGIN IMMEDIATE;";
}

// Another program holds a lock on the database while a download runs: the reader keeps the
// touches, the user is told so, and once the lock is gone the next download stores them all.
void tst_downloadfaults::databaseLocked() {
    QFETCH(QString, lock);
    SimulatedDock dock;
    dock.setLog(DockStation::MakeTouches(5, 1, {"12AB3F"}, kDay));
    frmMdiDownload* page = openPage(dock, kRowsNotPace);
    QVERIFY(page);
    DbConnection other;
    other.Open(gConn->Path(), DatabaseKey());
    other.ExecuteScript(lock);
    BoxRecorder boxes;
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    QCOMPARE(boxes.boxes.size(), 1);
    const QString box = boxes.texts().first();
    QVERIFY2(box.startsWith("The touches could not be stored. The reader keeps them.\r\n"),
             qPrintable(box));
    QVERIFY2(box.contains("database is locked"), qPrintable(box));
    QVERIFY(pageMessage().startsWith("Download Failed"));
    QCOMPARE(dock.requests().size(), 1); // neither erased nor its clock set
    QVERIFY(!dock.logSlots().isEmpty());
    QVERIFY(home->errorLog().contains("database is locked"));
    other.ExecuteScript("ROLLBACK;");
    QCOMPARE(gConn->Query("SELECT ID FROM tblEvents").count(), 0);

    boxes.boxes.clear();
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" / ")));
    QCOMPARE(gConn->Query("SELECT ID FROM tblEvents").count(), 5);
    QVERIFY2(pageMessage().startsWith("Download Successful"), qPrintable(pageMessage()));
    QCOMPARE(eraseRequests(dock), 1);
    QVERIFY(dock.logSlots().isEmpty());
}

QTEST_MAIN(tst_downloadfaults)
#include "tst_downloadfaults.moc"
