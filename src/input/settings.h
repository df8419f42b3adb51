// Key bindings and switches, read once from trovelyn.ini when the script starts.
#pragma once

#include <cstdint>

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
