// The real trovelyn-web against what a hostile page or a careless client
// sends: foreign names and origins, huge and slow requests, a second server
// on its port, a save cut short and paths that lead out of the page folder.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "raw_http.h"
#include "server_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace testing_support;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* kOldSettings = "[CONTROLS]\nOPEN=VK_F5\n";

class Limits : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("trovelyn-web-limits-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "game");
    fs::create_directories(root / "page");
    std::ofstream(root / "game" / "trovelyn.ini") << kOldSettings;
    std::ofstream(root / "page" / "index.html") << "<!doctype html>";
    std::ofstream(root / "page" / "style.css") << "p {}";
    std::ofstream(root / "secret.css") << "outside the page";
    fs::create_symlink(root / "secret.css", root / "page" / "leak.css");
  }

  void start(void (*inChild)() = nullptr) {
    server = testing_support::startServer({"--stepped", "--port", "0", "--dir", (root / "game").string(),
                                           "--page", (root / "page").string()},
                                          inChild);
    ASSERT_NE(server.port, 0) << server.firstLine;
    host = "127.0.0.1:" + std::to_string(server.port);
  }

  void TearDown() override {
    testing_support::stopServer(server);
    fs::remove_all(root);
  }

  std::string request(const std::string& line, const std::string& headers = "", const std::string& body = "") {
    std::string text = line + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n" + headers;
    if (!body.empty()) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return ask(server.port, text + "\r\n" + body);
  }

  json state() { return objectOf(request("GET /api/state")); }

  std::size_t entries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
  }

  fs::path root;
  testing_support::ServerProcess server;
  std::string host;
};

TEST_F(Limits, RequestsFromElsewhereAreRefusedBeforeTheyReachTheGame) {
  start();
  const std::string key = R"({"type":"keydown","code":"F5","key":"F5"})";
  const std::string own = "Origin: http://" + host + "\r\n";
  struct Case {
    const char* name;
    std::string line, headers, body;
    int status;
  };
  const Case cases[] = {
      {"rebound name", "GET /api/settings", "Host: evil.example:" + std::to_string(server.port) + "\r\n", "", 403},
      {"other site", "POST /api/key", "Origin: http://evil.example\r\nContent-Type: application/json\r\n", key, 403},
      {"form post", "POST /api/key", "Content-Type: application/x-www-form-urlencoded\r\n", key, 415},
      {"text/plain post", "POST /api/key", own + "Content-Type: text/plain\r\n", key, 415},
      {"settings from another site", "PUT /api/settings", "Origin: http://evil.example\r\nContent-Type: text/plain\r\n",
       "[CONTROLS]\nOPEN=VK_F9\n", 403},
      {"settings as a form", "PUT /api/settings", "Content-Type: application/x-www-form-urlencoded\r\n",
       "[CONTROLS]\nOPEN=VK_F9\n", 415},
      {"NUL before a second extension", "GET /style.css%00.html", "", "", 400},
      {"escaped control byte", "GET /style%0a.css", "", "", 400},
      {"raw control byte", "GET /style\x01.css", "", "", 400},
      {"link out of the page folder", "GET /leak.css", "", "", 404},
      {"dot-dot out of the page folder", "GET /../secret.css", "", "", 404},
      {"the page's own key", "POST /api/key", own + "Content-Type: application/json\r\n", key, 200},
      {"a page file", "GET /style.css", "", "", 200},
  };
  for (const Case& c : cases) {
    // The Host line of a case replaces the fixture's own.
    std::string text = c.line + " HTTP/1.1\r\n" +
                       (c.headers.rfind("Host:", 0) == 0 ? "" : "Host: " + host + "\r\n") +
                       "Connection: close\r\n" + c.headers;
    if (!c.body.empty()) text += "Content-Length: " + std::to_string(c.body.size()) + "\r\n";
    const std::string answer = ask(server.port, text + "\r\n" + c.body);
    EXPECT_EQ(statusOf(answer), c.status) << c.name << "\n" << answer;
    if (c.status >= 400) {
      EXPECT_TRUE(objectOf(answer).contains("error")) << c.name << "\n" << answer;
      EXPECT_EQ(answer.find("text/html"), std::string::npos) << c.name;
    }
  }
  const std::string missingHost = ask(server.port, "GET /api/state HTTP/1.0\r\n\r\n");
  EXPECT_EQ(statusOf(missingHost), 403) << missingHost;
  EXPECT_EQ(readText(root / "game" / "trovelyn.ini"), kOldSettings);
}

