// Sessions: every input the game was given, in the order it took effect, and
// a compact record of every frame's observable state, so that a replay can
// run the same frames and say where they differ. The format is described in
// docs/session-format.md.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace web {

inline constexpr const char* kSessionFormat = "trovelyn-session";
// The version written: 2, one step or frame record a line. The replay reads
// version 1 (the same document on one line) too.
inline constexpr int kSessionVersion = 2;
inline constexpr int kOldestSessionVersion = 1;

// Steps and frame records are kept as the JSON text they are written as, so
// an hour of play costs a few hundred kilobytes and a download is a copy.
struct Session {
  std::string steps;   // inputs, frames (their ms) and restarts, one a line
  std::string frames;  // what changed, by frame number, one a line
  nlohmann::json last = nlohmann::json::object();  // the latest frame's observable state
  std::string lastText;                            // ... as the game sent it
  std::uint64_t frameCount = 0;
  std::string settings;          // trovelyn.ini at the start
  std::vector<std::string> log;  // coordinates.txt at the start
  std::string host;
};

void beginSession(Session& session, const std::string& host, const std::string& settings,
                  const std::vector<std::string>& log);
void recordInput(Session& session, const nlohmann::json& command);
// observable: a frame's state past its frame number and tick (splitState).
void recordFrame(Session& session, std::uint32_t ms, const std::string& observable);
// A new game in place of the old: after a settings save (why "save"), or
// after the old one died (why "stopped", with the world it was given).
void recordRestart(Session& session, const std::string& settings, const char* why = "save",
                   const nlohmann::json& world = nullptr);
std::string sessionJson(const Session& session);

// A game's state line split into its frame number, its tick and the rest
// (itself a JSON object); false when the line is no state.
bool splitState(const std::string& line, std::uint64_t& frame, std::uint32_t& tick,
                std::string& observable);

// The observable fields of state that differ from previous (all of them when
// previous is empty).
nlohmann::json changedFields(const nlohmann::json& previous, const nlohmann::json& state);

// The first observable field of a frame's state that differs from the
// recording, the lines on screen first; empty when none does.
std::string frameDifference(const nlohmann::json& expected, const nlohmann::json& found);

// Every observable field of a frame's state that differs from the
// recording, in the order frameDifference looks at them.
std::vector<std::string> differingFields(const nlohmann::json& expected,
                                         const nlohmann::json& found);

// Where found first differs from expected, as "lines[1].text: expected
// \"Blip menu\", found \"Teleport Menu\""; empty when the two are the same.
std::string firstDifference(const nlohmann::json& expected, const nlohmann::json& found,
                            const std::string& path = "");

}  // namespace web
