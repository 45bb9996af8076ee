/*
 * Opens the serial link to the docking station through the go-online dialog, repeating while the
 * operator asks to retry. Any open port is closed first. Each round runs the dialog with the port
 * number and fixed settings, and records whether the port opened, whether online mode was chosen
 * and whether a station was detected. That round goes to `shown` before any message. A port that
 * opened without a station offers Retry or Ignore, while a port that failed to open shows the
 * reason and ends in offline mode; the last round is returned.
 */
#include "mConnect.h"

#include "Boxes.h"
#include "cSerialLink.h"
#include "frmGoOnline.h"
#include "mGlobals.h"

ConnectRound ConnectLink(cSerialLink& link, int port, bool online, QWidget* parent,
                         const std::function<void(const ConnectRound&)>& shown) {
    const cLinkSequence sequence(link);
    if (link.IsOpen())
        link.ClosePort();
    const QString portText = QString::number(port);
    LinkYield();
    frmGoOnline dialog(parent);
    ConnectRound round;
    bool again = false;
    do {
        again = false;
        dialog.Online = online;
        dialog.MyComObject = &link;
        dialog.MyCommPort = portText;
        dialog.MyCommSettings = QStringLiteral("9600,n,8,1");
        dialog.exec();
        round.opened = dialog.OK;
        round.online = dialog.OK && dialog.Online;
        round.docked = dialog.OK && dialog.DockingDetected;
        // Carries the operator's last choice into the next round's dialog.
        online = round.online;
        shown(round);
        if (round.opened && !round.docked) {
            const int answer = gTranslator->IvMessageBox(
                Translate(QStringLiteral("Could not connect to the docking station.")) +
                    QStringLiteral("\r\n") +
                    Translate(QStringLiteral("Check hardware and settings and try again.")),
                QString(), IvBox::Information, IvBox::RetryIgnore, 0);
            // Any answer but Ignore runs the dialog again.
            again = answer != Boxes::AnswerIgnore;
        } else if (!round.opened) {
            // The device and the system's reason, where the open found one.
            const QString why = link.LastOpenFailure().Text();
            gTranslator->IvMessageBox(
                Translate(QStringLiteral("Could not open the com port.")) + QStringLiteral("\r\n") +
                    (why.isEmpty() ? QString() : why + QStringLiteral("\r\n")) +
                    Translate(QStringLiteral("Check settings and try again.")) +
                    QStringLiteral("\r\n") + Translate(QStringLiteral("Working in Offline Mode")),
                QString(), IvBox::Stop, IvBox::Ok, 0);
        }
    } while (again);
    return round;
}
