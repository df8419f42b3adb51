// trovelyn-web: the plugin on the testbed, played from a page in the browser.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "server.h"

namespace {

namespace fs = std::filesystem;

void usage() {
  std::fprintf(stderr,
               "usage: trovelyn-web [--port N] [--dir DIR] [--stepped] [--wine] [--game PROGRAM] "
               "[--page DIR]\n");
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
  options.pageDir = TROVELYN_WEB_PAGE_DIR;
  options.sourceIni = TROVELYN_SOURCE_INI;
  fs::path dir;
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
      options.game.game = argv[++k];
    } else if (arg == "--stepped") {
      options.game.stepped = true;
    } else if (arg == "--wine") {
      options.game.wine = true;
    } else {
      usage();
      return 2;
    }
  }
  // Each build plays in a folder of its own, so their settings and logs stay apart.
  if (ownDir) dir = options.game.wine ? TROVELYN_WINE_GAME_DIR : TROVELYN_WEB_GAME_DIR;

  std::error_code failed;
  options.pageDir = fs::absolute(options.pageDir).string();
  dir = fs::absolute(dir);
  fs::create_directories(dir, failed);
  if (ownDir && !fs::exists(dir / "trovelyn.ini"))
    fs::copy_file(options.sourceIni, dir / "trovelyn.ini", failed);
  fs::current_path(dir, failed);
  if (failed) {
    std::fprintf(stderr, "trovelyn-web: cannot use the game folder %s: %s\n", dir.c_str(),
                 failed.message().c_str());
    return 1;
  }
  signal(
      SIGPIPE,
      SIG_IGN);  // a tab or a game gone mid-answer is the server's to notice, not a reason to stop
  signal(SIGXFSZ,
         SIG_IGN);  // past a file-size limit a save fails with its reason, the server goes on
  return web::runServer(options);
}
