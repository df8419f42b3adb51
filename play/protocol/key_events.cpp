/*
 * Turns a browser's key event into a virtual-key message and into the tick at which the game
 * should see it. keyMessageFor finds the key through virtualKeyFromCode, whose 0 becomes an error.
 * keyEventTick dates each event from the one before, remembered in the caller's KeySpacing, so
 * events have to be passed in the order they came and with the same KeySpacing.
 */
#include "key_events.h"

#include <cstring>

namespace web {
namespace {

struct CodeKey {
  const char* code;
  std::uint32_t vk;
};

// Keys whose code is not a letter, digit, F-key or numpad digit. The game's
// keyboard messages carry the shared modifier codes (VK_SHIFT, not VK_LSHIFT).
constexpr CodeKey kNamedKeys[] = {
    {"Backspace", 0x08},      {"Tab", 0x09},           {"NumpadClear", 0x0C},
    {"Enter", 0x0D},          {"NumpadEnter", 0x0D},   {"ShiftLeft", 0x10},
    {"ShiftRight", 0x10},     {"ControlLeft", 0x11},   {"ControlRight", 0x11},
    {"AltLeft", 0x12},        {"AltRight", 0x12},      {"Pause", 0x13},
    {"CapsLock", 0x14},       {"KanaMode", 0x15},      {"Lang1", 0x15},
    {"Lang2", 0x19},          {"Escape", 0x1B},        {"Convert", 0x1C},
    {"NonConvert", 0x1D},     {"Space", 0x20},         {"PageUp", 0x21},
    {"PageDown", 0x22},       {"End", 0x23},           {"Home", 0x24},
    {"ArrowLeft", 0x25},      {"ArrowUp", 0x26},       {"ArrowRight", 0x27},
    {"ArrowDown", 0x28},      {"Select", 0x29},        {"PrintScreen", 0x2C},
    {"Insert", 0x2D},         {"Delete", 0x2E},        {"Help", 0x2F},
    {"MetaLeft", 0x5B},       {"MetaRight", 0x5C},     {"OSLeft", 0x5B},
    {"OSRight", 0x5C},        {"ContextMenu", 0x5D},   {"Sleep", 0x5F},
    {"NumpadMultiply", 0x6A}, {"NumpadAdd", 0x6B},     {"NumpadComma", 0x6C},
    {"NumpadSubtract", 0x6D}, {"NumpadDecimal", 0x6E}, {"NumpadDivide", 0x6F},
    {"NumLock", 0x90},        {"ScrollLock", 0x91},    {"Semicolon", 0xBA},
    {"Equal", 0xBB},          {"Comma", 0xBC},         {"Minus", 0xBD},
    {"Period", 0xBE},         {"Slash", 0xBF},         {"Backquote", 0xC0},
    {"BracketLeft", 0xDB},    {"Backslash", 0xDC},     {"BracketRight", 0xDD},
    {"Quote", 0xDE},          {"IntlBackslash", 0xE2},
};

// The number after prefix when code is prefix followed by digits only.
bool numberAfter(const std::string& code, const char* prefix, unsigned& number) {
  const std::size_t length = std::strlen(prefix);
  if (code.size() <= length || code.compare(0, length, prefix) != 0) return false;
  number = 0;
  for (std::size_t k = length; k < code.size(); ++k) {
    // The check on number stops long digit strings before they can overflow: it never gets past
    // 1009.
    if (code[k] < '0' || code[k] > '9' || number > 100) return false;
    number = number * 10 + static_cast<unsigned>(code[k] - '0');
  }
  return true;
}

}  // namespace

std::uint32_t virtualKeyFromCode(const std::string& code) {
  // A letter's virtual-key code is its capital's ASCII code, so KeyQ gives 0x51.
  if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<std::uint32_t>(code[3]);
  unsigned n = 0;
  // The exact lengths allow a single digit: Numpad8 gives 0x68, while NumpadAdd fails the digit
  // test and is found in kNamedKeys.
  if (code.size() == 6 && numberAfter(code, "Digit", n)) return 0x30 + n;
  if (code.size() == 7 && numberAfter(code, "Numpad", n)) return 0x60 + n;
  // F5 gives 0x74. The test on code[1] refuses F05, which would otherwise pass as F5.
  if (numberAfter(code, "F", n) && n >= 1 && n <= 24 && code[1] != '0') return 0x70 + n - 1;
  for (const CodeKey& key : kNamedKeys)
    if (code == key.code) return key.vk;
  return 0;
}

bool keyMessageFor(const KeyEvent& event, KeyMessageParts& message, std::string& error) {
  const std::uint32_t vk = virtualKeyFromCode(event.code);
  if (vk == 0) {
    error = "unknown key code \"" + event.code + "\"";
    return false;
  }
  message = {vk, event.up, event.up || event.repeat, event.alt};
  return true;
}

namespace {

// Whether tick a comes after tick b on a clock that wraps at 2^32.
bool after(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }

}  // namespace

std::uint32_t keyEventTick(KeySpacing& spacing, const KeyEvent& event, KeyClock clock,
                           std::uint32_t now, std::uint32_t arrival) {
  std::uint32_t tick = arrival;
  if (clock != KeyClock::Stepped && event.stamped && spacing.known && spacing.clock == clock) {
    // With the last event at tick 1000 and page time 5000, one stamped 5080 gets tick 1080, even
    // if it arrives at 1200. If the game's clock already shows 1100, it gets 1100; that limit
    // comes last, so it wins over the others.
    const double gap = event.pageMs - spacing.pageMs;
    const double kept = gap < 0 ? 0 : gap > kMaxKeptSpacingMs ? kMaxKeptSpacingMs : gap;
    tick = spacing.tick + static_cast<std::uint32_t>(kept + 0.5);
    if (clock == KeyClock::Running && after(tick, arrival)) tick = arrival;
    if (after(now, tick)) tick = now;
  }
  // Stores the tick after the limits, so the next spacing builds on what the game was really
  // given. An unstamped event clears known, and the event after it takes its arrival tick.
  spacing = {event.stamped, tick, event.pageMs, clock};
  return tick;
}

}  // namespace web
