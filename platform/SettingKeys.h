#pragma once

#include <QLatin1String>
#include <QString>

// A setting the program keeps: its section and key in the settings file, and its default as
// the file would hold it. Every setting is named once, below, and read and written only
// through these names (Settings::GetInt(SettingKeys::Language) and the like).
struct SettingKey {
    const char* section;
    const char* key; // "%1" stands for the number of a numbered setting
    const char* defaultValue;
    int number = 0; // of a numbered setting; 0 for the others

    // The numbered setting `n`: Device.Numbered(3) is "ComPort_Settings"/"Device3".
    constexpr SettingKey Numbered(int n) const { return {section, key, defaultValue, n}; }
    QString Section() const { return QLatin1String(section); }
    QString Key() const {
        const QString name = QLatin1String(key);
        return number > 0 ? name.arg(number) : name;
    }
    QString Default() const { return QLatin1String(defaultValue); }
    // "Section/Key", as QSettings names it.
    QString Path() const { return Section() + QLatin1Char('/') + Key(); }
    // The default of a whole-number setting, for a check against a constant of the code at
    // compile time.
    constexpr long long DefaultNumber() const {
        long long value = 0;
        const bool negative = defaultValue[0] == '-';
        for (const char* c = defaultValue + (negative ? 1 : 0); *c; ++c)
            value = value * 10 + (*c - '0');
        return negative ? -value : value;
    }
};

// The names and defaults are those every earlier version stored: the file reads as before.
namespace SettingKeys {

// clang-format off
inline constexpr SettingKey Language{"Properties", "Language", "-1"};
inline constexpr SettingKey AutoSetTime{"Properties", "AutoSetTime", "True"};
inline constexpr SettingKey CompanyInfo{"Properties", "CompanyInfo%1", ""}; // lines 1 to 4
inline constexpr SettingKey LastLogin{"Info", "LastLogin", "1"};
inline constexpr SettingKey ComPort{"ComPort_Settings", "ComPort", "1"};
inline constexpr SettingKey Device{"ComPort_Settings", "Device%1", ""}; // ports 1 to 8
inline constexpr SettingKey Maximized{"Settings", "Maximized", "False"};
inline constexpr SettingKey MainLeft{"Settings", "MainLeft", "0"};
inline constexpr SettingKey MainTop{"Settings", "MainTop", "0"};
inline constexpr SettingKey MainWidth{"Settings", "MainWidth", "9615"};
inline constexpr SettingKey MainHeight{"Settings", "MainHeight", "6690"};
inline constexpr SettingKey LastTourInterval{"Settings", "LastTourInterval", "10"};
inline constexpr SettingKey ShowAllStatus{"Settings", "ShowAllStatus", "False"};
inline constexpr SettingKey ShowEventsStatus{"Settings", "ShowEventsStatus", "False"};
inline constexpr SettingKey DallasOption{"Reader", "DallasOption", "0"};
inline constexpr SettingKey PcCodeMSB{"Reader", "PcCodeMSB", "84"};
inline constexpr SettingKey PcCodeLSB{"Reader", "PcCodeLSB", "76"};
inline constexpr SettingKey EnableBuzzer{"Reader", "EnableBuzzer", "True"};
inline constexpr SettingKey EnableLED{"Reader", "EnableLED", "True"};
inline constexpr SettingKey EnableVibration{"Reader", "EnableVibration", "True"};
inline constexpr SettingKey EnableLongDuration{"Reader", "EnableLongDuration", "False"};
inline constexpr SettingKey Buzzer{"ReaderSetting", "Buzzer", "1"};
inline constexpr SettingKey Led{"ReaderSetting", "Led", "1"};
inline constexpr SettingKey Vibration{"ReaderSetting", "Vibration", "1"};
inline constexpr SettingKey BuzzerDuration{"ReaderSetting", "BuzzerDuration", "1"};
// clang-format on

} // namespace SettingKeys
