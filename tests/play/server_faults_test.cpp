// The real trovelyn-web when things go wrong around it: a game that dies or
// stops answering, a client that vanishes mid-request, a check that would
// answer with too much, too many connections. And the tabs' WebSocket: who
// may open one, what it carries, and in what order across a restart.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "raw_http.h"
#include "server_fixture.h"
#include "web_socket_client.h"

namespace {

using nlohmann::json;
using testing_support::Answer;
using testing_support::bodyObject;
using testing_support::Fields;
using testing_support::WebSocket;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool isType(const json& message, const char* type) {
  return message.is_object() && message.value("type", "") == type;
}

// A frame or a delta: a message that carries a state.
bool hasState(const json& message) { return isType(message, "frame") || isType(message, "delta"); }

json stateOf(const json& message) {
  return message.is_object() ? message.value("state", json::object()) : json::object();
}

class Faults : public testing_support::Server {
 protected:
  // A tab's socket, upgraded, its first message (the whole state) read.
  WebSocket openTab(const std::string& target = "/api/ws", json* first = nullptr) {
    WebSocket tab = testing_support::openWebSocket(port, target);
    EXPECT_EQ(tab.status, 101) << target << ": " << tab.error << " " << tab.body;
    const json message = nextMessage(tab);
    EXPECT_TRUE(isType(message, "frame")) << target << ": " << message.dump().substr(0, 200);
    if (first) *first = message;
    return tab;
  }

  // The tab's next message as JSON; null when none comes within ms.
  static json nextMessage(WebSocket& tab, int ms = 5000) {
    std::string text;
    if (!testing_support::readMessage(tab, text, ms)) return nullptr;
    return json::parse(text, nullptr, false);
  }

  // The tab's messages up to the first that found takes, or all that came
  // in seconds when none did.
  static std::vector<json> messagesUntil(WebSocket& tab,
                                         const std::function<bool(const json&)>& found,
                                         int seconds = 5) {
    std::vector<json> messages;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      const int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      const json message = nextMessage(tab, std::max(left, 1));
      if (message.is_null()) break;
      messages.push_back(message);
      if (found(message)) break;
    }
    return messages;
  }

  static std::function<bool(const json&)> replyTo(int id) {
    return [id](const json& message) {
      return isType(message, "reply") && message.value("id", -1) == id;
    };
  }

  // The one game process; -1 when there is not exactly one within 5 s.
  pid_t gameOtherThan(pid_t old = -1) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    do {
      const std::vector<pid_t> children = testing_support::childrenOf(server.pid);
      if (children.size() == 1 && children[0] != old) return children[0];
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return -1;
  }

