/*
 * Loads the reader options from the settings when it is made and saves every one of them back when
 * it is destroyed, so changes made to the fields in between are stored only then. OptionByte packs
 * the four switches into the byte the reader takes.
 */
#include "cReaderOptions.h"

#include "Settings.h"
#include "mPacket.h"

cReaderOptions* gReaderOptions = nullptr;

namespace {

// The reader's own PC code while the settings name none.
static_assert(SettingKeys::PcCodeMSB.DefaultNumber() == kPcCodeMSB &&
              SettingKeys::PcCodeLSB.DefaultNumber() == kPcCodeLSB);

quint8 readByte(const SettingKey& setting) {
    const auto defaultValue = static_cast<quint8>(setting.DefaultNumber());
    const int value = Settings::GetInt(setting);
    // A stored number outside 0 to 255 falls back to the setting's default rather than being cut
    // to a byte: 300 gives the default, not 44.
    return value >= 0 && value <= 255 ? static_cast<quint8>(value) : defaultValue;
}

} // namespace

// The PC code starts as the reader's own; readByte then replaces it, and an out-of-range stored
// value brings back that same code, as the static_assert above ensures.
cReaderOptions::cReaderOptions() : PcCodeLSB(kPcCodeLSB), PcCodeMSB(kPcCodeMSB) {
    DallasOption = readByte(SettingKeys::DallasOption);
    PcCodeMSB = readByte(SettingKeys::PcCodeMSB);
    PcCodeLSB = readByte(SettingKeys::PcCodeLSB);
    EnableBuzzer = Settings::GetBool(SettingKeys::EnableBuzzer);
    EnableLED = Settings::GetBool(SettingKeys::EnableLED);
    EnableVibration = Settings::GetBool(SettingKeys::EnableVibration);
    EnableLongDuration = Settings::GetBool(SettingKeys::EnableLongDuration);
}

cReaderOptions::~cReaderOptions() {
    Settings::SaveInt(SettingKeys::DallasOption, DallasOption);
    Settings::SaveInt(SettingKeys::PcCodeMSB, PcCodeMSB);
    Settings::SaveInt(SettingKeys::PcCodeLSB, PcCodeLSB);
    Settings::SaveBool(SettingKeys::EnableBuzzer, EnableBuzzer);
    Settings::SaveBool(SettingKeys::EnableLED, EnableLED);
    Settings::SaveBool(SettingKeys::EnableVibration, EnableVibration);
    Settings::SaveBool(SettingKeys::EnableLongDuration, EnableLongDuration);
}

quint8 cReaderOptions::OptionByte() const {
    return ReaderOptionByte(EnableBuzzer, EnableLED, EnableVibration, EnableLongDuration);
}
