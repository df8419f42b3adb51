// The real trovelyn-web in stepped mode, asked as a browser would and as a
// careless client would: the game goes on, and a settings change restarts it
// with the new file.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Server : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("trovelyn-web-smoke-" + std::to_string(getpid()));
    fs::remove_all(dir);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(out[1], 1);
      close(out[0]);
      if (realTime)
        execl(TROVELYN_WEB, TROVELYN_WEB, "--port", "0", "--dir", dir.c_str(), nullptr);
      else
        execl(TROVELYN_WEB, TROVELYN_WEB, "--stepped", "--port", "0", "--dir", dir.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    // The first line names the address.
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    std::smatch found;
    ASSERT_TRUE(std::regex_match(line, found, std::regex(R"(Trovelyn is running at http://127\.0\.0\.1:(\d+)/)")))
        << line;
    port = std::stoi(found[1]);
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(10);
  }

  void TearDown() override {
    if (child > 0) {
      kill(child, SIGTERM);
      waitpid(child, nullptr, 0);
    }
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

  std::vector<std::string> texts(const json& state) {
    std::vector<std::string> found;
    for (const auto& line : state["lines"]) found.push_back(line["text"]);
    return found;
  }

  // F5 down for 60 ms, then long enough for the menu to read keys again.
  json tapOpenKey(const char* code = "F5") {
    post("/api/key", json{{"type", "keydown"}, {"code", code}, {"key", code}}.dump());
    post("/api/step", R"({"ms":60})");
    post("/api/key", json{{"type", "keyup"}, {"code", code}, {"key", code}}.dump());
    return post("/api/step", R"({"ms":300})");
  }

  bool realTime = false;  // 60 frames a second on the wall clock, not stepped
  fs::path dir;
  pid_t child = -1;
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
  EXPECT_EQ(texts(tapOpenKey()), (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
}

TEST_F(Server, EventStreamSendsEachStepsState) {
  // The HTTP library sets up its parsers on first use; do it on this thread,
  // before the listener's, or the thread sanitizer sees them shared unguarded.
  EXPECT_EQ(get("/api/state")["frame"], 0);
  std::string received;
  std::thread listener([&] {
    httplib::Client events("127.0.0.1", port);
    events.set_read_timeout(10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    events.Get("/api/events", [&](const char* data, std::size_t length) {
      received.append(data, length);
      // Until the step's state has come, or ten seconds have gone by.
      return received.find("\"frame\":2") == std::string::npos && std::chrono::steady_clock::now() < deadline;
    });
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  post("/api/step", R"({"frames":2})");
  listener.join();
  EXPECT_EQ(received.rfind("event: frame\ndata: {", 0), 0u) << received.substr(0, 200);
  EXPECT_NE(received.find("\"frame\":2"), std::string::npos);
}

TEST_F(Server, NewSettingsRestartThePluginOnTheSamePort) {
  EXPECT_EQ(get("/api/settings")["effective"]["OPEN"]["name"].is_null(), true);  // not read before the first frame
  post("/api/step", R"({"frames":5})");
  EXPECT_EQ(get("/api/settings")["effective"]["OPEN"]["name"], "VK_F5");

  const auto put = client->Put("/api/settings", "[CONTROLS]\nOPEN=VK_F6\n", "text/plain");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200);
  // The fresh process answers on the same port, from frame 0.
  json state;
  for (int attempt = 0; attempt < 100 && !state.is_object(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (auto answer = client->Get("/api/state")) state = json::parse(answer->body, nullptr, false);
  }
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["frame"], 0);
  EXPECT_EQ(texts(tapOpenKey("F5")), std::vector<std::string>{});
  EXPECT_EQ(texts(tapOpenKey("F6")), (std::vector<std::string>{"Trovelyn", "Teleport Menu", "Blip menu"}));
  EXPECT_EQ(get("/api/settings")["text"], "[CONTROLS]\nOPEN=VK_F6\n");
}

class RealTimeServer : public Server {
 protected:
  void SetUp() override {
    realTime = true;
    Server::SetUp();
  }
};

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
