// Key bindings and switches, read once from trovelyn.ini when the script starts.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"

struct Settings {
  std::uint32_t openKey;    // CONTROLS/OPEN: opens the root menu; closes every menu
  std::uint32_t selectKey;  // CONTROLS/ENTER
  std::uint32_t backKey;    // CONTROLS/BACK
  std::uint32_t backKey2;   // CONTROLS/BACK2
  std::uint32_t upKey;      // CONTROLS/UP
  std::uint32_t downKey;    // CONTROLS/DOWN
  std::uint32_t logKey;     // CONTROLS/WRITE_COORDS: appends to the position log
  std::int32_t logEnabled;  // SETTINGS/WRITE_COORDS: the log works only when exactly 1
};

extern Settings settings;  // all zero until loadSettings has run

// What one settings file says: the bindings and switch, and each category's
// blip colour in catalogue order.
struct SettingsRead {
  Settings settings;
  std::int32_t blipColours[kCategoryCount];
};

// Reads the file at path as the plugin reads trovelyn.ini, touching no
// global: the settings checker and the play page's editor read through it.
SettingsRead readSettingsFile(const char* path);

// Called once by runScript, before any menu can open: reads trovelyn.ini
// into settings and the categories' blip colours.
void loadSettings();

// The file's sections and keys, as readSettingsFile reads them.
inline constexpr const char* kControlsSection = "CONTROLS";
inline constexpr const char* kSwitchesSection = "SETTINGS";
inline constexpr const char* kColoursSection = "COLOURS";
inline constexpr const char* kLogSwitchKey = "WRITE_COORDS";  // in kSwitchesSection

struct BindingSetting {
  const char* key;          // in kControlsSection
  const char* defaultName;  // a key name
  std::uint32_t Settings::*field;
};

extern const BindingSetting kBindingSettings[7];  // in the order they are read
// The colours' keys in kColoursSection are the catalogue's kColourSettings.
