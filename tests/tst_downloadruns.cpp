// Whole runs of the download page on a real main window against the simulated docking station
// at the line's timing: the touches stored and listed, the reader erased and its clock set while
// the Status window still asks to leave the reader in the dock.
#include "DownloadLogs.h"
#include "DownloadPage.h"
#include "SimulatedDock.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Joins each stored event's eight columns with '|' in ID order, one line per event, so a whole
// table is compared as one string; an empty table gives an empty string.
QString rowsText() {
    QStringList out;
    for (const DbRow& r : gConn->Query("SELECT * FROM tblEvents ORDER BY ID"))
        out << QStringList{r.text("dtDateTime"),  r.text("tButtonCode"), r.text("tButtonName"),
                           r.text("tButtonDesc"), r.text("wGroupType"),  r.text("tGroupName"),
                           r.text("tGroupDesc"),  r.text("tPipeID")}
                   .join('|');
    return out.join('\n');
}

} // namespace

// Each test function runs between the fixture's start() and end(), so every test begins from a
// fresh page and database.
class tst_downloadruns : public QObject, private DownloadPageFixture {
    Q_OBJECT
private slots:
    void init() { start(); }
    void cleanup() { end(); }

    void fullDownload();
    void emptyReader();
};

// 150 touches over two days fill three packets; the dock also reports a reader ID and paces its
// replies.
void tst_downloadruns::fullDownload() {
    seedButtons();
    SimulatedDock dock;
    QVector<DockStation::Touch> log;
    // 150 touches over two days: three packets, markers on packet boundaries.
    log = DockStation::MakeTouches(150, 2, {"12AB3F", "00A1B2", "00FFFF"}, kDay);
    dock.setLog(log);
    dock.setReaderId(kReaderId);
    dock.setPaced(true);
    frmMdiDownload* page = openPage(dock);
    QVERIFY(page);
    BoxRecorder boxes;
    QString idShown;
    // Set when the page refuses QueryClose while the Status window is open.
    bool closeRefused = false;
    // The notice not to remove the reader, from the request until the clock is set.
    bool noticeAtClock = false;
    QStringList noticeGone;
    QTimer peek; // the Status window's reader ID, read while it runs
    // Polls every 50 ms during the blocking click, so each flag reflects the state at some sample,
    // not at every instant.
    connect(&peek, &QTimer::timeout, this, [&] {
        auto* status = page->findChild<QDialog*>("frmDownload");
        if (status) {
            closeRefused = !page->QueryClose();
            if (!status->findChild<QLabel*>("lblPipeID")->text().isEmpty())
                idShown = status->findChild<QLabel*>("lblPipeID")->text();
        }
        const bool notice =
            status && status->isVisible() && status->findChild<QLabel*>("lblWarning")->isVisible();
        const bool clockSent = dock.count(0x12) > 0;
        if (clockSent && notice)
            noticeAtClock = true;
        // Any sample after the first request, before a 0x12 request and without the notice means
        // the notice vanished too early; the tag tells whether the erase had already gone out.
        if (!dock.requests().isEmpty() && !clockSent && !notice)
            noticeGone << (eraseRequests(dock) > 0 ? "gone at the erase" : "gone before the erase");
    });
    peek.start(50);
    // One second back, because the stored download time keeps whole seconds and may fall in the
    // same second as the click, just below `before`.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    peek.stop();

    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" / ")));
    QCOMPARE(idShown, kReaderId);
    QVERIFY(closeRefused);
    noticeGone.removeDuplicates();
    QCOMPARE(noticeGone, QStringList());
    QVERIFY(noticeAtClock);
    QVERIFY(!page->findChild<QDialog*>("frmDownload"));
    QStringList expected;
    for (const DockStation::Touch& t : log) {
        const QString names = t.code == "12AB3F"   ? "Gate 1|Left post|1|North Gate|Gate house"
                              : t.code == "00A1B2" ? "Fire||2|Incidents|"
                                                   : "Unknown||0||";
        // Seconds are always stored as 00; a 12AB3F touch at 14:07 gives "…14:07:00|12AB3F|Gate
        // 1|Left post|1|North Gate|Gate house|" followed by the reader ID, and 00FFFF, having no
        // button, gives "Unknown||0||".
        expected << t.time.toString("yyyy-MM-dd HH:mm:00|") + t.code + "|" + names + "|" +
                        kReaderId;
    }
    QCOMPARE(rowsText(), expected.join('\n'));
    // All 150 rows must share one download stamp.
    const DbRows dl = gConn->Query("SELECT DISTINCT dtDLDateTime FROM tblEvents");
    QCOMPARE(dl.count(), 1);
    const QDateTime downloaded =
        QDateTime::fromString(dl.first().text("dtDLDateTime"), "yyyy-MM-dd HH:mm:ss");
    QVERIFY2(downloaded >= before && downloaded <= QDateTime::currentDateTime(),
             qPrintable(downloaded.toString()));

    QCOMPARE(pageMessage(),
             QString("Download Successful\r\nData Readings = 150\r\nReader Memory erased"));
    auto* list = page->findChild<QTreeWidget*>("lvwDownload");
    QCOMPARE(list->topLevelItemCount(), 150);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("1"));
    QCOMPARE(list->topLevelItem(0)->text(4), QString("Gate 1"));
    QCOMPARE(list->topLevelItem(2)->text(4), QString("Unknown"));
    // After the run the list selects its last row.
    QCOMPARE(list->currentItem(), list->topLevelItem(149));

    // Download, then erase, then the clock: the reader forgets its log only after the commit.
    QVector<quint8> codes;
    for (const DockStation::Request& r : dock.requests())
        codes << r.code();
    // Exactly three requests in this order; the erase must follow the download's replies, never
    // precede them.
    QCOMPARE(codes, (QVector<quint8>{0x72, 0x72, 0x12}));
    QCOMPARE(eraseRequests(dock), 1);
    QVERIFY(dock.logSlots().isEmpty());
    const DockStation::Clock clock = dock.clock();
    QVERIFY(clock.set);
    const QDateTime set(clock.date, QTime(clock.hour, clock.minute));
    // The clock keeps only the date, hour and minute, so it is checked within two minutes of now.
    QVERIFY2(qAbs(set.secsTo(QDateTime::currentDateTime())) < 120, qPrintable(set.toString()));
    // With the Status window gone, the page closes again.
    QVERIFY(page->QueryClose());
}

void tst_downloadruns::emptyReader() {
    SimulatedDock dock;
    frmMdiDownload* page = openPage(dock);
    QVERIFY(page);
    // Turned off after the page opens and before the click.
    gAutoSetTime = false;
    BoxRecorder boxes;
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(pageMessage(), QString("The Reader was empty\r\nReader Memory erased"));
    QCOMPARE(gConn->Query("SELECT ID FROM tblEvents").count(), 0);
    QCOMPARE(eraseRequests(dock), 1);
    // With gAutoSetTime off, no 0x12 request goes out even though the erase does.
    QCOMPARE(dock.count(0x12), 0); // AutoSetTime off
}

QTEST_MAIN(tst_downloadruns)
#include "tst_downloadruns.moc"
