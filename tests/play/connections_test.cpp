// The real trovelyn-web's connections: slow clients and open streams leave
// room for the page, each deadline cuts its connection off on time, and
// tabs count against the limit.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "limits_fixture.h"
#include "own_folders.h"
#include "server_fixture.h"
#include "web_socket_client.h"

namespace {

using namespace testing_support;
using Connections = testing_support::Server;

TEST_F(Limits, SlowClientsAndOpenStreamsLeaveRoomForThePage) {
  start();
  // Eight tabs' sockets that never read what they are sent.
  std::vector<int> streams;
  for (int k = 0; k < 8; ++k) {
    streams.push_back(connectTo(server.port));
    sendAll(streams.back(),
            "GET /api/ws HTTP/1.1\r\nHost: " + host +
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
        const bool cut =
            got == 0 || (got < 0 && errno != EAGAIN) ||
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
    const std::string stepped =
        request("POST /api/step", "Content-Type: application/json\r\n", R"({"frames":2})");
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
    testing_support::sendAll(
        fd, "POST /api/step HTTP/1.1\r\n" + host +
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

// Tabs are connections: 128 of them fill the server, and a tab that closes
// makes room again.
TEST_F(Connections, OpenTabsCountAgainstTheConnectionLimit) {
  std::vector<testing_support::WebSocket> tabs;
  for (int k = 0; k < 128; ++k) {
    tabs.push_back(testing_support::openWebSocket(port));
    ASSERT_EQ(tabs.back().status, 101) << "tab " << k << ": " << tabs.back().error;
  }
  const std::string get =
      "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
  EXPECT_EQ(testing_support::statusOf(testing_support::ask(port, get, 3)), 503);
  tabs.pop_back();
  const std::string again = testing_support::askUntil(port, get, 200, 3);
  EXPECT_EQ(testing_support::statusOf(again), 200) << again.substr(0, 200);
}

}  // namespace
