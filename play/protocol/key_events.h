// Browser key events (KeyboardEvent.code, the physical key) as the host's
// keyboard messages.
#pragma once

#include <cstdint>
#include <string>

namespace web {

// The virtual-key code of a KeyboardEvent.code, or 0 for a code without one.
// The code names the physical key, so Numpad8 is VK_NUMPAD8 whether Num Lock
// makes the browser's key "8" or "ArrowUp".
std::uint32_t virtualKeyFromCode(const std::string& code);

struct KeyEvent {
  bool up;  // "keyup" (else "keydown")
  std::string code;
  bool repeat;  // the browser's auto-repeat
  bool alt;
  bool stamped;   // the page sent its own clock's time of the event
  double pageMs;  // that time, in ms (performance.now())
};

struct KeyMessageParts {
  std::uint32_t vk;
  bool up;
  bool wasDown;  // previous-state flag: set on auto-repeat and on every key-up
  bool alt;
};

// False (and the reason in error) for a code without a virtual-key code.
bool keyMessageFor(const KeyEvent& event, KeyMessageParts& message, std::string& error);

// The page's spacing between its key events, carried over to the game's
// clock, so that a key-up delayed behind its key-down in transit still lets
// the key go as soon after its press as the person did.
enum class KeyClock { Stepped, Paused, Running };

struct KeySpacing {
  bool known = false;                  // a stamped event came before
  std::uint32_t tick = 0;              // the tick it was given
  double pageMs = 0;                   // and the page's time of it
  KeyClock clock = KeyClock::Running;  // and how the game's clock went then
};

// Spacings longer than this are cut to it: a key typed while paused reaches
// the game at most this far after the one before (a few frames stepped),
// and a page asleep in a background tab holds no key for minutes. Longer
// than the menu's 150 ms between two moves, so taps stay taps.
constexpr std::uint32_t kMaxKeptSpacingMs = 250;

// The tick for a key event: the previous event's tick plus the page's spacing
// (0 to kMaxKeptSpacingMs), never before the game's clock (now). While the
// clock runs, never later than the event's arrival either; while it is paused
// the spacing is all there is, so taps typed then reach the next frames as
// taps. In stepped time, and for an event the page did not stamp, the arrival
// tick, and so for the first event after the clock changed from running to
// paused or back: the page's time went on while the game's did not. Updates
// spacing.
std::uint32_t keyEventTick(KeySpacing& spacing, const KeyEvent& event, KeyClock clock,
                           std::uint32_t now, std::uint32_t arrival);

}  // namespace web