  // Waits (5 s at most) until the server's standard error holds text.
  bool serverSaid(const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (testing_support::serverErrors(server).find(text) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Asks /api/state until its game is number game (5 s at most).
  json stateOfGame(int game) {
    json state;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    do {
      const Answer answer = request(client, "GET", "/api/state");
      state = bodyObject(answer);
      if (answer.status == 200 && state.value("game", 0) == game) return state;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    ADD_FAILURE() << "no state of game " << game << "; the last: " << state.dump().substr(0, 200);
    return state;
  }

  // A POST of JSON as bytes, for a client that goes before its answer.
  std::string rawPost(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  }
};

// A stopped game left stopped would outlive the test.
struct ContinuedAtTheEnd {
  pid_t pid;
  ~ContinuedAtTheEnd() { kill(pid, SIGCONT); }
};

// Whatever the answer, a page of this server cannot be framed by another
// site; and requests no browser sends get their own status, never 500.
TEST_F(Faults, EachAnswerHasItsStatusAndForbidsFraming) {
  const std::string own = "127.0.0.1:" + std::to_string(port);
  struct Case {
    const char* name;
    const char* method;
    const char* target;
    Fields fields;
    const char* body;
    int status;
  };
  const Case cases[] = {
      {"the page", "GET", "/", {}, "", 200},
      {"the state", "GET", "/api/state", {}, "", 200},
      {"the state's head", "HEAD", "/api/state", {}, "", 200},
      {"a font", "GET", "/fonts/1.ttf", {}, "", 200},
      {"nothing there", "GET", "/api/nothing", {}, "", 404},
      {"a path that is no UTF-8", "GET", "/%FF", {}, "", 404},
      {"the event stream, gone", "GET", "/api/events", {}, "", 404},
      {"a wrong method", "GET", "/api/step", {}, "", 405},
      {"two Host fields", "GET", "/api/state", {{"Host", own}, {"Host", own}}, "", 400},
      {"from another site",
       "POST",
       "/api/key",
       {{"Origin", "http://evil.example"}, {"Content-Type", "application/json"}},
       R"({"type":"keydown","code":"F5"})",
       403},
      {"not JSON",
       "POST",
       "/api/key",
       {{"Content-Type", "text/plain"}},
       R"({"type":"keydown","code":"F5"})",
       415},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::HttpClient once = testing_support::httpClient(port, false);
    const Answer answer = request(once, c.method, c.target, c.body, c.fields);
    EXPECT_EQ(answer.status, c.status) << answer.error << answer.body.substr(0, 200);
    EXPECT_NE(fieldOf(answer, "Content-Security-Policy").find("frame-ancestors 'none'"),
              std::string::npos);
    EXPECT_EQ(fieldOf(answer, "X-Frame-Options"), "DENY");
    if (c.status >= 400) {
      EXPECT_TRUE(bodyObject(answer).contains("error")) << answer.body.substr(0, 200);
    }
  }
  const WebSocket refused =
      testing_support::openWebSocket(port, "/api/ws", {{"Origin", "http://evil.example"}});
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(testing_support::fieldOf(refused.headers, "X-Frame-Options"), "DENY")
      << "a refused upgrade";
}

// "Connection: close" is a token, in any case: the connection ends once the
// answer is out, not when it has idled 5 s, and nothing behind it is read.
TEST_F(Faults, ConnectionCloseInAnyCaseEndsTheConnectionAfterTheAnswer) {
  for (const char* close : {"close", "Close", "CLOSE"}) {
    SCOPED_TRACE(close);
    const std::string get =
        "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
    const auto start = Clock::now();
    const std::string answer =
        testing_support::ask(port, get + "Connection: " + close + "\r\n\r\n" + get + "\r\n", 3);
    EXPECT_LT(secondsSince(start), 2.0) << "the connection was not closed after the answer";
    EXPECT_EQ(testing_support::statusOf(answer), 200) << answer.substr(0, 200);
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos)
        << "the request behind it was answered too";
  }
}

// Past 128 open connections a new one is told why it is closed, and once
// one of them goes there is room again.
TEST_F(Faults, TheConnectionPastTheLimitIsToldTheServerIsFull) {
  const std::string get =
      "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
  std::vector<int> open;
  for (int k = 0; k < 128; ++k) {
    const int fd = testing_support::connectTo(port, 3);
    ASSERT_GE(fd, 0) << k;
    open.push_back(fd);
    // Answered, so the server holds it: a kept-alive connection idles 5 s before it is closed.
    std::string pending;
    ASSERT_TRUE(testing_support::sendAll(fd, get));
    EXPECT_EQ(testing_support::statusOf(testing_support::readAnswer(fd, pending)), 200)
        << "connection " << k;
  }
  const std::string full = testing_support::ask(port, get, 3);
  EXPECT_EQ(testing_support::statusOf(full), 503) << full.substr(0, 300);
  EXPECT_TRUE(testing_support::objectOf(full).contains("error")) << full.substr(0, 300);

  close(open.back());
  open.pop_back();
  const std::string again = testing_support::askUntil(port, get, 200, 2);
  EXPECT_EQ(testing_support::statusOf(again), 200) << again.substr(0, 300);
  for (const int fd : open) close(fd);
}

// Where this machine has ::1 the server listens there too, and a browser
// that went there names it in its Host field.
TEST_F(Faults, AnsweredAtTheIpv6Loopback) {
  const int probe = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in6 loopback{};
  loopback.sin6_family = AF_INET6;
  loopback.sin6_addr = in6addr_loopback;
  const bool hasIpv6 =
      probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback) == 0;
  if (probe >= 0) close(probe);
  if (!hasIpv6) GTEST_SKIP() << "this machine has no ::1";
  testing_support::HttpClient v6 = testing_support::httpClient(port);
  v6.address = "::1";  // and Host: [::1]:PORT
  const Answer answer = request(v6, "GET", "/api/state");
  EXPECT_EQ(answer.status, 200) << answer.error << answer.body.substr(0, 200);
  EXPECT_EQ(bodyObject(answer).value("frame", -1), 0);
}

// Only the page's own Host, and no Origin or the page's own, opens a tab's
// socket: another site (or a name that resolves here) gets a refusal, no upgrade.
TEST_F(Faults, TabSocketOpensOnlyForThePagesOwnHostAndOrigin) {
  const std::string p = std::to_string(port), other = std::to_string(port == 65535 ? 1 : port + 1);
  const std::pair<Fields, int> cases[] = {
      {{}, 101},
      {{{"Origin", "http://127.0.0.1:" + p}}, 101},
      {{{"Origin", "http://localhost:" + p}}, 101},
      {{{"Host", "localhost:" + p}}, 101},
      {{{"Origin", "http://evil.example"}}, 403},
      {{{"Origin", "http://127.0.0.1:" + other}}, 403},
      {{{"Origin", "https://127.0.0.1:" + p}}, 403},
      {{{"Origin", "null"}}, 403},
      {{{"Host", "evil.example:" + p}}, 403},
      {{{"Host", "127.0.0.1:" + other}}, 403},
  };
  for (const auto& [fields, status] : cases) {
    SCOPED_TRACE(fields.empty() ? "no Origin" : fields[0].first + ": " + fields[0].second);
    WebSocket tab = testing_support::openWebSocket(port, "/api/ws", fields);
    EXPECT_EQ(tab.status, status) << tab.error << " " << tab.body;
    if (status == 101) {
      EXPECT_TRUE(isType(nextMessage(tab), "frame"));
    } else {
      EXPECT_TRUE(json::parse(tab.body, nullptr, false).contains("error")) << tab.body;
      EXPECT_EQ(testing_support::fieldOf(tab.headers, "Upgrade"), "");
    }
  }
}

// A tab's first message is the state, whole; after that each carries what
// changed, and always the frame, the tick and the game.
TEST_F(Faults, TabGetsTheWholeStateThenWhatChanged) {
  post("/api/step", R"({"frames":5})");
  json first;
  WebSocket tab = openTab("/api/ws", &first);
  json state = get("/api/state");
  state.erase("calls");  // a tab gets them only when it asks
  EXPECT_EQ(stateOf(first), state);
  EXPECT_EQ(stateOf(first)["game"], 1);

  post("/api/marker", R"({"x":120.5,"y":-300})");
  post("/api/step", R"({"frames":1})");
  const std::vector<json> messages =
      messagesUntil(tab, [](const json& message) { return stateOf(message).contains("marker"); });
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(stateOf(messages.back())["marker"], (json{{"x", 120.5}, {"y", -300}, {"z", 0}}));
  for (const json& message : messages) {
    ASSERT_TRUE(isType(message, "delta")) << message.dump().substr(0, 200);
    const json changed = stateOf(message);
    for (const char* always : {"frame", "tick", "game"})
      EXPECT_TRUE(changed.contains(always)) << always << " " << changed.dump();
    for (const char* same : {"lines", "player", "screen", "bindings", "ground", "calls"})
      EXPECT_FALSE(changed.contains(same))
          << same << " did not change: " << changed.dump().substr(0, 200);
  }
}

// The native calls go only to a tab that asks for them by name, in its
// first state and in each change after it.
TEST_F(Faults, NativeCallsGoOnlyToTheTabThatAskedForThem) {
  const std::pair<const char*, bool> cases[] = {{"/api/ws?calls=1", true},
                                                {"/api/ws?x=1&calls=1", true},
                                                {"/api/ws", false},
                                                {"/api/ws?nocalls=1", false}};
  for (const auto& [target, withCalls] : cases) {
    SCOPED_TRACE(target);
    json first;
    WebSocket tab = openTab(target, &first);
    EXPECT_EQ(stateOf(first).contains("calls"), withCalls) << first.dump().substr(0, 200);
  }
  WebSocket plain = openTab(), withCalls = openTab("/api/ws?calls=1");
  tapKey();
  const auto menuShown = [](const json& message) {
    return message.dump().find("Teleport Menu") != std::string::npos;
  };
  const std::vector<json> plainSaw = messagesUntil(plain, menuShown),
                          callsSaw = messagesUntil(withCalls, menuShown);
  ASSERT_FALSE(plainSaw.empty());
  ASSERT_FALSE(callsSaw.empty());
  EXPECT_TRUE(menuShown(plainSaw.back()));
  for (const json& message : plainSaw)
    EXPECT_FALSE(stateOf(message).contains("calls")) << message.dump().substr(0, 200);
  ASSERT_TRUE(menuShown(callsSaw.back()));
  EXPECT_TRUE(stateOf(callsSaw.back()).contains("calls")) << "the change that opened the menu";
}

// Any API request over the socket is answered as over HTTP: the same
// status and body, each reply under its request's id.
TEST_F(Faults, RequestsOverTheSocketAreAnsweredAsOverHttp) {
  post("/api/step", R"({"frames":3})");
  struct Case {
    const char* method;
    const char* path;
    json body;  // null: none
  };
  const Case cases[] = {
      {"GET", "/api/state", nullptr},
      {"GET", "/api/catalogue", nullptr},
      {"GET", "/api/settings", nullptr},
      {"GET", "/api/log", nullptr},
      {"POST", "/api/key", {{"type", "keydown"}, {"code", "Foo"}}},
      {"POST", "/api/step", {{"frames", "many"}}},
      {"POST", "/api/settings/check", {{"text", "[CONTROLS]\nOPEN=VK_F6\n"}}},
      {"GET", "/api/nothing", nullptr},
      {"GET", "/api/step", nullptr},
      {"DELETE", "/api/marker", nullptr},
  };
  WebSocket tab = openTab();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    json up{{"id", k}, {"method", cases[k].method}, {"path", cases[k].path}};
    if (!cases[k].body.is_null()) up["body"] = cases[k].body;
    ASSERT_TRUE(testing_support::sendText(tab, up.dump()));
  }
  // Replies may come in another order: one that needs no game need not
  // wait for one that does.
  std::vector<json> replies(std::size(cases));
  const auto allIn = [&replies](const json& message) {
    if (isType(message, "reply") && message.value("id", -1) >= 0 &&
        message.value("id", -1) < static_cast<int>(replies.size()))
      replies[message.value("id", 0)] = message;
    return std::none_of(replies.begin(), replies.end(),
                        [](const json& reply) { return reply.is_null(); });
  };
  messagesUntil(tab, allIn, 10);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    ASSERT_FALSE(replies[k].is_null()) << "no reply";
    const Answer overHttp = request(client, c.method, c.path, c.body.is_null() ? "" : c.body.dump(),
                                    {{"Content-Type", "application/json"}});
    EXPECT_EQ(replies[k]["status"], overHttp.status);
    EXPECT_EQ(replies[k]["body"], json::parse(overHttp.body, nullptr, false));
  }
}

