// Who reaches the real trovelyn-web and what they reach: pages of other
// names and origins are refused before the game hears of them, paths lead
// nowhere outside the page folder, and other machines find nothing listening.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "limits_fixture.h"

namespace {

using namespace testing_support;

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
      {"rebound name", "GET /api/settings",
       "Host: evil.example:" + std::to_string(server.port) + "\r\n", "", 403},
      {"other site", "POST /api/key",
       "Origin: http://evil.example\r\nContent-Type: application/json\r\n", key, 403},
      {"form post", "POST /api/key", "Content-Type: application/x-www-form-urlencoded\r\n", key,
       415},
      {"text/plain post", "POST /api/key", own + "Content-Type: text/plain\r\n", key, 415},
      {"settings from another site", "PUT /api/settings",
       "Origin: http://evil.example\r\nContent-Type: text/plain\r\n", "[CONTROLS]\nOPEN=VK_F9\n",
       403},
      {"settings as a form", "PUT /api/settings",
       "Content-Type: application/x-www-form-urlencoded\r\n", "[CONTROLS]\nOPEN=VK_F9\n", 415},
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

}  // namespace
