// The real trovelyn-web as a child process of a test, on a free port.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct ServerProcess {
  pid_t pid = -1;
  int port = 0;           // 0: it did not start
  std::string firstLine;  // what it printed first
  std::string errorFile;  // where its standard error goes, when not to the test's
};

// Runs trovelyn-web with args; inChild runs in the child just before exec.
// Waits for the line that names the port. With errorFile, the server's
// standard error is written there (serverErrors reads it).
inline ServerProcess startServer(const std::vector<std::string>& args, void (*inChild)() = nullptr,
                                 const std::string& errorFile = "") {
  ServerProcess server;
  server.errorFile = errorFile;
  int out[2];
  if (pipe(out) != 0) return server;
  server.pid = fork();
  if (server.pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    if (!errorFile.empty()) {
      const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (err >= 0) dup2(err, 2);
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that dies takes its server with it
    if (inChild) inChild();
    std::vector<char*> argv{const_cast<char*>(TROVELYN_WEB)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(TROVELYN_WEB, argv.data());
    _exit(127);
  }
  close(out[1]);
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') server.firstLine += c;
  close(out[0]);
  std::smatch found;
  if (std::regex_match(server.firstLine, found,
                       std::regex(R"(Trovelyn is running at http://127\.0\.0\.1:(\d+)/)")))
    server.port = std::stoi(found[1]);
  return server;
}

// Asks the server to stop, and kills it should it not have within 10 s.
inline void stopServer(ServerProcess& server) {
  if (server.pid <= 0) return;
  kill(server.pid, SIGTERM);
  int waited = 0;
  while (waitpid(server.pid, nullptr, WNOHANG) == 0) {
    if (++waited == 1000) {
      kill(server.pid, SIGKILL);
      waitpid(server.pid, nullptr, 0);
      break;
    }
    usleep(10000);
  }
  server.pid = -1;
}

// All the server has written to its error file so far.
inline std::string serverErrors(const ServerProcess& server) {
  std::ifstream in(server.errorFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The processes pid has started that still run (or await their reaping),
// whichever of its threads started them.
inline std::vector<pid_t> childrenOf(pid_t pid) {
  std::vector<pid_t> children;
  std::error_code failed;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, failed)) {
    std::ifstream list(task.path() / "children");
    for (pid_t child; list >> child;) children.push_back(child);
  }
  return children;
}

// The CPU time pid has used, user and system, in seconds.
inline double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat{std::istreambuf_iterator<char>(in), {}};
  const std::size_t afterName = stat.rfind(')');  // the name may hold spaces
  if (afterName == std::string::npos) return -1;
  std::istringstream fields(stat.substr(afterName + 2));
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;  // state .. cmajflt
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

inline long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Writes a session to file and runs trovelyn-replay on it: its exit
// status, and all it printed into printed.
inline int replaySession(const std::string& session, const std::string& file,
                         std::string& printed) {
  std::ofstream(file, std::ios::binary) << session;
  std::FILE* replay = popen((std::string(TROVELYN_REPLAY) + " " + file + " 2>&1").c_str(), "r");
  if (replay == nullptr) return -1;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, replay)) printed += chunk;
  const int status = pclose(replay);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
