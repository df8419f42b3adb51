/*
 * Runs a recorded session on a fresh game and holds each frame against what was recorded.
 * startReplay fills the game's folder and starts the process; replayNextFrame then consumes steps
 * until one is a frame, and checkFrame compares the answer. ReplayRun carries the position in both
 * lists and the expected state from call to call, so one run must stay with one session, already
 * passed by sessionProblem.
 */
#include "replay_run.h"

#include "replace_file.h"
#include "session.h"

namespace web {
namespace {

using nlohmann::json;

bool writeInto(const std::filesystem::path& dir, const char* name, const std::string& text,
               std::string& error) {
  if (files::replaceFile(dir / name, text, error)) return true;
  error = "cannot write the game's folder " + dir.string() + ": " + error;
  return false;
}

std::string frameText(std::uint64_t frame) {
  return std::to_string(static_cast<unsigned long long>(frame));
}

ReplayStep failed(std::string message) { return {ReplayEvent::Failed, "", false, {}, message}; }

// The frame the game just answered with, against the records up to it.
ReplayStep checkFrame(ReplayRun& run, const json& frames, std::string answer) {
  bool recorded = false;
  for (; run.nextRecord < frames.size() && frames[run.nextRecord]["n"] == run.frame;
       ++run.nextRecord) {
    // Records hold only what changed, so they are laid over expected and untouched fields keep
    // their older value: with records for frames 1 and 4, frame 3 is still compared with record 1.
    // The loop stops at a record for a later frame, which relies on "n" rising from record to
    // record.
    recorded = true;
    for (auto& [field, value] : frames[run.nextRecord].items())
      if (field != "n") run.expected[field] = value;
  }
  // A frame that shows what the one before showed, and no new record: as before.
  std::uint64_t shown = 0;
  std::uint32_t tick = 0;
  std::string observable;
  const bool split = splitState(answer, shown, tick, observable);
  // An answer that is no state leaves observable empty. It parses as discarded, so every field
  // counts as null and those recorded with a value are reported as differing.
  const bool changed = recorded || !split || observable != run.previous;
  run.previous = observable;
  if (changed) {
    const json found = json::parse(observable, nullptr, false);
    run.latest = {differingFields(run.expected, found), frameDifference(run.expected, found)};
  }
  return {ReplayEvent::Frame, std::move(answer), changed, run.latest, ""};
}

}  // namespace

bool startReplay(ReplayRun& run, const json& session, std::string& first, std::string& error) {
  std::string log;
  for (const json& line : session["log"]) log += line.get<std::string>() + "\n";
  if (!writeInto(run.dir, "trovelyn.ini", session["settings"], error) ||
      (!log.empty() && !writeInto(run.dir, "coordinates.txt", log, error)))
    return false;
  if (startGameProcess(run.game, run.command, run.dir.string(), first, error)) return true;
  error = "the game did not start: " + error;
  return false;
}

ReplayStep replayNextFrame(ReplayRun& run, const json& session) {
  const json& steps = session["steps"];
  std::string answer, error;
  while (run.nextStep < steps.size()) {
    // The index moves on before the step runs, so a call after a refusal continues with the
    // following step instead of repeating this one.
    const json& step = steps[run.nextStep++];
    if (step.is_number_unsigned()) {
      if (!askGame(run.game, json{{"do", "frame"}, {"ms", step}}.dump(), answer))
        return failed("the game stopped at frame " + frameText(run.frame + 1));
      ++run.frame;
      return checkFrame(run, session["frames"], std::move(answer));
    }
    if (step["do"] == "restart") {
      // After a game that died, the new one was given the world the old one
      // last reported: so is the replay's.
      const std::string world = step.contains("world") ? step["world"].dump() : "";
      // The settings are written before the new process starts in that folder. The frame number
      // and expected state carry over, as recordRestart does not reset the recording's count
      // either.
      if (!writeInto(run.dir, "trovelyn.ini", step["settings"].get<std::string>(), error) ||
          !restartGameProcess(run.game, run.command, run.dir.string(), answer, error, world))
        return failed("the game did not restart after frame " + frameText(run.frame) + ": " +
                      error);
    } else if (!askGame(run.game, step.dump(), answer) ||
               json::parse(answer, nullptr, false).contains("error")) {
      return {ReplayEvent::Refused,
              "",
              false,
              {},
              "after frame " + frameText(run.frame) + " the game refused " + step.dump() + ": " +
                  answer};
    }
  }
  // Commands after the last frame have been run by now; further calls return End again.
  return {};
}

}  // namespace web
