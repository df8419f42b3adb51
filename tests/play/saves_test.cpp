// Saving the settings through the real trovelyn-web: the game restarts once
// and only the game, a save cut short changes nothing, and the old game is
// told to end and killed if it lingers.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "limits_fixture.h"
#include "own_folders.h"
#include "server_fixture.h"

namespace {

using namespace testing_support;
using nlohmann::json;
using Connections = testing_support::Server;

void limitFileSize() {
  const rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(Limits, AClientHalfwayThroughItsBodyOutlastsARestart) {
  start();
  EXPECT_EQ(
      statusOf(request("POST /api/step", "Content-Type: application/json\r\n", R"({"frames":3})")),
      200);
  const std::string body = R"({"frames":2}                                        )";
  const int straggler = connectTo(server.port);
  sendAll(straggler,
          "POST /api/step HTTP/1.1\r\nHost: " + host +
              "\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 5));
  const std::string put =
      request("PUT /api/settings", "Content-Type: text/plain\r\n", "[CONTROLS]\nOPEN=VK_F6\n");
  EXPECT_EQ(statusOf(put), 200) << put;
  // Only the game restarted: the connection is still the server's, and its
  // request goes to the new game, whose frames count from 0.
  EXPECT_EQ(state().value("frame", -1), 0);
  sendAll(straggler, body.substr(5));
  const std::string answer = readAll(straggler);
  EXPECT_EQ(statusOf(answer), 200) << answer;
  EXPECT_EQ(objectOf(answer).value("frame", -1), 2) << answer;
  close(straggler);
}

TEST_F(Limits, SaveCutShortByAFileSizeLimitChangesNothing) {
  start(limitFileSize);
  EXPECT_EQ(
      statusOf(request("POST /api/step", "Content-Type: application/json\r\n", R"({"frames":3})")),
      200);
  const std::size_t before = entries(root / "game");
  std::string big = "[CONTROLS]\nOPEN=VK_F6\n";
  while (big.size() < 16 * 1024) big += "; a comment that makes the file longer than the limit\n";
  const std::string answer = request("PUT /api/settings", "Content-Type: text/plain\r\n", big);
  EXPECT_EQ(statusOf(answer), 500) << answer;
  const std::string error = objectOf(answer).value("error", "");
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(readText(root / "game" / "trovelyn.ini"), kOldSettings);
  EXPECT_EQ(entries(root / "game"), before) << "a temporary file was left";
  EXPECT_EQ(state().value("frame", -1), 3) << "the plugin was restarted";
}

// A save restarts the game once; the new game left idle, as a stepped game
// is between requests, is not taken for one that stopped answering.
TEST_F(Connections, ASaveRestartsTheGameOnceAndAnIdleGameIsLeftAlone) {
  post("/api/step", R"({"frames":2})");
  put("[CONTROLS]\nOPEN=VK_F6\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const json state = get("/api/state");
  EXPECT_EQ(state.value("game", 0), 2);
  EXPECT_EQ(state.value("frame", -1), 0);
  EXPECT_EQ(testing_support::serverErrors(server), "");
}

// A save tells the old game to end, so its plugin unloads and it ends by
// itself; one that lingers after that is killed 1.5 s on, and the save goes on.
TEST_F(OwnFolders, ASavesOldGameIsToldToEndAndKilledIfItLingers) {
  startWithGame("\"$REAL\"\necho \"ended $?\" >> ended\nexec sleep 60\n");
  const auto saving = Clock::now();
  const Answer saved = request(client, "PUT", "/api/settings", "[CONTROLS]\nOPEN=VK_F6\n",
                               {{"Content-Type", "text/plain"}});
  const double savedIn = secondsSince(saving);
  EXPECT_EQ(saved.status, 200) << saved.body.substr(0, 200);
  EXPECT_GT(savedIn, 1.0);
  EXPECT_LT(savedIn, 5.0) << "the lingering game was not killed on time";
  std::ifstream ended(root / "game" / "ended");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ended), {}), "ended 0\n")
      << "the old game did not end by itself";
  EXPECT_EQ(bodyObject(request(client, "GET", "/api/state")).value("game", 0), 2);
}

}  // namespace
