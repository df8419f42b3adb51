// trovelyn-replay: runs a recorded session again, in stepped time, on the
// Linux build or (--wine) on the real trovelyn.asi under Wine, and compares
// every frame with the recording. Exit 0: identical; 1: a frame differs (the
// first is named, with what differs); 2: the file cannot be replayed.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "replay_run.h"
#include "session_check.h"
#include "whole_file.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kIdentical = 0, kDiffers = 1, kUnreadable = 2;

int cannot(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "trovelyn-replay: %s: %s\n", file.c_str(), reason.c_str());
  return kUnreadable;
}

int replay(web::ReplayRun& run, const json& session, const std::string& name) {
  std::string first, error;
  if (!web::startReplay(run, session, first, error)) return cannot(name, error);
  for (;;) {
    const web::ReplayStep step = web::replayNextFrame(run, session);
    switch (step.event) {
      case web::ReplayEvent::Frame:
        if (step.check.difference.empty()) continue;
        std::printf("frame %llu differs: %s\n", static_cast<unsigned long long>(run.frame),
                    step.check.difference.c_str());
        return kDiffers;
      case web::ReplayEvent::Refused:
        std::printf("%s\n", step.message.c_str());
        return kDiffers;
      case web::ReplayEvent::Failed:
        return cannot(name, step.message);
      case web::ReplayEvent::End:
        std::printf("identical: %llu frames\n", static_cast<unsigned long long>(run.frame));
        return kIdentical;
    }
  }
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
  const json session = web::parseSession(text, tooDeep);
  const std::string problem = web::sessionProblem(session, tooDeep);
  if (!problem.empty()) return cannot(file, problem);

  web::ReplayRun run;
  run.command = web::gameCommand(wine, program);
  std::string pattern = (fs::temp_directory_path() / "trovelyn-replay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return cannot(file, "no temporary folder for the game");
  run.dir = pattern;
  int result = kUnreadable;
  try {
    result = replay(run, session, file);
  } catch (const json::exception& wrong) {  // none: sessionProblem has read the whole session
    result = cannot(file, std::string("not a session: ") + wrong.what());
  }
  web::stopGameProcess(run.game);
  std::error_code ignored;
  fs::remove_all(run.dir, ignored);
  return result;
}
