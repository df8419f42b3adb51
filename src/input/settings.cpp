#include "input/settings.h"

#include <cstdint>
#include <iterator>

#include "catalogue/catalogue.h"
#include "input/key_names.h"
#include "platform/win32.h"

Settings settings;

namespace {

// Relative to the game's current directory, which is where players put it.
constexpr const char* kSettingsPath = ".\\trovelyn.ini";
// Room for 31 characters: longer than any key name, so a longer value is cut
// and then matches nothing.
constexpr DWORD kKeyNameBufferSize = 32;

struct Binding {
  const char* key;
  const char* defaultName;
  std::uint32_t Settings::*field;
};

// CONTROLS, read in this order.
constexpr Binding kBindings[] = {
    {"OPEN", "VK_F5", &Settings::openKey},        {"ENTER", "VK_NUMPAD5", &Settings::selectKey},
    {"BACK", "VK_NUMPAD0", &Settings::backKey},   {"BACK2", "VK_BACK", &Settings::backKey2},
    {"UP", "VK_NUMPAD8", &Settings::upKey},       {"DOWN", "VK_NUMPAD2", &Settings::downKey},
    {"WRITE_COORDS", "VK_F7", &Settings::logKey},
};

struct Colour {
  const char* key;
  INT defaultColour;  // the game's blip colour number
};

// COLOURS, one for each category in catalogue order.
constexpr Colour kColours[] = {
    {"EPSILON_TRACTS", 3},  {"EPSILON_VEHICLES", 3},  {"FOR_SALE_SIGNS", 69},
    {"HIDDEN_PACKAGES", 0}, {"LETTER_SCRAPS", 16},    {"MONKEY_MOSAICS", 1},
    {"NUCLEAR_WASTE", 25},  {"PEYOTES", 51},          {"SPACESHIP_PARTS", 46},
    {"STUNT_JUMPS", 21},    {"SUBMARINE_PIECES", 30}, {"UNDER_THE_BRIDGES", 39},
};
static_assert(std::size(kColours) == kCategoryCount, "one colour for each category");

// The profile functions hand back the 32 bits of the value as unsigned;
// they are the bits of a signed number (a written -1 reads as -1).
std::int32_t readInt(const char* section, const char* key, INT defaultValue) {
  return static_cast<std::int32_t>(
      GetPrivateProfileIntA(section, key, defaultValue, kSettingsPath));
}

}  // namespace

void loadSettings() {
  for (const Binding& binding : kBindings) {
    char name[kKeyNameBufferSize] = {};
    GetPrivateProfileStringA("CONTROLS", binding.key, binding.defaultName, name, kKeyNameBufferSize,
                             kSettingsPath);
    settings.*binding.field = keyCodeFromName(name);
  }
  settings.logEnabled = readInt("SETTINGS", "WRITE_COORDS", 0);
  for (std::size_t k = 0; k < kCategoryCount; ++k)
    categories[k].blipColour = readInt("COLOURS", kColours[k].key, kColours[k].defaultColour);
}
