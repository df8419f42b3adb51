// Watching a session on the real trovelyn-web (/api/watch): the file played
// again on a game of its own, frame by frame as asked, each frame compared
// with the recording; bad files refused with a sentence; the live game
// untouched; a closed watch ends its game; only so many at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server_fixture.h"
#include "web_socket_client.h"

namespace {

using namespace testing_support;
using nlohmann::json;

using Watch = Server;

// 90 frames: F5 opens the root menu (its records at frames 1, 10, 28 and 52).
const std::string kOpensTheMenu =
    std::string(TROVELYN_SESSIONS) +
    "/f5-opens-the-menu-the-canvas-shows-trovelyn-and-its-two-rows.json";

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

json nextMessage(WebSocket& socket, int timeoutMs = 10000) {
  std::string text;
  if (!readMessage(socket, text, timeoutMs)) return json();
  return json::parse(text, nullptr, false);
}

// A watch of text, past its "ready".
WebSocket watching(int port, const std::string& text, json& ready) {
  WebSocket socket = openWebSocket(port, "/api/watch");
  EXPECT_EQ(socket.status, 101) << socket.body;
  EXPECT_TRUE(sendText(socket, text));
  ready = nextMessage(socket);
  return socket;
}

// Frame messages up to the end (or up to frame `until`): each frame's message.
std::vector<json> framesUntil(WebSocket& socket, json& end, std::uint64_t until = 0) {
  std::vector<json> frames;
  for (json message = nextMessage(socket); !message.is_null(); message = nextMessage(socket)) {
    if (message["type"] != "frame") {
      end = message;
      break;
    }
    frames.push_back(message);
    if (until != 0 && message["n"] == until) break;
  }
  return frames;
}

int gamesOf(const ServerProcess& server) { return static_cast<int>(childrenOf(server.pid).size()); }

TEST_F(Watch, AKeptSessionPlaysFrameByFrameAsAskedAndMatchesItsRecording) {
  json ready;
  WebSocket watch = watching(port, fileText(kOpensTheMenu), ready);
  ASSERT_EQ(ready["type"], "ready") << ready.dump();
  EXPECT_EQ(ready["frames"], 90);
  EXPECT_EQ(ready["state"]["frame"], 0);
  EXPECT_EQ(gamesOf(server), 2) << "the live game and the watch's own";

  // Paused until asked: nothing comes; each step is one frame.
  std::string text;
  EXPECT_FALSE(readMessage(watch, text, 300)) << text;
  std::vector<json> frames;
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(sendText(watch, R"({"do":"step"})"));
    frames.push_back(nextMessage(watch));
    EXPECT_EQ(frames.back()["n"], n) << frames.back().dump();
  }
  // What it does not take is answered, and the watch goes on.
  for (const char* wrong : {R"({"do":"play","speed":3})", R"({"do":"rewind"})", "not json"}) {
    ASSERT_TRUE(sendText(watch, wrong));
    const json said = nextMessage(watch);
    EXPECT_EQ(said["type"], "error") << wrong << ": " << said.dump();
  }
  ASSERT_TRUE(sendText(watch, R"({"do":"play","speed":8})"));
  json end;
  for (const json& frame : framesUntil(watch, end)) frames.push_back(frame);
  EXPECT_EQ(end, json({{"type", "end"}, {"frames", 90}}));
  ASSERT_EQ(frames.size(), 90u);

  // Each frame as recorded; the screen built from the frames that carry a
  // state shows at every frame the lines the recording has for it.
  const json recorded = json::parse(fileText(kOpensTheMenu));
  std::size_t nextRecord = 0;
  json lines = json::array(), shown = ready["state"]["lines"];
  for (const json& frame : frames) {
    EXPECT_EQ(frame["differs"], json::array()) << frame.dump();
    if (frame.contains("state")) shown = frame["state"]["lines"];
    const json& record = recorded["frames"][std::min(nextRecord, recorded["frames"].size() - 1)];
    if (record["n"] == frame["n"]) {
      ++nextRecord;
      if (record.contains("lines")) lines = record["lines"];
    }
    EXPECT_EQ(shown, lines) << "frame " << frame["n"];
  }
  EXPECT_EQ(nextRecord, recorded["frames"].size());

  // The live game ran none of it.
  EXPECT_EQ(get("/api/state")["frame"], 0);
  EXPECT_EQ(get("/api/session")["frameCount"], 0);
}

TEST_F(Watch, AnAlteredRecordingShowsItsDifferenceFromTheFrameItWasAlteredAt) {
  std::string text = fileText(kOpensTheMenu);
  // The recording says the second row read "Blip Menu" from the frame the
  // menu opened, which the plugin never drew.
  const std::size_t row = text.find("\"Blip menu\"");
  ASSERT_NE(row, std::string::npos);
  text.replace(row, 11, "\"Blip Menu\"");
  // The altered lines stand from their record to the next that records lines.
  std::uint64_t altered = 0, until = 90;
  const json recorded = json::parse(text);
  for (const json& record : recorded["frames"]) {
    if (altered == 0 && record.dump().find("Blip Menu") != std::string::npos)
      altered = record["n"];
    else if (altered != 0 && record.contains("lines")) {
      until = record["n"].get<std::uint64_t>() - 1;
      break;
    }
  }
  ASSERT_GT(altered, 1u);
  json ready;
  WebSocket watch = watching(port, text, ready);
  ASSERT_EQ(ready["type"], "ready") << ready.dump();
  ASSERT_TRUE(sendText(watch, R"({"do":"play","speed":8})"));
  json end;
  const std::vector<json> frames = framesUntil(watch, end);
  ASSERT_EQ(frames.size(), 90u);
  for (const json& frame : frames) {
    const bool differs = frame["n"] >= altered && frame["n"] <= until;
    EXPECT_EQ(frame["differs"], differs ? json::array({"lines"}) : json::array()) << frame.dump();
    if (differs) {
      EXPECT_EQ(frame["difference"], R"(lines[2].text: expected "Blip Menu", found "Blip menu")");
    }
  }
}

