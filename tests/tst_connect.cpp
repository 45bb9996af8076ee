// Connecting on a real main window: the status dialog, the docking check against the
// simulated docking station, the Retry / Ignore box, a port that will not open, a line that
// hangs up, and the port dialog.
#include "ConnectChecks.h"
#include "ConnectWindow.h"
#include "SimulatedDock.h"
#include "TestHome.h"
#include "cCommandExchange.h"
#include "cSerialLink.h"
#include "frmGoOnline.h"
#include "frmMain.h"
#include "frmPrpComms.h"
#include "mLinkGlobals.h"
#include "mSerialDevices.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSettings>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

// Enabled states of the toolbar buttons home, download, reports, setup, as "0101".
QString buttons(frmMain& w) {
    QString mask;
    for (const char* key : {"home", "download", "reports", "setup"})
        mask += w.Action(key)->isEnabled() ? '1' : '0';
    return mask;
}

} // namespace

class tst_connect : public QObject, public ConnectWindow {
    Q_OBJECT
private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void docked();
    void silentStation_data();
    void silentStation();
    void portWillNotOpen_data();
    void portWillNotOpen();
    void hangUpClearsTheDockedState();
    void reconnectsWhenTheStationIsBack();
    void languageSwitchLeavesTheLineAlone_data();
    void languageSwitchLeavesTheLineAlone();
    void simulatorProgram();
};

void tst_connect::docked() {
    SimulatedDock dock;
    BoxRecorder boxes;
    window->GoHome();
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(gDocked);
    QCOMPARE(window->StatusText(1), QString("Docking Station : OK"));
    QCOMPARE(buttons(*window), QString("0111"));
    QCOMPARE(window->StatusText(2), QString());
    QVERIFY(window->SerialLink().IsOpen());
    QCOMPARE(dock.count(0x11), 1);
    QCOMPARE(dock.requests().first().frame, QByteArray::fromHex("FFFFFF55030103510001116A"));
    QCOMPARE(dock.noise(), QByteArray("\r\n\r\n"));
    QVERIFY(window->Action("mnuViewOptions")->isEnabled());

    // Online: coming home again does not reconnect.
    window->GoReports();
    window->GoHome();
    QCOMPARE(dock.count(0x11), 1);
    QCOMPARE(window->StatusText(1), QString("Docking Station : OK"));
    QCOMPARE(buttons(*window), QString("0111"));
}

void tst_connect::silentStation_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::newRow("Ignore") << QList<int>{Boxes::AnswerIgnore};
    QTest::newRow("Retry, then Ignore") << QList<int>{Boxes::AnswerRetry, Boxes::AnswerIgnore};
}

void tst_connect::silentStation() {
    QFETCH(QList<int>, answers);
    SimulatedDock dock;
    dock.setSilent(true);
    BoxRecorder boxes;
    boxes.answers = answers;
    window->GoHome();
    QCOMPARE(boxes.boxes.size(), answers.size());
    for (const Boxes::Box& box : boxes.boxes) {
        QCOMPARE(box.text, kSilentBox);
        QCOMPARE(box.buttons, Boxes::Buttons::RetryIgnore);
    }
    // Retry repeats only the docking check: the port stays open, CR LF goes out once.
    QCOMPARE(dock.count(0x11), answers.size());
    QCOMPARE(dock.noise(), QByteArray("\r\n\r\n"));
    QVERIFY(!gDocked);
    // Home stays usable on the home page: pressing it is how to connect again.
    QCOMPARE(buttons(*window), QString("1011"));
    QCOMPARE(window->StatusText(1), kNotDetected);
    QCOMPARE(window->StatusText(2), kReconnectHint);
    QVERIFY(!window->Action("mnuToolsPipeOptions")->isEnabled());
    QVERIFY(!window->Action("mnuToolsClearPipe")->isEnabled());

    // Not online: coming home tries again.
    dock.setSilent(false);
    window->Action("home")->trigger();
    QVERIFY(gDocked);
    QCOMPARE(buttons(*window), QString("0111"));
    QCOMPARE(window->StatusText(2), QString());
    QCOMPARE(dock.count(0x11), answers.size() + 1);
}

void tst_connect::portWillNotOpen_data() {
    QTest::addColumn<QString>("device"); // what COM1 leads to
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("logged"); // the error number in the log
    QTest::newRow("a path that does not exist") << "missing"
                                                << "No such device." << 53;
    QTest::newRow("a plain file") << "plain"
                                  << "The device is not a serial port." << 75;
    QTest::newRow("no permission")
        << "forbidden"
        << "Permission denied.\r\nYour user must be allowed to use serial ports (on Debian: a "
           "member of the group \"dialout\")."
        << 70;
    QTest::newRow("held by another program") << "held"
                                             << "The device is in use by another program." << 70;
}

