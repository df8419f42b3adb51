// Which requests the server answers at all: only those addressed to its own
// names, changes only from its own page, and JSON only where JSON is taken.
// A web site the person visits could otherwise drive the game (a form or
// text/plain post needs no preflight) or, through DNS rebinding, read and
// rewrite the settings. Run once per request, before routing, on its head.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

struct RequestHead {
  std::string_view method, path;  // path percent-decoded
  std::string_view host;          // empty: none sent
  std::string_view origin;        // empty: none sent (curl, the tests)
  std::string_view contentType;   // empty: none sent
};

// status 0: answer it; otherwise refuse with status and message.
struct Verdict {
  int status = 0;
  std::string message;
};
// listensOnIpv6: the server listens on [::1] too, so that name is its own.
Verdict checkRequest(const RequestHead& head, int port, bool listensOnIpv6 = true);

// An Origin of the page this server serves: http:// and one of its own names.
bool isOwnOrigin(std::string_view origin, int port, bool listensOnIpv6 = true);

// Headers for every answer: no other site may show the page in a frame (and
// have it clicked), and the page runs only its own scripts, styles, fonts and
// WebSocket.
std::vector<std::pair<std::string, std::string>> securityHeaders(int port);

}  // namespace web
