// What the page is sent: each frame's state, the settings in effect and the
// plugin's catalogue, as JSON text.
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
  bool paused, stepped;
  const tb::World& world;
  const std::vector<tb::TextLine>& lines;  // drawn in the latest frame that ran the script
  const std::vector<tb::Call>& calls;      // only those of frame are sent
  const std::vector<std::string>& log;     // coordinates.txt, line by line
  const Settings& settings;
};
std::string stateJson(const FrameView& view);

// The file's text and what the plugin read from it.
std::string settingsJson(const std::string& text, const Settings& settings);

std::string catalogueJson();

}  // namespace web
