// The game's log of positions as the real trovelyn-web gives it: counted in
// each frame, its lines on request.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "limits_fixture.h"

namespace {

using namespace testing_support;
using nlohmann::json;

TEST_F(Limits, FramesCountTheLogAndItsLinesComeOnRequest) {
  // A log from the Windows game has CR LF line ends.
  std::ofstream(root / "game" / "coordinates.txt") << "1, 2f, 3f, 4f, 5f\r\n6, 7f, 8f, 9f, 10f\r\n";
  start();
  EXPECT_EQ(
      statusOf(request("POST /api/step", "Content-Type: application/json\r\n", R"({"frames":1})")),
      200);
  const json frame = state();
  EXPECT_EQ(frame.value("logCount", -1), 2);
  EXPECT_EQ(frame.value("logLast", ""), "6, 7f, 8f, 9f, 10f");
  EXPECT_FALSE(frame.contains("log"));
  EXPECT_EQ(objectOf(request("GET /api/log")).value("lines", json()),
            json({"1, 2f, 3f, 4f, 5f", "6, 7f, 8f, 9f, 10f"}));
}

}  // namespace
