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
  bool up;        // "keyup" (else "keydown")
  std::string code;
  bool repeat;    // the browser's auto-repeat
  bool alt;
};

struct KeyMessageParts {
  std::uint32_t vk;
  bool up;
  bool wasDown;   // previous-state flag: set on auto-repeat and on every key-up
  bool alt;
};

// False (and the reason in error) for a code without a virtual-key code.
bool keyMessageFor(const KeyEvent& event, KeyMessageParts& message, std::string& error);

}  // namespace web
