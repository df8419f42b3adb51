// trovelyn-web in folders of the test's own, and how long things took.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "http_client.h"
#include "server_process.h"

namespace testing_support {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A folder of this process's own, named from prefix, with an empty game
// folder and page folder in it.
inline std::filesystem::path freshFolders(const std::string& prefix) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "game");
  std::filesystem::create_directories(root / "page");
  return root;
}

// trovelyn-web in folders of the test's own: its game's, its page's, and
// its game may be a stand-in script around the real one.
class OwnFolders : public ::testing::Test {
 protected:
  void SetUp() override { root = freshFolders("trovelyn-web-own-"); }

  void start(std::vector<std::string> args) {
    args.insert(args.end(), {"--stepped", "--port", "0", "--dir", (root / "game").string()});
    const auto started = Clock::now();
    server = testing_support::startServer(args, nullptr, (root / "stderr").string());
    startedIn = secondsSince(started);
    ASSERT_NE(server.port, 0) << server.firstLine << testing_support::serverErrors(server);
    client = testing_support::httpClient(server.port);
    client.timeoutSeconds = 30;
  }

  // The game: a script around the real one, which it names $REAL.
  void startWithGame(const std::string& script) {
    const std::filesystem::path game = root / "game.sh";
    const std::string real =
        (std::filesystem::path(TROVELYN_WEB).parent_path() / "trovelyn-game").string();
    std::ofstream(game) << "#!/bin/sh\nREAL='" << real << "'\n" << script;
    std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    start({"--game", game.string()});
  }

  void TearDown() override {
    testing_support::stopServer(server);
    std::filesystem::remove_all(root);
  }

  std::filesystem::path root;
  testing_support::ServerProcess server;
  testing_support::HttpClient client;
  double startedIn = 0;
};

}  // namespace testing_support
