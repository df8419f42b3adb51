// trovelyn-web: the plugin on the testbed, played from a page in the browser.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game_thread.h"
#include "routes.h"

namespace {

namespace fs = std::filesystem;

void usage() {
  std::fprintf(stderr, "usage: trovelyn-web [--port N] [--dir DIR] [--stepped] [--page DIR]\n");
}

bool readPort(const char* text, int& port) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < 0 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

// The same flags again, with the folders as absolute paths and the port now
// in use, so the page's address stays.
void restart(const char* program, const web::ServerOptions& options, const fs::path& dir, bool ownDir,
             int port) {
  std::vector<std::string> args{program, "--port", std::to_string(port), "--page", options.pageDir};
  if (!ownDir) args.insert(args.end(), {"--dir", dir.string()});
  if (options.stepped) args.push_back("--stepped");
  std::vector<char*> pointers;
  for (auto& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  std::fflush(nullptr);
  execv("/proc/self/exe", pointers.data());
  std::perror("trovelyn-web: restart failed");
}

}  // namespace

int main(int argc, char** argv) {
  web::ServerOptions options;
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
    } else if (arg == "--stepped") {
      options.stepped = true;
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

  signal(SIGPIPE, SIG_IGN);  // a tab closed mid-answer is the server's to notice, not a reason to stop
  signal(SIGXFSZ, SIG_IGN);  // past a file-size limit a save fails with its reason, the server goes on
  web::startGame(options.stepped);
  int port = 0;
  const bool restartAsked = web::serve(options, port);
  if (!restartAsked) {
    web::stopGame();
    return 1;
  }
  restart(argv[0], options, dir, ownDir, port);
  return 1;
}
