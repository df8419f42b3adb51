/*
 * Turns successive states into one stream's messages: the first whole, later ones as the top-level
 * fields that differ from what was last sent, plus the frame, tick and game. The DeltaStream
 * carries that memory between calls, and clearing its started flag makes the next message whole
 * again.
 */
#include "state_delta.h"

namespace web {

using nlohmann::json;

namespace {

constexpr const char* kAlwaysSent[] = {"frame", "tick", "game"};

bool alwaysSent(const std::string& field) {
  for (const char* name : kAlwaysSent)
    if (field == name) return true;
  return false;
}

std::string message(const char* type, const json& state) {
  return json{{"type", type}, {"state", state}}.dump(-1, ' ', false,
                                                     json::error_handler_t::replace);
}

}  // namespace

json stateDelta(const json& before, const json& next) {
  json delta = json::object();
  for (auto field = next.begin(); field != next.end(); ++field) {
    if (alwaysSent(field.key())) continue;
    const auto was = before.find(field.key());
    if (was == before.end() || *was != field.value()) delta[field.key()] = field.value();
  }
  return delta;
}

std::string nextMessage(DeltaStream& stream, const json& state, std::int64_t nowMs) {
  // A state that failed to parse yields nothing and leaves the stream untouched.
  if (!state.is_object()) return "";
  json next = state;
  if (!stream.withCalls) next.erase("calls");
  if (!stream.started) {
    stream.started = true;
    stream.sentMs = nowMs;
    std::string whole = message("frame", next);
    stream.shown = std::move(next);
    return whole;
  }
  json delta = stateDelta(stream.shown, next);
  const bool moved = next.value("frame", json()) != stream.shown.value("frame", json()) ||
                     next.value("tick", json()) != stream.shown.value("tick", json());
  // With sentMs at 5000, a change of tick alone is held back at 5999 and sent at 6000; shown keeps
  // the last sent state meanwhile, so later calls still compare against it.
  if (delta.empty() && !(moved && nowMs - stream.sentMs >= kHeartbeatMs)) return "";
  for (const char* field : kAlwaysSent)
    if (next.contains(field)) delta[field] = next[field];
  stream.shown = std::move(next);
  stream.sentMs = nowMs;
  return message("delta", delta);
}

}  // namespace web
