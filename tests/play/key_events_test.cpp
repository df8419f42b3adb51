// Browser key events to the host's key messages, from the request body on.
#include "key_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "requests.h"

namespace {

struct KeyCase {
  const char* body;
  // A Windows virtual-key code. Letters and digits have their ASCII value, the keypad digits start
  // at 0x60 and the function keys at 0x70, so Numpad8 is 0x60 + 8 = 0x68 and F24 is 0x70 + 23 =
  // 0x87.
  std::uint32_t vk;
  bool up, wasDown, alt;
};

TEST(KeyEvents, BodyBecomesTheKeyMessage) {
  const KeyCase cases[] = {
      // The physical key counts: Num Lock off makes the browser's key "ArrowUp".
      {R"({"type":"keydown","code":"Numpad8","key":"ArrowUp"})", 0x68, false, false, false},
      {R"({"type":"keydown","code":"Numpad8","key":"8"})", 0x68, false, false, false},
      {R"({"type":"keydown","code":"Numpad0","key":"Insert"})", 0x60, false, false, false},
      {R"({"type":"keydown","code":"NumpadDecimal","key":"Delete"})", 0x6E, false, false, false},
      {R"({"type":"keydown","code":"ArrowUp","key":"ArrowUp"})", 0x26, false, false, false},
      {R"({"type":"keydown","code":"F5","key":"F5"})", 0x74, false, false, false},
      {R"({"type":"keydown","code":"F1"})", 0x70, false, false, false},
      {R"({"type":"keydown","code":"F24"})", 0x87, false, false, false},
      {R"({"type":"keydown","code":"Backspace"})", 0x08, false, false, false},
      {R"({"type":"keydown","code":"KeyA","key":"q"})", 0x41, false, false, false},
      {R"({"type":"keydown","code":"KeyZ"})", 0x5A, false, false, false},
      {R"({"type":"keydown","code":"Digit5","key":"%"})", 0x35, false, false, false},
      {R"({"type":"keydown","code":"ShiftRight"})", 0x10, false, false, false},
      // Auto-repeat sets the previous-state flag; every key-up has it.
      {R"({"type":"keydown","code":"Numpad2","repeat":true})", 0x62, false, true, false},
      {R"({"type":"keyup","code":"Numpad2"})", 0x62, true, true, false},
      {R"({"type":"keyup","code":"F7","repeat":false,"altKey":true})", 0x76, true, true, true},
      {R"({"type":"keydown","code":"KeyX","altKey":true,"extra":1})", 0x58, false, false, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.body);
    // Fresh for each case, so a flag left set by one body cannot make the next one pass.
    web::KeyEvent event{};
    web::KeyMessageParts message{};
    std::string error;
    // The fields mean nothing unless both steps succeed, so a failure here ends the test, later
    // cases included.
    ASSERT_TRUE(web::readKeyEvent(c.body, event, error)) << error;
    ASSERT_TRUE(web::keyMessageFor(event, message, error)) << error;
    EXPECT_EQ(message.vk, c.vk);
    EXPECT_EQ(message.up, c.up);
    EXPECT_EQ(message.wasDown, c.wasDown);
    EXPECT_EQ(message.alt, c.alt);
  }
}

TEST(KeyEvents, CodeWithoutAVirtualKeyIsRejectedByName) {
  // Mostly near misses of accepted names: too many or too few characters after Key, Digit or
  // Numpad, a letter in the wrong case, a leading zero, and F0 and F25 just outside F1 to F24.
  for (const char* code :
       {"Foo", "", "Key", "KeyAB", "Keya", "Digit", "Digit10", "Numpad10", "NumpadX", "F0", "F25",
        "F05", "f5", "Unidentified", "F4294967301"}) {  // 2^32 + 5: no wrap to F5
    SCOPED_TRACE(code);
    web::KeyMessageParts message{};
    std::string error;
    EXPECT_FALSE(web::keyMessageFor({false, code, false, false, false, 0}, message, error));
    EXPECT_EQ(error, std::string("unknown key code \"") + code + "\"");
  }
}

// A key's events, each with the page's time, the game's clock and the
// arrival tick, and the tick each should be delivered at.
struct Stamped {
  bool stamped;
  double pageMs;
  std::uint32_t now, arrival, expected;
};
struct SpacingCase {
  const char* what;
  web::KeyClock clock;
  std::vector<Stamped> events;
};

// A tick follows from the event before: its delivered tick plus the page time between the two,
// counted as 250 ms at most. While the clock runs, the result is also held between now and
// arrival.
TEST(KeyEvents, TheTicksKeepThePagesSpacing) {
  using web::KeyClock;
  // In the first case the key-up belongs at 1004 + 70 = 1074, between the clock's 1000 and the
  // arrival 1190, so it stands; with the clock at 1117 it moves up to that. The third case's 400
  // ms are cut to 250, giving 1254, and the arrival caps it at 1100. Across the wrap, 4294967290 +
  // 60 comes to 54, which a plain comparison would take for earlier than the clock.
  const SpacingCase cases[] = {
      {"a tap's key-up that arrived late keeps the page's 70 ms",
       KeyClock::Running,
       {{true, 5000, 1000, 1004, 1004}, {true, 5070, 1000, 1190, 1074}}},
      {"but never before the clock: frames already ran with the key down",
       KeyClock::Running,
       {{true, 5000, 1000, 1004, 1004}, {true, 5070, 1117, 1190, 1117}}},
      {"nor later than its arrival while the clock runs",
       KeyClock::Running,
       {{true, 5000, 1000, 1004, 1004}, {true, 5400, 1000, 1100, 1100}}},
      {"while paused the spacing alone places it",
       KeyClock::Paused,
       {{true, 100, 1000, 1000, 1000},
        {true, 180, 1000, 1000, 1080},
        {true, 480, 1000, 1000, 1330}}},  // 300 ms cut to the bound
      {"a long pause between keys counts as the bound",
       KeyClock::Paused,
       {{true, 0, 1000, 1000, 1000}, {true, 60000, 1000, 1000, 1250}}},
      {"a page clock that went back counts as no time",
       KeyClock::Paused,
       {{true, 500, 1000, 1000, 1000}, {true, 400, 1000, 1000, 1000}}},
      {"events without the page's time keep their arrival",
       KeyClock::Paused,
       {{false, 0, 1000, 1000, 1000}, {true, 80, 1000, 1000, 1000}, {false, 0, 1000, 1000, 1000}}},
      {"stepped time keeps the arrival ticks",
       KeyClock::Stepped,
       {{true, 0, 1000, 1000, 1000}, {true, 10, 1050, 1050, 1050}}},
      {"the page's fractions of a millisecond round to the nearest tick",
       KeyClock::Paused,
       {{true, 100.2, 1000, 1000, 1000},
        {true, 170.8, 1000, 1000, 1071},
        {true, 241.0, 1000, 1000, 1141}}},
      {"across the clock's wrap",
       KeyClock::Running,
       {{true, 0, 4294967290u, 4294967290u, 4294967290u}, {true, 60, 4294967290u, 70, 54}}},
  };
  for (const SpacingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Carries the previous event's times from call to call, so each case needs its own; with
    // nothing to measure from, the first event gets its arrival tick.
    web::KeySpacing spacing;
    for (std::size_t k = 0; k < c.events.size(); ++k) {
      const Stamped& e = c.events[k];
      web::KeyEvent event{k % 2 == 1, "Numpad5", false, false, e.stamped, e.pageMs};
      EXPECT_EQ(web::keyEventTick(spacing, event, c.clock, e.now, e.arrival), e.expected)
          << "event " << k;
    }
  }
}

// The page's time goes on while the game is paused, the game's does not: a
// key typed after pausing is placed on the clock as it stands, not the page's
// time since the last key before the pause.
TEST(KeyEvents, TheFirstKeyAfterAPauseOrResumeTakesItsArrival) {
  // One spacing for the whole test, since the change of clock between two calls is what has to be
  // noticed.
  web::KeySpacing spacing;
  const web::KeyEvent up{true, "Numpad2", false, false, true, 5000};
  const web::KeyEvent down{false, "Numpad8", false, false, true, 5200};
  EXPECT_EQ(web::keyEventTick(spacing, up, web::KeyClock::Running, 1000, 1000), 1000u);
  // The 200 ms of page time since the key-up would give 1200; the switch to Paused makes the
  // arrival count instead.
  EXPECT_EQ(web::keyEventTick(spacing, down, web::KeyClock::Paused, 1100, 1100), 1100u);
  const web::KeyEvent later{true, "Numpad8", false, false, true, 5280};
  // Both events fall in the same pause, so the spacing is back: 1100 + 80 = 1180, though the clock
  // still stands at 1100.
  EXPECT_EQ(web::keyEventTick(spacing, later, web::KeyClock::Paused, 1100, 1100), 1180u);
  const web::KeyEvent resumed{false, "F5", false, false, true, 9000};
  // Running again, so the arrival 1125 counts, not the 1180 given to the key before.
  EXPECT_EQ(web::keyEventTick(spacing, resumed, web::KeyClock::Running, 1120, 1125), 1125u);
}

TEST(KeyEvents, StampReadFromTheBody) {
  web::KeyEvent event{};
  std::string error;
  ASSERT_TRUE(web::readKeyEvent(R"({"type":"keyup","code":"F5","t":1234.5})", event, error))
      << error;
  EXPECT_TRUE(event.stamped);
  EXPECT_EQ(event.pageMs, 1234.5);
  // A t that is not a number does not spoil the event, it only leaves it unstamped. The event is
  // reused, so the flag set by the first read has to be cleared.
  ASSERT_TRUE(web::readKeyEvent(R"({"type":"keyup","code":"F5","t":"soon"})", event, error))
      << error;
  EXPECT_FALSE(event.stamped);
}

}  // namespace
