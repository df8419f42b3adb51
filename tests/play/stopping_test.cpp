// Stopping the real trovelyn-web: SIGTERM with a tab open or a step running,
// Ctrl-C in the terminal, each ends the server and its game cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "raw_http.h"
#include "server_fixture.h"
#include "web_socket_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using Connections = testing_support::Server;

// Whether the server ends within 5 s, its exit status in status; once it
// has, it is reaped, and there is nothing left to stop.
bool endsWithin5s(testing_support::ServerProcess& server, int& status) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (waitpid(server.pid, &status, WNOHANG) == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool ended = Clock::now() < deadline;
  if (ended) server.pid = -1;
  return ended;
}

// SIGTERM (Ctrl-C) ends the server with its game, a tab open or not.
TEST_F(Connections, StopsOnSigtermWithATabOpen) {
  testing_support::WebSocket tab = testing_support::openWebSocket(port);
  ASSERT_EQ(tab.status, 101) << tab.error;
  ASSERT_EQ(kill(server.pid, SIGTERM), 0);
  int status = -1;
  const bool ended = endsWithin5s(server, status);
  EXPECT_TRUE(ended) << "still running 5 s after SIGTERM";
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Stopped while the game works through a long step, with a frame on its way:
// the frame's answer, arriving once its step has been told the server is
// stopping, is dropped, and the server still ends cleanly.
TEST_F(Connections, StopsCleanlyWhileAStepRuns) {
  const std::string step = R"({"frames":36000})";
  const std::string request =
      "POST /api/step HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(step.size()) +
      "\r\n\r\n" + step;
  std::thread stepping([&] { testing_support::ask(port, request, 10); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(server.pid, SIGTERM), 0);
  int status = -1;
  const bool ended = endsWithin5s(server, status);
  stepping.join();
  EXPECT_TRUE(ended) << "still running 5 s after SIGTERM";
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                              : std::to_string(status));
}

// Ctrl-C in the terminal signals the whole process group: the server stops,
// and ends its game itself; the game does not die first and get started
// again on the way out.
TEST(Stopping, CtrlCInTheTerminalStopsTheServerNotJustItsGame) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("trovelyn-web-ctrl-c-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  testing_support::ServerProcess server = testing_support::startServer(
      {"--port", "0", "--dir", dir.string()}, [] { setpgid(0, 0); }, dir.string() + ".stderr");
  ASSERT_NE(server.port, 0) << server.firstLine;
  const std::vector<pid_t> games = testing_support::childrenOf(server.pid);
  ASSERT_EQ(games.size(), 1u);
  // Held still while the group is signalled, so the game's fate shows alone.
  ASSERT_EQ(kill(server.pid, SIGSTOP), 0);
  ASSERT_EQ(kill(-server.pid, SIGINT), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::ifstream stat("/proc/" + std::to_string(games[0]) + "/stat");
  const std::string fields(std::istreambuf_iterator<char>(stat), {});
  EXPECT_EQ(fields.substr(fields.rfind(')') + 2, 1), "S")
      << "the game took the terminal's Ctrl-C: " << fields;
  ASSERT_EQ(kill(server.pid, SIGCONT), 0);
  int status = -1;
  const bool ended = endsWithin5s(server, status);
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(testing_support::serverErrors(server), "");
  testing_support::stopServer(server);
  std::filesystem::remove_all(dir);
}

}  // namespace
