// The event stream's frames as changes: a tab gets the whole state once,
// then only the fields that changed, so an idle menu costs next to nothing.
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
  bool started = false;
  nlohmann::json shown;    // the state as the tab has it now
  std::int64_t sentMs = 0;
};

// The fields of next that differ from before, leaving out the frame and
// the tick (which change every frame).
nlohmann::json stateDelta(const nlohmann::json& before, const nlohmann::json& next);

// The event to send for the latest state at nowMs: the whole state first
// ("frame"), then the changes ("delta", with the frame and tick); empty when
// there is nothing to send yet.
std::string nextEvent(DeltaStream& stream, const std::string& state, std::int64_t nowMs);

}  // namespace web
