// The server's side of the game: one thread owns the trovelyn-game child. It
// runs the frames (60 a second against the wall clock, or only when stepped)
// and, between two frames, the work that requests hand it; it records every
// input and frame as the session.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "key_events.h"
#include "requests.h"

namespace web {

struct GameOptions {
  bool stepped = false;
  bool wine = false;   // the real trovelyn.asi under Wine, not the Linux build
  std::string game;    // the game program, when not the build's own
};

// Starts the game in the current directory (the game's folder) and the
// thread that drives it; false, with the reason in error, when it cannot.
bool startGame(const GameOptions& options, std::string& error);
void stopGame();

enum class GameAnswer { Done, RealTime, Gone };

// Each runs between two frames and waits for it.
// The key is given the tick that keeps the page's spacing (keyEventTick).
GameAnswer sendKey(const KeyEvent& event, const KeyMessageParts& message, std::uint32_t& tick);
GameAnswer stepGame(const StepRequest& step);   // RealTime while running in real time
GameAnswer pauseGame(bool paused);
// A change of the world ({"do": "marker" | "unmark" | "world" | "clock", ...}).
GameAnswer changeGame(const nlohmann::json& command);
GameAnswer effectiveSettings(nlohmann::json& effective);
// After trovelyn.ini was written: a fresh game with the world as it was.
GameAnswer restartGame();
std::string gameCatalogue();
std::string sessionText();

// The latest state, for any thread; empty before the game's first.
std::string latestState();

// Restarts so far: where a new event stream starts counting.
std::uint64_t restartsSoFar();

enum class GameEvent { Frame, Restart, Quiet };
// The next event for a stream that has seen version and restarts: a restart
// it has not been told of, a newer state, or nothing within timeoutMs.
GameEvent waitForEvent(std::uint64_t& version, std::uint64_t& restarts, std::string& state, int timeoutMs);

}  // namespace web
