#include "input/settings.h"

Settings settings;

// Placeholder until the settings file is read: the built-in defaults.
void loadSettings() {
  settings.openKey = 0x74;
  settings.selectKey = 0x65;
  settings.backKey = 0x60;
  settings.backKey2 = 0x08;
  settings.upKey = 0x68;
  settings.downKey = 0x62;
  settings.logKey = 0x76;
  settings.logEnabled = 0;
}
