// The real trovelyn-web as a child process of a test, on a free port.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

namespace testing_support {

struct ServerProcess {
  pid_t pid = -1;
  int port = 0;           // 0: it did not start
  std::string firstLine;  // what it printed first
};

// Runs trovelyn-web with args; inChild runs in the child just before exec.
// Waits for the line that names the port.
inline ServerProcess startServer(const std::vector<std::string>& args, void (*inChild)() = nullptr) {
  ServerProcess server;
  int out[2];
  if (pipe(out) != 0) return server;
  server.pid = fork();
  if (server.pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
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
  if (std::regex_match(server.firstLine, found, std::regex(R"(Trovelyn is running at http://127\.0\.0\.1:(\d+)/)")))
    server.port = std::stoi(found[1]);
  return server;
}

inline void stopServer(ServerProcess& server) {
  if (server.pid <= 0) return;
  kill(server.pid, SIGTERM);
  waitpid(server.pid, nullptr, 0);
  server.pid = -1;
}

}  // namespace testing_support
