/*
 * Wires the settings failure handlers and click section selection into the application object, and
 * turns any AppError or standard exception escaping event delivery into a HandleError report
 * labelled with the receiver; the destructor clears the handlers.
 */
#include "cApplication.h"

#include "AppError.h"
#include "SectionOnClick.h"
#include "mErrorHandler.h"

cApplication::cApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Settings::SetSaveFailureHandler(&ReportSettingsFailure);
    Settings::SetDamagedFileHandler(&ReportSettingsDamage);
    SelectSectionOnClick(*this);
}

cApplication::~cApplication() {
    Settings::SetSaveFailureHandler({});
    Settings::SetDamagedFileHandler({});
}

QString EscapedErrorLabel(const QObject* receiver) {
    if (!receiver)
        return QStringLiteral("notify of Module cApplication");
    QString name = receiver->objectName();
    // An unnamed receiver is labelled by its class, e.g. "notify of Form QPushButton".
    if (name.isEmpty())
        name = QString::fromLatin1(receiver->metaObject()->className());
    return QStringLiteral("%1 of Form %2").arg(QStringLiteral("notify"), name);
}

bool cApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError& error) {
        HandleError(EscapedErrorLabel(receiver), error, true);
    } catch (const std::exception& error) {
        // Other exceptions become an InvalidCall AppError carrying what().
        HandleError(EscapedErrorLabel(receiver),
                    AppError(AppError::InvalidCall, QString::fromLocal8Bit(error.what())), true);
    }
    // Reached only after a caught exception: the event counts as unhandled.
    return false;
}
