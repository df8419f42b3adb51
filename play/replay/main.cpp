// trovelyn-replay: runs a recorded session again, in stepped time, on the
// Linux build or (--wine) on the real trovelyn.asi under Wine, and compares
// every frame with the recording. Exit 0: identical; 1: a frame differs (the
// first is named, with what differs); 2: the file cannot be replayed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "game_process.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kIdentical = 0, kDiffers = 1, kUnreadable = 2;

int cannot(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "trovelyn-replay: %s: %s\n", file.c_str(), reason.c_str());
  return kUnreadable;
}

// The reason a session cannot be replayed, or empty.
std::string problemWith(const json& session) {
  if (session.is_discarded()) return "not a session: the file is not JSON";
  if (!session.is_object() || session.value("format", "") != web::kSessionFormat)
    return "not a session: no \"format\": \"trovelyn-session\"";
  const json version = session.value("version", json());
  if (version != web::kSessionVersion)
    return "session version " + version.dump() + " is unknown (this replay reads version " +
           std::to_string(web::kSessionVersion) + ")";
  if (!session.value("settings", json()).is_string() || !session.value("log", json()).is_array() ||
      !session.value("steps", json()).is_array() || !session.value("frames", json()).is_array())
    return "the session lacks its settings, log, steps or frames";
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
      for (; nextRecord < frames.size() && frames[nextRecord].value("n", 0u) == frame; ++nextRecord) {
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
        std::printf("frame %llu differs: %s\n", static_cast<unsigned long long>(frame), differs.c_str());
        return kDiffers;
      }
    } else if (step.is_object() && step.value("do", "") == "restart") {
      if (!writeText(run.dir / "trovelyn.ini", step.value("settings", "")) ||
          !web::restartGameProcess(run.game, run.command, run.dir.string(), answer, error))
        return cannot(name, "the game did not restart after frame " + std::to_string(frame) + ": " + error);
    } else if (!step.is_object() || !web::askGame(run.game, step.dump(), answer) ||
               json::parse(answer, nullptr, false).contains("error")) {
      std::printf("after frame %llu the game refused %s: %s\n", static_cast<unsigned long long>(frame),
                  step.dump().c_str(), answer.c_str());
      return kDiffers;
    }
  }
  std::printf("identical: %llu frames\n", static_cast<unsigned long long>(frame));
  return kIdentical;
}

}  // namespace

int main(int argc, char** argv) {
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return cannot(file, "cannot be read");
  const json session = json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  const std::string problem = problemWith(session);
  if (!problem.empty()) return cannot(file, problem);

  Replay run;
  run.command = web::gameCommand(wine, program);
  std::string pattern = (fs::temp_directory_path() / "trovelyn-replay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return cannot(file, "no temporary folder for the game");
  run.dir = pattern;
  int result = kUnreadable;
  try {
    result = replay(run, session, file);
  } catch (const json::exception& wrong) {  // a log line, frame or step of the wrong type
    result = cannot(file, std::string("not a session: ") + wrong.what());
  }
  web::stopGameProcess(run.game);
  std::error_code ignored;
  fs::remove_all(run.dir, ignored);
  return result;
}
