#include "key_messages.h"

#include <cstddef>

#include "key_labels.h"

namespace {

// A key, and the code its keyboard messages carry instead of its own.
struct SentAs {
  std::uint32_t code;
  std::uint32_t sent;
};

// The left and right modifier keys each arrive as the one modifier; the mouse
// buttons (0) send no keyboard messages at all.
constexpr SentAs kNeverSent[] = {
    {0x01, 0},    {0x02, 0},    {0x04, 0},    {0x05, 0},    {0x06, 0},    {0xA0, 0x10},
    {0xA1, 0x10}, {0xA2, 0x11}, {0xA3, 0x11}, {0xA4, 0x12}, {0xA5, 0x12},
};

// The keypad with Num Lock off: its digits and its point send the keys
// printed under them.
constexpr SentAs kNumLockOff[] = {
    {0x60, 0x2D}, {0x61, 0x23}, {0x62, 0x28}, {0x63, 0x22}, {0x64, 0x25}, {0x65, 0x0C},
    {0x66, 0x27}, {0x67, 0x24}, {0x68, 0x26}, {0x69, 0x21}, {0x6E, 0x2E},
};

// The row of code in a table; null for none.
template <std::size_t N>
const SentAs* rowOf(const SentAs (&table)[N], std::uint32_t code) {
  for (const SentAs& row : table)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace

std::string whyNeverArrives(std::uint32_t code) {
  const SentAs* row = rowOf(kNeverSent, code);
  if (row == nullptr) return "";
  if (row->sent == 0) return "a mouse button is no key, and the plugin sees keys only; bind a key";
  const std::string sent = keyNameOf(row->sent);
  return "keyboard messages carry either " + keyLabel(row->sent) + " key as " + sent +
         ", so this one never arrives; use " + sent;
}

bool keyArrives(std::uint32_t code) { return code != 0 && whyNeverArrives(code).empty(); }

std::uint32_t codeWithNumLockOff(std::uint32_t code) {
  const SentAs* row = rowOf(kNumLockOff, code);
  return row == nullptr ? 0 : row->sent;
}
