// An erase after a download that went unconfirmed, over the simulated docking station: where
// the reader may have been erased (its answer lost, or erased by hand since), every touch of its
// next log is stored; where it certainly kept its log, nothing is stored twice.
#include "BriskTimings.h"
#include "DownloadLogs.h"
#include "DownloadPage.h"
#include "SimulatedDock.h"

#include "mArchive.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class tst_unconfirmederase : public QObject, private DownloadPageFixture {
    Q_OBJECT
private slots:
    void init() { start(); }
    void cleanup() { end(); }

    void unsureErase_data();
    void unsureErase();
};

void tst_unconfirmederase::unsureErase_data() {
    QTest::addColumn<bool>("answerLost"); // the reader erases, its answer is lost; else it refuses
    QTest::addColumn<bool>("byHand");     // then Erase Reader on the page, which the reader takes
    QTest::addColumn<bool>("archive");    // the first day archived before the next download
    QTest::addColumn<bool>("erased");
    QTest::newRow("answer lost, No") << true << false << false << true;
    QTest::newRow("answer lost, No, first day archived") << true << false << true << true;
    QTest::newRow("refused, No") << false << false << false << false;
    QTest::newRow("refused, No, first day archived") << false << false << true << false;
    QTest::newRow("refused, No, then Erase Reader by hand") << false << true << false << true;
}

// The erase after a download went unconfirmed, and the user gave up. The reader then logs the
// same touches again (its clock set back): where it may have been erased, every touch of its
// next log is stored, the same ones twice where it was not; where it certainly kept its log,
// nothing is stored twice, whatever was archived.
void tst_unconfirmederase::unsureErase() {
    QFETCH(bool, answerLost);
    QFETCH(bool, byHand);
    QFETCH(bool, archive);
    QFETCH(bool, erased);
    const QByteArray log = marker(10, dayCode(kDay)) + touch("12AB3F", 0) +
                           marker(9, dayCode(kDay.addDays(1))) + touch("0C0FFE", 5);
    const QStringList touches{"2008-05-04 10:00 12AB3F", "2008-05-05 09:05 0C0FFE"};
    SimulatedDock dock;
    dock.setReaderId(kReaderId);
    dock.setLogSlots(log);
    dock.setEraseAnswerLost(answerLost);
    dock.setStatuses(0, 0, answerLost ? 0 : 1);
    frmMdiDownload* page = openPage(dock, BriskTimings(0.2)); // rows, not pace
    QVERIFY(page);
    BoxRecorder boxes;
    boxes.answers = {Boxes::AnswerNo, Boxes::AnswerYes};
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    QCOMPARE(pageMessage(), QString("Download Successful\r\nData Readings = 2\r\nReader Memory "
                                    "NOT erased!"));
    dock.setEraseAnswerLost(false);
    dock.setStatuses(0, 0, 0);
    if (byHand)
        page->findChild<QPushButton*>("cmdOnline_1")->click();
    QCOMPARE(dock.logSlots().isEmpty(), erased);
    QTemporaryDir folder;
    if (archive)
        QCOMPARE(ArchiveToFile(*gConn, ArchiveBounds(kDay, kDay), folder.filePath("a.csv")).count,
                 1);

    const QStringList before = storedTouches();
    const QStringList next = (erased ? QStringList() : touches) + touches;
    dock.setLogSlots(dock.logSlots() + log);
    page->findChild<QPushButton*>("cmdOnline_0")->click();
    const int already = erased ? 0 : 2;
    QCOMPARE(pageMessage(),
             QString("Download Successful\r\nData Readings = %1%2\r\nReader Memory erased")
                 .arg(next.size())
                 .arg(erased ? QString() : QString(" (%1 already stored)").arg(already)));
    QCOMPARE(storedTouches(), before + withReader(next.mid(already)));
    QCOMPARE(boxes.texts(), QStringList{"Reader Erase Failed.  Try again?"} +
                                (byHand ? QStringList{"Are you sure you want to clear the reader? ",
                                                      "Reader Erased"}
                                        : QStringList()));
}

QTEST_MAIN(tst_unconfirmederase)
#include "tst_unconfirmederase.moc"
