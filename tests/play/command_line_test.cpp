// trovelyn-web's command line and its start: mistakes told with the usage,
// the port asked for, a port already taken.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "limits_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// trovelyn-web with args: its exit status and all it printed. timeout: a
// server that starts anyway fails the test, not hangs it.
int runServerWith(const std::string& args, std::string& output) {
  const std::string command = std::string("timeout 10 ") + TROVELYN_WEB + " --stepped --dir " +
                              (fs::temp_directory_path() / "trovelyn-web-usage").string() + " " +
                              args + " 2>&1";
  std::FILE* run = popen(command.c_str(), "r");
  if (run == nullptr) return -1;
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, run)) > 0;)
    output.append(buffer, got);
  const int status = pclose(run);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A mistake on the command line is told, with the usage, and nothing starts;
// a game that cannot run is named with the reason.
TEST(CommandLine, MistakesExitWithTheUsageOrTheReason) {
  for (const char* args :
       {"--port 65536", "--port -1", "--port 80x", "--port ''", "--port", "--page", "--bogus"}) {
    SCOPED_TRACE(args);
    std::string output;
    EXPECT_EQ(runServerWith(args, output), 2) << output;
    EXPECT_EQ(output.rfind("usage: trovelyn-web", 0), 0u) << output;
  }
  std::string output;
  EXPECT_EQ(runServerWith("--game /bin/true", output), 1) << output;
  EXPECT_NE(output.find("the game did not start: /bin/true ended before its first frame"),
            std::string::npos)
      << output;
  const fs::path notFolder =
      fs::temp_directory_path() / ("trovelyn-web-not-a-folder-" + std::to_string(getpid()));
  std::ofstream(notFolder) << "a file";
  output.clear();
  EXPECT_EQ(runServerWith("--dir " + notFolder.string(), output), 1) << output;
  EXPECT_NE(output.find("trovelyn-web: cannot use the game folder " + notFolder.string() + ": "),
            std::string::npos)
      << output;
  fs::remove(notFolder);
  fs::remove_all(fs::temp_directory_path() / "trovelyn-web-usage");
}

// --port N listens on N and names it.
TEST(CommandLine, NamedPortIsTheOneServed) {
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int port = ntohs(address.sin_port);
  close(probe);  // free again, for the server to take
  const fs::path dir =
      fs::temp_directory_path() / ("trovelyn-web-port-" + std::to_string(getpid()));
  testing_support::ServerProcess server = testing_support::startServer(
      {"--stepped", "--port", std::to_string(port), "--dir", dir.string()});
  EXPECT_EQ(server.port, port) << server.firstLine;
  const std::string answer =
      ask(port, "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                    "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(statusOf(answer), 200) << answer.substr(0, 200);
  testing_support::stopServer(server);
  fs::remove_all(dir);
}

TEST_F(Limits, SecondServerOnTheSamePortExitsWithTheReason) {
  start();
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t second = fork();
  if (second == 0) {
    dup2(err[1], 2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    const std::string port = std::to_string(server.port), dir = (root / "second").string();
    execl(TROVELYN_WEB, TROVELYN_WEB, "--stepped", "--port", port.c_str(), "--dir", dir.c_str(),
          nullptr);
    _exit(127);
  }
  close(err[1]);
  // A second server that started shares the port and never ends: wait ten seconds at most.
  int status = -1;
  for (int k = 0; k < 100 && waitpid(second, &status, WNOHANG) == 0; ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!WIFEXITED(status)) {
    kill(second, SIGKILL);
    waitpid(second, &status, 0);
    ADD_FAILURE() << "the second server kept running";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  std::string message;
  char buffer[512];
  for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(got));
  close(err[0]);
  EXPECT_NE(message.find("port " + std::to_string(server.port) + " on 127.0.0.1 is in use"),
            std::string::npos)
      << message;
  EXPECT_EQ(state().value("frame", -1), 0);
}

}  // namespace
