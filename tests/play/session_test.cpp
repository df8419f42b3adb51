// What a replay says when a frame differs from its recording, and the
// recording's frames: only what changed, by frame number.
#include "session.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Each pair is parsed and compared whole. The answer is one line of text: the path to the first
// mismatch, then what the recording had and what the replay gave.
TEST(Session, FirstDifferenceNamesThePathAndBothValues) {
  struct Case {
    const char* expected;
    const char* found;
    // An empty string means the two states are equal, as in the last case.
    const char* says;
  };
  // Arrays of unequal length are reported by their sizes with the first surplus entry, not by an
  // index: two lines against one gives "missing", none against one blip gives "extra".
  const Case cases[] = {
      {R"({"lines":[{"text":"A"},{"text":"B"}]})", R"({"lines":[{"text":"A"},{"text":"C"}]})",
       R"(lines[1].text: expected "B", found "C")"},
      {R"({"lines":[{"text":"A"},{"text":"B"}]})", R"({"lines":[{"text":"A"}]})",
       R"(lines: expected 2 entries, found 1 (missing {"text":"B"}))"},
      {R"({"blips":[]})", R"({"blips":[{"number":7}]})",
       R"(blips: expected 0 entries, found 1 (extra {"number":7}))"},
      {R"({"player":{"x":1.5,"y":2.0}})", R"({"player":{"x":1.5,"y":-2.0}})",
       "player.y: expected 2.0, found -2.0"},
      {R"({"marker":null})", R"({"marker":{"x":1.0}})",
       R"(marker: expected null, found {"x":1.0})"},
      {R"({"player":{"x":1}})", R"({"player":{"x":1,"z":0}})", "player.z: not expected, found 0"},
      {R"({"lines":[{"text":"A"}]})", R"({"lines":[{"text":"A"}]})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The recording goes first and the replay second; swapped, "missing" and "extra" would change
    // places.
    EXPECT_EQ(web::firstDifference(json::parse(c.expected), json::parse(c.found)), c.says);
  }
}

TEST(Session, FramesRecordOnlyWhatChanged) {
  web::Session session;
  web::beginSession(session, "linux", "[CONTROLS]\n", {});
  const std::string menu = R"({"lines":[{"text":"Trovelyn"}],"player":{"x":0},"marker":null})";
  web::recordFrame(session, 16, menu);
  // The same state again still counts as a frame and a step, but adds no frame record.
  web::recordFrame(session, 17, menu);
  // Each inner pair starts with a string, so the json library builds an object from these braces,
  // not an array.
  web::recordInput(session, {{"do", "marker"}, {"x", 1}});
  web::recordFrame(session, 17,
                   R"({"lines":[{"text":"Trovelyn"}],"player":{"x":0},"marker":{"x":1}})");
  const json recorded = json::parse(web::sessionJson(session));
  EXPECT_EQ(recorded["frameCount"], 3);
  // Frames stand as bare milliseconds and inputs as objects, in the order they happened, so the
  // marker falls between the second and third frames.
  EXPECT_EQ(recorded["steps"], json::parse(R"([16, 17, {"do":"marker","x":1}, 17])"));
  // Indexing a const json array past its end is undefined, so the count must hold before the
  // records are read.
  ASSERT_EQ(recorded["frames"].size(), 2u);
  EXPECT_EQ(recorded["frames"][0]["n"], 1);
  EXPECT_EQ(recorded["frames"][0]["lines"], json::parse(R"([{"text":"Trovelyn"}])"));
  // Frame numbers start at 1 and count unrecorded frames too: frame 2 changed nothing, so the
  // second record has n 3 and just the marker.
  EXPECT_EQ(recorded["frames"][1], json::parse(R"({"n":3,"marker":{"x":1}})"));
}

// Every field the plugin shows is recorded when it changes, the settings a
// restart read with it.
TEST(Session, EveryObservableFieldAndTheRestartsSettingsRecorded) {
  web::Session session;
  web::beginSession(session, "linux", "", {});
  web::recordFrame(session, 16, R"({"logEnabled":1,"logLast":null})");
  web::recordRestart(session, "[SETTINGS]\nWRITE_COORDS=0\n");
  web::recordFrame(session, 16, R"({"logEnabled":0,"logLast":null})");
  const json recorded = json::parse(web::sessionJson(session));
  EXPECT_EQ(recorded["steps"][1],
            json::parse(R"({"do":"restart","settings":"[SETTINGS]\nWRITE_COORDS=0\n"})"));
  ASSERT_EQ(recorded["frames"].size(), 2u);
  // The restart resets neither the frame number nor the state compared against: logLast is still
  // null and so is left out.
  EXPECT_EQ(recorded["frames"][1], json::parse(R"({"n":2,"logEnabled":0})"));
}

// Version 2's layout: the header on the first line, then each step and each
// frame record on a line of its own, a line break inside a value escaped.
TEST(Session, EachStepAndFrameRecordIsALineOfItsOwn) {
  web::Session empty;
  web::beginSession(empty, "linux", "", {});
  web::Session played;
  web::beginSession(played, "linux", "[CONTROLS]\r\n", {"1, 2f"});
  // This state names just the marker, yet the first record lists every observable field, the
  // absent ones as null.
  web::recordFrame(played, 16, R"({"marker":null})");
  web::recordInput(played, {{"do", "marker"}, {"x", 1}});
  web::recordRestart(played, "OPEN=VK_F6\n");
  web::recordFrame(played, 17, R"({"marker":{"x":1}})");
  // The cases hold references, so both sessions must be complete before this and outlive the loop.
  const struct {
    const web::Session& session;
    // The match is byte for byte; the json library sorts object keys, which puts "n" between
    // "marker" and "player".
    const char* text;
  } cases[] = {
      {empty,
       R"text({"format":"trovelyn-session","frameCount":0,"host":"linux","log":[],"settings":"","version":2,
"steps":[
],
"frames":[
]}
)text"},
      {played,
       R"text({"format":"trovelyn-session","frameCount":2,"host":"linux","log":["1, 2f"],"settings":"[CONTROLS]\r\n","version":2,
"steps":[
16,
{"do":"marker","x":1},
{"do":"restart","settings":"OPEN=VK_F6\n"},
17
],
"frames":[
{"bindings":null,"blips":null,"calls":null,"ground":null,"lines":null,"logCount":null,"logEnabled":null,"logLast":null,"marker":null,"n":1,"player":null,"screen":null},
{"marker":{"x":1},"n":2}
]}
)text"},
  };
  for (const auto& c : cases) EXPECT_EQ(web::sessionJson(c.session), c.text);
}

