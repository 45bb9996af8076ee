// Erasing the reader from the download page and the Tools menu: tried again on Yes, in words
// that speak of the reader's memory, sent only once a reader still sending has finished, and
// said on the status bar only for that moment.
#include "BriskTimings.h"
#include "DownloadLogs.h"
#include "DownloadPage.h"
#include "SimulatedDock.h"
#include "Translator.h"
#include "cSerialLink.h"
#include "mQuietLine.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_downloaderase : public QObject, private DownloadPageFixture {
    Q_OBJECT
private slots:
    void init() { start(); }
    void cleanup() { end(); }

    void eraseRetry_data();
    void eraseRetry();
    void eraseWaitsForTheStream();
    void erasedSaidForThatMoment_data();
    void erasedSaidForThatMoment();
};

void tst_downloaderase::eraseRetry_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("toolsEntry"); // Tools > "&Erase Reader" instead of the page's button
    QTest::addColumn<QString>("caption"); // of the entry used
    QTest::addColumn<int>("retry");
    QTest::addColumn<int>("erases");
    QTest::addColumn<QStringList>("texts");
    const QStringList english{"Are you sure you want to clear the reader? ",
                              "Reader Erase Failed.  Try again?", "Reader Erased"};
    QTest::newRow("Yes: tried again")
        << 0 << false << "&Erase Reader" << int(Boxes::AnswerYes) << 2 << english;
    QTest::newRow("Tools entry, Yes")
        << 0 << true << "&Erase Reader" << int(Boxes::AnswerYes) << 2 << english;
    QTest::newRow("No: given up") << 0 << false << "&Erase Reader" << int(Boxes::AnswerNo) << 1
                                  << english.mid(0, 2);
    // Each of them speaks of the reader's memory: "Löschen" alone deletes a reader from the
    // setup.
    const QStringList german{
        "Möchten Sie den Speicher des Lesegeräts wirklich löschen? ",
        "Der Speicher des Lesegeräts konnte nicht gelöscht werden.  Erneut versuchen?",
        "Speicher des Lesegeräts gelöscht"};
    const QString germanCaption = "Speicher des Lesegeräts &löschen";
    QTest::newRow("German, Yes") << 2 << false << germanCaption << int(Boxes::AnswerYes) << 2
                                 << german;
    QTest::newRow("German, Tools entry, No")
        << 2 << true << germanCaption << int(Boxes::AnswerNo) << 1 << german.mid(0, 2);
}

void tst_downloaderase::eraseRetry() {
    QFETCH(int, language);
    QFETCH(bool, toolsEntry);
    QFETCH(QString, caption);
    QFETCH(int, retry);
    QFETCH(int, erases);
    QFETCH(QStringList, texts);
    gTranslator->language = language;
    gTranslator->Open();
    SimulatedDock dock;
    dock.setLog(DockStation::MakeTouches(5, 1, {"12AB3F"}, kDay));
    dock.setStatuses(0, 0, 0x01);
    frmMdiDownload* page = openPage(dock);
    QVERIFY(page);
    BoxRecorder boxes;
    boxes.answers = {Boxes::AnswerYes, retry};
    boxes.onBox = [&](const Boxes::Box& box) {
        if (box.text == texts.at(1))
            dock.setStatuses(0, 0, 0); // the second try works
    };
    if (toolsEntry) {
        window->GoHome();
        QAction* entry = window->Action("mnuToolsClearPipe");
        QCOMPARE(entry->text(), caption);
        entry->trigger();
        page = qobject_cast<frmMdiDownload*>(window->CurrentPage());
        QVERIFY(page);
    } else {
        auto* button = page->findChild<QPushButton*>("cmdOnline_1");
        QCOMPARE(button->text(), caption);
        button->click();
    }
    QCOMPARE(boxes.texts(), texts);
    QCOMPARE(eraseRequests(dock), erases);
    QCOMPARE(dock.logSlots().isEmpty(), erases == 2);
    // The status bar says what the last box said, once erased.
    QCOMPARE(window->StatusText(2) == texts.constLast(), erases == 2);
    QVERIFY(page->QueryClose());
}

void tst_downloaderase::eraseWaitsForTheStream() {
    QStringList unused;
    SimulatedDock dock;
    dock.setLogSlots(makeSlots(600, &unused)); // 10 packets, 2.6 s on the line
    dock.setPaced(true);
    dock.setBusyWhileSending(true);
    frmMdiDownload* page = openPage(dock);
    QVERIFY(page);
    // A download cancelled at once: the reader goes on sending, to nobody.
    QVERIFY(window->Link().WriteFrame(RequestFrame(CmdDownload())));
    QTRY_VERIFY(dock.outputPending());
    BoxRecorder boxes;
    boxes.answers = {Boxes::AnswerYes};
    QString said;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto* busy = page->findChild<QProgressDialog*>("frmLineBusy"))
            said = busy->labelText();
    });
    watch.start(50);
    page->findChild<QPushButton*>("cmdOnline_1")->click();
    QCOMPARE(boxes.texts(),
             (QStringList{"Are you sure you want to clear the reader? ", "Reader Erased"}));
    QCOMPARE(said, QString(LineBusyText()));
    QCOMPARE(eraseRequests(dock), 1);
    QVERIFY(dock.logSlots().isEmpty());
}

void tst_downloaderase::erasedSaidForThatMoment_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("a download") << "download";
    QTest::newRow("another page") << "reports";
    QTest::newRow("a switch of language") << "language";
}

// "Reader Erased" on the status bar belongs to the erase: what the user does next ends it.
void tst_downloaderase::erasedSaidForThatMoment() {
    QFETCH(QString, then);
    SimulatedDock dock;
    dock.setLog(DockStation::MakeTouches(3, 1, {"12AB3F"}, kDay));
    frmMdiDownload* page = openPage(dock, BriskTimings(0.2));
    QVERIFY(page);
    BoxRecorder boxes;
    boxes.answers = {Boxes::AnswerYes};
    page->findChild<QPushButton*>("cmdOnline_1")->click();
    QCOMPARE(window->StatusText(2), QString("Reader Erased"));
    if (then == "download") {
        page->findChild<QPushButton*>("cmdOnline_0")->click();
        QCOMPARE(pageMessage(), QString("The Reader was empty\r\nReader Memory erased"));
    } else if (then == "reports") {
        window->GoReports();
    } else {
        // The dialog offers the languages of the dictionary; its default keeps the language.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        window->Action("mnuToolsLanguage")->trigger();
    }
    QCOMPARE(window->StatusText(2), QString());
}

QTEST_MAIN(tst_downloaderase)
#include "tst_downloaderase.moc"