void tst_connect::portWillNotOpen() {
    QFETCH(QString, device);
    QFETCH(QString, reason);
    QFETCH(int, logged);
    if (device == "forbidden" && ::geteuid() == 0)
        QSKIP("Running as root, which the system never refuses a device: the row needs an "
              "ordinary user.");
    QString path = home->file("no-port-1"); // where the test folder points COM1
    std::unique_ptr<SimulatedDock> dock;
    QSerialPort holder;
    if (device == "plain" || device == "forbidden") {
        path = home->file("plain-port");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (device == "forbidden")
            QVERIFY(file.setPermissions({}));
        qputenv("TREVANO_COM1", path.toUtf8());
    } else if (device == "held") {
        dock = std::make_unique<SimulatedDock>(1);
        path = dock->portPath(1);
        holder.setPortName(path);
        QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
    }
    BoxRecorder boxes;
    QString statusText;
    boxes.onBox = [&](const Boxes::Box&) {
        if (auto* dialog = window->findChild<frmGoOnline*>())
            statusText = dialog->findChild<QLabel*>("lblMsgs")->text();
    };
    window->GoHome();
    QCOMPARE(boxes.texts(), QStringList{OfflineBox(1, path, reason)});
    QCOMPARE(boxes.boxes.first().buttons, Boxes::Buttons::Ok);
    QCOMPARE(boxes.boxes.first().icon, Boxes::Icon::Critical);
    QVERIFY2(statusText.contains("Could Not Open Com 1\r\n"), qPrintable(statusText));
    QVERIFY2(statusText.endsWith(QString("\r\nCOM1 (%1): %2").arg(path, reason)),
             qPrintable(statusText));
    // One line, with the system's own words.
    const QStringList lines = home->errorLog().split('\n').filter("OpenComPort");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(
        lines.first().contains(
            QString("\tError %1 in OpenComPort of Form frmGoOnline\t(Could not open COM1 (%2): ")
                .arg(logged)
                .arg(path)),
        qPrintable(lines.first()));
    QVERIFY(!gDocked);
    QVERIFY(!window->SerialLink().IsOpen());
    QCOMPARE(window->StatusText(1), kNotDetected);
    QCOMPARE(window->StatusText(2), kReconnectHint);
    QCOMPARE(buttons(*window), QString("1011"));
    if (dock)
        QCOMPARE(dock->count(0x11), 0);
}

void tst_connect::hangUpClearsTheDockedState() {
    SimulatedDock dock;
    BoxRecorder boxes;
    window->GoHome();
    QVERIFY(gDocked);
    dock.hangUp();
    QTRY_VERIFY(!window->SerialLink().IsOpen());
    QVERIFY(!gDocked);
    QCOMPARE(window->StatusText(1), kOffline);
    QCOMPARE(window->StatusText(2), kReconnectHint);
    // On the home page too, the Home button the hint speaks of can be pressed.
    QCOMPARE(buttons(*window), QString("1011"));
    // The line is logged with its device, as a port that will not open is.
    const QStringList lost = home->errorLog().split('\n').filter("comPort_OnComm");
    QCOMPARE(lost.size(), 1);
    QVERIFY2(lost.first().contains(
                 QString(" in comPort_OnComm of Form frmMain\t(Lost the line on COM1 (%1): ")
                     .arg(dock.portPath(1))),
             qPrintable(lost.first()));
    QVERIFY(boxes.boxes.isEmpty());
    // No longer online: home connects again, and finds no line.
    window->Action("home")->trigger();
    QCOMPARE(boxes.texts(), QStringList{OfflineBox(1, dock.portPath(1))});
    QCOMPARE(window->StatusText(2), kReconnectHint);
}

void tst_connect::reconnectsWhenTheStationIsBack() {
    BoxRecorder boxes;
    {
        SimulatedDock first;
        window->GoHome();
        QVERIFY(gDocked);
        first.hangUp();
        QTRY_COMPARE(window->StatusText(1), kOffline);
        QVERIFY(!gDocked);
        QVERIFY(!window->SerialLink().IsOpen());
        // Elsewhere in the program the state stays what the line says.
        window->Action("reports")->trigger();
        QCOMPARE(window->StatusText(1), kOffline);
        QCOMPARE(window->StatusText(2), kReconnectHint);
    }
    SimulatedDock again;
    window->Action("home")->trigger();
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" / ")));
    QVERIFY(gDocked);
    QCOMPARE(window->StatusText(1), QString("Docking Station : OK"));
    QCOMPARE(buttons(*window), QString("0111"));
    QCOMPARE(window->StatusText(2), QString());
    QCOMPARE(again.count(0x11), 1);
}

void tst_connect::languageSwitchLeavesTheLineAlone_data() {
    QTest::addColumn<bool>("station"); // a station that stays silent, or no port at all
    QTest::newRow("a silent station") << true;
    QTest::newRow("a port that will not open") << false;
}