TEST(Session, StateLinesSplitIntoFrameTickAndTheRest) {
  // The tick below is 10000 short of 2^32, too large for a signed 32-bit integer.
  std::uint64_t frame = 0;
  std::uint32_t tick = 0;
  std::string rest;
  ASSERT_TRUE(web::splitState(R"({"frame":12,"tick":4294957296,"lines":[]})", frame, tick, rest));
  EXPECT_EQ(frame, 12u);
  EXPECT_EQ(tick, 4294957296u);
  EXPECT_EQ(rest, R"({"lines":[]})");
  // A line without frame and tick, such as an error answer, is refused.
  EXPECT_FALSE(web::splitState(R"({"error":"unknown command"})", frame, tick, rest));
}

// A session starts from the game folder's settings and position log, which
// its replay puts back before the first step.
TEST(Session, TheFoldersSettingsAndLogComeFirst) {
  web::Session session;
  web::beginSession(session, "wine", "[CONTROLS]\nOPEN=VK_F6\n",
                    {"1, 2f, 3f, 4f, 5f", "6, 7f, 8f, 9f, 10f"});
  const json recorded = json::parse(web::sessionJson(session));
  EXPECT_EQ(recorded["host"], "wine");
  EXPECT_EQ(recorded["settings"], "[CONTROLS]\nOPEN=VK_F6\n");
  EXPECT_EQ(recorded["log"], json({"1, 2f, 3f, 4f, 5f", "6, 7f, 8f, 9f, 10f"}));
  // The settings and log belong to the header and count as no frame.
  EXPECT_EQ(recorded["frameCount"], 0);
}

}  // namespace
