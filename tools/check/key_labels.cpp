/*
 * Turns a key code into the label a player sees, or into its name in the key name table. The two
 * lookups use separate data: labels come from ranges of codes and then from the table here, names
 * only from kKeyNames. A key added to kKeyNames therefore needs a row here too, unless its code
 * falls in one of the ranges; without it the label is empty.
 */
#include "key_labels.h"

#include "input/key_names.h"

namespace {

struct KeyLabel {
  std::uint32_t code;
  const char* label;
};

// Every named key but the digits, letters, keypad digits and function keys,
// whose labels follow from their codes.
constexpr KeyLabel kKeyLabels[] = {
    {0x01, "Left mouse button"},
    {0x02, "Right mouse button"},
    {0x03, "Break"},
    {0x04, "Middle mouse button"},
    {0x05, "Mouse button 4"},
    {0x06, "Mouse button 5"},
    {0x08, "Backspace"},
    {0x09, "Tab"},
    {0x0C, "Clear"},
    {0x0D, "Enter"},
    {0x10, "Shift"},
    {0x11, "Ctrl"},
    {0x12, "Alt"},
    {0x13, "Pause"},
    {0x14, "Caps Lock"},
    {0x15, "Kana or Hangul"},
    {0x17, "Junja"},
    {0x18, "Final"},
    {0x19, "Hanja or Kanji"},
    {0x1B, "Esc"},
    {0x1C, "Convert"},
    {0x1D, "Nonconvert"},
    {0x1E, "Accept"},
    {0x1F, "Mode change"},
    {0x20, "Space"},
    {0x21, "Page Up"},
    {0x22, "Page Down"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left arrow"},
    {0x26, "Up arrow"},
    {0x27, "Right arrow"},
    {0x28, "Down arrow"},
    {0x29, "Select"},
    {0x2A, "Print"},
    {0x2B, "Execute"},
    {0x2C, "Print Screen"},
    {0x2D, "Insert"},
    {0x2E, "Delete"},
    {0x2F, "Help"},
    {0x5B, "Left Windows"},
    {0x5C, "Right Windows"},
    {0x5D, "Menu"},
    {0x5F, "Sleep"},
    {0x6A, "Numpad *"},
    {0x6B, "Numpad +"},
    {0x6C, "Separator"},
    {0x6D, "Numpad -"},
    {0x6E, "Numpad ."},
    {0x6F, "Numpad /"},
    {0x90, "Num Lock"},
    {0x91, "Scroll Lock"},
    {0xA0, "Left Shift"},
    {0xA1, "Right Shift"},
    {0xA2, "Left Ctrl"},
    {0xA3, "Right Ctrl"},
    {0xA4, "Left Alt"},
    {0xA5, "Right Alt"},
};

}  // namespace

std::string keyLabel(std::uint32_t code) {
  // These codes equal the ASCII characters, so the code itself is the label: 0x41 gives "A".
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    return std::string(1, static_cast<char>(code));
  if (code >= 0x60 && code <= 0x69) return "Numpad " + std::to_string(code - 0x60);
  // The function keys count from 1, hence the + 1: 0x75 - 0x70 + 1 gives "F6", and 0x7F gives
  // "F16".
  if (code >= 0x70 && code <= 0x7F) return "F" + std::to_string(code - 0x70 + 1);
  for (const KeyLabel& row : kKeyLabels)
    if (row.code == code) return row.label;
  return "";
}

std::string keyNameOf(std::uint32_t code) {
  // Where several names share a code the first row wins, so the table's order decides which one is
  // returned.
  for (std::size_t k = 0; k < kKeyNameCount; ++k)
    if (kKeyNames[k].code == code) return kKeyNames[k].name;
  return "";
}
