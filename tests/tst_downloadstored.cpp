// A reader stored but not erased, downloaded again: the touches already stored are not stored
// twice, and the page says how many there were; a reader that accepted its erase: every touch
// it sends next is new.
#include "BriskTimings.h"
#include "DownloadLogs.h"
#include "DownloadPage.h"
#include "SimulatedDock.h"

#include "frmDownload.h"
#include "mDownloadStore.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class tst_downloadstored : public QObject, private DownloadPageFixture {
    Q_OBJECT
private slots:
    void init() { start(); }
    void cleanup() { end(); }

    void storedNotErased();
    void erasedThenTouchedAgain();
};

void tst_downloadstored::storedNotErased() {
    QStringList expected;
    QByteArray log = makeSlots(70, &expected);
    SimulatedDock dock;
    dock.setLogSlots(log);
    dock.setReaderId(kReaderId);
    frmMdiDownload* page = openPage(dock);
    QVERIFY(page);
    gAutoSetTime = false;
    BoxRecorder boxes;
    // The program ended between storing and erasing: the store ran, the erase never did.
    {
        frmDownload download(window->Link(), window.get());
        download.exec();
        QVERIFY(download.OK());
        QCOMPARE(StoreDownload(download.Buttons(), download.PipeID(), QDateTime::currentDateTime()),
                 0);
    }
    const int first = expected.size();
    auto* downloadButton = page->findChild<QPushButton*>("cmdOnline_0");

    // More rounds the next day; the erase then fails and the user gives up.
    dock.setLogSlots(log += makeSlots(50, &expected, kDay.addDays(1)));
    dock.setStatuses(0, 0, 1);
    boxes.answers = {Boxes::AnswerNo};
    // The question comes over the Status window, which stays, its notice shown, whatever
    // tries to cancel or close it meanwhile.
    QStringList statusAtBox;
    boxes.onBox = [&](const Boxes::Box&) {
        auto* status = page->findChild<QDialog*>("frmDownload");
        if (!status)
            return;
        status->reject();
        status->close();
        statusAtBox << QString("shown %1, notice %2, Cancel %3")
                           .arg(status->isVisible())
                           .arg(status->findChild<QLabel*>("lblWarning")->isVisible())
                           .arg(status->findChild<QPushButton*>("cmdCancel")->isEnabled());
    };
    downloadButton->click();
    QCOMPARE(statusAtBox, QStringList{"shown 1, notice 1, Cancel 0"});
    boxes.onBox = nullptr;
    QCOMPARE(pageMessage(), QString("Download Successful\r\nData Readings = %1 (%2 already "
                                    "stored)\r\nReader Memory NOT erased!")
                                .arg(expected.size())
                                .arg(first));
    QCOMPARE(storedTouches(), withReader(expected));
    const int second = expected.size();

    dock.setLogSlots(log += makeSlots(30, &expected, kDay.addDays(2)));
    dock.setStatuses(0, 0, 0);
    downloadButton->click();
    QCOMPARE(pageMessage(), QString("Download Successful\r\nData Readings = %1 (%2 already "
                                    "stored)\r\nReader Memory erased")
                                .arg(expected.size())
                                .arg(second));
    QCOMPARE(storedTouches(), withReader(expected));
    QVERIFY(dock.logSlots().isEmpty());
    QCOMPARE(boxes.texts(), QStringList{"Reader Erase Failed.  Try again?"});
}

// The reader accepted the erase after its download was stored; its clock was fast and was set
// back, and the guard touched the same key in that minute again, then another key: both are
// new. Erased again, the reader logs that whole download once more, and a touch after it.
void tst_downloadstored::erasedThenTouchedAgain() {
    const QByteArray hour = marker(10, dayCode(kDay));
    SimulatedDock dock;
    dock.setReaderId(kReaderId);
    frmMdiDownload* page = openPage(dock, BriskTimings(0.2)); // rows, not pace
    QVERIFY(page);
    BoxRecorder boxes;
    auto* downloadButton = page->findChild<QPushButton*>("cmdOnline_0");
    const QStringList expected{"2008-05-04 10:00 12AB3F", "2008-05-04 10:00 12AB3F",
                               "2008-05-04 10:10 0C0FFE", "2008-05-04 10:00 12AB3F",
                               "2008-05-04 10:10 0C0FFE", "2008-05-04 10:20 00A1B2"};
    int stored = 0;
    for (const QByteArray& log :
         {hour + touch("12AB3F", 0), hour + touch("12AB3F", 0) + touch("0C0FFE", 10),
          hour + touch("12AB3F", 0) + touch("0C0FFE", 10) + touch("00A1B2", 20)}) {
        dock.setLogSlots(log);
        downloadButton->click();
        const int readings = log.size() / 4 - 1;
        QCOMPARE(pageMessage(), QString("Download Successful\r\nData Readings = %1\r\nReader "
                                        "Memory erased")
                                    .arg(readings));
        QVERIFY(dock.logSlots().isEmpty());
        stored += readings;
        QCOMPARE(storedTouches(), withReader(expected.mid(0, stored)));
    }
    QCOMPARE(boxes.texts(), QStringList());
}

QTEST_MAIN(tst_downloadstored)
#include "tst_downloadstored.moc"
