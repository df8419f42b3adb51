// The HTTP side: the page's files, its fonts and the API, on 127.0.0.1.
#pragma once

#include <string>

namespace web {

struct ServerOptions {
  int port = 0;           // 0: a free one
  std::string pageDir;    // absolute
  bool stepped = false;
};

// Serves until the process ends; false (with a message on stderr) when it
// cannot listen. boundPort is the port used.
bool serve(const ServerOptions& options, int& boundPort);

}  // namespace web
