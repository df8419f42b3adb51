// On Linux the plugin is linked in: its own settings are the ones in effect.
#include "input/settings.h"
#include "platform.h"

namespace game {

void useBinaryStreams() {}

const Settings& effectiveSettings() { return settings; }

}  // namespace game
