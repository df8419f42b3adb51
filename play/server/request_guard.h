// Which requests the server answers at all: only those addressed to its own
// names, changes only from its own page, and JSON only where JSON is taken.
// A web site the person visits could otherwise drive the game (a form or
// text/plain post needs no preflight) or, through DNS rebinding, read and
// rewrite the settings. Run once per request, before routing, on its head.
#pragma once

#include <string>
#include <string_view>

namespace web {

struct RequestHead {
  std::string_view method, path;     // path percent-decoded
  std::string_view host;             // empty: none sent
  std::string_view origin;           // empty: none sent (curl, the tests)
  std::string_view contentType;      // empty: none sent
};

// status 0: answer it; otherwise refuse with status and message.
struct Verdict {
  int status = 0;
  std::string message;
};
Verdict checkRequest(const RequestHead& head, int port);

}  // namespace web
