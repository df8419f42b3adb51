// Request bodies: what each reader takes, and a sentence for what it doesn't.
#include "requests.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Reader = std::function<bool(const std::string&, std::string&)>;

// Checks the functions that turn request bodies into typed values. A table pairs each bad body
// with the reader that must refuse it and the exact sentence it must give, and one loop runs the
// whole table. The small functions below make that possible: each supplies an output object of its
// own, so that readers with different output types share one signature. The good bodies are then
// read directly, with their fields compared, often into an output that an earlier call has filled.
// The settings text has its own table, which mixes accepted and refused bytes.
struct BadBody {
  const char* request;
  Reader read;
  const char* body;
  const char* error;
};

// The event is dropped on return: for a bad body only the verdict and the sentence matter.
bool key(const std::string& body, std::string& error) {
  web::KeyEvent event;
  return web::readKeyEvent(body, event, error);
}
bool step(const std::string& body, std::string& error) {
  web::StepRequest request;
  return web::readStep(body, request, error);
}
bool pause(const std::string& body, std::string& error) {
  bool paused = false;
  return web::readPause(body, paused, error);
}
bool marker(const std::string& body, std::string& error) {
  tb::Vec3 at{};
  return web::readMarker(body, at, error);
}
bool world(const std::string& body, std::string& error) {
  web::WorldChange change;
  return web::readWorld(body, change, error);
}
bool clock(const std::string& body, std::string& error) {
  std::uint32_t tick = 0;
  return web::readClock(body, tick, error);
}

TEST(Requests, BadBodiesAreAnsweredWithTheirFault) {
  // Some rows show more than one wrong value. Giving both "frames" and "ms" gets the same sentence
  // as giving neither, a field of an unknown name counts as nothing given, and a good "inVehicle"
  // does not rescue a bad "ground". Bodies here are C strings, so none can hold a NUL byte.
  const BadBody cases[] = {
      {"key", key, "{\"type\":", "the body is not valid JSON"},
      {"key", key, "", "the body is not valid JSON"},
      {"key", key, "[1,2]", "the body must be a JSON object"},
      {"key", key, R"({"type":"keypress","code":"KeyA"})",
       "\"type\" must be \"keydown\" or \"keyup\""},
      {"key", key, R"({"code":"KeyA"})", "\"type\" must be \"keydown\" or \"keyup\""},
      {"key", key, R"({"type":"keydown"})", "\"code\" must be the KeyboardEvent's code, a string"},
      {"key", key, R"({"type":"keydown","code":65})",
       "\"code\" must be the KeyboardEvent's code, a string"},
      {"key", key, R"({"type":"keyup","code":"KeyA","repeat":"no"})",
       "\"repeat\" must be true or false"},
      {"key", key, R"({"type":"keyup","code":"KeyA","altKey":1})",
       "\"altKey\" must be true or false"},
      {"step", step, "{}", "give either \"frames\" or \"ms\""},
      {"step", step, R"({"frames":1,"ms":16})", "give either \"frames\" or \"ms\""},
      {"step", step, R"({"frames":0})", "\"frames\" must be a whole number from 1 to 36000"},
      {"step", step, R"({"frames":-2})", "\"frames\" must be a whole number from 1 to 36000"},
      {"step", step, R"({"frames":1.5})", "\"frames\" must be a whole number from 1 to 36000"},
      {"step", step, R"({"frames":"3"})", "\"frames\" must be a whole number from 1 to 36000"},
      {"step", step, R"({"frames":36001})", "\"frames\" must be a whole number from 1 to 36000"},
      {"step", step, R"({"ms":600001})", "\"ms\" must be a whole number from 1 to 600000"},
      {"pause", pause, "{}", "\"paused\" must be true or false"},
      {"pause", pause, R"({"paused":"yes"})", "\"paused\" must be true or false"},
      {"marker", marker, R"({"x":1})", "\"y\" must be a number between -1000000 and 1000000"},
      {"marker", marker, R"({"x":"1","y":2})",
       "\"x\" must be a number between -1000000 and 1000000"},
      {"marker", marker, R"({"x":1e9,"y":2})",
       "\"x\" must be a number between -1000000 and 1000000"},
      {"marker", marker, R"({"x":1,"y":2,"z":null})",
       "\"z\" must be a number between -1000000 and 1000000"},
      {"world", world, "{}", "give \"inVehicle\", \"resolution\" or \"ground\""},
      {"world", world, R"({"colour":"red"})", "give \"inVehicle\", \"resolution\" or \"ground\""},
      {"world", world, R"({"inVehicle":1})", "\"inVehicle\" must be true or false"},
      {"world", world, R"({"resolution":"4k"})",
       "\"resolution\" must be \"720p\", \"1080p\" or \"tiny\""},
      {"world", world, R"({"resolution":720})",
       "\"resolution\" must be \"720p\", \"1080p\" or \"tiny\""},
      {"world", world, R"({"inVehicle":true,"ground":"mud"})",
       "\"ground\" must be \"flat\", \"collision\" or \"none\""},
      {"clock", clock, R"({"preset":"noon"})", "\"preset\" must be \"before-wrap\""},
      {"clock", clock, "{}", "\"preset\" must be \"before-wrap\""},
  };
  for (const BadBody& c : cases) {
    // The reader's name is needed beside the body, because "{}" is given to several readers.
    SCOPED_TRACE(std::string(c.request) + " " + c.body);
    // A fresh string for each row, so a sentence left by the row before cannot pass for this
    // one's.
    std::string error;
    EXPECT_FALSE(c.read(c.body, error));
    // The whole sentence is compared, so rewording an error in a reader means changing its rows
    // here.
    EXPECT_EQ(error, c.error);
  }
}

