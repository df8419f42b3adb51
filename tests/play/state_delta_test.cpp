// A tab's frames: the whole state once, then only what changed.
#include "state_delta.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// The tick follows the frame at 16 ms each, so frame 3 has tick 48 and frame 61 has 976. Lines and
// calls are given as JSON text.
json state(int frame, const char* lines, const char* calls = "[]") {
  return json{{"frame", frame},
              {"tick", frame * 16},
              {"lines", json::parse(lines)},
              {"calls", json::parse(calls)},
              {"marker", nullptr}};
}

// The message's type and its state.
std::pair<std::string, json> read(const std::string& message) {
  // Parsing an empty message would throw, so the tests compare silence with "" directly instead of
  // passing it through here.
  const json parsed = json::parse(message);
  return {parsed["type"], parsed["state"]};
}

TEST(StateDelta, WholeStateFirstThenOnlyTheChanges) {
  web::DeltaStream stream;
  auto [name, first] = read(web::nextMessage(stream, state(1, R"(["a"])", R"(["call"])"), 0));
  EXPECT_EQ(name, "frame");
  EXPECT_EQ(first["lines"], json::parse(R"(["a"])"));
  EXPECT_FALSE(first.contains("calls")) << "no calls to a tab that does not show them";

  // Frame, tick and calls have all moved on, but for a tab without calls none of these is a reason
  // to send 16 ms after the last message.
  EXPECT_EQ(web::nextMessage(stream, state(2, R"(["a"])", R"(["other"])"), 16), "")
      << "nothing new";
  auto [deltaName, delta] = read(web::nextMessage(stream, state(3, R"(["b"])"), 32));
  EXPECT_EQ(deltaName, "delta");
  EXPECT_EQ(delta, json::parse(R"({"frame":3,"tick":48,"lines":["b"]})"));
  EXPECT_EQ(web::nextMessage(stream, state(4, R"(["b"])"), 48), "");
}

TEST(StateDelta, HeartbeatAtMostOnceASecondWhileOnlyTheClockMoves) {
  web::DeltaStream stream;
  web::nextMessage(stream, state(1, "[]"), 0);
  // One millisecond short of the wait is silent; on time, a delta carries the clock alone. That
  // heartbeat starts a new wait, so frame 62 stays unsent 500 ms later.
  EXPECT_EQ(web::nextMessage(stream, state(50, "[]"), web::kHeartbeatMs - 1), "");
  EXPECT_EQ(read(web::nextMessage(stream, state(61, "[]"), web::kHeartbeatMs)).second,
            json::parse(R"({"frame":61,"tick":976})"));
  EXPECT_EQ(web::nextMessage(stream, state(62, "[]"), web::kHeartbeatMs + 500), "");
  EXPECT_EQ(web::nextMessage(stream, state(61, "[]"), 3 * web::kHeartbeatMs), "")
      << "the same frame again";
}

TEST(StateDelta, CallsOnlyForATabThatAsks) {
  web::DeltaStream stream;
  stream.withCalls = true;
  EXPECT_TRUE(
      read(web::nextMessage(stream, state(1, "[]", R"(["x"])"), 0)).second.contains("calls"));
  EXPECT_EQ(read(web::nextMessage(stream, state(2, "[]", R"(["y"])"), 16)).second["calls"],
            json::parse(R"(["y"])"));
}

TEST(StateDelta, AFieldThatAppearsOrChangesToNullIsSent) {
  const json before = json::parse(R"({"marker": {"x": 1}, "log": []})");
  // A change to null is sent as an explicit null, since a field left out of a delta means it is
  // unchanged.
  EXPECT_EQ(web::stateDelta(before, json::parse(R"({"marker": null, "log": []})")),
            json::parse(R"({"marker": null})"));
  EXPECT_EQ(
      web::stateDelta(before, json::parse(R"({"marker": {"x": 1}, "log": [], "logCount": 2})")),
      json::parse(R"({"logCount": 2})"));
}

}  // namespace
