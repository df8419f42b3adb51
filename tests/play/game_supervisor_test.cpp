// The real trovelyn-web's game supervisor: a game killed or stopped is
// started again as it was, given up on after too many deaths and brought back
// by a save; a game slow to start is waited for.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "own_folders.h"
#include "server_fixture.h"
#include "web_socket_client.h"

namespace {

using nlohmann::json;
using testing_support::Answer;
using testing_support::bodyObject;
using testing_support::Clock;
using testing_support::OwnFolders;
using Connections = testing_support::Server;

// A tab's next message; an empty object when none came within ms, so a
// missing field fails a check instead of throwing.
json messageOf(testing_support::WebSocket& tab, int ms = 5000) {
  std::string text;
  const json message =
      testing_support::readMessage(tab, text, ms) ? json::parse(text, nullptr, false) : json();
  return message.is_object() ? message : json::object();
}

// The server with its game supervised: the game of each number killed as a
// test needs it.
class Supervised : public testing_support::Server {
 protected:
  // Once /api/state says game number runs (5 s at most), that game's process.
  pid_t gameNumbered(int number) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    for (; Clock::now() < deadline; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
      const std::vector<pid_t> games = testing_support::childrenOf(server.pid);
      if (bodyObject(request(client, "GET", "/api/state")).value("game", 0) == number &&
          games.size() == 1)
        return games[0];
    }
    ADD_FAILURE() << "game " << number << " is not running";
    return -1;
  }

  void killGame(int number) {
    const pid_t game = gameNumbered(number);
    if (game > 0) kill(game, SIGKILL);
  }
};

// A game killed comes back as it was at its last frame, and at a change made
// after that frame: its first frame to the tabs is already there, and the
// session records each restart as a death, with the world it was given.
TEST_F(Supervised, AKilledGameComesBackAsItWasLeft) {
  post("/api/marker", R"({"x":-2000,"y":3500})");
  for (const char* code : {"F5", "Numpad5", "Numpad5"}) tapKey(code);  // teleported to the marker
  ASSERT_EQ(get("/api/state")["player"]["x"], -2000);
  testing_support::WebSocket tab = testing_support::openWebSocket(port);
  ASSERT_EQ(tab.status, 101) << tab.error;
  messageOf(tab);  // the state as it is
  killGame(1);
  json message = json::object();
  for (int k = 0; k < 20 && message.value("type", "") != "restart"; ++k) message = messageOf(tab);
  ASSERT_EQ(message.value("type", ""), "restart") << message.dump().substr(0, 200);
  const json first = messageOf(tab);
  EXPECT_EQ(first.value("type", ""), "frame") << first.dump().substr(0, 200);
  EXPECT_EQ(first.value("state", json::object()).value("player", json::object()).value("x", 0.0),
            -2000)
      << "the new game's first frame";

  post("/api/marker", R"({"x":100,"y":200})");
  killGame(2);
  gameNumbered(3);
  EXPECT_EQ(get("/api/state")["marker"], (json{{"x", 100}, {"y", 200}, {"z", 0}}));

  int restarts = 0;
  const json session = get("/api/session");
  for (const json& step : session.value("steps", json::array())) {
    if (!step.is_object() || step.value("do", "") != "restart") continue;
    ++restarts;
    EXPECT_EQ(step.value("why", ""), "stopped") << step.dump().substr(0, 200);
    EXPECT_TRUE(step.value("world", json()).is_object()) << step.dump().substr(0, 200);
  }
  EXPECT_EQ(restarts, 2);
}

// A game given up on plays again after a save, with deaths counted afresh:
// the next death restarts it.
TEST_F(Supervised, ASaveBringsBackAGameGivenUpOn) {
  for (int game = 1; game <= 3; ++game) killGame(game);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (request(client, "GET", "/api/state").status != 503 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(request(client, "GET", "/api/state").status, 503) << "the game was not given up on";
  EXPECT_EQ(put("[CONTROLS]\nOPEN=VK_F6\n"), (json{{"restarting", true}}));
  EXPECT_EQ(get("/api/state").value("game", 0), 4);
  EXPECT_EQ(texts(tapKey("F6")),
            (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
  killGame(4);
  EXPECT_GT(gameNumbered(5), 0) << "one death after the save gave up on the game";
}

// A step that the game's death cuts short is answered with the reason, not
// run on in the new game.
TEST_F(Supervised, AStepCutShortByADeathSaysSo) {
  Answer stepped;
  std::thread stepping([&] {
    testing_support::HttpClient own = testing_support::httpClient(port);
    stepped = request(own, "POST", "/api/step", R"({"frames":36000})",
                      {{"Content-Type", "application/json"}});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  killGame(1);
  stepping.join();
  EXPECT_EQ(stepped.status, 503) << stepped.body.substr(0, 200);
  EXPECT_NE(bodyObject(stepped).value("error", "").find("stopped"), std::string::npos)
      << stepped.body.substr(0, 200);
}

// A game that stops answering is killed and replaced, and what waited on it
// is told why, as stderr is: not a signal, the deadline it missed.
TEST_F(Connections, AGameThatStopsAnsweringIsNamedForTheDeadline) {
  post("/api/step", R"({"frames":1})");
  const std::vector<pid_t> games = testing_support::childrenOf(server.pid);
  ASSERT_EQ(games.size(), 1u);
  ASSERT_EQ(kill(games[0], SIGSTOP), 0);
  const json refused = post("/api/key", R"({"type":"keydown","code":"F5"})", 503);
  EXPECT_NE(refused.value("error", "").find("it did not answer for 2 s"), std::string::npos)
      << refused.dump();
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  const std::string said =
      "trovelyn-web: the game stopped (it did not answer for 2 s); started again where it was\n";
  while (testing_support::serverErrors(server) != said && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(testing_support::serverErrors(server), said);
}

// Wine's first start in a new prefix takes seconds: a game that is slow to
// send its first state is waited for, not killed as one that stopped answering.
TEST_F(OwnFolders, AGameSlowToStartIsWaitedFor) {
  startWithGame("sleep 3\nexec \"$REAL\"\n");
  EXPECT_GT(startedIn, 2.5);
  const Answer state = request(client, "GET", "/api/state");
  EXPECT_EQ(state.status, 200) << state.body.substr(0, 200);
  EXPECT_EQ(bodyObject(state).value("game", 0), 1);
}

}  // namespace
