// The real trovelyn-web, asked as a browser would and as a careless client
// would: the game goes on, and a settings change restarts the game with the
// new file and the world as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testing_support::Answer;
using testing_support::fieldOf;
using testing_support::request;
using testing_support::Server;

TEST_F(Server, BadRequestsAreAnsweredAndTheGameGoesOn) {
  EXPECT_EQ(get("/api/state")["frame"], 0);
  EXPECT_EQ(post("/api/key", "{\"type\":", 400)["error"], "the body is not valid JSON");
  EXPECT_EQ(post("/api/key", R"({"type":"keydown","code":"Foo","key":"Foo"})", 400)["error"],
            "unknown key code \"Foo\"");
  EXPECT_EQ(post("/api/step", R"({"frames":"many"})", 400)["error"],
            "\"frames\" must be a whole number from 1 to 36000");
  // The server may answer before it has read all of a huge body, and close;
  // the client then sees no answer. Either way the server goes on.
  if (const auto huge = request(client, "POST", "/api/key", std::string(2 * 1024 * 1024, ' '),
                                {{"Content-Type", "application/json"}})) {
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(json::parse(huge.body, nullptr, false)["error"], "the body is too large");
  }
  EXPECT_EQ(get("/api/nothing", 404)["error"], "there is nothing at /api/nothing");
  EXPECT_EQ(get("/api/step", 405)["error"], "/api/step takes POST, not GET");
  EXPECT_EQ(get("/../../etc/passwd", 404)["error"].is_string(), true);
  const auto notText = request(client, "PUT", "/api/settings", std::string("OPEN=VK_F6\0", 11),
                               {{"Content-Type", "text/plain"}});
  ASSERT_TRUE(notText);
  EXPECT_EQ(notText.status, 400);

  const json after = post("/api/step", R"({"frames":3})");
  EXPECT_EQ(after["frame"], 3);
  EXPECT_EQ(texts(tapKey()), (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
}

// The page's world controls change exactly what they name: the marker lands
// where it was asked for (a second one moves it: the teleport goes there)
// and goes when removed; the vehicle (got into where the player stands),
// the screen, the ground and the clock.
TEST_F(Server, WorldChangesAsAsked) {
  EXPECT_EQ(post("/api/marker", R"({"x":120.5,"y":-300,"z":4})")["marker"],
            (json{{"x", 120.5}, {"y", -300}, {"z", 4}}));
  EXPECT_EQ(post("/api/marker", R"({"x":-2000,"y":3500})")["marker"],
            (json{{"x", -2000}, {"y", 3500}, {"z", 0}}));
  tapKey("F5");
  tapKey("Numpad5");                               // Teleport Menu
  const json there = tapKey("Numpad5")["player"];  // Teleport to Marker
  EXPECT_EQ(there["x"], -2000);
  EXPECT_EQ(there["y"], 3500);
  const auto unmarked = request(client, "DELETE", "/api/marker");
  ASSERT_TRUE(unmarked);
  EXPECT_EQ(json::parse(unmarked.body, nullptr, false)["marker"], nullptr);

  const json world =
      post("/api/world", R"({"inVehicle":true,"resolution":"1080p","ground":"none"})");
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
TEST_F(Server, SavedSettingsRestartTheGameWithTheWorldAsItWas) {
  // A game folder named on the command line is the player's: nothing is written
  // into it, and the editor starts from the shipped sample.
  EXPECT_FALSE(fs::exists(dir / "trovelyn.ini"));
  EXPECT_EQ(get("/api/settings").value("sample", false), true);
  std::ifstream shipped(TROVELYN_SOURCE_INI, std::ios::binary);
  const std::string sample{std::istreambuf_iterator<char>(shipped), {}};
  EXPECT_FALSE(sample.empty());
  EXPECT_EQ(get("/api/settings").value("text", ""), sample);
  EXPECT_EQ(get("/api/settings")["effective"]["OPEN"]["name"].is_null(),
            true);  // not read before the first frame
  post("/api/step", R"({"frames":5})");
  EXPECT_EQ(get("/api/settings")["effective"]["OPEN"]["name"], "VK_F5");
  post("/api/marker", R"({"x":120.5,"y":-300,"z":4})");
  post("/api/world", R"({"inVehicle":true,"resolution":"1080p","ground":"none"})");
  const json before = post("/api/clock", R"({"preset":"before-wrap"})");

  put("[CONTROLS]\nOPEN=VK_F6\n");

  const json after = get("/api/state");
  EXPECT_EQ(after["frame"], 0);  // the plugin starts afresh
  for (const char* kept : {"player", "marker", "screen", "ground", "tick"})
    EXPECT_EQ(after[kept], before[kept]) << kept;
  EXPECT_EQ(after["player"]["inVehicle"], true);
  EXPECT_EQ(texts(tapKey("F5")), std::vector<std::string>{});
  EXPECT_EQ(texts(tapKey("F6")),
            (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
  EXPECT_EQ(get("/api/settings")["text"], "[CONTROLS]\nOPEN=VK_F6\n");
}

// Whenever it is asked, even while the game restarts, the answer is JSON.
TEST_F(Server, StateIsJsonEvenDuringARestart) {
  std::atomic<bool> saving{true};
  std::vector<std::string> notJson;
  std::thread asker([&] {
    testing_support::HttpClient other = testing_support::httpClient(port);
    while (saving) {
      const Answer answer = request(other, "GET", "/api/state");
      if (!answer) continue;
      const json state = json::parse(answer.body, nullptr, false);
      if (!state.is_object() ||
          (answer.status == 200 ? !state.contains("lines") : !state.contains("error")))
        notJson.push_back(std::to_string(answer.status) + " " + answer.body.substr(0, 80));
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
  const json repeat =
      post("/api/key", R"({"type":"keydown","code":"Numpad2","key":"2","repeat":true})");
  EXPECT_EQ(repeat["up"], false);
  EXPECT_EQ(repeat["wasDown"], true);
  EXPECT_EQ(highlighted(post("/api/step", R"({"ms":100})")), std::vector<std::string>{"Blip menu"});
}

TEST_F(Server, SessionHoldsEachInputWithItsTickAndEachFramesChanges) {
  tapKey();
  const json session = get("/api/session");
  EXPECT_EQ(session["format"], "trovelyn-session");
  EXPECT_EQ(session["version"], 2);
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
  const auto session = request(client, "GET", "/api/session");
  ASSERT_TRUE(session);
  std::string printed;
  EXPECT_EQ(testing_support::replaySession(session.body, (dir / "session.json").string(), printed),
            0)
      << printed;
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

// A key typed a while into a pause is given the stopped clock, so the next
// step's first frame reads it, not one as many milliseconds later as the
// pause has lasted.
TEST_F(RealTimeServer, AKeyTypedWhilePausedIsGivenTheStoppedClock) {
  const json paused = post("/api/pause", R"({"paused":true})");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(post("/api/key", R"({"type":"keydown","code":"F5"})")["tick"], paused["tick"]);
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

// What each answer says of the game it asked: the host and the clock's kind,
// the tick a key was given, the pause, a save's restart.
TEST_F(Server, AnswersSayWhatTheGameDid) {
  const json state = get("/api/state");
  EXPECT_EQ(state["host"], "linux");
  EXPECT_EQ(state["stepped"], true);
  EXPECT_EQ(state["paused"], false);
  EXPECT_EQ(state.value("game", 0), 1);
  const json key = post("/api/key", R"({"type":"keydown","code":"F5"})");
  EXPECT_EQ(key["tick"], state["tick"]) << "in stepped time a key is given the clock as it stands";
  EXPECT_EQ(post("/api/pause", R"({"paused":true})")["paused"], true);
  EXPECT_EQ(post("/api/pause", R"({"paused":false})")["paused"], false);
  EXPECT_EQ(put("[CONTROLS]\nOPEN=VK_F6\n")["restarting"], true);
  EXPECT_EQ(get("/api/state")["game"], 2) << "each new game has the next number";
  EXPECT_EQ(post("/api/world", R"({"inVehicle":true})")["player"]["inVehicle"], true);
  EXPECT_EQ(post("/api/world", R"({"inVehicle":false})")["player"]["inVehicle"], false)
      << "out of the vehicle again";
}

// The paths beside the game's: the catalogue, the fonts, the session's
// download, a wrong method or a page file asked with POST.
TEST_F(Server, CatalogueFontsAndDownloadsAsThePageAsks) {
  const json catalogue = get("/api/catalogue");
  ASSERT_TRUE(catalogue.contains("categories")) << catalogue.dump().substr(0, 200);
  EXPECT_FALSE(catalogue["categories"].empty());
  EXPECT_FALSE(catalogue["categories"][0]["items"].empty());

  const auto title = request(client, "GET", "/fonts/1.ttf");
  ASSERT_TRUE(title);
  EXPECT_EQ(title.status, 200);
  EXPECT_EQ(fieldOf(title, "Content-Type"), "font/otf");
  EXPECT_EQ(title.body.substr(0, 4), "OTTO") << "font 1 is the OpenType title font";
  const auto plain = request(client, "GET", "/fonts/0.ttf");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain.body.substr(0, 4), std::string("\0\1\0\0", 4))
      << "font 0 is the TrueType plain font";
  for (const char* number : {"2", "10", "01"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(get(("/fonts/" + std::string(number) + ".ttf").c_str(), 404)["error"],
              std::string("there is no font ") + number);
  }

  const auto session = request(client, "GET", "/api/session");
  ASSERT_TRUE(session);
  EXPECT_EQ(fieldOf(session, "Content-Disposition"),
            "attachment; filename=\"trovelyn-session.json\"");

  const auto marker = request(client, "GET", "/api/marker");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker.status, 405);
  EXPECT_EQ(fieldOf(marker, "Allow"), "POST, DELETE");
  EXPECT_EQ(json::parse(marker.body, nullptr, false)["error"],
            "/api/marker takes POST, DELETE, not GET");
  EXPECT_EQ(post("/index.html", "{}", 404)["error"], "there is nothing at /index.html");
}

// The editor's check: a body that is not {"text": a string}, or a text that
// is not text, is refused with the reason; a text is checked.
TEST_F(Server, SettingsCheckRefusesWhatIsNotText) {
  const std::string shape = "the body must be {\"text\": the settings file's text}";
  for (const char* body : {R"({"text":5})", R"({"text":null})", R"({"txt":"[CONTROLS]"})", "[]"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(post("/api/settings/check", body, 400)["error"], shape);
  }
  EXPECT_EQ(post("/api/settings/check", json{{"text", std::string("OPEN=VK_F6\0", 11)}}.dump(),
                 400)["error"],
            "the settings file is not text (it has NUL bytes or is not UTF-8)");
  EXPECT_EQ(post("/api/settings/check", R"({"text":"[CONTROLS]\nOPEN=VK_F6\n"})")["status"], 0);
}

// Open files of this process's child: the server's descriptors.
std::size_t openFiles(pid_t pid) {
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code failed;
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(fds, failed), fs::directory_iterator()));
}

// Each save starts a new game: the old one's pipes are all closed, or enough
// saves leave the server out of files.
TEST_F(Server, SavesLeaveNoFilesOpen) {
  put("[CONTROLS]\nOPEN=VK_F6\n");
  // The fewest of a few looks: a connection just answered may not be closed yet.
  std::size_t open = SIZE_MAX;
  for (int look = 0; look < 5; ++look, std::this_thread::sleep_for(std::chrono::milliseconds(100)))
    open = std::min(open, openFiles(server.pid));
  ASSERT_GT(open, 0u);
  for (int save = 0; save < 3; ++save) put("[CONTROLS]\nOPEN=VK_F7\n");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (openFiles(server.pid) > open && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(openFiles(server.pid), open) << "files left open by three saves";
  EXPECT_EQ(texts(tapKey("F7")),
            (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
}

// A stand-in game that answers every command with a state, and ends when it
// is started a second time in the same folder (the restart after a save).
const char* kOnceOnlyGame =
    "#!/bin/sh\n"
    "[ -e started ] && exit 0\n"
    ": > started\n"
    "echo '{\"frame\":0,\"tick\":1000,\"lines\":[]}'\n"
    "while read line; do echo '{\"frame\":1,\"tick\":1016,\"lines\":[]}'; done\n";

// A game that does not start again after a save dies each time it is
// started: the server gives up on it, and the save, what follows and the
// state are answered 503 with the one reason.
TEST(GameGone, ASaveWhoseGameDoesNotStartAgainIsAnswered503) {
  const fs::path root =
      fs::temp_directory_path() / ("trovelyn-web-gone-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "game");
  const fs::path game = root / "once-only-game";
  std::ofstream(game) << kOnceOnlyGame;
  fs::permissions(game, fs::perms::owner_all);
  testing_support::ServerProcess server = testing_support::startServer(
      {"--stepped", "--port", "0", "--dir", (root / "game").string(), "--game", game.string()});
  ASSERT_NE(server.port, 0) << server.firstLine;
  testing_support::HttpClient client = testing_support::httpClient(server.port);
  client.timeoutSeconds = 20;
  const auto stepped = request(client, "POST", "/api/step", R"({"frames":1})",
                               {{"Content-Type", "application/json"}});
  ASSERT_TRUE(stepped);
  EXPECT_EQ(stepped.status, 200) << stepped.body;
  const auto saved = request(client, "PUT", "/api/settings", "[CONTROLS]\nOPEN=VK_F6\n",
                             {{"Content-Type", "text/plain"}});
  EXPECT_EQ(saved.status, 503) << saved.body;
  const std::string gone = testing_support::bodyObject(saved).value("error", "");
  EXPECT_NE(gone.find("not started again"), std::string::npos) << gone;
  const auto after = request(client, "POST", "/api/step", R"({"frames":1})",
                             {{"Content-Type", "application/json"}});
  EXPECT_EQ(after.status, 503) << after.body;
  EXPECT_EQ(testing_support::bodyObject(after).value("error", ""), gone);
  const auto state = request(client, "GET", "/api/state");
  EXPECT_EQ(state.status, 503) << state.body;
  EXPECT_EQ(testing_support::bodyObject(state).value("error", ""), gone);
  testing_support::stopServer(server);
  fs::remove_all(root);
}

// A game folder with its own settings (a Latin-1 comment in them) and
// position log: the editor gets the text, what is not UTF-8 replaced, and the
// session starts from the folder as it was, Alt with a key as it was typed.
TEST(GameFolder, TheEditorAndTheSessionStartFromTheFoldersFiles) {
  const fs::path dir =
      fs::temp_directory_path() / ("trovelyn-web-folder-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "trovelyn.ini", std::ios::binary) << "; caf\xe9\n[CONTROLS]\nOPEN=VK_F5\n";
  std::ofstream(dir / "coordinates.txt", std::ios::binary) << "1, 2f, 3f, 4f, 5f\n";
  testing_support::ServerProcess server =
      testing_support::startServer({"--stepped", "--port", "0", "--dir", dir.string()});
  ASSERT_NE(server.port, 0) << server.firstLine;
  testing_support::HttpClient client = testing_support::httpClient(server.port);
  const std::string shown = "; caf\xef\xbf\xbd\n[CONTROLS]\nOPEN=VK_F5\n";
  const auto settings = request(client, "GET", "/api/settings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings.status, 200) << settings.body;
  const json editor = json::parse(settings.body, nullptr, false);
  EXPECT_EQ(editor.value("text", ""), shown);
  EXPECT_FALSE(editor.contains("sample"));

  const auto key =
      request(client, "POST", "/api/key", R"({"type":"keydown","code":"KeyX","altKey":true})",
              {{"Content-Type", "application/json"}});
  ASSERT_TRUE(key);
  EXPECT_EQ(key.status, 200) << key.body;
  const auto got = request(client, "GET", "/api/session");
  ASSERT_TRUE(got);
  const json session = json::parse(got.body, nullptr, false);
  EXPECT_EQ(session.value("settings", ""), shown);
  EXPECT_EQ(session.value("log", json()), json({"1, 2f, 3f, 4f, 5f"}));
  ASSERT_TRUE(session.contains("steps") && !session["steps"].empty()) << got.body.substr(0, 300);
  EXPECT_EQ(session["steps"][0], (json{{"do", "key"},
                                       {"tick", 1000},
                                       {"vk", 0x58},
                                       {"up", false},
                                       {"wasDown", false},
                                       {"alt", true}}));
  testing_support::stopServer(server);
  fs::remove_all(dir);
}

// In real time the frames keep to 60 a second: each moves the game's clock
// by a frame's time (more on a busy machine), never by a millisecond or two.
TEST_F(RealTimeServer, FramesKeepToTheBeat) {
  const json first = get("/api/state");
  json later = first;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (later["frame"].get<int>() - first["frame"].get<int>() < 30 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    later = get("/api/state");
  }
  const int frames = later["frame"].get<int>() - first["frame"].get<int>();
  ASSERT_GE(frames, 30) << "the game ran no frames";
  const std::uint32_t ms = later["tick"].get<std::uint32_t>() - first["tick"].get<std::uint32_t>();
  EXPECT_GE(ms, static_cast<std::uint32_t>(frames) * 12u)
      << frames << " frames in " << ms << " ms of game time";
  EXPECT_EQ(later["stepped"], false);
}

}  // namespace
