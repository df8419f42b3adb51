// The one thread that owns the testbed: it runs the plugin's frames (60 a
// second against the wall clock, or only when stepped) and, between two
// frames, the work that requests hand it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "requests.h"

namespace web {

// Loads the plugin and starts the thread. The current directory is the game's folder.
void startGame(bool stepped);
void stopGame();

// Runs work on the game thread between two frames and waits for it.
void runOnGame(const std::function<void()>& work);

// For work on the game thread.
void stepGame(const StepRequest& step);   // runs frames now and publishes the state after them
void pauseGame(bool paused);
bool gamePaused();
bool gameStepped();
std::uint32_t keyTick();                  // the tick a key arriving now belongs to
void publishState();                      // after a change outside a frame

// The latest frame's state, for any thread. waitForState answers true with a
// newer state than version (and its version), or false after timeoutMs or
// once a restart is announced.
std::string latestState();
bool waitForState(std::uint64_t& version, std::string& state, int timeoutMs);
void announceRestart();
bool restartAnnounced();

}  // namespace web
