// trovelyn-game as a child process: one JSON command line in, one line out.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace web {

struct GameProcess {
  pid_t pid = -1;
  int commands = -1;             // the child's standard input
  std::FILE* answers = nullptr;  // its standard output
};

// The command that starts the game: the Linux build's trovelyn-game, or the
// Windows build's trovelyn-game.exe under Wine (beside the real trovelyn.asi).
// game, when not empty, names the program instead.
std::vector<std::string> gameCommand(bool wine, const std::string& game);

// A started game's process and the two ends of its pipes (close-on-exec).
struct SpawnedGame {
  pid_t pid = -1;
  int commands = -1;  // write end of its standard input
  int answers = -1;   // read end of its standard output
};
bool spawnGame(const std::vector<std::string>& command, const std::string& dir,
               SpawnedGame& spawned, std::string& error);

// Starts it in dir and reads its first line (the state before the first
// frame) into first. False, with the reason in error, when it does not start.
bool startGameProcess(GameProcess& process, const std::vector<std::string>& command,
                      const std::string& dir, std::string& first, std::string& error);

// Sends one line and reads the answer; false once the child has gone.
bool askGame(GameProcess& process, const std::string& line, std::string& answer);

// Closes its input, so it unloads the plugin and ends; killed if it lingers.
void stopGameProcess(GameProcess& process);

}  // namespace web

namespace web {

// A fresh game in place of the running one, given the world the running one
// leaves: the player, the vehicle, the screen, the ground, the marker and the
// clock. The new game reads trovelyn.ini afresh. state is its first state.
// world, when given, is handed over instead (the world a game that died had
// last reported, as a session records it).
bool restartGameProcess(GameProcess& process, const std::vector<std::string>& command,
                        const std::string& dir, std::string& state, std::string& error,
                        const std::string& world = "");

}  // namespace web