TEST(Requests, GoodBodiesAreRead) {
  std::string error;
  web::StepRequest request;
  // 36000 is the last count accepted; the table above has 36001 refused. ASSERT stops the test
  // here, since the fields mean nothing after a failed read.
  ASSERT_TRUE(web::readStep(R"({"frames":36000})", request, error)) << error;
  EXPECT_EQ(request.frames, 36000u);
  EXPECT_EQ(request.ms, 0u);
  ASSERT_TRUE(web::readStep(R"({"ms":250})", request, error)) << error;
  // The same request held 36000 frames from the call before, so 0 shows that the reader clears the
  // field the body does not give.
  EXPECT_EQ(request.frames, 0u);
  EXPECT_EQ(request.ms, 250u);

  web::KeyEvent key{};
  // Unlike a bad "repeat" or "altKey", a bad "t" does not refuse the body: the key is still read,
  // only without a stamp.
  ASSERT_TRUE(web::readKeyEvent(R"({"type":"keydown","code":"KeyA","t":"soon"})", key, error))
      << error;
  EXPECT_FALSE(key.up);
  EXPECT_EQ(key.code, "KeyA");
  EXPECT_FALSE(key.repeat);
  EXPECT_FALSE(key.alt);
  EXPECT_FALSE(key.stamped) << "a \"t\" that is not a number is no stamp";
  ASSERT_TRUE(web::readKeyEvent(
      R"({"type":"keyup","code":"F5","repeat":true,"altKey":true,"t":1060.5})", key, error))
      << error;
  EXPECT_TRUE(key.up);
  EXPECT_TRUE(key.repeat);
  EXPECT_TRUE(key.alt);
  EXPECT_TRUE(key.stamped);
  EXPECT_DOUBLE_EQ(key.pageMs, 1060.5);

  // Starts at 9 so that the 0 expected in z must have been written by the reader, not left over.
  tb::Vec3 at{9, 9, 9};
  ASSERT_TRUE(web::readMarker(R"({"x":-1215.5,"y":3496})", at, error)) << error;
  EXPECT_FLOAT_EQ(at.x, -1215.5f);
  EXPECT_FLOAT_EQ(at.y, 3496.0f);
  EXPECT_FLOAT_EQ(at.z, 0.0f);  // z is optional
  ASSERT_TRUE(web::readMarker(R"({"x":1,"y":2,"z":-30})", at, error)) << error;
  EXPECT_FLOAT_EQ(at.z, -30.0f);
  ASSERT_TRUE(web::readMarker(R"({"x":-1000000,"y":1000000})", at, error))
      << error;  // the edges are inside
  EXPECT_FLOAT_EQ(at.x, -1e6f);
  EXPECT_FLOAT_EQ(at.y, 1e6f);

  web::WorldChange change;
  ASSERT_TRUE(web::readWorld(R"({"resolution":"tiny"})", change, error)) << error;
  EXPECT_TRUE(change.setScreen);
  EXPECT_EQ(change.width, 320);
  EXPECT_EQ(change.height, 240);
  EXPECT_FALSE(change.setVehicle);
  EXPECT_FALSE(change.setGround);
  // Reads into the change that just set the screen; setScreen must be false again below, or an old
  // resolution would be carried along with a new request.
  ASSERT_TRUE(web::readWorld(R"({"inVehicle":true,"ground":"collision"})", change, error)) << error;
  EXPECT_TRUE(change.setVehicle && change.inVehicle);
  EXPECT_TRUE(change.setGround);
  EXPECT_EQ(change.ground, tb::GroundKind::Collision);
  EXPECT_FALSE(change.setScreen);

  std::uint32_t tick = 0;
  ASSERT_TRUE(web::readClock(R"({"preset":"before-wrap"})", tick, error)) << error;
  // 2^32 is 4294967296; less 10000 ticks, a millisecond each, that gives 4294957296.
  EXPECT_EQ(tick, 4294957296u);  // ten seconds before the wrap
}

