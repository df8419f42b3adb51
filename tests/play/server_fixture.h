// A test with trovelyn-web of its own on a free port, a game folder of its
// own and a client that asks it as the page does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "http_client.h"
#include "server_process.h"

namespace testing_support {

// An answer's body as a JSON object; an empty one when it is none, so a
// missing field fails a check instead of throwing.
inline nlohmann::json bodyObject(const Answer& answer) {
  nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
  return body.is_object() ? body : nlohmann::json::object();
}

class Server : public ::testing::Test {
 protected:
  virtual bool stepped() const { return true; }

  void SetUp() override {
    dir =
        std::filesystem::temp_directory_path() / ("trovelyn-web-smoke-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::vector<std::string> args{"--port", "0", "--dir", dir.string()};
    if (stepped()) args.insert(args.begin(), "--stepped");
    server = startServer(args, nullptr, dir.string() + ".stderr");
    ASSERT_NE(server.port, 0) << server.firstLine << serverErrors(server);
    port = server.port;
    client = httpClient(port);
  }

  void TearDown() override {
    stopServer(server);
    const std::string errors = serverErrors(server);
    if (HasFailure() && !errors.empty()) std::cerr << "trovelyn-web said:\n" << errors;
    std::filesystem::remove(server.errorFile);
    std::filesystem::remove_all(dir);
  }

  // An answer's JSON once its status is checked; null when there is none.
  nlohmann::json jsonOf(const Answer& answer, const std::string& what, int status) {
    if (!answer) {
      ADD_FAILURE() << what << ": " << answer.error;
      return {};
    }
    EXPECT_EQ(answer.status, status) << what << ": " << answer.body.substr(0, 300);
    return nlohmann::json::parse(answer.body, nullptr, false);
  }

  nlohmann::json post(const char* path, const std::string& body, int status = 200) {
    const Answer answer =
        request(client, "POST", path, body, {{"Content-Type", "application/json"}});
    if (answer) {
      EXPECT_EQ(fieldOf(answer, "Content-Type"), "application/json") << path;
    }
    return jsonOf(answer, std::string(path) + " " + body, status);
  }

  nlohmann::json get(const char* path, int status = 200) {
    return jsonOf(request(client, "GET", path), path, status);
  }

  nlohmann::json put(const std::string& ini, int status = 200) {
    return jsonOf(request(client, "PUT", "/api/settings", ini, {{"Content-Type", "text/plain"}}),
                  "PUT /api/settings", status);
  }

  std::vector<std::string> highlighted(const nlohmann::json& state) {
    std::vector<std::string> found;
    for (const auto& line : state["lines"])
      if (line["r"] == 246 && line["g"] == 156 && line["b"] == 8) found.push_back(line["text"]);
    return found;
  }

  std::vector<std::string> texts(const nlohmann::json& state) {
    std::vector<std::string> found;
    for (const auto& line : state["lines"]) found.push_back(line["text"]);
    return found;
  }

  // A key (F5, the open key, unless named) down for 60 ms, then long enough
  // for the menu to read keys again.
  nlohmann::json tapKey(const char* code = "F5") {
    post("/api/key", nlohmann::json{{"type", "keydown"}, {"code", code}, {"key", code}}.dump());
    post("/api/step", R"({"ms":60})");
    post("/api/key", nlohmann::json{{"type", "keyup"}, {"code", code}, {"key", code}}.dump());
    return post("/api/step", R"({"ms":300})");
  }

  std::filesystem::path dir;
  ServerProcess server;
  int port = 0;
  HttpClient client;
};

}  // namespace testing_support
