// The real trovelyn-web, asked as a browser would and as a careless client
// would: the game goes on, and a settings change restarts the game with the
// new file and the world as it was.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Server : public ::testing::Test {
 protected:
  virtual bool stepped() const { return true; }

  void SetUp() override {
    dir = fs::temp_directory_path() / ("trovelyn-web-smoke-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::vector<std::string> args{"--port", "0", "--dir", dir.string()};
    if (stepped()) args.insert(args.begin(), "--stepped");
    server = testing_support::startServer(args);
    ASSERT_NE(server.port, 0) << server.firstLine;
    port = server.port;
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(10);
  }

  void TearDown() override {
    testing_support::stopServer(server);
    fs::remove_all(dir);
  }

  json post(const char* path, const std::string& body, int status = 200) {
    const auto answer = client->Post(path, body, "application/json");
    if (!answer) {
      ADD_FAILURE() << path << ": no answer";
      return {};
    }
    EXPECT_EQ(answer->status, status) << path << " " << body << ": " << answer->body;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    return json::parse(answer->body, nullptr, false);
  }

  json get(const char* path, int status = 200) {
    const auto answer = client->Get(path);
    if (!answer) {
      ADD_FAILURE() << path << ": no answer";
      return {};
    }
    EXPECT_EQ(answer->status, status) << path << ": " << answer->body;
    return json::parse(answer->body, nullptr, false);
  }

  json put(const std::string& ini, int status = 200) {
    const auto answer = client->Put("/api/settings", ini, "text/plain");
    if (!answer) {
      ADD_FAILURE() << "PUT /api/settings: no answer";
      return {};
    }
    EXPECT_EQ(answer->status, status) << answer->body;
    return json::parse(answer->body, nullptr, false);
  }

  // A tab's event stream on a thread of its own, read into received until
  // done says it has what it waits for, or ten seconds have gone by.
  std::thread listen(std::string& received, std::function<bool(const std::string&)> done,
                     std::string path = "/api/events") {
    return std::thread([this, &received, done, path] {
      httplib::Client events("127.0.0.1", port);
      events.set_read_timeout(10);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      events.Get(path, [&](const char* data, std::size_t length) {
        received.append(data, length);
        return !done(received) && std::chrono::steady_clock::now() < deadline;
      });
    });
  }

  std::vector<std::string> highlighted(const json& state) {
    std::vector<std::string> found;
    for (const auto& line : state["lines"])
      if (line["r"] == 246 && line["g"] == 156 && line["b"] == 8) found.push_back(line["text"]);
    return found;
  }

  std::vector<std::string> texts(const json& state) {
    std::vector<std::string> found;
    for (const auto& line : state["lines"]) found.push_back(line["text"]);
    return found;
  }

  // A key (F5, the open key, unless named) down for 60 ms, then long enough
  // for the menu to read keys again.
  json tapKey(const char* code = "F5") {
    post("/api/key", json{{"type", "keydown"}, {"code", code}, {"key", code}}.dump());
    post("/api/step", R"({"ms":60})");
    post("/api/key", json{{"type", "keyup"}, {"code", code}, {"key", code}}.dump());
    return post("/api/step", R"({"ms":300})");
  }

  fs::path dir;
  testing_support::ServerProcess server;
  int port = 0;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(Server, BadRequestsAreAnsweredAndTheGameGoesOn) {
  EXPECT_EQ(get("/api/state")["frame"], 0);
  EXPECT_EQ(post("/api/key", "{\"type\":", 400)["error"], "the body is not valid JSON");
  EXPECT_EQ(post("/api/key", R"({"type":"keydown","code":"Foo","key":"Foo"})", 400)["error"],
            "unknown key code \"Foo\"");
  EXPECT_EQ(post("/api/step", R"({"frames":"many"})", 400)["error"],
            "\"frames\" must be a whole number from 1 to 36000");
  // The server may answer before it has read all of a huge body, and close;
  // the client then sees no answer. Either way the server goes on.
  if (const auto huge = client->Post("/api/key", std::string(2 * 1024 * 1024, ' '), "application/json")) {
    EXPECT_EQ(huge->status, 413);
    EXPECT_EQ(json::parse(huge->body, nullptr, false)["error"], "the body is too large");
  }
  EXPECT_EQ(get("/api/nothing", 404)["error"], "there is nothing at /api/nothing");
  EXPECT_EQ(get("/api/step", 405)["error"], "/api/step takes POST, not GET");
  EXPECT_EQ(get("/../../etc/passwd", 404)["error"].is_string(), true);
  const auto notText = client->Put("/api/settings", std::string("OPEN=VK_F6\0", 11), "text/plain");
  ASSERT_TRUE(notText);
  EXPECT_EQ(notText->status, 400);

  const json after = post("/api/step", R"({"frames":3})");
  EXPECT_EQ(after["frame"], 3);
  EXPECT_EQ(texts(tapKey()), (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
}


// The page's world controls change exactly what they name: the marker lands
// where it was asked for (a second one moves it: the teleport goes there)
// and goes when removed; the vehicle (got into where the player stands),
// the screen, the ground and the clock.
TEST_F(Server, WorldChangesAsAsked) {
  EXPECT_EQ(post("/api/marker", R"({"x":120.5,"y":-300,"z":4})")["marker"], (json{{"x", 120.5}, {"y", -300}, {"z", 4}}));
  EXPECT_EQ(post("/api/marker", R"({"x":-2000,"y":3500})")["marker"], (json{{"x", -2000}, {"y", 3500}, {"z", 0}}));
  tapKey("F5");
  tapKey("Numpad5");                               // Teleport Menu
  const json there = tapKey("Numpad5")["player"];  // Teleport to Marker
  EXPECT_EQ(there["x"], -2000);
  EXPECT_EQ(there["y"], 3500);
  const auto unmarked = client->Delete("/api/marker");
  ASSERT_TRUE(unmarked);
  EXPECT_EQ(json::parse(unmarked->body, nullptr, false)["marker"], nullptr);

  const json world = post("/api/world", R"({"inVehicle":true,"resolution":"1080p","ground":"none"})");
  EXPECT_EQ(world["player"]["inVehicle"], true);
  EXPECT_EQ(world["player"]["x"], -2000) << "in the vehicle the player stays where they stood";
  EXPECT_EQ(world["player"]["y"], 3500);
  EXPECT_EQ(world["screen"], (json{{"width", 1920}, {"height", 1080}, {"resolution", "1080p"}}));
  EXPECT_EQ(world["ground"], "none");
  const json onlyGround = post("/api/world", R"({"ground":"collision"})");
  EXPECT_EQ(onlyGround["ground"], "collision");
  EXPECT_EQ(onlyGround["screen"]["resolution"], "1080p");
  EXPECT_EQ(onlyGround["player"]["inVehicle"], true);
  EXPECT_EQ(post("/api/clock", R"({"preset":"before-wrap"})")["tick"], 4294957296u);
}
TEST_F(Server, EventStreamSendsEachStepsState) {
  // The HTTP library sets up its parsers on first use; do it on this thread,
  // before the listener's, or the thread sanitizer sees them shared unguarded.
  EXPECT_EQ(get("/api/state")["frame"], 0);
  std::string received;
  std::thread listener = listen(received, [](const std::string& got) { return got.find("\"frame\":2") != std::string::npos; });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  post("/api/step", R"({"frames":2})");
  listener.join();
  EXPECT_EQ(received.rfind("event: frame\ndata: {", 0), 0u) << received.substr(0, 200);
  EXPECT_NE(received.find("\"frame\":2"), std::string::npos);
}

// The native calls go only to a tab that asks for them by name.
TEST_F(Server, EventStreamCarriesTheCallsOnlyWhenAskedFor) {
  EXPECT_EQ(get("/api/state")["frame"], 0);  // the HTTP library's parsers set up on this thread first
  const std::pair<const char*, bool> cases[] = {
      {"/api/events?calls=1", true}, {"/api/events?x=1&calls=1", true}, {"/api/events", false}, {"/api/events?nocalls=1", false}};
  for (const auto& [path, withCalls] : cases) {
    SCOPED_TRACE(path);
    std::string received;
    listen(received, [](const std::string& got) { return got.find("\n\n") != std::string::npos; }, path).join();
    ASSERT_EQ(received.rfind("event: frame\ndata: {", 0), 0u) << received.substr(0, 200);
    EXPECT_EQ(received.find("\"calls\":") != std::string::npos, withCalls) << received.substr(0, 200);
  }

  // Both kinds of tab at once, while the menu opens: each gets its own kind
  // of events only.
  std::string plain, withCalls;
  const auto menuShown = [](const std::string& got) { return got.find("Teleport Menu") != std::string::npos; };
  std::thread plainTab = listen(plain, menuShown);
  std::thread callsTab = listen(withCalls, menuShown, "/api/events?calls=1");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  tapKey();
  plainTab.join();
  callsTab.join();
  EXPECT_EQ(plain.find("\"calls\":"), std::string::npos) << plain.substr(0, 300);
  EXPECT_NE(withCalls.find("\"calls\":"), std::string::npos);
}

TEST_F(Server, SavedSettingsRestartTheGameWithTheWorldAsItWas) {
  // A game folder named on the command line is the player's: nothing is written
  // into it, and the editor starts from the shipped sample.
  EXPECT_FALSE(fs::exists(dir / "trovelyn.ini"));
  EXPECT_EQ(get("/api/settings").value("sample", false), true);
  EXPECT_EQ(get("/api/settings")["effective"]["OPEN"]["name"].is_null(), true);  // not read before the first frame
  post("/api/step", R"({"frames":5})");
  EXPECT_EQ(get("/api/settings")["effective"]["OPEN"]["name"], "VK_F5");
  post("/api/marker", R"({"x":120.5,"y":-300,"z":4})");
  post("/api/world", R"({"inVehicle":true,"resolution":"1080p","ground":"none"})");
  const json before = post("/api/clock", R"({"preset":"before-wrap"})");

  // One tab's event stream, open across the restart.
  std::string received;
  std::thread listener = listen(received, [](const std::string& got) {
    const auto restart = got.find("event: restart");
    return restart != std::string::npos && got.find("\"frame\":0", restart) != std::string::npos;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  put("[CONTROLS]\nOPEN=VK_F6\n");
  listener.join();
  const auto restart = received.find("event: restart\n");
  ASSERT_NE(restart, std::string::npos) << received.substr(0, 300);
  EXPECT_NE(received.find("event: frame\ndata: {", restart), std::string::npos) << "frames go on after the restart";

  const json after = get("/api/state");
  EXPECT_EQ(after["frame"], 0);  // the plugin starts afresh
  for (const char* kept : {"player", "marker", "screen", "ground", "tick"}) EXPECT_EQ(after[kept], before[kept]) << kept;
  EXPECT_EQ(after["player"]["inVehicle"], true);
  EXPECT_EQ(texts(tapKey("F5")), std::vector<std::string>{});
  EXPECT_EQ(texts(tapKey("F6")), (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
  EXPECT_EQ(get("/api/settings")["text"], "[CONTROLS]\nOPEN=VK_F6\n");
}

// Whenever it is asked, even while the game restarts, the answer is JSON.
TEST_F(Server, StateIsJsonEvenDuringARestart) {
  std::atomic<bool> saving{true};
  std::vector<std::string> notJson;
  std::thread asker([&] {
    httplib::Client other("127.0.0.1", port);
    while (saving) {
      const auto answer = other.Get("/api/state");
      if (!answer) continue;
      const json state = json::parse(answer->body, nullptr, false);
      if (!state.is_object() || (answer->status == 200 ? !state.contains("lines") : !state.contains("error")))
        notJson.push_back(std::to_string(answer->status) + " " + answer->body.substr(0, 80));
    }
  });
  for (int save = 0; save < 3; ++save) put("[CONTROLS]\nOPEN=VK_F6\n");
  saving = false;
  asker.join();
  EXPECT_EQ(notJson, std::vector<std::string>{});
}

// A key held down repeats as key-downs with the previous-state flag, and the
// plugin sees the key held: the menu moves on.
TEST_F(Server, RepeatedKeyDownReachesThePluginAsHeld) {
  tapKey();
  const json repeat = post("/api/key", R"({"type":"keydown","code":"Numpad2","key":"2","repeat":true})");
  EXPECT_EQ(repeat["up"], false);
  EXPECT_EQ(repeat["wasDown"], true);
  EXPECT_EQ(highlighted(post("/api/step", R"({"ms":100})")), std::vector<std::string>{"Blip menu"});
}

TEST_F(Server, SessionHoldsEachInputWithItsTickAndEachFramesChanges) {
  tapKey();
  const json session = get("/api/session");
  EXPECT_EQ(session["format"], "trovelyn-session");
  EXPECT_EQ(session["version"], 1);
  EXPECT_EQ(session["host"], "linux");
  EXPECT_EQ(session["frameCount"], 22);  // 60 ms and 300 ms of 16 and 17 ms frames
  const json& steps = session["steps"];
  ASSERT_TRUE(steps[0].is_object());
  EXPECT_EQ(steps[0]["do"], "key");
  EXPECT_EQ(steps[0]["tick"], 1000);
  EXPECT_EQ(steps[1], 16);
  // The frame that first shows the menu records its lines.
  bool shown = false;
  for (const json& frame : session["frames"])
    if (frame.contains("lines") && frame["lines"].size() == 3) shown = true;
  EXPECT_TRUE(shown);
}

class RealTimeServer : public Server {
 protected:
  bool stepped() const override { return false; }
};

// Keys stamped as they arrive between real-time frames, a marker and a save:
// the session runs again, in stepped time, to the same frames.
TEST_F(RealTimeServer, SessionReplaysFrameForFrame) {
  const auto tapKey = [this](const char* code) {
    post("/api/key", json{{"type", "keydown"}, {"code", code}}.dump());
    std::this_thread::sleep_for(std::chrono::milliseconds(70));
    post("/api/key", json{{"type", "keyup"}, {"code", code}}.dump());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  };
  for (const char* code : {"F5", "Numpad5", "Numpad2", "Numpad5", "Numpad5"}) tapKey(code);
  post("/api/marker", R"({"x":500,"y":-700})");
  put("[CONTROLS]\nOPEN=VK_F6\n");
  tapKey("F6");
  const auto session = client->Get("/api/session");
  ASSERT_TRUE(session);
  const fs::path file = dir / "session.json";
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(session->body.data(), 1, session->body.size(), out);
  std::fclose(out);
  std::string printed;
  std::FILE* replay = popen((std::string(TROVELYN_REPLAY) + " " + file.string() + " 2>&1").c_str(), "r");
  ASSERT_NE(replay, nullptr);
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, replay)) printed += chunk;
  EXPECT_EQ(pclose(replay), 0) << printed;
  EXPECT_EQ(printed.rfind("identical: ", 0), 0u) << printed;
}

TEST_F(RealTimeServer, StepRunsFramesOnlyWhilePaused) {
  post("/api/step", R"({"frames":3})", 409);
  const int frame = post("/api/pause", R"({"paused":true})")["frame"];
  const json stepped = post("/api/step", R"({"frames":3})");
  EXPECT_EQ(stepped["frame"], frame + 3);
  EXPECT_EQ(stepped["paused"], true);
  EXPECT_EQ(get("/api/state")["frame"], frame + 3);  // and no more while paused
}

// While paused the clock stands still: a tap typed then must keep its
// spacing, or its key-down and key-up land on one tick and the menu, which
// reads whether a key is held, never sees it.
TEST_F(RealTimeServer, TapsTypedWhilePausedReachTheNextFrames) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the plugin has started
  post("/api/pause", R"({"paused":true})");
  json state;
  for (const char* code : {"F5", "Numpad2"}) {
    post("/api/key", json{{"type", "keydown"}, {"code", code}, {"t", 1000}}.dump());
    post("/api/key", json{{"type", "keyup"}, {"code", code}, {"t", 1060}}.dump());
    post("/api/step", R"({"ms":40})");
    state = post("/api/step", R"({"ms":300})");
  }
  EXPECT_EQ(texts(state), (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
  std::string highlighted;
  for (const auto& line : state["lines"])
    if (line["r"] == 246 && line["g"] == 156) highlighted = line["text"];
  EXPECT_EQ(highlighted, "Blip menu") << "the tap of Numpad 2 moved the highlight down";
}

}  // namespace
