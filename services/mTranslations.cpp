#include "mTranslations.h"

#include "mGlobals.h"

#include "Boxes.h"
#include "ProductName.h"
#include "Settings.h"

QString GetVersionString() {
    // The minor number is zero-padded to two digits, so major 3 and minor 5 give "3.05".
    return QStringLiteral("%1.%2")
        .arg(TREVANO_VERSION_MAJOR)
        .arg(TREVANO_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

QString GetProductTitle() {
    return Translate(QStringLiteral("TK-22 Trevano Reports"));
}

QString GetCopyrightString() {
    return Translate(QStringLiteral("Copyright (C) 2026 Trevano Lite"));
}

int GetRevision() {
    return TREVANO_VERSION_PATCH;
}

void FallBackToLanguage(qint16 language, const QString& resetting) {
    // The message names the failing language, so it is built before gLanguage is replaced; only
    // after that is the new language saved and opened.
    Boxes::Show(ProductName(),
                gTranslator->EnglishName(gLanguage) +
                    QStringLiteral(" could not be displayed\r\n") + resetting,
                Boxes::Icon::Information);
    gLanguage = language;
    gTranslator->language = language;
    Settings::SaveInt(SettingKeys::Language, language);
    gTranslator->Open();
}
