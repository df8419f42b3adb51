// HTTP/1.1 as the real trovelyn-web speaks it: HEAD, 1.0 and 100 Continue,
// bodies chunked and too large, requests kept alive and sent back to back, a
// refusal as the last word on its connection, heads and codings at the edges
// of what it takes, a page file far larger than a socket holds.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "limits_fixture.h"
#include "server_fixture.h"

namespace {

using namespace testing_support;
using Connections = testing_support::Server;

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
    EXPECT_NE(head.find("Content-Length: " + std::to_string(bodyOf(got).size()) + "\r\n"),
              std::string::npos)
        << head;
    EXPECT_EQ(bodyOf(head), "") << head;
  }

  const std::string old = ask(server.port, "GET /style.css HTTP/1.0\r\nHost: " + host + "\r\n\r\n");
  EXPECT_EQ(statusOf(old), 200) << old;
  EXPECT_NE(old.find("Connection: close\r\n"), std::string::npos) << old;

  const std::string body = R"({"frames":1})";
  const std::string stepped =
      ask(server.port, "POST /api/step HTTP/1.1\r\nHost: " + host +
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
  bool sending =
      sendAll(fd, "POST /api/key HTTP/1.1\r\nHost: " + host +
                      "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
  for (int k = 0; k < 1024 && sending; ++k) sending = sendAll(fd, chunk);  // 64 MiB
  if (sending) sendAll(fd, "0\r\n\r\n");
  shutdown(fd, SHUT_WR);
  reader.join();
  close(fd);
  const long after = residentKiB(server.pid);
  EXPECT_EQ(statusOf(answer), 413) << answer.substr(0, 300);
  EXPECT_EQ(objectOf(answer).value("error", ""), "the body is too large");
  EXPECT_LT(after - before, 16 * 1024)
      << "the server grew from " << before << " KiB to " << after << " KiB";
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
  const int small =
      64 * 1024;  // the kernel holds little of the body for it, so it is still sending
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  const std::string body(1500000, ';');
  EXPECT_TRUE(sendAll(fd, "PUT /api/settings HTTP/1.1\r\nHost: " + host +
                              "\r\nContent-Type: text/plain\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body))
      << "the connection was reset while the body was sent: " << std::strerror(errno);
  const std::string answer = readAll(fd);
  close(fd);
  EXPECT_EQ(statusOf(answer), 413) << answer;
  EXPECT_EQ(objectOf(answer).value("error", ""), "the body is too large");
  EXPECT_EQ(readText(root / "game" / "trovelyn.ini"), kOldSettings);
}

// A kept-alive connection takes its requests one after another, and two sent
// at once, each answered in turn with its own body; left idle, it is closed
// without a word.
TEST_F(Limits, KeptAliveConnectionAnswersEachRequestInTurn) {
  start();
  const int fd = connectTo(server.port);
  ASSERT_GE(fd, 0);
  const std::string hostLine = "Host: " + host + "\r\n", body = R"({"frames":1})";
  const std::string step =
      "POST /api/step HTTP/1.1\r\n" + hostLine +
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
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << c.name << "\n"
                                                                       << answer.substr(0, 300);
    EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << c.name << ": answered twice\n"
                                                             << answer.substr(0, 600);
  }

  // Refused right after a HEAD on the same connection: the refusal has its body.
  const std::string afterHead =
      ask(server.port, "HEAD /style.css HTTP/1.1\r\n" + hostLine +
                           "\r\nPOST /api/key HTTP/1.1\r\n" + hostLine +
                           "Origin: http://evil.example\r\nContent-Type: application/json\r\n\r\n");
  const std::string refused = bodyOf(afterHead);
  EXPECT_EQ(statusOf(refused), 403) << afterHead;
  EXPECT_EQ(objectOf(refused).value("error", ""),
            "changes are taken only from the page this server serves")
      << afterHead;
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
      {"a head of 12 KiB",
       "GET /api/state HTTP/1.1\r\n" + host + "X-Pad: " + std::string(12 * 1024, 'a') + "\r\n\r\n",
       200},
      {"an escape in lower case", "GET /f%6fnts/0.ttf HTTP/1.1\r\n" + host + "\r\n", 200},
      {"an escape in capitals", "GET /f%6Fnts/0.ttf HTTP/1.1\r\n" + host + "\r\n", 200},
      {"chunked in capitals",
       "POST /api/step HTTP/1.1\r\n" + host + asJson +
           "Transfer-Encoding: Chunked\r\n\r\nc\r\n{\"frames\":1}\r\n0\r\n\r\n",
       200},
      {"a body in gzip, a request behind it",
       "POST /api/step HTTP/1.1\r\n" + host + asJson + "Transfer-Encoding: gzip\r\n\r\n" + behind,
       501},
      {"a length, then chunked",
       "POST /api/step HTTP/1.1\r\n" + host + asJson +
           "Content-Length: 12\r\nTransfer-Encoding: chunked\r\n\r\n{\"frames\":1}",
       400},
      {"chunked, then a length",
       "POST /api/step HTTP/1.1\r\n" + host + asJson +
           "Transfer-Encoding: chunked\r\nContent-Length: 12\r\n\r\n{\"frames\":1}",
       400},
      {"HTTP/2.0", "GET /api/state HTTP/2.0\r\n" + host + "\r\n", 505},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each on its own connection, closed once its one request is answered.
    std::string wire = c.wire;
    wire.insert(wire.find("\r\n") + 2, "Connection: close\r\n");
    const std::string answer = testing_support::ask(port, wire, 5);
    EXPECT_EQ(testing_support::statusOf(answer), c.status) << answer.substr(0, 300);
    EXPECT_EQ(answer.find("HTTP/1.1 ", 1), std::string::npos)
        << "answered twice: " << answer.substr(0, 600);
  }
  EXPECT_EQ(get("/api/state").value("frame", -1), 1) << "only the chunked step ran";

  // The expectation is a token too, in any case: the client is told to go on.
  const std::string body = R"({"frames":1})";
  const std::string continued =
      testing_support::ask(port,
                           "POST /api/step HTTP/1.1\r\n" + host + asJson +
                               "Connection: close\r\nExpect: 100-Continue\r\n" +
                               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
                           5);
  EXPECT_EQ(continued.rfind("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 ", 0), 0u)
      << continued.substr(0, 300);
}

// A page file far bigger than the socket takes at once arrives whole and in order.
TEST_F(Limits, BigPageFileArrivesWhole) {
  std::string big;
  for (int line = 0; big.size() < 8 * 1024 * 1024; ++line)
    big += "// line " + std::to_string(line) + "\n";
  std::ofstream(root / "page" / "big.js", std::ios::binary) << big;
  start();
  // A slow build (tsan) on a busy machine may take a while to start sending it.
  const std::string answer = ask(
      server.port, "GET /big.js HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n", 60);
  EXPECT_EQ(statusOf(answer), 200) << answer.substr(0, 200);
  EXPECT_TRUE(bodyOf(answer) == big)
      << "got " << answer.size() << " bytes for a file of " << big.size();
}

}  // namespace
