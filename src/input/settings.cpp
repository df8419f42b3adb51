#include "input/settings.h"

#include <cstdint>

#include "catalogue/catalogue.h"
#include "input/key_names.h"
#include "platform/win32.h"

Settings settings;

const BindingSetting kBindingSettings[7] = {
    {"OPEN", "VK_F5", &Settings::openKey},        {"ENTER", "VK_NUMPAD5", &Settings::selectKey},
    {"BACK", "VK_NUMPAD0", &Settings::backKey},   {"BACK2", "VK_BACK", &Settings::backKey2},
    {"UP", "VK_NUMPAD8", &Settings::upKey},       {"DOWN", "VK_NUMPAD2", &Settings::downKey},
    {"WRITE_COORDS", "VK_F7", &Settings::logKey},
};

namespace {

// Relative to the game's current directory, which is where players put it.
constexpr const char* kSettingsPath = ".\\trovelyn.ini";
// Room for 31 characters: longer than any key name, so a longer value is cut
// and then matches nothing.
constexpr DWORD kKeyNameBufferSize = 32;

// The profile functions hand back the 32 bits of the value as unsigned;
// they are the bits of a signed number (a written -1 reads as -1).
std::int32_t readInt(const char* section, const char* key, INT defaultValue, const char* path) {
  return static_cast<std::int32_t>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

}  // namespace

SettingsRead readSettingsFile(const char* path) {
  SettingsRead read{};
  for (const BindingSetting& binding : kBindingSettings) {
    char name[kKeyNameBufferSize] = {};
    GetPrivateProfileStringA(kControlsSection, binding.key, binding.defaultName, name,
                             kKeyNameBufferSize, path);
    read.settings.*binding.field = keyCodeFromName(name);
  }
  read.settings.logEnabled = readInt(kSwitchesSection, kLogSwitchKey, 0, path);
  for (std::size_t k = 0; k < kCategoryCount; ++k)
    read.blipColours[k] =
        readInt(kColoursSection, kColourSettings[k].key, kColourSettings[k].defaultColour, path);
  return read;
}

void loadSettings() {
  const SettingsRead read = readSettingsFile(kSettingsPath);
  settings = read.settings;
  for (std::size_t k = 0; k < kCategoryCount; ++k) categories[k].blipColour = read.blipColours[k];
}
