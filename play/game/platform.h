// What differs between the game on Linux (the plugin's sources linked in)
// and under Wine (the real trovelyn.asi loaded by the Windows testbed).
#pragma once

struct Settings;

namespace game {

// Standard streams carry bytes as written, with no CR added.
void useBinaryStreams();

// The settings the plugin read when it started (all zero before its first frame).
const Settings& effectiveSettings();

}  // namespace game