// What a client of HTTP/1.1 counts on besides the status: HEAD without the
// body, 1.0 told its connection closes, 100 Continue when asked for, and the
// methods a path takes.
TEST_F(Limits, HeadHttp10ContinueAndAllowAnsweredAsHttpSays) {
  start();
  // A HEAD is the GET's head, its Content-Length too, without the body.
  for (const std::string target : {"/style.css", "/", "/api/state"}) {
    SCOPED_TRACE(target);
    const std::string got = request("GET " + target), head = request("HEAD " + target);
    EXPECT_EQ(statusOf(head), 200) << head;
    EXPECT_FALSE(bodyOf(got).empty());
    EXPECT_NE(head.find("Content-Length: " + std::to_string(bodyOf(got).size()) + "\r\n"), std::string::npos) << head;
    EXPECT_EQ(bodyOf(head), "") << head;
  }

  const std::string old = ask(server.port, "GET /style.css HTTP/1.0\r\nHost: " + host + "\r\n\r\n");
  EXPECT_EQ(statusOf(old), 200) << old;
  EXPECT_NE(old.find("Connection: close\r\n"), std::string::npos) << old;

  const std::string body = R"({"frames":1})";
  const std::string stepped = ask(server.port, "POST /api/step HTTP/1.1\r\nHost: " + host +
                                                   "\r\nConnection: close\r\nContent-Type: application/json\r\n"
                                                   "Expect: 100-continue\r\nContent-Length: " +
                                                   std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(stepped.rfind("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 ", 0), 0u) << stepped;

  const std::string wrong = request("DELETE /api/state");
  EXPECT_EQ(statusOf(wrong), 405) << wrong;
  EXPECT_NE(wrong.find("Allow: GET\r\n"), std::string::npos) << wrong;
}

TEST_F(Limits, ChunkedBodyPastTheLimitIsRefusedAndNotHeld) {
  start();
  EXPECT_EQ(state().value("frame", -1), 0);
  const long before = residentKiB(server.pid);
  const int fd = connectTo(server.port);
  ASSERT_GE(fd, 0);
  std::string answer;
  std::thread reader([&] { answer = readAll(fd); });
  const std::string chunk = "10000\r\n" + std::string(0x10000, '{') + "\r\n";
  bool sending = sendAll(fd, "POST /api/key HTTP/1.1\r\nHost: " + host +
                                 "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
  for (int k = 0; k < 1024 && sending; ++k) sending = sendAll(fd, chunk);  // 64 MiB
  if (sending) sendAll(fd, "0\r\n\r\n");
  shutdown(fd, SHUT_WR);
  reader.join();
  close(fd);
  const long after = residentKiB(server.pid);
  EXPECT_EQ(statusOf(answer), 413) << answer.substr(0, 300);
  EXPECT_EQ(objectOf(answer).value("error", ""), "the body is too large");
  EXPECT_LT(after - before, 16 * 1024) << "the server grew from " << before << " KiB to " << after << " KiB";
  EXPECT_EQ(state().value("frame", -1), 0);
}

// A client that sends the whole of a body too large (a settings file of
// 1.5 MB) before it reads, as most do, is told why. Were the connection closed
// with the rest of that body unread, it would be reset while the client is
// still sending, and the client would report the reset, not the refusal.
TEST_F(Limits, RefusalReachesAClientThatSendsTheWholeBodyFirst) {
  start();
  const int fd = connectTo(server.port);
  ASSERT_GE(fd, 0);
  const int small = 64 * 1024;  // the kernel holds little of the body for it, so it is still sending
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  const std::string body(1500000, ';');
  EXPECT_TRUE(sendAll(fd, "PUT /api/settings HTTP/1.1\r\nHost: " + host +
                              "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\n\r\n" + body))
      << "the connection was reset while the body was sent: " << std::strerror(errno);
  const std::string answer = readAll(fd);
  close(fd);
  EXPECT_EQ(statusOf(answer), 413) << answer;
  EXPECT_EQ(objectOf(answer).value("error", ""), "the body is too large");
  EXPECT_EQ(readText(root / "game" / "trovelyn.ini"), kOldSettings);
}

TEST_F(Limits, SlowClientsAndOpenStreamsLeaveRoomForThePage) {
  start();
  // Eight tabs' sockets that never read what they are sent.
  std::vector<int> streams;
  for (int k = 0; k < 8; ++k) {
    streams.push_back(connectTo(server.port));
    sendAll(streams.back(), "GET /api/ws HTTP/1.1\r\nHost: " + host +
                                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
  }
  // Forty clients sending a head one line a second, for at most 15 lines.
  constexpr int kSlow = 40, kLines = 15;
  std::vector<int> slow(kSlow), linesSent(kSlow, 0);
  std::vector<std::string> lastWords(kSlow);
  for (int& fd : slow) fd = connectTo(server.port);
  std::thread trickle([&] {
    for (int line = 0, open = kSlow; line < kLines && open > 0; ++line) {
      for (int k = 0; k < kSlow; ++k) {
        if (slow[k] < 0) continue;
        char buffer[512];
        const ssize_t got = recv(slow[k], buffer, sizeof buffer, MSG_DONTWAIT);
        const bool cut = got == 0 || (got < 0 && errno != EAGAIN) ||
                         !sendAll(slow[k], line == 0 ? "GET /api/state HTTP/1.1\r\n" : "X-Slow: 1\r\n");
        if (got > 0) lastWords[k].assign(buffer, static_cast<std::size_t>(got));
        if (got > 0 || cut) {
          close(slow[k]);
          slow[k] = -1;
          --open;
        } else {
          ++linesSent[k];
        }
      }
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  for (int round = 0; round < 3; ++round) {
    const std::string stepped = request("POST /api/step", "Content-Type: application/json\r\n", R"({"frames":2})");
    EXPECT_EQ(statusOf(stepped), 200) << "round " << round << "\n" << stepped.substr(0, 200);
    const std::string answer = request("GET /api/state");
    EXPECT_EQ(statusOf(answer), 200) << "round " << round;
    EXPECT_EQ(objectOf(answer).value("frame", -1), 2 * (round + 1));
  }
  trickle.join();
  for (int k = 0; k < kSlow; ++k) {
    EXPECT_LT(linesSent[k], kLines) << "slow client " << k << " was never cut off";
    EXPECT_EQ(statusOf(lastWords[k]), 408) << "slow client " << k << ": " << lastWords[k];
    if (slow[k] >= 0) close(slow[k]);
  }
  for (const int fd : streams) close(fd);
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
    execl(TROVELYN_WEB, TROVELYN_WEB, "--stepped", "--port", port.c_str(), "--dir", dir.c_str(), nullptr);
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
  for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(got));
  close(err[0]);
  EXPECT_NE(message.find("port " + std::to_string(server.port) + " on 127.0.0.1 is in use"), std::string::npos)
      << message;
  EXPECT_EQ(state().value("frame", -1), 0);
}

TEST_F(Limits, AClientHalfwayThroughItsBodyOutlastsARestart) {
  start();
  EXPECT_EQ(statusOf(request("POST /api/step", "Content-Type: application/json\r\n", R"({"frames":3})")), 200);
  const std::string body = R"({"frames":2}                                        )";
  const int straggler = connectTo(server.port);
  sendAll(straggler, "POST /api/step HTTP/1.1\r\nHost: " + host +
                         "\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 5));
  const std::string put = request("PUT /api/settings", "Content-Type: text/plain\r\n", "[CONTROLS]\nOPEN=VK_F6\n");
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

void limitFileSize() {
  const rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(Limits, SaveCutShortByAFileSizeLimitChangesNothing) {
  start(limitFileSize);
  EXPECT_EQ(statusOf(request("POST /api/step", "Content-Type: application/json\r\n", R"({"frames":3})")), 200);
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

TEST_F(Limits, FramesCountTheLogAndItsLinesComeOnRequest) {
  // A log from the Windows game has CR LF line ends.
  std::ofstream(root / "game" / "coordinates.txt") << "1, 2f, 3f, 4f, 5f\r\n6, 7f, 8f, 9f, 10f\r\n";
  start();
  EXPECT_EQ(statusOf(request("POST /api/step", "Content-Type: application/json\r\n", R"({"frames":1})")), 200);
  const json frame = state();
  EXPECT_EQ(frame.value("logCount", -1), 2);
  EXPECT_EQ(frame.value("logLast", ""), "6, 7f, 8f, 9f, 10f");
  EXPECT_FALSE(frame.contains("log"));
  EXPECT_EQ(objectOf(request("GET /api/log")).value("lines", json()),
            json({"1, 2f, 3f, 4f, 5f", "6, 7f, 8f, 9f, 10f"}));
}

// trovelyn-web with args: its exit status and all it printed. timeout: a
// server that starts anyway fails the test, not hangs it.
int runServerWith(const std::string& args, std::string& output) {
  const std::string command = std::string("timeout 10 ") + TROVELYN_WEB + " --stepped --dir " +
                              (fs::temp_directory_path() / "trovelyn-web-usage").string() + " " + args + " 2>&1";
  std::FILE* run = popen(command.c_str(), "r");
  if (run == nullptr) return -1;
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, run)) > 0;) output.append(buffer, got);
  const int status = pclose(run);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A mistake on the command line is told, with the usage, and nothing starts;
// a game that cannot run is named with the reason.
TEST(CommandLine, MistakesExitWithTheUsageOrTheReason) {
  for (const char* args : {"--port 65536", "--port -1", "--port 80x", "--port ''", "--port", "--page", "--bogus"}) {
    SCOPED_TRACE(args);
    std::string output;
    EXPECT_EQ(runServerWith(args, output), 2) << output;
    EXPECT_EQ(output.rfind("usage: trovelyn-web", 0), 0u) << output;
  }
  std::string output;
  EXPECT_EQ(runServerWith("--game /bin/true", output), 1) << output;
  EXPECT_NE(output.find("the game did not start: /bin/true ended before its first frame"), std::string::npos) << output;
  const fs::path notFolder = fs::temp_directory_path() / ("trovelyn-web-not-a-folder-" + std::to_string(getpid()));
  std::ofstream(notFolder) << "a file";
  output.clear();
  EXPECT_EQ(runServerWith("--dir " + notFolder.string(), output), 1) << output;
  EXPECT_NE(output.find("trovelyn-web: cannot use the game folder " + notFolder.string() + ": "), std::string::npos)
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
  const fs::path dir = fs::temp_directory_path() / ("trovelyn-web-port-" + std::to_string(getpid()));
  testing_support::ServerProcess server =
      testing_support::startServer({"--stepped", "--port", std::to_string(port), "--dir", dir.string()});
  EXPECT_EQ(server.port, port) << server.firstLine;
  const std::string answer = ask(port, "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                           "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(statusOf(answer), 200) << answer.substr(0, 200);
  testing_support::stopServer(server);
  fs::remove_all(dir);
}

// The server is reached from this machine only: at its other addresses
// (those another machine would use) nothing listens.
TEST_F(Limits, OnlyThisMachineReachesTheServer) {
  start();
  ifaddrs* interfaces = nullptr;
  ASSERT_EQ(getifaddrs(&interfaces), 0);
  int tried = 0;
  const auto port = htons(static_cast<std::uint16_t>(server.port));
  for (const ifaddrs* at = interfaces; at != nullptr; at = at->ifa_next) {
    const int family = at->ifa_addr == nullptr ? AF_UNSPEC : at->ifa_addr->sa_family;
    sockaddr_storage address{};
    socklen_t size = 0;
    char name[INET6_ADDRSTRLEN] = "";
    if (family == AF_INET) {
      sockaddr_in v4 = *reinterpret_cast<const sockaddr_in*>(at->ifa_addr);
      if ((ntohl(v4.sin_addr.s_addr) >> 24) == 127) continue;
      v4.sin_port = port;
      inet_ntop(family, &v4.sin_addr, name, sizeof name);
      std::memcpy(&address, &v4, size = sizeof v4);
    } else if (family == AF_INET6) {
      // The server listens on ::1 too: at the machine's other IPv6 addresses it must not.
      sockaddr_in6 v6 = *reinterpret_cast<const sockaddr_in6*>(at->ifa_addr);
      if (IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr)) continue;
      v6.sin6_port = port;
      inet_ntop(family, &v6.sin6_addr, name, sizeof name);
      std::memcpy(&address, &v6, size = sizeof v6);
    } else {
      continue;
    }
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_NE(connect(fd, reinterpret_cast<sockaddr*>(&address), size), 0) << "reached at " << name;
    close(fd);
    ++tried;
  }
  freeifaddrs(interfaces);
  if (tried == 0) GTEST_SKIP() << "this machine has no address but its own loopback";
  EXPECT_EQ(state().value("frame", -1), 0) << "and at 127.0.0.1 it answers";
}

// A kept-alive connection takes its requests one after another, and two sent
// at once, each answered in turn with its own body; left idle, it is closed
// without a word.
TEST_F(Limits, KeptAliveConnectionAnswersEachRequestInTurn) {
  start();
  const int fd = connectTo(server.port);
  ASSERT_GE(fd, 0);
  const std::string hostLine = "Host: " + host + "\r\n", body = R"({"frames":1})";
  const std::string step = "POST /api/step HTTP/1.1\r\n" + hostLine +
                           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\n\r\n" + body;
  std::string pending;
  ASSERT_TRUE(sendAll(fd, "HEAD /style.css HTTP/1.1\r\n" + hostLine + "\r\n"));
  const std::string head = readAnswer(fd, pending, true);
  EXPECT_EQ(statusOf(head), 200) << head;
  EXPECT_NE(head.find("Content-Length: 4\r\n"), std::string::npos) << head;
  ASSERT_TRUE(sendAll(fd, "GET /style.css HTTP/1.1\r\n" + hostLine + "\r\n"));
  const std::string css = readAnswer(fd, pending);
  EXPECT_EQ(statusOf(css), 200) << css;
  EXPECT_EQ(bodyOf(css), "p {}") << css;
  ASSERT_TRUE(sendAll(fd, step));
  EXPECT_EQ(objectOf(readAnswer(fd, pending)).value("frame", -1), 1);
  ASSERT_TRUE(sendAll(fd, step + step));
  EXPECT_EQ(objectOf(readAnswer(fd, pending)).value("frame", -1), 2);
  EXPECT_EQ(objectOf(readAnswer(fd, pending)).value("frame", -1), 3);
  EXPECT_EQ(pending + readAll(fd), "") << "sent to an idle connection";
  close(fd);
}

// A refused request is the last on its connection: the answer says so, and
// what the client sent behind it (a body not read, the rest of a head) is
// never taken as a request of its own.
TEST_F(Limits, RefusedRequestEndsItsConnection) {
  start();
  const std::string hostLine = "Host: " + host + "\r\n";
  const std::string behind = "GET /style.css HTTP/1.1\r\n" + hostLine + "\r\n";
  const std::string pad = "X-Pad: " + std::string(20 * 1024, 'a') + "\r\n";
  struct Case {
    const char* name;
    std::string wire;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"from another site, a request as its body",
       "POST /api/key HTTP/1.1\r\n" + hostLine +
           "Origin: http://evil.example\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(behind.size()) + "\r\n\r\n" + behind,
       403, "changes are taken only from the page this server serves"},
      {"a malformed head", "GET /a%zz HTTP/1.1\r\n" + hostLine + "\r\n" + behind, 400,
       "the path has a % that is not followed by two hex digits"},
      {"a malformed chunked body",
       "POST /api/key HTTP/1.1\r\n" + hostLine +
           "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + behind,
       400, "the chunked body is malformed"},
      {"a head that goes on past 16 KiB", "GET /api/state HTTP/1.1\r\n" + hostLine + pad, 431,
       "the request's head is too large"},
      {"a head of 20 KiB at once", "GET /api/state HTTP/1.1\r\n" + hostLine + pad + "\r\n", 431,
       "the request's head is too large"},
  };
  for (const Case& c : cases) {
    const std::string answer = ask(server.port, c.wire);
    EXPECT_EQ(statusOf(answer), c.status) << c.name << "\n" << answer.substr(0, 300);
    EXPECT_EQ(objectOf(answer).value("error", ""), c.error) << c.name;
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << c.name << "\n" << answer.substr(0, 300);
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << c.name << ": answered twice\n" << answer.substr(0, 600);
  }

  // Refused right after a HEAD on the same connection: the refusal has its body.
  const std::string afterHead =
      ask(server.port, "HEAD /style.css HTTP/1.1\r\n" + hostLine + "\r\nPOST /api/key HTTP/1.1\r\n" + hostLine +
                           "Origin: http://evil.example\r\nContent-Type: application/json\r\n\r\n");
  const std::string refused = bodyOf(afterHead);
  EXPECT_EQ(statusOf(refused), 403) << afterHead;
  EXPECT_EQ(objectOf(refused).value("error", ""), "changes are taken only from the page this server serves") << afterHead;
}

// A page file far bigger than the socket takes at once arrives whole and in order.
TEST_F(Limits, BigPageFileArrivesWhole) {
  std::string big;
  for (int line = 0; big.size() < 8 * 1024 * 1024; ++line) big += "// line " + std::to_string(line) + "\n";
  std::ofstream(root / "page" / "big.js", std::ios::binary) << big;
  start();
  // A slow build (tsan) on a busy machine may take a while to start sending it.
  const std::string answer = ask(server.port, "GET /big.js HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n", 60);
  EXPECT_EQ(statusOf(answer), 200) << answer.substr(0, 200);
  EXPECT_TRUE(bodyOf(answer) == big) << "got " << answer.size() << " bytes for a file of " << big.size();
}

}  // namespace