// A save from a tab: that tab hears of the restart first, then gets its
// reply, then the new game's frames; no tab gets a frame of the old game
// once told of the restart, and the new game's first comes whole, not as
// changes to what the tab had.
TEST_F(Faults, SaveOverTheSocketRestartsTheGameInOrder) {
  post("/api/step", R"({"frames":2})");
  WebSocket saver = openTab(), other = openTab();
  post("/api/marker", R"({"x":1,"y":2})");
  ASSERT_TRUE(isType(nextMessage(other), "delta")) << "the other tab has had a change";
  ASSERT_TRUE(testing_support::sendText(saver, json{{"id", 7},
                                                    {"method", "PUT"},
                                                    {"path", "/api/settings"},
                                                    {"body", "[CONTROLS]\nOPEN=VK_F6\n"}}
                                                   .dump()));
  std::vector<json> saw = messagesUntil(saver, replyTo(7), 10);
  ASSERT_FALSE(saw.empty());
  ASSERT_TRUE(replyTo(7)(saw.back())) << "no reply";
  EXPECT_EQ(saw.back()["status"], 200) << saw.back().dump();
  EXPECT_EQ(saw.back()["body"], (json{{"restarting", true}}));
  post("/api/step", R"({"frames":1})");
  for (const json& message : messagesUntil(saver, hasState)) saw.push_back(message);
  const auto restart =
      std::find_if(saw.begin(), saw.end(), [](const json& m) { return isType(m, "restart"); });
  const auto reply = std::find_if(saw.begin(), saw.end(), replyTo(7));
  ASSERT_TRUE(restart != saw.end()) << "no restart message";
  EXPECT_EQ((*restart)["game"], 2);
  EXPECT_EQ((*restart)["why"], "save");
  EXPECT_FALSE((*restart).value("message", "").empty());
  ASSERT_TRUE(restart < reply) << "the restart message comes before the reply";
  EXPECT_TRUE(std::none_of(restart, reply, hasState))
      << "a frame between the restart and its reply";
  EXPECT_TRUE(std::all_of(restart, saw.end(), [](const json& m) {
    return !hasState(m) || stateOf(m)["game"] == 2;
  })) << "a frame of the old game after the restart";
  ASSERT_TRUE(hasState(saw.back())) << "no frame after the reply";
  EXPECT_TRUE(isType(saw.back(), "frame")) << "the new game's first frame is whole";

  // The other tab: told, then only the new game.
  const std::vector<json> heard =
      messagesUntil(other, [](const json& m) { return isType(m, "restart"); });
  ASSERT_FALSE(heard.empty());
  EXPECT_TRUE(isType(heard.back(), "restart"));
  const std::vector<json> next = messagesUntil(other, hasState);
  ASSERT_FALSE(next.empty());
  EXPECT_TRUE(isType(next.back(), "frame")) << next.back().dump().substr(0, 200);
  EXPECT_EQ(stateOf(next.back())["game"], 2);
  EXPECT_EQ(get("/api/state")["game"], 2);
}

