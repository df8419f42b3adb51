// A tab's frames as changes: a tab gets the whole state once, then only the
// fields that changed, so an idle menu costs next to nothing.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace web {

// A frame with nothing else new is sent at most this often, so the page's
// frame and tick still move.
constexpr std::int64_t kHeartbeatMs = 1000;

struct DeltaStream {
  bool withCalls = false;  // the native calls are sent only to a tab that shows them
  bool started = false;    // false: the next message is the whole state
  nlohmann::json shown;    // the state as the tab has it now
  std::int64_t sentMs = 0;
};

// The fields of next that differ from before, leaving out the frame, the tick
// and the game (which come with every change).
nlohmann::json stateDelta(const nlohmann::json& before, const nlohmann::json& next);

// The message to send for the latest state at nowMs: the whole state first
// ({"type": "frame", "state": ...}), then the changes ({"type": "delta",
// "state": ...}, always with the frame, the tick and the game); empty when
// there is nothing to send yet.
std::string nextMessage(DeltaStream& stream, const nlohmann::json& state, std::int64_t nowMs);

}  // namespace web
