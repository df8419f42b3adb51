// The keys a binding can name, as a player sees them on the keyboard.
#pragma once

#include <cstdint>
#include <string>

// "F6", "Numpad 5", "Backspace", "A", "5", "Left Shift"; empty for a code no
// key name gives.
std::string keyLabel(std::uint32_t code);

// The key name of code, the first the key name table gives it ("VK_KANA" for
// 0x15); empty for a code it lacks.
std::string keyNameOf(std::uint32_t code);
