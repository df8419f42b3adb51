// The requests the server refuses before routing, and the ones it must not.
#include "request_guard.h"

#include <gtest/gtest.h>

namespace {

// The port the server counts as its own. Two Host cases sit close to it: 8124, and 81234, which
// starts with the same digits.
constexpr int kPort = 8123;

struct Case {
  const char* name;
  // In order: method, path, Host, Origin and Content-Type. An empty string stands for a header
  // that was not sent.
  web::RequestHead head;
  int status;  // 0: answered
};

// Each refused case breaks one rule, so its status shows which check caught it: 400 for a control
// character in the path, 403 for a foreign Host or Origin, 415 for the wrong body type. Origin
// counts for POST, PUT and DELETE but not for GET; an empty one passes, as curl sends none, while
// the text null does not. POST needs application/json, in capitals or with a charset too, and PUT
// takes text/plain. The path with a NUL is given its length, 10 + 1 + 5 = 16, because a plain
// literal would end at the NUL.
const Case kCases[] = {
    {"own address", {"GET", "/api/state", "127.0.0.1:8123", "", ""}, 0},
    {"localhost", {"GET", "/", "localhost:8123", "", ""}, 0},
    {"IPv6 loopback", {"GET", "/", "[::1]:8123", "", ""}, 0},
    {"rebound name", {"GET", "/api/settings", "evil.example:8123", "", ""}, 403},
    {"no Host", {"GET", "/api/settings", "", "", ""}, 403},
    {"own name, other port", {"GET", "/", "127.0.0.1:8124", "", ""}, 403},
    {"own name without port", {"GET", "/", "localhost", "", ""}, 403},
    {"name with our name as prefix", {"GET", "/", "localhost:81234", "", ""}, 403},
    {"own name, no colon before the port", {"GET", "/", "localhost#8123", "", ""}, 403},
    {"own name as a suffix", {"GET", "/", "evil.localhost:8123", "", ""}, 403},
    {"NUL in the path",
     {"GET", std::string_view("/style.css\0.html", 16), "localhost:8123", "", ""},
     400},
    {"line feed in the path", {"GET", "/a\nb", "localhost:8123", "", ""}, 400},
    {"DEL in the path", {"GET", "/a\x7f", "localhost:8123", "", ""}, 400},
    {"UTF-8 in the path", {"GET", "/caf\xc3\xa9", "localhost:8123", "", ""}, 0},
    {"post from curl", {"POST", "/api/key", "127.0.0.1:8123", "", "application/json"}, 0},
    {"post from the page",
     {"POST", "/api/key", "127.0.0.1:8123", "http://127.0.0.1:8123", "application/json"},
     0},
    {"post from the page by name",
     {"POST", "/api/step", "localhost:8123", "http://localhost:8123",
      "application/json; charset=UTF-8"},
     0},
    {"media type in capitals", {"POST", "/api/step", "localhost:8123", "", "Application/JSON"}, 0},
    {"post from another site",
     {"POST", "/api/key", "127.0.0.1:8123", "https://evil.example", "application/json"},
     403},
    {"post from another port",
     {"POST", "/api/key", "127.0.0.1:8123", "http://127.0.0.1:9000", "application/json"},
     403},
    {"post from an opaque origin",
     {"POST", "/api/key", "127.0.0.1:8123", "null", "application/json"},
     403},
    {"own origin over https",
     {"POST", "/api/key", "127.0.0.1:8123", "https://127.0.0.1:8123", "application/json"},
     403},
    {"delete from another site",
     {"DELETE", "/api/marker", "127.0.0.1:8123", "http://evil.example", ""},
     403},
    {"delete from curl", {"DELETE", "/api/marker", "127.0.0.1:8123", "", ""}, 0},
    {"a get names no origin check",
     {"GET", "/api/state", "127.0.0.1:8123", "http://evil.example", ""},
     0},
    {"form post",
     {"POST", "/api/key", "127.0.0.1:8123", "", "application/x-www-form-urlencoded"},
     415},
    {"multipart post",
     {"POST", "/api/marker", "127.0.0.1:8123", "", "multipart/form-data; boundary=x"},
     415},
    {"text/plain post", {"POST", "/api/key", "127.0.0.1:8123", "", "text/plain"}, 415},
    {"post without a type", {"POST", "/api/pause", "127.0.0.1:8123", "", ""}, 415},
    {"json as a prefix", {"POST", "/api/pause", "127.0.0.1:8123", "", "application/jsonx"}, 415},
    {"settings as text",
     {"PUT", "/api/settings", "127.0.0.1:8123", "", "text/plain; charset=utf-8"},
     0},
    {"settings from the page",
     {"PUT", "/api/settings", "localhost:8123", "http://localhost:8123", "text/plain"},
     0},
    {"settings from another site",
     {"PUT", "/api/settings", "127.0.0.1:8123", "http://evil.example", "text/plain"},
     403},
    {"settings as a form",
     {"PUT", "/api/settings", "127.0.0.1:8123", "", "application/x-www-form-urlencoded"},
     415},
};

// Needs no running server: checkRequest decides from the head and the port it is given.
TEST(RequestGuard, RefusesWhatDoesNotComeFromTheOwnPage) {
  for (const Case& c : kCases) {
    const web::Verdict verdict = web::checkRequest(c.head, kPort);
    EXPECT_EQ(verdict.status, c.status) << c.name << ": " << verdict.message;
    // A message goes with a refusal and only with one: an answered request must leave it empty,
    // and a refusal without a reason fails too.
    EXPECT_EQ(verdict.message.empty(), c.status == 0) << c.name;
  }
}

// The whole text is compared, so a change to its wording or to the accepted hosts has to be made
// here too. The port in it must match kPort.
TEST(RequestGuard, ForeignHostIsToldTheNamesToUse) {
  EXPECT_EQ(web::checkRequest({"GET", "/", "evil.example:8123", "", ""}, kPort).message,
            "this server answers only at 127.0.0.1:8123, localhost:8123 or [::1]:8123");
}

}  // namespace