// A game killed from outside: the server starts a new one where the old
// one was, tells the tabs and says so; the new one plays, and the session
// with the restart in it replays frame for frame.
TEST_F(Faults, AKilledGameStartsAgainWhereItWas) {
  post("/api/marker", R"({"x":-2000,"y":3500})");
  tapKey("F5");
  tapKey("Numpad5");  // Teleport Menu
  tapKey("Numpad5");  // Teleport to Marker
  post("/api/world", R"({"resolution":"1080p"})");
  json before = get("/api/state");
  ASSERT_EQ(before["player"]["x"], -2000);
  WebSocket tab = openTab();
  const pid_t game = gameOtherThan();
  ASSERT_GT(game, 0);
  ASSERT_EQ(kill(game, SIGKILL), 0);

  const std::vector<json> told =
      messagesUntil(tab, [](const json& m) { return isType(m, "restart"); });
  ASSERT_FALSE(told.empty());
  const json& restart = told.back();
  ASSERT_TRUE(isType(restart, "restart")) << restart.dump().substr(0, 200);
  EXPECT_EQ(restart.value("game", 0), 2);
  EXPECT_EQ(restart.value("why", ""), "stopped");
  EXPECT_FALSE(restart.value("message", "").empty());
  const json first = nextMessage(tab);
  EXPECT_TRUE(isType(first, "frame")) << first.dump().substr(0, 200);
  EXPECT_EQ(stateOf(first)["game"], 2);
  EXPECT_TRUE(serverSaid("the game stopped (signal 9); started again where it was\n"))
      << testing_support::serverErrors(server);
  EXPECT_GT(gameOtherThan(game), 0);

  json after = stateOfGame(2);
  for (const char* kept : {"player", "marker", "screen"})
    EXPECT_EQ(after[kept], before[kept]) << kept;
  bool opened = false;
  for (const auto deadline = Clock::now() + std::chrono::seconds(5);
       !opened && Clock::now() < deadline;) {
    const std::vector<std::string> shown = texts(tapKey("F5"));
    opened = std::find(shown.begin(), shown.end(), "Trovelyn") != shown.end();
  }
  EXPECT_TRUE(opened) << "the new game's menu did not open on F5";

  const Answer session = request(client, "GET", "/api/session");
  const json steps = bodyObject(session).value("steps", json::array());
  EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const json& step) {
    return step.is_object() && step.value("do", "") == "restart";
  })) << "the session has no restart";
  std::string printed;
  EXPECT_EQ(testing_support::replaySession(session.body, (dir / "session.json").string(), printed),
            0)
      << printed;
  EXPECT_EQ(printed.rfind("identical: ", 0), 0u) << printed;
}

