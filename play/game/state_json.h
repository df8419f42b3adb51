// What the game reports: each frame's state, the settings in effect, the
// plugin's catalogue and the world handed across a restart, as JSON text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/testbed.h"

struct Settings;

namespace web {

struct FrameView {
  std::uint64_t frame;
  std::uint32_t tick;
  const tb::World& world;
  const std::vector<tb::TextLine>& lines;  // drawn in the latest frame that ran the script
  const std::vector<tb::Call>& calls;      // only those of frame are sent
  const std::vector<std::string>& log;     // coordinates.txt, line by line
  const Settings& settings;
};
// {"frame": N, "tick": T, ...}: the frame and the tick first, then the
// observable fields in a fixed order.
std::string stateJson(const FrameView& view);

// The file's text and what the plugin read from it.
std::string settingsJson(const std::string& text, const Settings& settings);

std::string catalogueJson();

// The world as a settings restart hands it to the next game: the player, the
// vehicle, the screen, the ground, the map's own blips and the clock.
std::string worldJson(const tb::World& world, std::uint32_t tick);
// Into the testbed's world; false when text is not such a world, and nothing is changed then.
bool restoreWorld(const std::string& text, std::uint32_t& tick);

}  // namespace web
