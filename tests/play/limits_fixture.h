// trovelyn-web started as a test needs it, in a folder of the test's own
// with a game folder, a page folder of two files and, beside the page
// folder, a file that a link in it leads to; asked with raw bytes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "own_folders.h"
#include "raw_http.h"
#include "server_process.h"

namespace testing_support {

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline constexpr const char* kOldSettings = "[CONTROLS]\nOPEN=VK_F5\n";

class Limits : public ::testing::Test {
 protected:
  void SetUp() override {
    root = freshFolders("trovelyn-web-limits-");
    std::ofstream(root / "game" / "trovelyn.ini") << kOldSettings;
    std::ofstream(root / "page" / "index.html") << "<!doctype html>";
    std::ofstream(root / "page" / "style.css") << "p {}";
    std::ofstream(root / "secret.css") << "outside the page";
    std::filesystem::create_symlink(root / "secret.css", root / "page" / "leak.css");
  }

  void start(void (*inChild)() = nullptr) {
    server =
        testing_support::startServer({"--stepped", "--port", "0", "--dir", (root / "game").string(),
                                      "--page", (root / "page").string()},
                                     inChild);
    ASSERT_NE(server.port, 0) << server.firstLine;
    host = "127.0.0.1:" + std::to_string(server.port);
  }

  void TearDown() override {
    testing_support::stopServer(server);
    std::filesystem::remove_all(root);
  }

  std::string request(const std::string& line, const std::string& headers = "",
                      const std::string& body = "") {
    std::string text = line + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n" + headers;
    if (!body.empty()) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return ask(server.port, text + "\r\n" + body);
  }

  nlohmann::json state() { return objectOf(request("GET /api/state")); }

  std::size_t entries(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
  }

  std::filesystem::path root;
  testing_support::ServerProcess server;
  std::string host;
};

}  // namespace testing_support
