// trovelyn-web's server: one io_context on one thread serves the page, the
// API and the tabs' WebSockets on 127.0.0.1 (and [::1]) and supervises the game.
#pragma once

#include <string>

#include "game.h"

namespace web {

struct ServerOptions {
  int port = 0;           // 0: a free one
  std::string pageDir;    // the page's files
  std::string sourceIni;  // the shipped trovelyn.ini
  GameOptions game;
};

// Serves until SIGINT or SIGTERM; the process's exit status (1, with the
// reason on stderr, when it cannot listen or the game does not start).
int runServer(const ServerOptions& options);

}  // namespace web
