// trovelyn-web: the plugin on the testbed, played from a page in the browser.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game_client.h"
#include "routes.h"

namespace {

namespace fs = std::filesystem;

void usage() {
  std::fprintf(stderr, "usage: trovelyn-web [--port N] [--dir DIR] [--stepped] [--wine] [--page DIR]\n");
}

bool readPort(const char* text, int& port) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < 0 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  web::ServerOptions options;
  web::GameOptions game;
  options.pageDir = TROVELYN_WEB_PAGE_DIR;
  fs::path dir = TROVELYN_WEB_GAME_DIR;
  bool ownDir = true;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    const bool hasValue = k + 1 < argc;
    if (arg == "--port" && hasValue && readPort(argv[k + 1], options.port)) {
      ++k;
    } else if (arg == "--dir" && hasValue) {
      dir = argv[++k];
      ownDir = false;
    } else if (arg == "--page" && hasValue) {
      options.pageDir = argv[++k];
    } else if (arg == "--game" && hasValue) {
      game.game = argv[++k];
    } else if (arg == "--stepped") {
      options.stepped = game.stepped = true;
    } else if (arg == "--wine") {
      game.wine = true;
    } else {
      usage();
      return 2;
    }
  }

  std::error_code failed;
  options.pageDir = fs::absolute(options.pageDir).string();
  dir = fs::absolute(dir);
  fs::create_directories(dir, failed);
  if (ownDir && !fs::exists(dir / "trovelyn.ini"))
    fs::copy_file(TROVELYN_SOURCE_INI, dir / "trovelyn.ini", failed);
  fs::current_path(dir, failed);
  if (failed) {
    std::fprintf(stderr, "trovelyn-web: cannot use the game folder %s: %s\n", dir.c_str(),
                 failed.message().c_str());
    return 1;
  }

  signal(SIGPIPE, SIG_IGN);  // a tab or a game gone mid-answer is the server's to notice, not a reason to stop
  signal(SIGXFSZ, SIG_IGN);  // past a file-size limit a save fails with its reason, the server goes on
  std::string error;
  // The page is served once the game has its first state, so no request finds none.
  if (!web::startGame(game, error)) {
    std::fprintf(stderr, "trovelyn-web: the game did not start: %s\n", error.c_str());
    return 1;
  }
  int port = 0;
  const bool served = web::serve(options, port);
  web::stopGame();
  return served ? 0 : 1;
}
