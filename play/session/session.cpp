/*
 * Records a game's inputs and frames as JSON text, and compares observable states field by field.
 * After beginSession, the record functions append to the steps and frames lists, which sessionJson
 * joins into one document. A frame record holds only the fields that changed, so a reader rebuilds
 * a state by laying the records over each other in order. Recording and comparison both go through
 * kObservable, and both treat a missing field as null.
 */
#include "session.h"

#include <algorithm>
#include <cstdio>

namespace web {
namespace {

using nlohmann::json;

// What the plugin shows and does; the frame number and the clock are the
// session's own inputs, so they are not part of it.
constexpr const char* kObservable[] = {"lines",  "calls",    "player",    "marker",
                                       "blips",  "logCount", "logLast",   "screen",
                                       "ground", "bindings", "logEnabled"};

}  // namespace

void beginSession(Session& session, const std::string& host, const std::string& settings,
                  const std::vector<std::string>& log) {
  // Clears the lists, the last state and the frame count, so the first state recorded is compared
  // with an empty object and written with all its observable fields. The arguments must not refer
  // into session, which is emptied before they are read.
  session = {};
  session.host = host;
  session.settings = settings;
  session.log = log;
}

namespace {

// Each item on a line of its own, so that two recordings differ by the
// lines of the steps and frames that differ.
void append(std::string& list, const std::string& item) {
  // The separator goes before an item, so the list never ends in a comma: 16 and then 17 give
  // "\n16,\n17".
  if (!list.empty()) list += ',';
  list += '\n';
  list += item;
}

std::string text(const json& value) {
  // With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default handler
  // would throw.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

void recordInput(Session& session, const json& command) { append(session.steps, text(command)); }

void recordFrame(Session& session, std::uint32_t ms, const std::string& observable) {
  append(session.steps, std::to_string(ms));
  // Counted even when nothing changed, because the replay numbers its frames by the frame steps.
  // If only frames 1 and 4 of five bring changes, the records carry "n" 1 and 4.
  ++session.frameCount;
  if (observable == session.lastText) return;  // most frames show what the one before showed
  session.lastText = observable;
  json changed = changedFields(session.last, json::parse(observable, nullptr, false));
  // The text can differ while every observable field is equal, for instance in a field outside
  // kObservable; such a frame gets no record.
  if (changed.empty()) return;
  for (auto& [field, value] : changed.items()) session.last[field] = value;
  // Added after the merge above, so that "n" does not become a field of session.last.
  changed["n"] = session.frameCount;
  append(session.frames, text(changed));
}

void recordRestart(Session& session, const std::string& settings, const char* why,
                   const json& world) {
  json step = {{"do", "restart"}, {"settings", settings}};
  // A step without "why" therefore stands for a save, and one without "world" makes the replay
  // pass an empty world.
  if (std::string(why) != "save") step["why"] = why;
  if (!world.is_null()) step["world"] = world;
  append(session.steps, text(step));
}

std::string sessionJson(const Session& session) {
  const json head = {{"format", kSessionFormat}, {"version", kSessionVersion},
                     {"host", session.host},     {"settings", session.settings},
                     {"log", session.log},       {"frameCount", session.frameCount}};
  std::string whole = text(head);
  whole.pop_back();  // the closing brace: the steps and frames follow
  // Piece by piece into the one buffer: hours of frames are megabytes, and
  // every copy of them holds up the server's frames.
  whole.reserve(whole.size() + session.steps.size() + session.frames.size() + 32);
  // The three fixed pieces below take 11, 14 and 4 characters, 29 in all, so the 32 spare ones
  // reserved cover them. Longer pieces need a larger reserve to avoid another copy.
  whole += ",\n\"steps\":[";
  whole += session.steps;
  whole += "\n],\n\"frames\":[";
  whole += session.frames;
  whole += "\n]}\n";
  return whole;
}

bool splitState(const std::string& line, std::uint64_t& frame, std::uint32_t& tick,
                std::string& observable) {
  unsigned long long number = 0;
  unsigned clock = 0;
  int length = 0;
  // %n is not counted in the result, hence 2. It is stored only if the comma after the tick
  // matched, so a length of 0 means the line broke off there. The outputs are left untouched on
  // failure.
  if (std::sscanf(line.c_str(), "{\"frame\":%llu,\"tick\":%u,%n", &number, &clock, &length) != 2 ||
      length == 0)
    return false;
  frame = number;
  tick = clock;
  // Puts back the brace that the prefix took: {"frame":7,"tick":90,"lines":[]} has a prefix of 21
  // characters and leaves {"lines":[]}.
  observable = "{" + line.substr(static_cast<std::size_t>(length));
  return true;
}

json changedFields(const json& previous, const json& state) {
  json changed = json::object();
  for (const char* field : kObservable) {
    const json& now = state.contains(field) ? state[field] : json();
    // A field that disappears is recorded once as null; session.last then holds that null, so
    // later frames without the field add nothing.
    if (!previous.contains(field) || previous[field] != now) changed[field] = now;
  }
  return changed;
}

std::string frameDifference(const json& expected, const json& found) {
  for (const char* field : kObservable) {
    const json& want = expected.contains(field) ? expected[field] : json();
    const std::string differs =
        firstDifference(want, found.contains(field) ? found[field] : json(), field);
    if (!differs.empty()) return differs;
  }
  return "";
}

std::vector<std::string> differingFields(const json& expected, const json& found) {
  std::vector<std::string> fields;
  for (const char* field : kObservable) {
    const json& want = expected.contains(field) ? expected[field] : json();
    if (want != (found.contains(field) ? found[field] : json())) fields.emplace_back(field);
  }
  return fields;
}

std::string firstDifference(const json& expected, const json& found, const std::string& path) {
  if (expected == found) return "";
  if (expected.is_object() && found.is_object()) {
    for (auto& [key, value] : expected.items()) {
      const std::string inner = path.empty() ? key : path + "." + key;
      const std::string differs =
          firstDifference(value, found.contains(key) ? found[key] : json(), inner);
      if (!differs.empty()) return differs;
    }
    // Keys only found has are looked at last, so a difference in an expected key is named first.
    for (auto& [key, value] : found.items())
      if (!expected.contains(key))
        return (path.empty() ? key : path + "." + key) + ": not expected, found " + value.dump();
  }
  if (expected.is_array() && found.is_array()) {
    const std::size_t common = std::min(expected.size(), found.size());
    for (std::size_t k = 0; k < common; ++k) {
      const std::string differs =
          firstDifference(expected[k], found[k], path + "[" + std::to_string(k) + "]");
      if (!differs.empty()) return differs;
    }
    // The arrays are unequal but their shared items match, so their lengths must differ and the
    // longer one has an item at common. With 3 expected and 2 found, common is 2 and the third
    // item is named as missing.
    return path + ": expected " + std::to_string(expected.size()) + " entries, found " +
           std::to_string(found.size()) +
           (expected.size() > found.size() ? " (missing " + expected[common].dump() + ")"
                                           : " (extra " + found[common].dump() + ")");
  }
  // Besides plain values and mismatched kinds, this takes objects whose only difference is an
  // expected null under a key that found lacks: the loop above sees null on both sides there.
  return path + ": expected " + expected.dump() + ", found " + found.dump();
}

}  // namespace web
