// Browser key events to the host's key messages, from the request body on.
#include <gtest/gtest.h>

#include "key_events.h"
#include "requests.h"

namespace {

// Feeds browser key events through the two steps that turn them into key messages:
// web::readKeyEvent parses the JSON body and web::keyMessageFor maps the event to a virtual key
// and its flags. The first test runs both steps and compares the whole message; the second gives
// keyMessageFor codes it must refuse and checks the error text.
struct KeyCase {
  const char* body;
  std::uint32_t vk;
  bool up, wasDown, alt;
};

TEST(KeyEvents, BodyBecomesTheKeyMessage) {
  // Ranges are probed at their ends: F1 is 0x70 and F24 is 0x70 + 23 = 0x87. KeyA gives 0x41
  // although the key field says q, as on another keyboard layout.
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
    // Fresh for each case, so a flag set by one cannot leak into the next.
    web::KeyEvent event{};
    web::KeyMessageParts message{};
    std::string error;
    // Parsing has to succeed before the event can be mapped; a failure here ends the test,
    // skipping the remaining cases.
    ASSERT_TRUE(web::readKeyEvent(c.body, event, error)) << error;
    ASSERT_TRUE(web::keyMessageFor(event, message, error)) << error;
    EXPECT_EQ(message.vk, c.vk);
    EXPECT_EQ(message.up, c.up);
    EXPECT_EQ(message.wasDown, c.wasDown);
    EXPECT_EQ(message.alt, c.alt);
  }
}

TEST(KeyEvents, CodeWithoutAVirtualKeyIsRejectedByName) {
  // Mostly near misses: F0 and F25 lie just outside F1 to F24, F05 has a leading zero, f5 and Keya
  // the wrong case, and KeyAB and Digit10 one character too many.
  for (const char* code : {"Foo", "", "Key", "KeyAB", "Keya", "Digit", "Digit10", "Numpad10",
                           "NumpadX", "F0", "F25", "F05", "f5", "Unidentified"}) {
    SCOPED_TRACE(code);
    web::KeyMessageParts message{};
    std::string error;
    EXPECT_FALSE(web::keyMessageFor({false, code, false, false}, message, error));
    // The code is quoted back unchanged, so an empty one still gives a readable message ending in
    // a pair of quotes.
    EXPECT_EQ(error, std::string("unknown key code \"") + code + "\"");
  }
}

}  // namespace
