#include "key_aliases.h"

#include <cstddef>

#include "input/key_names.h"
#include "key_labels.h"

namespace {

struct Alias {
  const char* alias;  // written as compact() writes it
  const char* name;
};

// What keyboards print, manuals write and other programs call keys, where
// neither the key name nor its label says it (the labels give Enter, Esc,
// Ctrl, Alt, Backspace, Page Up). Either Ctrl key, or Alt key, arrives as the
// one modifier.
constexpr Alias kAliases[] = {
    {"kpenter", "VK_RETURN"},  {"numpadenter", "VK_RETURN"}, {"lctrl", "VK_CONTROL"},
    {"rctrl", "VK_CONTROL"},   {"lalt", "VK_MENU"},          {"ralt", "VK_MENU"},
    {"del", "VK_DELETE"},      {"ins", "VK_INSERT"},         {"pgup", "VK_PRIOR"},
    {"pgdn", "VK_NEXT"},       {"pgdown", "VK_NEXT"},        {"bksp", "VK_BACK"},
    {"spacebar", "VK_SPACE"},  {"caps", "VK_CAPITAL"},       {"prtsc", "VK_SNAPSHOT"},
    {"prtscn", "VK_SNAPSHOT"}, {"arrowup", "VK_UP"},         {"arrowdown", "VK_DOWN"},
    {"arrowleft", "VK_LEFT"},  {"arrowright", "VK_RIGHT"},   {"win", "VK_LWIN"},
    {"windows", "VK_LWIN"},
};

// The keypad's digits as "Num 5", "KP5", "Keypad 5": these before the digit.
constexpr const char* kKeypadPrefixes[] = {"num", "kp", "keypad"};
constexpr std::uint32_t kNumpad0 = 0x60;

// Lower case, without spaces, underscores and hyphens, and without a VK at
// the start: "VK_Num_5" and "num 5" are both "num5".
std::string compact(const std::string& name) {
  std::string text;
  for (const char c : name) {
    if (c == ' ' || c == '_' || c == '-') continue;
    text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return text.size() > 2 && text.compare(0, 2, "vk") == 0 ? text.substr(2) : text;
}

}  // namespace

std::string keyNameForAlias(const std::string& name) {
  const std::string written = compact(name);
  if (written.empty()) return "";
  for (const Alias& row : kAliases)
    if (written == row.alias) return row.name;
  const char digit = written.back();
  for (const std::string prefix : kKeypadPrefixes)
    if (written.size() == prefix.size() + 1 && written.compare(0, prefix.size(), prefix) == 0 &&
        digit >= '0' && digit <= '9')
      return keyNameOf(kNumpad0 + static_cast<std::uint32_t>(digit - '0'));
  for (std::size_t k = 0; k < kKeyNameCount; ++k)
    if (written == compact(kKeyNames[k].name) || written == compact(keyLabel(kKeyNames[k].code)))
      return kKeyNames[k].name;
  return "";
}
