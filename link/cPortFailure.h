#pragma once

#include "AppError.h"

#include <QSerialPort>
#include <QString>

// Why a port would not open: the port, the device it names and what the system said, in the
// words a user can act on.
class cPortFailure {
public:
    enum class Kind { None, NoDevice, NoPermission, InUse, NotSerial, Other };

    cPortFailure() = default;
    cPortFailure(int portNumber, QString devicePath, Kind what, QString systemText);
    // Sorts the port's error: a permission error on a device the user may read and write
    // means another program holds it (its lock, or its exclusive open).
    static cPortFailure Found(int portNumber, const QString& devicePath,
                              QSerialPort::SerialPortError error, const QString& systemText);

    // "COM2 (/dev/ttyS1)": how every message of the line names a port.
    static QString PortName(int portNumber, const QString& devicePath);

    bool IsFailure() const { return kind != Kind::None; }
    Kind What() const { return kind; }
    QString Device() const { return device; }

    // "COM2 (/dev/ttyS1): Permission denied." and, where the user can mend it, how; translated.
    QString Text() const;
    // For the error log: the port, the device and the system's own words.
    AppError Error() const;

private:
    int port = 0;
    QString device;
    Kind kind = Kind::None;
    QString system;
};