// Three deaths in a minute and the server gives up on the game: it says so,
// the tabs are told, and requests for the game get 503 with the reason.
TEST_F(Faults, AGameThatKeepsDyingIsGivenUp) {
  WebSocket tab = openTab();
  pid_t game = gameOtherThan();
  for (int death = 1; death <= 3; ++death) {
    ASSERT_GT(game, 0) << "no game before death " << death;
    if (death == 3)  // the last game has shown a frame of its own before it dies
      messagesUntil(tab,
                    [](const json& m) { return hasState(m) && stateOf(m).value("game", 0) == 3; });
    ASSERT_EQ(kill(game, SIGKILL), 0);
    if (death < 3) game = gameOtherThan(game);
  }
  const std::vector<json> told =
      messagesUntil(tab, [](const json& m) { return isType(m, "down"); });
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(isType(told.back(), "down")) << told.back().dump().substr(0, 200);
  EXPECT_FALSE(told.back().value("message", "").empty());

  const Answer state = request(client, "GET", "/api/state");
  EXPECT_EQ(state.status, 503) << state.body.substr(0, 200);
  EXPECT_FALSE(bodyObject(state).value("error", "").empty()) << state.body;
  post("/api/key", R"({"type":"keydown","code":"F5"})", 503);
  // A tab that joins now is shown no frame of the game given up on, as if it ran.
  WebSocket late = testing_support::openWebSocket(port, "/api/ws");
  ASSERT_EQ(late.status, 101) << late.error << " " << late.body;
  const json first = nextMessage(late, 500);
  EXPECT_FALSE(hasState(first)) << first.dump().substr(0, 200);
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  while (!testing_support::childrenOf(server.pid).empty() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(testing_support::childrenOf(server.pid).empty())
      << "a game was started again, or not reaped";
  const std::string errors = testing_support::serverErrors(server);
  const std::string restarted = "started again where it was\n";
  const std::size_t second = errors.find(restarted, errors.find(restarted) + 1);
  ASSERT_NE(second, std::string::npos) << errors;
  EXPECT_EQ(errors.find(restarted, second + 1), std::string::npos) << "started a third time:\n"
                                                                   << errors;
  EXPECT_NE(errors.find_first_not_of('\n', second + restarted.size()), std::string::npos)
      << "the server did not say it gave up:\n"
      << errors;
}

// A game that stops answering holds up only what needs it: the page, the
// latest state, the session and the settings answer at once; a key is
// refused within its deadline, and a new game takes the old one's place.
TEST_F(Faults, AStoppedGameHoldsUpOnlyWhatNeedsIt) {
  post("/api/step", R"({"frames":3})");
  const pid_t game = gameOtherThan();
  ASSERT_GT(game, 0);
  ASSERT_EQ(kill(game, SIGSTOP), 0);
  const ContinuedAtTheEnd continued{game};
  for (const char* path : {"/", "/api/state", "/api/session", "/api/settings"}) {
    SCOPED_TRACE(path);
    const auto start = Clock::now();
    const Answer answer = request(client, "GET", path);
    EXPECT_EQ(answer.status, 200) << answer.error;
    EXPECT_LT(secondsSince(start), 1.0);
  }
  const auto start = Clock::now();
  const json refused = post("/api/key", R"({"type":"keydown","code":"F5"})", 503);
  EXPECT_LT(secondsSince(start), 3.0);
  EXPECT_FALSE(refused.value("error", "").empty()) << refused.dump();
  EXPECT_GT(gameOtherThan(game), 0) << "the stopped game was not replaced";
  stateOfGame(2);
  post("/api/key", R"({"type":"keydown","code":"F5"})");
}

// A key queued behind a game that answers late, or not at all, from a
// client that has gone by its turn, never reaches the game (nor the game
// that replaces one that did not answer). The menu opens on F5's key-up,
// and the session shows every key that went in.
TEST_F(Faults, AKeyWhoseClientHasGoneIsNotDeliveredLater) {
  const auto keysIn = [](const json& steps) {
    return std::count_if(steps.begin(), steps.end(), [](const json& step) {
      return step.is_object() && step.value("do", "") == "key";
    });
  };
  // A key-down of X that waits for the game, and F5's key-up behind it from a
  // client that resets its connection while it waits.
  Answer first;
  const auto queueKeys = [&] {
    std::thread waiting([&] {
      testing_support::HttpClient own = testing_support::httpClient(port);
      first = request(own, "POST", "/api/key", R"({"type":"keydown","code":"KeyX"})",
                      {{"Content-Type", "application/json"}});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int gone = testing_support::connectTo(port);
    testing_support::sendAll(gone, rawPost("/api/key", R"({"type":"keyup","code":"F5"})"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    testing_support::resetConnection(gone);
    return waiting;
  };
  post("/api/step", R"({"frames":3})");
  const pid_t late = gameOtherThan();
  ASSERT_GT(late, 0);
  ASSERT_EQ(kill(late, SIGSTOP), 0);
  std::thread waiting = queueKeys();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kill(late, SIGCONT);  // within the game's deadline: it answers late, and goes on
  waiting.join();
  EXPECT_EQ(first.status, 200) << first.error << first.body.substr(0, 200);
  EXPECT_EQ(texts(post("/api/step", R"({"ms":300})")), std::vector<std::string>{})
      << "behind a late game: the menu opened";
  EXPECT_EQ(keysIn(get("/api/session").value("steps", json::array())), 1) << "behind a late game";

  const pid_t game = gameOtherThan();
  ASSERT_GT(game, 0);
  ASSERT_EQ(kill(game, SIGSTOP), 0);
  const ContinuedAtTheEnd continued{game};
  waiting = queueKeys();
  waiting.join();
  EXPECT_EQ(first.status, 503) << first.error << first.body;
  ASSERT_GT(gameOtherThan(game), 0);
  stateOfGame(2);
  EXPECT_EQ(texts(post("/api/step", R"({"ms":300})")), std::vector<std::string>{})
      << "behind a stopped game: the menu opened";
  const json steps = get("/api/session").value("steps", json::array());
  const auto restart = std::find_if(steps.rbegin(), steps.rend(), [](const json& step) {
    return step.is_object() && step.value("do", "") == "restart";
  });
  ASSERT_TRUE(restart != steps.rend()) << "the session has no restart";
  EXPECT_EQ(keysIn(json(std::vector<json>(steps.rbegin(), restart))), 0)
      << "a key reached the new game";
}

// A tab so far behind that its waiting frames were left out is sent the
// whole state next, so the menu it shows is the game's, not one built on
// changes it never had.
TEST_F(Faults, TabThatFellBehindIsSentTheWholeStateAgain) {
  // The blip menu with every category's blips on: states of some 38 KB.
  for (const char* code : {"F5", "Numpad2", "Numpad5"}) tapKey(code);
  for (int row = 0; row < 12; ++row) {
    tapKey("Numpad5");
    tapKey("Numpad2");
  }
  ASSERT_GT(get("/api/state").dump().size(), 25000u);

  // The tab opens its socket and then reads nothing. Its small segments keep
  // what the kernel holds for it small (some 100 KB; 2 MB with loopback's
  // 64 KB segments), so that the server's own backlog soon passes the limit.
  WebSocket behind = testing_support::openWebSocket(port, "/api/ws?calls=1", {}, [](int fd) {
    const int smallBuffer = 4096, smallSegment = 1024;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
    setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &smallSegment, sizeof smallSegment);
  });
  ASSERT_EQ(behind.status, 101) << behind.error;
  // Each Select on the first category switches its blips: a change of some
  // 27 KB. 24 of them (650 KB) put the tab far past what it may fall behind,
  // all within 5 s, well before a tab that takes no byte for 10 s is closed:
  // a slow build (tsan) may get fewer in, and then not fall behind.
  const auto until = Clock::now() + std::chrono::seconds(5);
  int switched = 0;
  for (; switched < 24 && Clock::now() < until; ++switched) tapKey("Numpad5");
  tapKey("Numpad8");  // the highlight moves while the tab is behind: that change is left out for it
  json now = post("/api/step", R"({"frames":1})");
  ASSERT_TRUE(now.contains("lines"));

  // The tab reads all that waits for it, until it shows the game's menu or
  // a second and a half passes without a message.
  json shown;
  int read = 0, whole = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  for (json message; shown != now["lines"] && Clock::now() < deadline; ++read) {
    message = nextMessage(behind, 1500);
    if (message.is_null()) break;
    if (isType(message, "frame")) ++whole;
    const json changed = stateOf(message);
    if (changed.contains("lines")) shown = changed["lines"];
  }
  EXPECT_FALSE(testing_support::isClosed(behind))
      << "the server closed the tab after " << read << " messages";
  EXPECT_EQ(shown, now["lines"]) << "the tab shows a menu the game no longer has (" << read
                                 << " messages, " << whole << " of them whole)";
  // The changes it missed may have been made good by later ones: that it
  // was sent the state whole again is what says it was brought up to date.
  if (switched == 24) {
    EXPECT_GE(whole, 2) << "after its first state, the tab that fell behind got only changes";
  }
}

// A client that resets its connection while its long step runs costs the
// server nothing more than the step itself: it does not spin on the dead
// socket while it waits.
TEST_F(Faults, AClientThatResetsDuringALongStepLeavesTheServerIdle) {
  const std::string step = rawPost("/api/step", R"({"ms":600000})");
  const auto cpuDuringStep = [&](bool reset) {
    const int fd = testing_support::connectTo(port, 30);
    EXPECT_TRUE(testing_support::sendAll(fd, step));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (reset) testing_support::resetConnection(fd);
    const double before = testing_support::cpuSeconds(server.pid);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double used = testing_support::cpuSeconds(server.pid) - before;
    if (!reset) close(fd);  // the step need not run out (it takes long under a sanitizer)
    return used;
  };
  const double kept = cpuDuringStep(false);
  const double reset = cpuDuringStep(true);
  EXPECT_LT(reset, kept + 0.2) << "CPU seconds in 2 s: " << reset << " with the client gone, "
                               << kept << " with it waiting";
  // The game goes on: a step after them is answered.
  EXPECT_GT(post("/api/step", R"({"frames":1})").value("frame", 0), 1);
}

// A settings file of 6,000 OPEN= lines (60 KB) is checked with an answer
// of a sensible size, and what the checks took is given back.
TEST_F(Faults, ALongSettingsFileIsCheckedWithoutHoldingMemory) {
  std::string text = "[CONTROLS]\n";
  for (int line = 0; line < 6000; ++line) text += "OPEN=VK_A\n";
  const std::string body = json{{"text", text}}.dump();
  const long before = testing_support::residentKiB(server.pid);
  client.timeoutSeconds = 60;  // a failing server's answer is huge: its size says what failed
  for (int check = 0; check < 10; ++check) {
    const Answer answer = request(client, "POST", "/api/settings/check", body,
                                  {{"Content-Type", "application/json"}});
    ASSERT_EQ(answer.status, 200) << answer.error << answer.body.substr(0, 200);
    ASSERT_LT(answer.body.size(), 1000000u) << "check " << check;
    EXPECT_FALSE(bodyObject(answer).value("notes", json::array()).empty());
  }
  const long after = testing_support::residentKiB(server.pid);
  EXPECT_LT(after - before, 50 * 1024)
      << "the server grew from " << before << " KiB to " << after << " KiB";
}

}  // namespace
