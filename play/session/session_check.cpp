#include "session_check.h"

#include "requests.h"
#include "session.h"

namespace web {
namespace {

using nlohmann::json;

// A value in a message: a number as it is, the rest by their kind.
std::string describe(const json& value) {
  if (value.is_string()) return "a string";
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return value.dump();  // null, true, false, a number
}

// A whole number from least to most (the parser reads one of 0 or more as unsigned).
bool wholeIn(const json& number, std::uint64_t least, std::uint64_t most) {
  return number.is_number_unsigned() && number.get<std::uint64_t>() >= least &&
         number.get<std::uint64_t>() <= most;
}

// What is wrong with one step, or empty; frames counts the frame steps.
std::string stepProblem(const json& step, std::uint64_t& frames) {
  if (step.is_number()) {
    if (!wholeIn(step, 1, kMaxFrameMs))
      return "a frame lasts a whole number of ms from 1 to " + std::to_string(kMaxFrameMs) +
             ", not " + step.dump();
    ++frames;
    return "";
  }
  if (!step.is_object()) return "a step is a frame's ms or a command, not " + describe(step);
  const auto what = step.find("do");
  if (what == step.end() || !what->is_string()) return "a command needs \"do\", a string";
  // The commands the server records, read as the game reads them; any other
  // goes to the game, which may refuse it (a difference, not a bad file).
  std::string error;
  tb::KeyMessage key{};
  tb::Vec3 position{};
  WorldChange change;
  std::uint32_t tick = 0;
  if (*what == "restart") {
    // Why it restarted (a save, the game stopping) changes nothing here; the
    // world a new game was given after a death is handed to the replay's.
    const auto settings = step.find("settings");
    if (settings == step.end() || !settings->is_string())
      return "a restart needs \"settings\", the text of trovelyn.ini";
    const auto world = step.find("world");
    if (world != step.end() && !world->is_object())
      return "a restart's \"world\" is an object, a saved world";
  } else if ((*what == "key" && !readKeyCommand(step.dump(), 0, key, error)) ||
             (*what == "marker" && !readMarker(step.dump(), position, error)) ||
             (*what == "world" && !readWorld(step.dump(), change, error)) ||
             (*what == "clock" && !readClockCommand(step.dump(), 0, tick, error))) {
    return error;
  }
  return "";
}

}  // namespace

json parseSession(const std::string& text, bool& tooDeep) {
  tooDeep = false;
  return json::parse(
      text,
      [&tooDeep](int depth, json::parse_event_t event, json&) {
        if ((event != json::parse_event_t::object_start &&
             event != json::parse_event_t::array_start) ||
            depth < kMaxSessionDepth)
          return true;
        tooDeep = true;
        return false;
      },
      false);
}

std::string sessionProblem(const json& session, bool tooDeep) {
  if (session.is_discarded()) return "not a session: the file is not JSON";
  if (tooDeep)
    return "not a session: it nests more than " + std::to_string(kMaxSessionDepth) + " levels deep";
  if (!session.is_object() || session.value("format", json()) != kSessionFormat)
    return "not a session: no \"format\": \"trovelyn-session\"";
  // Versions 1 and 2 are one document, laid out on one line or one step a
  // line: read alike.
  const json version = session.value("version", json());
  if (!wholeIn(version, kOldestSessionVersion, kSessionVersion))
    return "session version " + version.dump() + " is unknown (this replay reads versions " +
           std::to_string(kOldestSessionVersion) + " to " + std::to_string(kSessionVersion) + ")";
  if (!session.value("settings", json()).is_string() || !session.value("log", json()).is_array() ||
      !session.value("steps", json()).is_array() || !session.value("frames", json()).is_array())
    return "the session lacks its settings, log, steps or frames";
  const json& log = session["log"];
  for (std::size_t k = 0; k < log.size(); ++k) {
    if (!log[k].is_string())
      return "not a session: log line " + std::to_string(k) + " is not a string";
    if (log[k].get_ref<const std::string&>().find('\n') != std::string::npos)
      return "not a session: log line " + std::to_string(k) + " holds a line break";
  }
  const json& steps = session["steps"];
  std::uint64_t frameSteps = 0;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const std::string problem = stepProblem(steps[k], frameSteps);
    if (!problem.empty()) return "not a session: step " + std::to_string(k) + ": " + problem;
  }
  // Each record names a frame the steps run, in order.
  const json& frames = session["frames"];
  std::uint64_t previous = 0;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const std::string record = "not a session: frame record " + std::to_string(k);
    if (!frames[k].is_object()) return record + " is " + describe(frames[k]) + ", not an object";
    const json n = frames[k].value("n", json());
    if (frameSteps == 0) return record + ": the steps run no frames";
    if (!wholeIn(n, 1, frameSteps))
      return record + ": \"n\" must be a frame of the steps, 1 to " + std::to_string(frameSteps);
    if (n.get<std::uint64_t>() <= previous)
      return record + ": \"n\" is " + n.dump() + ", not after the record before's " +
             std::to_string(previous);
    previous = n.get<std::uint64_t>();
  }
  return "";
}

std::uint64_t sessionFrames(const json& session) {
  std::uint64_t frames = 0;
  for (const json& step : session["steps"])
    if (step.is_number()) ++frames;
  return frames;
}

}  // namespace web
