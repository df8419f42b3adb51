#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace web {
namespace {

// One line of the game's, read in chunks: the catalogue and a state with
// blips on are many chunks long.
bool readLine(std::FILE* file, std::string& line) {
  line.clear();
  char chunk[4096];
  while (std::fgets(chunk, sizeof chunk, file)) {
    line += chunk;
    if (line.back() == '\n') {
      line.pop_back();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
  }
  return false;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t wrote = write(fd, text.data() + sent, text.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    sent += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::vector<std::string> gameCommand(bool wine, const std::string& game) {
  if (wine) return {TROVELYN_WINE_RUN, game.empty() ? TROVELYN_WINE_GAME : game};
  return {game.empty() ? TROVELYN_GAME : game};
}

bool spawnGame(const std::vector<std::string>& command, const std::string& dir,
               SpawnedGame& spawned, std::string& error) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    close(in[0]);
    close(in[1]);
    return false;
  }
  std::vector<char*> args;
  for (const auto& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // Nothing of the parent's but the standard streams: a socket the server
    // closes must not stay open in the game.
    closefrom(3);
    // A group of its own: a Ctrl-C in the terminal is the server's to act on,
    // and the server then ends its game itself.
    setpgid(0, 0);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execv(args[0], args.data());
    std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  if (pid < 0) {
    error = std::strerror(errno);
    close(in[1]);
    close(out[0]);
    return false;
  }
  spawned = {pid, in[1], out[0]};
  return true;
}

bool startGameProcess(GameProcess& process, const std::vector<std::string>& command,
                      const std::string& dir, std::string& first, std::string& error) {
  SpawnedGame spawned;
  if (!spawnGame(command, dir, spawned, error)) return false;
  process = {spawned.pid, spawned.commands, fdopen(spawned.answers, "r")};
  if (!readLine(process.answers, first)) {
    error = command.back() + " ended before its first frame";
    stopGameProcess(process);
    return false;
  }
  return true;
}

bool askGame(GameProcess& process, const std::string& line, std::string& answer) {
  if (process.pid < 0) return false;
  return writeAll(process.commands, line + "\n") && readLine(process.answers, answer);
}

void stopGameProcess(GameProcess& process) {
  if (process.pid < 0) return;
  close(process.commands);
  if (process.answers) std::fclose(process.answers);
  // Wine may take a moment to tear a process down.
  int status = 0;
  for (int waited = 0; waited < 100; ++waited) {
    if (waitpid(process.pid, &status, WNOHANG) == process.pid) {
      process = {};
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(process.pid, SIGKILL);
  waitpid(process.pid, &status, 0);
  process = {};
}

}  // namespace web

namespace web {

bool restartGameProcess(GameProcess& process, const std::vector<std::string>& command,
                        const std::string& dir, std::string& state, std::string& error,
                        const std::string& given) {
  std::string world = given;
  if (world.empty() && !askGame(process, R"({"do":"save"})", world)) {
    error = "the game had stopped";
    return false;
  }
  stopGameProcess(process);
  std::string first;
  if (!startGameProcess(process, command, dir, first, error)) return false;
  if (askGame(process, R"({"do":"restore","world":)" + world + "}", state)) return true;
  error = "the new game did not take the world";
  return false;
}

}  // namespace web