TEST_F(Watch, WhatIsNoSessionToWatchIsRefusedWithASentenceAndNoGame) {
  const std::string good = fileText(kOpensTheMenu);
  std::string newer = good;
  newer.replace(newer.find("\"version\":2"), 11, "\"version\":3");
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"malformed JSON", good.substr(0, good.size() / 2),
       "This file cannot be watched: not a session: the file is not JSON."},
      {"another JSON document", R"({"format":"something else","version":2})",
       R"(This file cannot be watched: not a session: no "format": "trovelyn-session".)"},
      {"a newer version", newer,
       "This file cannot be watched: session version 3 is unknown (this replay reads versions 1 "
       "to 2)."},
      {"a step the game would not take",
       R"({"format":"trovelyn-session","version":2,"settings":"","log":[],"steps":[0],"frames":[]})",
       "This file cannot be watched: not a session: step 0: a frame lasts a whole number of ms "
       "from 1 to 1000, not 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json refused;
    WebSocket watch = watching(port, c.text, refused);
    EXPECT_EQ(refused, json({{"type", "refused"}, {"message", c.says}}));
    std::string more;
    EXPECT_FALSE(readMessage(watch, more, 2000)) << more;
    EXPECT_TRUE(isClosed(watch)) << "the watch closes after its refusal";
    EXPECT_EQ(gamesOf(server), 1) << "no game was started for it";
  }
  // Past the size limit the socket is closed (1009) before the file is read.
  WebSocket big = openWebSocket(port, "/api/watch");
  ASSERT_TRUE(sendText(big, std::string(2 * 1024 * 1024 + 1, ' ')));
  std::string said;
  EXPECT_FALSE(readMessage(big, said, 3000)) << said;
  EXPECT_TRUE(isClosed(big));
  EXPECT_EQ(get("/api/state")["frame"], 0) << "the live game goes on";
}

TEST_F(Watch, OnlyThePagesOwnNamesOpenAWatch) {
  EXPECT_EQ(openWebSocket(port, "/api/watch", {{"Origin", "http://evil.example"}}).status, 403);
  EXPECT_EQ(openWebSocket(port, "/api/watch", {{"Host", "evil.example"}}).status, 403);
  EXPECT_EQ(
      openWebSocket(port, "/api/watch", {{"Origin", "http://127.0.0.1:" + std::to_string(port)}})
          .status,
      101);
  EXPECT_EQ(request(client, "GET", "/api/watch").status, 400) << "a watch is a WebSocket";
}

TEST_F(Watch, ALeftWatchEndsItsGameAndOnlyTwoRunAtOnce) {
  const std::string text = fileText(kOpensTheMenu);
  json ready;
  std::vector<WebSocket> watches;
  for (int k = 0; k < 2; ++k) {
    watches.push_back(watching(port, text, ready));
    ASSERT_EQ(ready["type"], "ready") << ready.dump();
  }
  EXPECT_EQ(gamesOf(server), 3);
  json refused;
  WebSocket third = watching(port, text, refused);
  EXPECT_EQ(refused["type"], "refused");
  EXPECT_EQ(refused["message"],
            "2 sessions are being watched already, the most at once. Close one of them and try "
            "again.");

  // Leaving one (as a closed tab does) ends its game, and makes room.
  watches.pop_back();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (gamesOf(server) > 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(gamesOf(server), 2);
  WebSocket again = watching(port, text, ready);
  EXPECT_EQ(ready["type"], "ready") << ready.dump();
}

TEST_F(Watch, TheServerStoppingEndsEveryWatchAndItsGame) {
  const std::string text = fileText(kOpensTheMenu);
  json ready;
  WebSocket paused = watching(port, text, ready);
  ASSERT_EQ(ready["type"], "ready");
  WebSocket playing = watching(port, text, ready);
  ASSERT_TRUE(sendText(playing, R"({"do":"play","speed":1})"));
  const std::vector<pid_t> games = childrenOf(server.pid);
  ASSERT_EQ(games.size(), 3u);
  const auto start = std::chrono::steady_clock::now();
  stopServer(server);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  for (const pid_t game : games) EXPECT_NE(::kill(game, 0), 0) << "game " << game << " is left";
}

TEST_F(Watch, AWatchedGameThatHangsDoesNotKeepTheServerFromStopping) {
  const std::vector<pid_t> before = childrenOf(server.pid);
  json ready;
  WebSocket watch = watching(port, fileText(kOpensTheMenu), ready);
  ASSERT_EQ(ready["type"], "ready");
  pid_t watched = -1;
  for (const pid_t child : childrenOf(server.pid))
    if (std::find(before.begin(), before.end(), child) == before.end()) watched = child;
  ASSERT_GT(watched, 0);
  ASSERT_EQ(::kill(watched, SIGSTOP), 0);
  ASSERT_TRUE(sendText(watch, R"({"do":"play","speed":1})"));  // the run now waits on it
  const auto start = std::chrono::steady_clock::now();
  stopServer(server);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  if (::kill(watched, 0) == 0) {
    ADD_FAILURE() << "the watched game " << watched << " is left";
    ::kill(watched, SIGKILL);
  }
}

}  // namespace
