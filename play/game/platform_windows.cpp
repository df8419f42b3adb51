// Under Wine the plugin's settings live inside the DLL. The plugin's own
// settings code, linked in here as in the settings checker, reads the same
// file through the same profile functions once the plugin has started.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "core/testbed.h"
#include "input/settings.h"
#include "platform.h"

namespace game {

void useBinaryStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

// The plugin reads its settings on its first frame.
const Settings& effectiveSettings() {
  static bool read = false;
  if (!read && tb::frameNumber() > 0) {
    loadSettings();
    read = true;
  }
  return settings;
}

}  // namespace game
