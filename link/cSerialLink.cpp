/*
 * Carries the line to the docking station over a serial port. The port is opened on a device path
 * taken from the environment, the settings or a default, in that order. Every byte that arrives is
 * read and restarts the quiet time, but it reaches the receive buffer only while gReceiveEnabled
 * is set. A failing device closes the port and is reported once. WaitFor and WaitQuiet hand their
 * work to a new cCommandExchange over this link, and HoldLink records which opening of the port
 * later steps belong to.
 */
#include "cSerialLink.h"

#include "cCommandExchange.h"
#include "cHeldLine.h"
#include "mLinkGlobals.h"
#include "mPacket.h"
#include "mSerialDevices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// When parseSettings returns false, `out` may already be partly overwritten.
struct LineSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// "9600,n,8,1": baud rate, parity (n, e, o, m, s), data bits 5 to 8, stop bits 1, 1.5 or 2.
bool parseSettings(const QString& text, LineSettings& out) {
    // Lower-casing lets "9600,N,8,1" pass; exactly four parts are needed, so "9600,n,8" fails.
    const QStringList parts = text.trimmed().toLower().split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    out.baud = parts.at(0).trimmed().toInt(&ok);
    if (!ok || out.baud <= 0)
        return false;
    const QString parity = parts.at(1).trimmed();
    if (parity == QLatin1String("n"))
        out.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        out.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        out.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        out.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        out.parity = QSerialPort::SpaceParity;
    else
        return false;
    const int bits = parts.at(2).trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    // QSerialPort::DataBits values equal their bit counts, so 7 becomes Data7.
    out.dataBits = static_cast<QSerialPort::DataBits>(bits);
    const QString stop = parts.at(3).trimmed();
    if (stop == QLatin1String("1"))
        out.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        out.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        out.stopBits = QSerialPort::TwoStop;
    else
        return false;
    return true;
}

} // namespace

void LinkYield() {
    // User input is held back, so clicks cannot re-enter a window while a link step waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Serial data and other timers still run during the pause, so the caller's state may have changed
// by its end, which is why callers check `finished` again afterwards.
void LinkPause(int milliseconds) {
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

cSerialLink::cSerialLink(QObject* parent) : QObject(parent) {
    lastActivity.start();
    connect(&port, &QSerialPort::readyRead, this, &cSerialLink::comPort_OnComm);
    connect(&port, &QSerialPort::errorOccurred, this, &cSerialLink::comPort_Error);
}

QString cSerialLink::DevicePath(int portNumber) {
    const QString fromEnvironment = SerialDevices::EnvironmentPath(portNumber);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString fromSettings = SerialDevices::StoredPath(portNumber);
    return fromSettings.isEmpty() ? SerialDevices::DefaultPath(portNumber) : fromSettings;
}

bool cSerialLink::OpenPort(int number, const QString& settings) {
    // An open port counts as success even when a different number or different settings are asked
    // for.
    if (port.isOpen())
        return true;
    const QString device = DevicePath(number);
    openFailure = cPortFailure();
    LineSettings line;
    if (!parseSettings(settings, line)) {
        openFailure = cPortFailure(number, device, cPortFailure::Kind::Other,
                                   QStringLiteral("Invalid line settings \"%1\"").arg(settings));
        return false;
    }
    port.setPortName(device);
    port.setBaudRate(line.baud);
    port.setParity(line.parity);
    port.setDataBits(line.dataBits);
    port.setStopBits(line.stopBits);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        openFailure = cPortFailure::Found(number, device, port.error(), port.errorString());
        // ClosePort emits closed only for an open port, so a failed open signals nothing.
        ClosePort();
        return false;
    }
    portNumber = number;
    openedDevice = device;
    // HoldLink compares this count, so a line held before the port was closed and opened again
    // counts as gone.
    ++openCount;
    // What was on the line before the open is unknown: quiet counts from now.
    lastActivity.restart();
    // Input from before the open is thrown away.
    port.clear(QSerialPort::Input);
    port.readAll();
    // A port that takes no output counts as not opened. When the port reports NoError, Found gives
    // None, so a failure of kind Other with its own text takes its place.
    if (!WriteFrame(QByteArrayLiteral("\r\n\r\n"))) {
        openFailure = cPortFailure::Found(number, device, port.error(), port.errorString());
        if (!openFailure.IsFailure())
            openFailure = cPortFailure(number, device, cPortFailure::Kind::Other,
                                       QStringLiteral("The line took no output"));
        ClosePort();
        return false;
    }
    return true;
}

void cSerialLink::ClosePort() {
    if (!port.isOpen())
        return;
    port.close();
    emit closed();
}

bool cSerialLink::WriteFrame(const QByteArray& frame) {
    if (!port.isOpen() || frame.isEmpty())
        return false;
    if (port.write(frame) != frame.size())
        return false;
    // The port may close during the flush through comPort_Error, hence the check afterwards.
    port.flush();
    return port.isOpen();
}

void cSerialLink::comPort_OnComm() {
    // Everything the port holds is read, whether or not anyone listens.
    const QByteArray received = port.readAll();
    if (!received.isEmpty())
        lastActivity.restart();
    // Bytes that arrive while gReceiveEnabled is off are dropped, yet they still count as activity
    // on the line.
    if (gReceiveEnabled)
        buffer.Append(received);
}

bool cSerialLink::LineFailed(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    // Modem-line requests a pseudo-terminal refuses, and a write to a port already closed.
    case QSerialPort::UnsupportedOperationError:
    case QSerialPort::NotOpenError:
        return false;
    default:
        // The device is gone or failing (read, write, resource, device-not-found, permission,
        // or an error the system does not name): the line cannot be trusted any more.
        return true;
    }
}

void cSerialLink::comPort_Error(QSerialPort::SerialPortError error) {
    // The isOpen check lets a failure be reported only once: the port is closed right below.
    if (!LineFailed(error) || !port.isOpen())
        return;
    // The system's words alone ("No such file or directory") do not say which line went.
    const QString description =
        QStringLiteral("Lost the line on %1: %2")
            .arg(cPortFailure::PortName(portNumber, openedDevice), port.errorString());
    // A hung-up peer would otherwise raise the same error again and again.
    port.close();
    emit closed();
    emit portLost(int(error), description);
}

bool cSerialLink::WaitFor(int Retries, quint8 DestinationID, const QByteArray& SendCommand,
                          int WaitMilliseconds, quint8 ExpectCommand, bool bAcceptAll,
                          QByteArray& ReceivedCmdAndData,
                          const std::function<bool(const QByteArray& frame)>& isReply) {
    // Each call makes a new exchange, so its Frames counts start at zero every time; only Done
    // gives true.
    return cCommandExchange(*this, timings)
               .WaitFor(Retries, DestinationID, SendCommand, WaitMilliseconds, ExpectCommand,
                        bAcceptAll, ReceivedCmdAndData, isReply) == LinkResult::Done;
}

bool cSerialLink::WaitQuiet(const std::function<bool(qint64 waitedMs)>& waiting) {
    return cCommandExchange(*this, timings).WaitQuiet(waiting) == LinkResult::Done;
}

// The held line counts as open only while the link was open when it was held and neither its port
// number nor its open count has changed since; a line held while closed never counts as open.
cHeldLine HoldLink(cSerialLink& link) {
    const int port = link.PortNumber();
    const quint64 opened = link.OpenCount();
    const bool open = link.IsOpen();
    return cHeldLine(link, [&link, port, opened, open] {
        return open && link.PortNumber() == port && link.OpenCount() == opened;
    });
}
