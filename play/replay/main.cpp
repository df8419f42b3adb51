// trovelyn-replay: runs a recorded session again, in stepped time, on the
// Linux build or (--wine) on the real trovelyn.asi under Wine, and compares
// every frame with the recording. Exit 0: identical; 1: a frame differs (the
// first is named, with what differs); 2: the file cannot be replayed.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game_process.h"
#include "requests.h"
#include "session.h"
#include "whole_file.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kIdentical = 0, kDiffers = 1, kUnreadable = 2;

int cannot(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "trovelyn-replay: %s: %s\n", file.c_str(), reason.c_str());
  return kUnreadable;
}

// Deeper than any session (about six levels): copying, comparing and
// writing JSON go one call deeper for each level, so a file nested a
// hundred thousand deep would overflow the stack.
constexpr int kMaxDepth = 512;

// The file as JSON; tooDeep when it nests deeper than kMaxDepth, whose
// deeper parts are not kept (the parser itself keeps its own stack).
json parseSession(const std::string& text, bool& tooDeep) {
  tooDeep = false;
  return json::parse(
      text,
      [&tooDeep](int depth, json::parse_event_t event, json&) {
        if ((event != json::parse_event_t::object_start &&
             event != json::parse_event_t::array_start) ||
            depth < kMaxDepth)
          return true;
        tooDeep = true;
        return false;
      },
      false);
}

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
    if (!wholeIn(step, 1, web::kMaxFrameMs))
      return "a frame lasts a whole number of ms from 1 to " + std::to_string(web::kMaxFrameMs) +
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
  web::WorldChange change;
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
  } else if ((*what == "key" && !web::readKeyCommand(step.dump(), 0, key, error)) ||
             (*what == "marker" && !web::readMarker(step.dump(), position, error)) ||
             (*what == "world" && !web::readWorld(step.dump(), change, error)) ||
             (*what == "clock" && !web::readClockCommand(step.dump(), 0, tick, error))) {
    return error;
  }
  return "";
}

// The reason a session cannot be replayed, or empty. Checked whole before
// a game starts.
std::string problemWith(const json& session, bool tooDeep) {
  if (session.is_discarded()) return "not a session: the file is not JSON";
  if (tooDeep)
    return "not a session: it nests more than " + std::to_string(kMaxDepth) + " levels deep";
  if (!session.is_object() || session.value("format", json()) != web::kSessionFormat)
    return "not a session: no \"format\": \"trovelyn-session\"";
  // Versions 1 and 2 are one document, laid out on one line or one step a
  // line: read alike.
  const json version = session.value("version", json());
  if (!wholeIn(version, web::kOldestSessionVersion, web::kSessionVersion))
    return "session version " + version.dump() + " is unknown (this replay reads versions " +
           std::to_string(web::kOldestSessionVersion) + " to " +
           std::to_string(web::kSessionVersion) + ")";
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

bool writeText(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file);
}

struct Replay {
  web::GameProcess game;
  std::vector<std::string> command;
  fs::path dir;
};

int replay(Replay& run, const json& session, const std::string& name) {
  std::string log;
  for (const json& line : session["log"]) log += line.get<std::string>() + "\n";
  if (!writeText(run.dir / "trovelyn.ini", session["settings"]) ||
      (!log.empty() && !writeText(run.dir / "coordinates.txt", log)))
    return cannot(name, "cannot write the game's folder " + run.dir.string());
  std::string answer, error;
  if (!web::startGameProcess(run.game, run.command, run.dir.string(), answer, error))
    return cannot(name, "the game did not start: " + error);

  const json& frames = session["frames"];
  std::size_t nextRecord = 0;
  json expected = json::object();
  std::string previous;  // the latest frame's observable state as the game sent it
  std::uint64_t frame = 0;
  for (const json& step : session["steps"]) {
    if (step.is_number_unsigned()) {
      if (!web::askGame(run.game, json{{"do", "frame"}, {"ms", step}}.dump(), answer))
        return cannot(name, "the game stopped at frame " + std::to_string(frame + 1));
      ++frame;
      bool recorded = false;
      for (; nextRecord < frames.size() && frames[nextRecord]["n"] == frame; ++nextRecord) {
        recorded = true;
        for (auto& [field, value] : frames[nextRecord].items())
          if (field != "n") expected[field] = value;
      }
      // A frame that shows what the one before showed, and no new record: as before.
      std::uint64_t shown = 0;
      std::uint32_t tick = 0;
      std::string observable;
      const bool split = web::splitState(answer, shown, tick, observable);
      const bool changed = recorded || !split || observable != previous;
      previous = observable;
      const std::string differs =
          changed ? web::frameDifference(expected, json::parse(observable, nullptr, false)) : "";
      if (!differs.empty()) {
        std::printf("frame %llu differs: %s\n", static_cast<unsigned long long>(frame),
                    differs.c_str());
        return kDiffers;
      }
    } else if (step["do"] == "restart") {
      // After a game that died, the new one was given the world the old one
      // last reported: so is the replay's.
      const std::string world = step.contains("world") ? step["world"].dump() : "";
      if (!writeText(run.dir / "trovelyn.ini", step["settings"].get<std::string>()) ||
          !web::restartGameProcess(run.game, run.command, run.dir.string(), answer, error, world))
        return cannot(
            name, "the game did not restart after frame " + std::to_string(frame) + ": " + error);
    } else if (!web::askGame(run.game, step.dump(), answer) ||
               json::parse(answer, nullptr, false).contains("error")) {
      std::printf("after frame %llu the game refused %s: %s\n",
                  static_cast<unsigned long long>(frame), step.dump().c_str(), answer.c_str());
      return kDiffers;
    }
  }
  std::printf("identical: %llu frames\n", static_cast<unsigned long long>(frame));
  return kIdentical;
}

}  // namespace

int main(int argc, char** argv) {
  // A game that ends mid-session fails the next write, rather than ending the replay unannounced.
  std::signal(SIGPIPE, SIG_IGN);
  bool wine = false;
  std::string program, file;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--wine") {
      wine = true;
    } else if (arg == "--game" && k + 1 < argc) {
      program = argv[++k];
    } else if (file.empty() && !arg.empty() && arg[0] != '-') {
      file = arg;
    } else {
      std::fprintf(stderr, "usage: trovelyn-replay [--wine] [--game PROGRAM] FILE\n");
      return kUnreadable;
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "usage: trovelyn-replay [--wine] [--game PROGRAM] FILE\n");
    return kUnreadable;
  }
  std::string text;
  if (!files::readWholeFile(file, text)) return cannot(file, "cannot be read");
  bool tooDeep = false;
  const json session = parseSession(text, tooDeep);
  const std::string problem = problemWith(session, tooDeep);
  if (!problem.empty()) return cannot(file, problem);

  Replay run;
  run.command = web::gameCommand(wine, program);
  std::string pattern = (fs::temp_directory_path() / "trovelyn-replay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return cannot(file, "no temporary folder for the game");
  run.dir = pattern;
  int result = kUnreadable;
  try {
    result = replay(run, session, file);
  } catch (const json::exception& wrong) {  // none: problemWith has read the whole session
    result = cannot(file, std::string("not a session: ") + wrong.what());
  }
  web::stopGameProcess(run.game);
  std::error_code ignored;
  fs::remove_all(run.dir, ignored);
  return result;
}
