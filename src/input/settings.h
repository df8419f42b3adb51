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

// Called once by runScript, before any menu can open.
void loadSettings();

// Reads the settings from the file at path, as loadSettings does from
// trovelyn.ini; also used by the settings checker.
void loadSettingsFrom(const char* path);

// The file's sections and keys, as loadSettingsFrom reads them.
inline constexpr const char* kControlsSection = "CONTROLS";
inline constexpr const char* kSwitchesSection = "SETTINGS";
inline constexpr const char* kColoursSection = "COLOURS";
inline constexpr const char* kLogSwitchKey = "WRITE_COORDS";  // in kSwitchesSection

struct BindingSetting {
  const char* key;          // in kControlsSection
  const char* defaultName;  // a key name
  std::uint32_t Settings::*field;
};
struct ColourSetting {
  const char* key;             // in kColoursSection
  std::int32_t defaultColour;  // the game's blip colour number
};

extern const BindingSetting kBindingSettings[7];             // in the order they are read
extern const ColourSetting kColourSettings[kCategoryCount];  // in catalogue order
