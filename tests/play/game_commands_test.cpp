// trovelyn-game itself, driven line by line as the server and the replay
// drive it: what the page's controls change, the position log as the plugin
// writes it, and the commands it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Game : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("trovelyn-game-test-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  void TearDown() override {
    web::stopGameProcess(game);
    fs::remove_all(dir);
  }

  void write(const char* name, const std::string& text, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream file(dir / name, std::ios::binary | mode);
    file << text;
  }

  json start() {
    std::string first, error;
    if (!web::startGameProcess(game, web::gameCommand(false, ""), dir.string(), first, error)) {
      ADD_FAILURE() << "the game did not start: " << error;
      return {};
    }
    return json::parse(first, nullptr, false);
  }

  json ask(const json& command) {
    std::string answer;
    if (!web::askGame(game, command.dump(), answer)) {
      ADD_FAILURE() << command.dump() << ": no answer";
      return {};
    }
    return json::parse(answer, nullptr, false);
  }

  fs::path dir;
  web::GameProcess game;
};

// The player gets in and out where they stand, facing the way they faced;
// the vehicle's own place and heading are left behind.
TEST_F(Game, GettingInAndOutKeepsWhereThePlayerStandsAndFaces) {
  start();
  const json world = json::parse(R"({"tick":5000,
      "ped":{"x":10.5,"y":-20,"z":30,"heading":90,"placed":true,"placedAt":4000},
      "vehicle":{"x":-500,"y":600,"z":7,"heading":180,"placed":false,"placedAt":0},
      "inVehicle":false,"width":1280,"height":720,"ground":1,"mapBlips":[]})");
  const json standing =
      json::parse(R"({"x":10.5,"y":-20.0,"z":30.0,"heading":90.0,"inVehicle":false})");
  EXPECT_EQ(ask({{"do", "restore"}, {"world", world}})["player"], standing);
  json driving = standing;
  driving["inVehicle"] = true;
  EXPECT_EQ(ask({{"do", "world"}, {"inVehicle", true}})["player"], driving);
  EXPECT_EQ(ask({{"do", "world"}, {"inVehicle", true}})["player"], driving) << "in it already";
  EXPECT_EQ(ask({{"do", "world"}, {"inVehicle", false}})["player"], standing);
}

// coordinates.txt is read again whenever it changes, its lines without
// their CR; a log deleted while the game runs is an empty one.
TEST_F(Game, ThePositionLogAsItIsNow) {
  write("coordinates.txt", "1, 10f, 20f, 30f, 0f\r\n2, -5f, 6f, 0f, 90f\r\n");
  const json first = start();
  EXPECT_EQ(first["logCount"], 2);
  EXPECT_EQ(first["logLast"], "2, -5f, 6f, 0f, 90f");

  write("coordinates.txt", "3, 7f, 8f, 9f, 180f\r\n", std::ios::app);
  const json more = ask({{"do", "state"}});
  EXPECT_EQ(more["logCount"], 3);
  EXPECT_EQ(more["logLast"], "3, 7f, 8f, 9f, 180f");

  fs::remove(dir / "coordinates.txt");
  const json gone = ask({{"do", "state"}});
  EXPECT_EQ(gone["logCount"], 0);
  EXPECT_EQ(gone["logLast"], nullptr);
}

// A frame lasts 1 to 1000 ms; anything else the game does not take gets an
// error naming it, and the game goes on.
TEST_F(Game, CommandsItDoesNotTakeAreRefusedByName) {
  EXPECT_EQ(start()["tick"], 1000);
  const std::pair<json, const char*> refused[] = {
      {{{"do", "frame"}, {"ms", 0}}, "a frame lasts 1 to 1000 ms"},
      {{{"do", "frame"}, {"ms", 1001}}, "a frame lasts 1 to 1000 ms"},
      {{{"do", "frame"}}, "a frame lasts 1 to 1000 ms"},
      {{{"do", "frame"}, {"ms", "many"}}, "a field of the command is of the wrong type"},
      {{{"do", 5}}, "a field of the command is of the wrong type"},
      {{{"do", "dance"}}, "unknown command \"dance\""},
      {json::array({"frame"}), "unknown command \"\""},
      {{{"do", "restore"}, {"world", {{"tick", 5}}}}, "not a saved world"},
  };
  for (const auto& [command, error] : refused)
    EXPECT_EQ(ask(command), (json{{"error", error}})) << command.dump();
  const json longest = ask({{"do", "frame"}, {"ms", 1000}});
  EXPECT_EQ(longest["frame"], 1);
  EXPECT_EQ(longest["tick"], 2000);
}

// Lines that end in CR LF, as a file of commands written on Windows has
// them: each command is taken, and a blank line gets no answer, so every
// answer still belongs to its command.
TEST_F(Game, CommandLinesMayEndInCrLf) {
  start();
  std::string answer;
  ASSERT_TRUE(web::askGame(game, "{\"do\":\"clock\",\"tick\":5000}\r", answer));
  EXPECT_EQ(json::parse(answer, nullptr, false)["tick"], 5000) << answer;
  ASSERT_TRUE(web::askGame(game, "\r\n{\"do\":\"state\"}\r", answer));
  EXPECT_EQ(json::parse(answer, nullptr, false)["tick"], 5000) << answer;
  ASSERT_TRUE(web::askGame(game, "{\"do\":\"dance\"}\r", answer));
  EXPECT_EQ(answer, R"({"error":"unknown command \"dance\""})");
}

}  // namespace
