/*
 * Works out which device path each numbered port opens and what a user may choose from. A port
 * opens its environment variable's device when set, otherwise the stored setting, otherwise
 * /dev/ttyS with the number less one. Offered merges system ports, under stable by-id names where
 * a link leads to them, with remembered devices that still exist and the default. Store writes a
 * choice back to the setting, saving the default as an empty value.
 */
#include "mSerialDevices.h"

#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace SerialDevices {

QString DefaultPath(int portNumber) {
    // Port 1 gives /dev/ttyS0, port 2 /dev/ttyS1.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

QString EnvironmentPath(int portNumber) {
    return qEnvironmentVariable(
        QStringLiteral("TREVANO_COM%1").arg(portNumber).toLatin1().constData());
}

QString StoredPath(int portNumber) {
    return Settings::GetSetting(SettingKeys::Device.Numbered(portNumber)).trimmed();
}

QStringList SystemPorts() {
    QStringList paths;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        paths << info.systemLocation();
    return paths;
}

// Environment before setting for each port, each path once: the same device named for two ports
// appears once.
QStringList Named() {
    QStringList named;
    for (int n = 1; n <= 8; ++n)
        for (const QString& path : {EnvironmentPath(n), StoredPath(n)})
            if (!path.isEmpty() && !named.contains(path))
                named << path;
    return named;
}

QStringList Offered(int portNumber, const QString& current, const QStringList& systemPorts,
                    const QString& byIdFolder, const QStringList& known) {
    // Stable names outlive a re-plugging that gives the adapter another ttyUSB number.
    QHash<QString, QString> stableName;
    // Sorted by name, so when two links lead to one device the first in name order is kept.
    const QFileInfoList links =
        QDir(byIdFolder)
            .entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty() && !stableName.contains(target))
            stableName.insert(target, link.absoluteFilePath());
    }
    QStringList offered;
    const auto add = [&offered](const QString& path) {
        if (!path.isEmpty() && !offered.contains(path))
            offered << path;
    };
    QStringList system;
    for (const QString& port : systemPorts) {
        const QString canonical = QFileInfo(port).canonicalFilePath();
        // A port with no link in the folder keeps its own path.
        system << stableName.value(canonical.isEmpty() ? port : canonical, port);
    }
    system.sort();
    // The current choice comes first, then sorted system ports, existing known devices, and the
    // default last, duplicates dropped by `add`.
    add(current);
    for (const QString& path : system)
        add(path);
    // A device that has gone (a simulator ended, a path mistyped) is not offered again.
    QStringList still;
    for (const QString& path : known)
        if (QFileInfo::exists(path))
            still << path;
    still.sort();
    for (const QString& path : still)
        add(path);
    add(DefaultPath(portNumber));
    return offered;
}

// Checked in order: absolute, no trailing slash, no control characters, and not an existing
// directory; a path that does not exist yet passes.
bool IsDevicePath(const QString& path) {
    if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control)
            return false;
    return !QFileInfo(path).isDir();
}

StoreResult Store(int portNumber, const QString& path) {
    const QString stored = StoredPath(portNumber);
    // What the port opens from the setting alone, empty meaning the default.
    const QString opened = stored.isEmpty() ? DefaultPath(portNumber) : stored;
    if (path == opened)
        return StoreResult::Unchanged;
    // Choosing the default stores an empty value, so the default path is never written.
    const QString value = path == DefaultPath(portNumber) ? QString() : path;
    return Settings::SaveSetting(SettingKeys::Device.Numbered(portNumber), value)
               ? StoreResult::Stored
               : StoreResult::Failed;
}

} // namespace SerialDevices
