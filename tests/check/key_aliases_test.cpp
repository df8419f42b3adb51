#include "key_aliases.h"

#include <gtest/gtest.h>

// The names players write for keys, each with the key name it stands for.
TEST(KeyAliases, OtherNamesOfKeysGiveTheirKeyNames) {
  const struct {
    const char* written;
    const char* name;
  } cases[] = {
      {"VK_ENTER", "VK_RETURN"},
      {"VK_ESC", "VK_ESCAPE"},
      {"VK_CTRL", "VK_CONTROL"},
      {"VK_ALT", "VK_MENU"},
      {"VK_DEL", "VK_DELETE"},
      {"VK_PGUP", "VK_PRIOR"},
      {"VK_PGDN", "VK_NEXT"},
      {"VK_INS", "VK_INSERT"},
      {"VK_BACKSPACE", "VK_BACK"},
      {"ENTER", "VK_RETURN"},
      {"ESC", "VK_ESCAPE"},
      {"CTRL", "VK_CONTROL"},
      {"ALT", "VK_MENU"},
      {"SHIFT", "VK_SHIFT"},
      {"SPACE", "VK_SPACE"},
      {"TAB", "VK_TAB"},
      {"F5", "VK_F5"},
      {"f12", "VK_F12"},
      {"Page Down", "VK_NEXT"},
      {"caps lock", "VK_CAPITAL"},
      {"Up arrow", "VK_UP"},
      {"RCtrl", "VK_CONTROL"},
      {"KP_Enter", "VK_RETURN"},
      {"vk_a", "A"},
      {"VK_NUM5", "VK_NUMPAD5"},
      {"NUM5", "VK_NUMPAD5"},
      {"Num 5", "VK_NUMPAD5"},
      {"Numpad 5", "VK_NUMPAD5"},
      {"VK_NUMPAD_5", "VK_NUMPAD5"},
      {"KP0", "VK_NUMPAD0"},
      {"Keypad 9", "VK_NUMPAD9"},
      {"num-2", "VK_NUMPAD2"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyNameForAlias(c.written), c.name) << c.written;
}

// Nothing is made up: a name that is none of them is left to the nearest
// names' guess.
TEST(KeyAliases, ANameThatIsNoAliasGivesNone) {
  for (const char* written : {"", "VK_", "NUM", "NUM10", "KP", "VK_NUMPAD55", "XYZZY", "VK_F17"})
    EXPECT_EQ(keyNameForAlias(written), "") << written;
}
