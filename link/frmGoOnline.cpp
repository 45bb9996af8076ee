/*
 * Runs one go-online round in a dialog. Each time the window shows, a single-shot timer waits the
 * link's connect-start delay, then opens the serial port and, if that worked, asks the docking
 * station for its check reply. The outcome is left in OK and in the shared DockingDetected and
 * Online, and the dialog then accepts itself. It refuses to close while the timer is pending or
 * the round runs.
 */
#include "frmGoOnline.h"

#include "ui_frmGoOnline.h"

#include "cSerialLink.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mLinkGlobals.h"
#include "mPacket.h"

#include <QCloseEvent>

namespace {

// Falls back to default timings when no link object exists, so the window can still show and
// report the failed open.
cLinkTimings TimingsOf(const cSerialLink* link) {
    return link ? link->Timings() : cLinkTimings();
}

} // namespace

frmGoOnline::frmGoOnline(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmGoOnline>()) {
    ui->setupUi(this);
    tmrStart.setObjectName(QStringLiteral("tmrStart"));
    // The default delay, used only until showEvent sets the link's own.
    tmrStart.setInterval(cLinkTimings().ConnectStartMs);
    tmrStart.setSingleShot(true);
    connect(&tmrStart, &QTimer::timeout, this, &frmGoOnline::tmrStart_Timer);
}

frmGoOnline::~frmGoOnline() = default;

void frmGoOnline::showEvent(QShowEvent* event) {
    // Every round loads the window anew.
    QDialog::showEvent(event);
    ui->retranslateUi(this);
    OK = false;
    // The delay is read at each show, so timings changed on the link count from the next round.
    tmrStart.setInterval(TimingsOf(MyComObject).ConnectStartMs);
    tmrStart.start();
}

void frmGoOnline::closeEvent(QCloseEvent* event) {
    // The dialog closes itself once the port and the docking station are settled.
    if (running || tmrStart.isActive())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmGoOnline::setMessage(const QString& text) {
    ui->lblMsgs->setText(text);
    // Repaints at once, because the round runs inside the timer slot and the text must be visible
    // before the next wait.
    ui->lblMsgs->repaint();
}

QString frmGoOnline::message() const {
    return ui->lblMsgs->text();
}

void frmGoOnline::AppendMessage(const QString& text) {
    setMessage(message() + QLatin1Char(' ') + text);
}

void frmGoOnline::tmrStart_Timer() {
    tmrStart.stop();
    running = true;
    OK = false;
    setMessage(QStringLiteral("Ready..."));
    if (OpenComPort()) {
        OK = true;
        DockingDetected = CheckDockingStation();
        Online = DockingDetected;
    } else {
        OK = false;
        // A port left open by this round is closed, so a failed round holds no port.
        if (MyComObject && MyComObject->IsOpen())
            MyComObject->ClosePort();
        Online = false;
    }
    running = false;
    accept();
}

bool frmGoOnline::OpenComPort() {
    setMessage(QStringLiteral("Opening COM port...\r\n\r\n"));
    LinkPause(TimingsOf(MyComObject).BeforeOpenMs);
    // The static OpenPort answers false for a missing link, which takes the same failure path as a
    // refused open.
    if (!OpenPort(MyComObject, MyCommPort.toInt(), MyCommSettings)) {
        QString text =
            QStringLiteral("Could Not Open Com ") + MyCommPort + QStringLiteral("\r\n") +
            QStringLiteral("Please try another COM port or check that the COM port is not in use "
                           "by another program.");
        // The system's reason is added, and the error reported, only when the link recorded a
        // failure; otherwise the plain advice stands alone.
        if (MyComObject && MyComObject->LastOpenFailure().IsFailure()) {
            const cPortFailure& failure = MyComObject->LastOpenFailure();
            text += QStringLiteral("\r\n") + failure.Text();
            HandleError(QStringLiteral("OpenComPort of Form frmGoOnline"), failure.Error(), false);
        }
        AppendMessage(text);
        return false;
    }
    AppendMessage(QStringLiteral("OK"));
    // Lets queued input arrive first, so the clear below drops it too.
    LinkYield();
    MyComObject->InBuffer().Clear();
    LinkPause(MyComObject->Timings().AfterOpenMs);
    return true;
}

bool frmGoOnline::OpenPort(cSerialLink* port, int portNumber, const QString& settings) {
    return port && port->OpenPort(portNumber, settings);
}

bool frmGoOnline::CheckDockingStation() {
    setMessage(Translate(QStringLiteral("Checking Docking Station...")) +
               QStringLiteral("\r\n\r\n"));
    gReceiveEnabled = true;
    MyComObject->InBuffer().Clear();
    QByteArray reply;
    const cLinkTimings::Exchange& exchange = MyComObject->Timings().DockingCheck;
    // Sends the docking check to destination 0x01 and waits for the docking-check reply code only,
    // with the link's DockingCheck tries and wait; the reply's data is not used.
    const bool answered = MyComObject->WaitFor(exchange.Tries, 0x01, CmdDockingCheck(),
                                               exchange.WaitMs, kReplyDockingCheck, false, reply);
    AppendMessage(answered ? Translate(QStringLiteral("OK")) : Translate(QStringLiteral("Failed")));
    return answered;
}