// Choosing a language is no attempt to connect: no status window, no box and nothing on the
// line, however often; Home still connects.
void tst_connect::languageSwitchLeavesTheLineAlone() {
    QFETCH(bool, station);
    std::unique_ptr<SimulatedDock> dock;
    if (station) {
        dock = std::make_unique<SimulatedDock>();
        dock->setSilent(true);
    }
    BoxRecorder boxes;
    boxes.answers = {Boxes::AnswerIgnore};
    window->show();
    window->GoHome();
    QCOMPARE(boxes.boxes.size(), 1);
    const int checks = dock ? dock->count(0x11) : 0;
    for (const int language : {2, 1, 2}) {
        bool chosen = false;
        QTimer::singleShot(0, [language, &chosen] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->objectName() == "frmSelectLanguage");
            auto* list = dialog->findChild<QListWidget*>("lstLanguages");
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toInt() == language)
                    list->setCurrentRow(i);
            chosen = true;
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        window->Action("mnuToolsLanguage")->trigger();
        QVERIFY(chosen);
        QCOMPARE(boxes.boxes.size(), 1);
    }
    if (dock)
        QCOMPARE(dock->count(0x11), checks);
    QCOMPARE(window->StatusText(1), QString("Dockingstation : Nicht erkannt"));
    QCOMPARE(window->StatusText(2),
             QString("Nicht verbunden. Drücken Sie Start, um erneut zu verbinden."));
    QCOMPARE(buttons(*window), QString("1011"));

    window->Action("home")->trigger();
    QCOMPARE(boxes.boxes.size(), 2);
}

namespace {

// The simulator program as a user starts it, pointing COM1 at itself through the setting.
class SimulatorProgram {
public:
    SimulatorProgram() {
        process.setProgram(QStringLiteral(TREVANO_DOCKSTATION));
        process.setArguments({"--port", "1", "--touches", "0"});
        process.start();
    }
    ~SimulatorProgram() {
        if (process.state() == QProcess::NotRunning)
            return;
        process.write("quit\n");
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }
    // Waits for a line of its output that contains `text`.
    bool said(const QString& text) {
        QElapsedTimer waited;
        waited.start();
        while (!output.contains(text) && waited.elapsed() < 10000) {
            process.waitForReadyRead(100);
            output += QString::fromLocal8Bit(process.readAllStandardOutput());
        }
        return output.contains(text);
    }
    void type(const QByteArray& line) { process.write(line + '\n'); }
    QString output;

private:
    QProcess process;
};

} // namespace

void tst_connect::simulatorProgram() {
    // What its help says a hang-up shows is what the program shows.
    QProcess help;
    help.start(QStringLiteral(TREVANO_DOCKSTATION), {"--help"});
    QVERIFY(help.waitForFinished(10000));
    const QString helpText = QString::fromLocal8Bit(help.readAllStandardOutput());
    QVERIFY2(helpText.contains("hangup           close the line: the program shows \"" + kOffline +
                               "\""),
             qPrintable(helpText));

    qunsetenv("TREVANO_COM1"); // the setting the simulator writes is to be used
    BoxRecorder boxes;
    {
        SimulatorProgram simulator;
        QVERIFY2(simulator.said("Port COM1 of the program now opens it"),
                 qPrintable(simulator.output));
        window->GoHome();
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" / ")));
        QCOMPARE(window->StatusText(1), QString("Docking Station : OK"));
        // The reader's clock set back: touches are logged by it, a time alone on its day.
        const QDateTime back = QDateTime::currentDateTime().addSecs(-5 * 3600);
        cSerialLink& link = window->SerialLink();
        QCOMPARE(cCommandExchange(link, link.Timings()).SetClock(back), LinkResult::Done);
        simulator.type("touch 12ab3f");
        simulator.type("touch 00a1b2 07:30");
        QVERIFY2(simulator.said("Logged: key 00A1B2 at " + back.toString("yyyy-MM-dd") + " 07:30"),
                 qPrintable(simulator.output));
        const QDateTime logged =
            QDateTime::fromString(QRegularExpression("Logged: key 12AB3F at (\\S+ \\S+)")
                                      .match(simulator.output)
                                      .captured(1),
                                  "yyyy-MM-dd HH:mm");
        QVERIFY2(logged.isValid() && qAbs(logged.secsTo(back)) < 120, qPrintable(simulator.output));
        simulator.type("hangup");
        QTRY_COMPARE(window->StatusText(1), kOffline);
        QVERIFY(!gDocked);
        QVERIFY(simulator.said("Line closed"));
        QVERIFY(!StoredSetting("ComPort_Settings/Device1"));
    }
    // Started again: the next Home connects.
    SimulatorProgram again;
    QVERIFY2(again.said("Port COM1 of the program now opens it"), qPrintable(again.output));
    window->GoHome();
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(" / ")));
    QCOMPARE(window->StatusText(1), QString("Docking Station : OK"));
    QVERIFY(gDocked);
}

QTEST_MAIN(tst_connect)
#include "tst_connect.moc"
