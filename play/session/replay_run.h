// A checked session run again on a fresh game, one frame at a time, each
// frame compared with the recording: trovelyn-replay runs it to the first
// difference, the page's watch frame by frame as the player asks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game_process.h"

namespace web {

// How a replayed frame compares with the recording: the observable fields
// that differ, in the recording's order, and the first difference in words
// ("lines[1].text: expected ..., found ..."); both empty when none does.
struct FrameCheck {
  std::vector<std::string> fields;
  std::string difference;
};

struct ReplayRun {
  GameProcess game;
  std::vector<std::string> command;  // the game program (gameCommand)
  std::filesystem::path dir;         // the game's folder, made by the caller
  std::size_t nextStep = 0, nextRecord = 0;
  nlohmann::json expected = nlohmann::json::object();  // the recorded state so far
  std::string previous;  // the latest frame's observable state as the game sent it
  std::uint64_t frame = 0;
  FrameCheck latest;  // the latest frame's check, which a frame showing the same keeps
};

enum class ReplayEvent {
  Frame,    // a frame ran: answer, changed and check say what it showed
  End,      // the steps are done
  Refused,  // the game refused a command (a difference): message says which
  Failed,   // the game stopped or did not restart: message says why
};

struct ReplayStep {
  ReplayEvent event = ReplayEvent::End;
  std::string answer;    // Frame: the game's state line
  bool changed = false;  // Frame: it shows something other than the frame before
  FrameCheck check;      // Frame
  std::string message;   // Refused, Failed
};

// Writes the session's settings and log into run.dir and starts the game
// there; first is its state before the first frame. False with the reason.
bool startReplay(ReplayRun& run, const nlohmann::json& session, std::string& first,
                 std::string& error);

// Runs the steps up to and including the next frame (the commands and
// restarts before it too) and compares that frame with the recording.
ReplayStep replayNextFrame(ReplayRun& run, const nlohmann::json& session);

}  // namespace web
