// The bodies of the page's requests, read into plain values. Each reader
// answers false with a sentence for the person in error when the body is not
// what the request takes; nothing is changed then.
#pragma once

#include <cstdint>
#include <string>

#include "core/testbed.h"
#include "key_events.h"

namespace web {

bool readKeyEvent(const std::string& body, KeyEvent& event, std::string& error);

struct StepRequest {
  std::uint32_t frames = 0;  // one of the two is set
  std::uint32_t ms = 0;
};
bool readStep(const std::string& body, StepRequest& step, std::string& error);

bool readPause(const std::string& body, bool& paused, std::string& error);

bool readMarker(const std::string& body, tb::Vec3& position, std::string& error);

struct WorldChange {
  bool setVehicle = false, inVehicle = false;
  bool setScreen = false;
  std::int32_t width = 0, height = 0;
  bool setGround = false;
  tb::GroundKind ground = tb::GroundKind::Flat;
};
bool readWorld(const std::string& body, WorldChange& change, std::string& error);

// The only preset: ten seconds before the 32-bit tick wraps.
bool readClock(const std::string& body, std::uint32_t& tick, std::string& error);

// Well-formed UTF-8: no overlong forms, surrogates or points past U+10FFFF.
bool isUtf8(const std::string& text);

// The game's own commands, which the replay checks in a session too. A key:
// "vk" a virtual-key code (1 to 255); "tick" the 32-bit tick at which the
// plugin receives it (now when absent); "up", "wasDown" and "alt" true or
// false (false when absent). A clock: "tick" likewise.
bool readKeyCommand(const std::string& body, std::uint32_t now, tb::KeyMessage& key,
                    std::string& error);
bool readClockCommand(const std::string& body, std::uint32_t now, std::uint32_t& tick,
                      std::string& error);

// The longest frame the game runs, in ms (the shortest is 1).
inline constexpr std::uint32_t kMaxFrameMs = 1000;

// A settings file must be text: UTF-8 without NUL bytes, at most 64 KiB.
bool checkSettingsText(const std::string& body, std::string& error);

// Names the page shows for the world's screen and ground.
const char* resolutionName(std::int32_t width, std::int32_t height);
const char* groundName(tb::GroundKind kind);

}  // namespace web
