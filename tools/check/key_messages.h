// What of a bound key reaches the plugin, which sees keyboard messages only:
// some keys never send one, and the keypad sends other keys with Num Lock off.
#pragma once

#include <cstdint>
#include <string>

// Why the key of code never arrives as a keyboard message, with the key to
// bind instead; empty when it does arrive.
std::string whyNeverArrives(std::uint32_t code);

// A key that the plugin can see: one that is named and sends messages.
bool keyArrives(std::uint32_t code);

// The code a keypad key sends while Num Lock is off (Insert for Numpad 0);
// 0 for a key that Num Lock leaves alone.
std::uint32_t codeWithNumLockOff(std::uint32_t code);
