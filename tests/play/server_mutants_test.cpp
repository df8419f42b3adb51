// The real trovelyn-web where its other tests did not look: each deadline
// of a connection at its own time, heads and codings at the edges of what
// it takes, and the game supervisor's restarts, each done once and on time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "raw_http.h"
#include "server_fixture.h"
#include "web_socket_client.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::Answer;
using testing_support::bodyObject;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

using Connections = testing_support::Server;

// A tab's next message; an empty object when none came within ms, so a
// missing field fails a check instead of throwing.
json messageOf(testing_support::WebSocket& tab, int ms = 5000) {
  std::string text;
  const json message = testing_support::readMessage(tab, text, ms) ? json::parse(text, nullptr, false) : json();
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
      if (bodyObject(request(client, "GET", "/api/state")).value("game", 0) == number && games.size() == 1)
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
  EXPECT_EQ(first.value("state", json::object()).value("player", json::object()).value("x", 0.0), -2000)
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
  EXPECT_EQ(texts(tapKey("F6")), (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
  killGame(4);
  EXPECT_GT(gameNumbered(5), 0) << "one death after the save gave up on the game";
}

// A step that the game's death cuts short is answered with the reason, not
// run on in the new game.
TEST_F(Supervised, AStepCutShortByADeathSaysSo) {
  Answer stepped;
  std::thread stepping([&] {
    testing_support::HttpClient own = testing_support::httpClient(port);
    stepped = request(own, "POST", "/api/step", R"({"frames":36000})", {{"Content-Type", "application/json"}});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  killGame(1);
  stepping.join();
  EXPECT_EQ(stepped.status, 503) << stepped.body.substr(0, 200);
  EXPECT_NE(bodyObject(stepped).value("error", "").find("stopped"), std::string::npos) << stepped.body.substr(0, 200);
}

// trovelyn-web in folders of the test's own: its game's, its page's, and
// its game may be a stand-in script around the real one.
class OwnFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("trovelyn-web-own-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "game");
    fs::create_directories(root / "page");
  }

  void start(std::vector<std::string> args) {
    args.insert(args.end(), {"--stepped", "--port", "0", "--dir", (root / "game").string()});
    const auto started = Clock::now();
    server = testing_support::startServer(args, nullptr, (root / "stderr").string());
    startedIn = secondsSince(started);
    ASSERT_NE(server.port, 0) << server.firstLine << testing_support::serverErrors(server);
    client = testing_support::httpClient(server.port);
    client.timeoutSeconds = 30;
  }

  // The game: a script around the real one, which it names $REAL.
  void startWithGame(const std::string& script) {
    const fs::path game = root / "game.sh";
    const std::string real = (fs::path(TROVELYN_WEB).parent_path() / "trovelyn-game").string();
    std::ofstream(game) << "#!/bin/sh\nREAL='" << real << "'\n" << script;
    fs::permissions(game, fs::perms::owner_all);
    start({"--game", game.string()});
  }

  void TearDown() override {
    testing_support::stopServer(server);
    fs::remove_all(root);
  }

  fs::path root;
  testing_support::ServerProcess server;
  testing_support::HttpClient client;
  double startedIn = 0;
};

// Each slow or idle client is cut off at its own deadline, the three side by
// side: a kept-alive connection left idle at 5 s, without a word; an answer
// the client does not read at 10 s, the rest of it never sent; a body that
// trickles in at 20 s, with a 408.
TEST_F(OwnFolders, EachDeadlineEndsItsConnectionOnTime) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Deadlines in seconds on a server that a sanitizer slows many times over
  // (it reads and writes a 32 MB file here) say nothing of the server.
  GTEST_SKIP() << "timed in seconds: not under a sanitizer";
#endif
  // Far more than the two sockets hold between them while it is not read.
  const std::size_t bigSize = 32 * 1024 * 1024;
  std::ofstream(root / "page" / "big.js", std::ios::binary) << std::string(bigSize, ';');
  start({"--page", (root / "page").string()});
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port) + "\r\n";
  double idleFor = 0, trickledFor = 0;
  std::string idleSaid, trickleSaid;
  std::size_t unreadGot = 0;
  std::thread idle([&] {
    const int fd = testing_support::connectTo(server.port, 30);
    std::string pending;
    testing_support::sendAll(fd, "GET /api/state HTTP/1.1\r\n" + host + "\r\n");
    testing_support::readAnswer(fd, pending);
    const auto start = Clock::now();
    idleSaid = pending + testing_support::readAll(fd);
    idleFor = secondsSince(start);
    close(fd);
  });
  std::thread unread([&] {
    const int fd = testing_support::connectTo(server.port, 5);
    testing_support::sendAll(fd, "GET /big.js HTTP/1.1\r\n" + host + "\r\n");
    std::this_thread::sleep_for(std::chrono::seconds(12));
    unreadGot = testing_support::readAll(fd).size();
    close(fd);
  });
  std::thread trickle([&] {
    const int fd = testing_support::connectTo(server.port, 30);
    const auto start = Clock::now();
    testing_support::sendAll(fd, "POST /api/step HTTP/1.1\r\n" + host +
                                     "Content-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"frames\":");
    trickleSaid = testing_support::readAll(fd);
    trickledFor = secondsSince(start);
    close(fd);
  });
  idle.join();
  unread.join();
  trickle.join();
  EXPECT_EQ(idleSaid, "");
  EXPECT_GT(idleFor, 4.0);
  EXPECT_LT(idleFor, 8.0) << "an idle connection";
  EXPECT_GT(unreadGot, 0u);
  EXPECT_LT(unreadGot, bigSize) << "an answer not read for 12 s was still sent whole";
  EXPECT_EQ(testing_support::statusOf(trickleSaid), 408) << trickleSaid.substr(0, 200);
  EXPECT_GT(trickledFor, 18.0);
  EXPECT_LT(trickledFor, 25.0) << "a body that trickles in";
}

// At the edges of what the server takes: a head of 12 KiB (past Beast's own
// limit, within the server's), an escape in either case, the codings of a
// body, the version.
TEST_F(Connections, HeadsAndCodingsAtTheEdges) {
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  const std::string asJson = "Content-Type: application/json\r\n";
  const std::string behind = "GET /api/state HTTP/1.1\r\n" + host + "\r\n";
  struct Case {
    const char* name;
    std::string wire;
    int status;
  };
  const Case cases[] = {
      {"a head of 12 KiB", "GET /api/state HTTP/1.1\r\n" + host + "X-Pad: " + std::string(12 * 1024, 'a') + "\r\n\r\n", 200},
      {"an escape in lower case", "GET /f%6fnts/0.ttf HTTP/1.1\r\n" + host + "\r\n", 200},
      {"an escape in capitals", "GET /f%6Fnts/0.ttf HTTP/1.1\r\n" + host + "\r\n", 200},
      {"chunked in capitals", "POST /api/step HTTP/1.1\r\n" + host + asJson +
                                  "Transfer-Encoding: Chunked\r\n\r\nc\r\n{\"frames\":1}\r\n0\r\n\r\n", 200},
      {"a body in gzip, a request behind it", "POST /api/step HTTP/1.1\r\n" + host + asJson +
                                                  "Transfer-Encoding: gzip\r\n\r\n" + behind, 501},
      {"a length, then chunked", "POST /api/step HTTP/1.1\r\n" + host + asJson +
                                     "Content-Length: 12\r\nTransfer-Encoding: chunked\r\n\r\n{\"frames\":1}", 400},
      {"chunked, then a length", "POST /api/step HTTP/1.1\r\n" + host + asJson +
                                     "Transfer-Encoding: chunked\r\nContent-Length: 12\r\n\r\n{\"frames\":1}", 400},
      {"HTTP/2.0", "GET /api/state HTTP/2.0\r\n" + host + "\r\n", 505},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each on its own connection, closed once its one request is answered.
    std::string wire = c.wire;
    wire.insert(wire.find("\r\n") + 2, "Connection: close\r\n");
    const std::string answer = testing_support::ask(port, wire, 5);
    EXPECT_EQ(testing_support::statusOf(answer), c.status) << answer.substr(0, 300);
    EXPECT_EQ(answer.find("HTTP/1.1 ", 1), std::string::npos) << "answered twice: " << answer.substr(0, 600);
  }
  EXPECT_EQ(get("/api/state").value("frame", -1), 1) << "only the chunked step ran";

  // The expectation is a token too, in any case: the client is told to go on.
  const std::string body = R"({"frames":1})";
  const std::string continued = testing_support::ask(
      port, "POST /api/step HTTP/1.1\r\n" + host + asJson + "Connection: close\r\nExpect: 100-Continue\r\n" +
                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body, 5);
  EXPECT_EQ(continued.rfind("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 ", 0), 0u) << continued.substr(0, 300);
}

// Tabs are connections: 128 of them fill the server, and a tab that closes
// makes room again.
TEST_F(Connections, OpenTabsCountAgainstTheConnectionLimit) {
  std::vector<testing_support::WebSocket> tabs;
  for (int k = 0; k < 128; ++k) {
    tabs.push_back(testing_support::openWebSocket(port));
    ASSERT_EQ(tabs.back().status, 101) << "tab " << k << ": " << tabs.back().error;
  }
  const std::string get = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
  EXPECT_EQ(testing_support::statusOf(testing_support::ask(port, get, 3)), 503);
  tabs.pop_back();
  std::string again;
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  do {
    again = testing_support::ask(port, get, 3);
  } while (testing_support::statusOf(again) != 200 && Clock::now() < deadline);
  EXPECT_EQ(testing_support::statusOf(again), 200) << again.substr(0, 200);
}

// SIGTERM (Ctrl-C) ends the server with its game, a tab open or not.
TEST_F(Connections, StopsOnSigtermWithATabOpen) {
  testing_support::WebSocket tab = testing_support::openWebSocket(port);
  ASSERT_EQ(tab.status, 101) << tab.error;
  ASSERT_EQ(kill(server.pid, SIGTERM), 0);
  int status = -1;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (waitpid(server.pid, &status, WNOHANG) == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool ended = Clock::now() < deadline;
  if (ended) server.pid = -1;  // reaped: nothing left to stop
  EXPECT_TRUE(ended) << "still running 5 s after SIGTERM";
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Stopped while the game works through a long step, with a frame on its way:
// the frame's answer, arriving once its step has been told the server is
// stopping, is dropped, and the server still ends cleanly.
TEST_F(Connections, StopsCleanlyWhileAStepRuns) {
  const std::string step = R"({"frames":36000})";
  const std::string request = "POST /api/step HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nContent-Type: application/json\r\nContent-Length: " +
                              std::to_string(step.size()) + "\r\n\r\n" + step;
  std::thread stepping([&] { testing_support::ask(port, request, 10); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(server.pid, SIGTERM), 0);
  int status = -1;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (waitpid(server.pid, &status, WNOHANG) == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool ended = Clock::now() < deadline;
  if (ended) server.pid = -1;
  stepping.join();
  EXPECT_TRUE(ended) << "still running 5 s after SIGTERM";
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : std::to_string(status));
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
  EXPECT_EQ(fields.substr(fields.rfind(')') + 2, 1), "S") << "the game took the terminal's Ctrl-C: " << fields;
  ASSERT_EQ(kill(server.pid, SIGCONT), 0);
  int status = -1;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (waitpid(server.pid, &status, WNOHANG) == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool ended = Clock::now() < deadline;
  if (ended) server.pid = -1;
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(testing_support::serverErrors(server), "");
  testing_support::stopServer(server);
  std::filesystem::remove_all(dir);
}

// A game that stops answering is killed and replaced, and what waited on it
// is told why, as stderr is: not a signal, the deadline it missed.
TEST_F(Connections, AGameThatStopsAnsweringIsNamedForTheDeadline) {
  post("/api/step", R"({"frames":1})");
  const std::vector<pid_t> games = testing_support::childrenOf(server.pid);
  ASSERT_EQ(games.size(), 1u);
  ASSERT_EQ(kill(games[0], SIGSTOP), 0);
  const json refused = post("/api/key", R"({"type":"keydown","code":"F5"})", 503);
  EXPECT_NE(refused.value("error", "").find("it did not answer for 2 s"), std::string::npos) << refused.dump();
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  const std::string said = "trovelyn-web: the game stopped (it did not answer for 2 s); started again where it was\n";
  while (testing_support::serverErrors(server) != said && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(testing_support::serverErrors(server), said);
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

// Wine's first start in a new prefix takes seconds: a game that is slow to
// send its first state is waited for, not killed as one that stopped answering.
TEST_F(OwnFolders, AGameSlowToStartIsWaitedFor) {
  startWithGame("sleep 3\nexec \"$REAL\"\n");
  EXPECT_GT(startedIn, 2.5);
  const Answer state = request(client, "GET", "/api/state");
  EXPECT_EQ(state.status, 200) << state.body.substr(0, 200);
  EXPECT_EQ(bodyObject(state).value("game", 0), 1);
}

// A save tells the old game to end, so its plugin unloads and it ends by
// itself; one that lingers after that is killed 1.5 s on, and the save goes on.
TEST_F(OwnFolders, ASavesOldGameIsToldToEndAndKilledIfItLingers) {
  startWithGame("\"$REAL\"\necho \"ended $?\" >> ended\nexec sleep 60\n");
  const auto saving = Clock::now();
  const Answer saved = request(client, "PUT", "/api/settings", "[CONTROLS]\nOPEN=VK_F6\n", {{"Content-Type", "text/plain"}});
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
