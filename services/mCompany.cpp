/*
 * Keeps the four company lines in gCompanyInfo[1..4] and in the settings in step, each cut to
 * kCompanyLineLength code points.
 */
#include "mCompany.h"

#include "Settings.h"
#include "TextLimit.h"
#include "mGlobals.h"

void LoadCompanyInfo() {
    for (int i = 1; i <= 4; ++i)
        gCompanyInfo[i] = LeftCodePoints(Settings::GetSetting(SettingKeys::CompanyInfo.Numbered(i)),
                                         kCompanyLineLength);
}

void SaveCompanyInfo(const QStringList& lines) {
    for (int i = 1; i <= 4; ++i) {
        // A list shorter than four leaves the remaining lines empty.
        gCompanyInfo[i] = LeftCodePoints(lines.value(i - 1), kCompanyLineLength);
        Settings::SaveSetting(SettingKeys::CompanyInfo.Numbered(i), gCompanyInfo[i]);
    }
}
