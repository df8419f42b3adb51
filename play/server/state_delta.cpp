#include "state_delta.h"

namespace web {

using nlohmann::json;

namespace {

bool alwaysNew(const std::string& field) { return field == "frame" || field == "tick"; }

std::string event(const char* name, const json& data) {
  return std::string("event: ") + name + "\ndata: " + data.dump() + "\n\n";
}

}  // namespace

json stateDelta(const json& before, const json& next) {
  json delta = json::object();
  for (auto field = next.begin(); field != next.end(); ++field) {
    if (alwaysNew(field.key())) continue;
    const auto was = before.find(field.key());
    if (was == before.end() || *was != field.value()) delta[field.key()] = field.value();
  }
  return delta;
}

std::string nextEvent(DeltaStream& stream, const std::string& state, std::int64_t nowMs) {
  json next = json::parse(state, nullptr, false);
  if (!next.is_object()) return "";
  if (!stream.withCalls) next.erase("calls");
  if (!stream.started) {
    stream.started = true;
    stream.shown = next;
    stream.sentMs = nowMs;
    return event("frame", next);
  }
  json delta = stateDelta(stream.shown, next);
  const bool moved = next.value("frame", json()) != stream.shown.value("frame", json()) ||
                     next.value("tick", json()) != stream.shown.value("tick", json());
  if (delta.empty() && !(moved && nowMs - stream.sentMs >= kHeartbeatMs)) return "";
  for (const char* field : {"frame", "tick"})
    if (next.contains(field)) delta[field] = next[field];
  stream.shown = std::move(next);
  stream.sentMs = nowMs;
  return event("delta", delta);
}

}  // namespace web
