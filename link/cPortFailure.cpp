/*
 * Sorts why a serial port would not open into a kind the user can act on, then words it twice:
 * Text gives the translated message for a window and Error the AppError for the log. Both name the
 * port through PortName, so the window and the log always show the same "COMn (device)".
 */
#include "cPortFailure.h"

#include "mGlobals.h"

#include <QFileInfo>

cPortFailure::cPortFailure(int portNumber, QString devicePath, Kind what, QString systemText)
    : port(portNumber), device(std::move(devicePath)), kind(what), system(std::move(systemText)) {}

cPortFailure cPortFailure::Found(int portNumber, const QString& devicePath,
                                 QSerialPort::SerialPortError error, const QString& systemText) {
    Kind kind = Kind::Other;
    switch (error) {
    case QSerialPort::NoError:
        kind = Kind::None;
        break;
    case QSerialPort::DeviceNotFoundError:
        kind = Kind::NoDevice;
        break;
    // The file's own permissions decide: a device the user may both read and write is taken as
    // held by another program, otherwise the user lacks the rights.
    case QSerialPort::PermissionError: {
        const QFileInfo file(devicePath);
        kind = file.isReadable() && file.isWritable() ? Kind::InUse : Kind::NoPermission;
        break;
    }
    case QSerialPort::UnsupportedOperationError:
        // The terminal settings were refused: a plain file, or a device that is no line.
        kind = Kind::NotSerial;
        break;
    // Every other error, timeouts and resource errors among them, stays Other, whose text is the
    // system's own words.
    default:
        break;
    }
    return cPortFailure(portNumber, devicePath, kind, systemText);
}

QString cPortFailure::PortName(int portNumber, const QString& devicePath) {
    return QStringLiteral("COM%1 (%2)").arg(portNumber).arg(devicePath);
}

QString cPortFailure::Text() const {
    QString reason;
    switch (kind) {
    case Kind::None:
        // No failure gives an empty text, so a caller may show it without asking IsFailure first.
        return QString();
    case Kind::NoDevice:
        reason = Translate(QStringLiteral("No such device."));
        break;
    case Kind::NoPermission:
        reason =
            Translate(QStringLiteral("Permission denied.")) + QStringLiteral("\r\n") +
            Translate(QStringLiteral(
                "Your user must be allowed to use serial ports (on Debian: a member of the group \"dialout\")."));
        break;
    case Kind::InUse:
        reason = Translate(QStringLiteral("The device is in use by another program."));
        break;
    case Kind::NotSerial:
        reason = Translate(QStringLiteral("The device is not a serial port."));
        break;
    case Kind::Other:
        reason = system;
        break;
    }
    return PortName(port, device) + QStringLiteral(": ") + reason;
}

AppError cPortFailure::Error() const {
    // NoDevice becomes FileNotFound, NoPermission and InUse PermissionDenied, and NotSerial, Other
    // and None PathError; the log keeps the system text even where Text put its own words in its
    // place.
    const int number = kind == Kind::NoDevice ? AppError::FileNotFound
                       : kind == Kind::NoPermission || kind == Kind::InUse
                           ? AppError::PermissionDenied
                           : AppError::PathError;
    return AppError(number,
                    QStringLiteral("Could not open %1: %2").arg(PortName(port, device), system));
}