TEST(Requests, SettingsFileMustBeText) {
  // Mixes both line endings with characters of two, three and four bytes in UTF-8, so each valid
  // length is accepted at least once.
  const std::string text =
      "[CONTROLS]\r\nOPEN=VK_F6\n; caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE\n";
  // The bodies are std::string because one holds a NUL: its explicit length of 12 counts the ten
  // characters of OPEN=VK_F5, the NUL and the newline, where a plain literal would end at the NUL.
  // The size limit is tried on both sides, 65536 bytes accepted and 65537 refused. The malformed
  // rows sit just outside what UTF-8 allows: ED A0 80 would decode to U+D800, the first surrogate,
  // and F4 90 80 80 to U+110000, one past the last code point.
  const struct {
    std::string body;
    bool text;
  } cases[] = {
      {"", true},
      {text, true},
      {std::string(64 * 1024, 'a'), true},
      {std::string(64 * 1024 + 1, 'a'), false},
      {std::string("OPEN=VK_F5\0\n", 12), false},
      {"OPEN=\x80", false},              // a continuation byte on its own
      {"OPEN=\xC3", false},              // cut short at the end
      {"OPEN=\xC3(", false},             // cut short by a plain byte
      {"OPEN=\xC0\xAF", false},          // an overlong '/'
      {"OPEN=\xE0\x80\xAF", false},      // an overlong '/' in three bytes
      {"OPEN=\xE0\x83\xA9", false},      // an overlong U+00E9, in three bytes where two will do
      {"OPEN=\xED\xA0\x80", false},      // a surrogate
      {"OPEN=\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"OPEN=\xFC\x80\x80\x80", false},  // the lead byte of a five-byte form
      {"OPEN=\xFF", false},
  };
  for (const auto& c : cases) {
    // Cut to 40 bytes so that a failure does not print a body of 64 KB; an empty body gives an
    // empty trace.
    SCOPED_TRACE(c.body.substr(0, 40));
    std::string error;
    EXPECT_EQ(web::checkSettingsText(c.body, error), c.text) << error;
    // A refusal must come with some reason, but its wording is left open here, unlike in the table
    // of bad bodies.
    if (!c.text) {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
