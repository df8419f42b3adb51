// The key name table: exact names only, each giving its virtual-key code.
#include "input/key_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>

#include "input/settings.h"
#include "support/fixture.h"

namespace {

// A name as a player would write it and the code the lookup must return. Code 0 means the name is
// not accepted; no virtual key has that code.
struct NameCase {
  const char* name;
  std::uint32_t code;
};

// Picked cases: ordinary names, names that share a code, the first and last codes of the table,
// then near misses that must all give 0.
const NameCase kNames[] = {
    {"VK_F5", 0x74},
    {"5", 0x35},  // the main-keyboard digit, not the keypad key
    {"A", 0x41},
    {"Z", 0x5A},
    {"VK_KANA", 0x15},
    {"VK_HANGUEL", 0x15},
    {"VK_HANGUL", 0x15},
    {"VK_HANJA", 0x19},
    {"VK_KANJI", 0x19},
    {"VK_F16", 0x7F},
    {"VK_LBUTTON", 0x01},
    {"VK_RMENU", 0xA5},
    // Nothing but the exact name: no other case, no short or numeric forms,
    // no trimming, no prefix, nothing past the table's ends.
    {"vk_f5", 0},
    {"Vk_F5", 0},
    {"F5", 0},
    {"116", 0},
    {"0x74", 0},
    {"", 0},
    {"VK_", 0},
    {" VK_F5", 0},
    {"VK_F5 ", 0},
    {"VK_F", 0},
    {"VK_F55", 0},
    {"VK_NUMPAD10", 0},
    {"VK_F17", 0},
    {"a", 0},
    {"AB", 0},
    {"VK_OEM_1", 0},
    {"VK_VOLUME_UP", 0},
};

// The failing name is printed in quotes so that the cases with a leading or trailing space, or
// with no text, can be told apart.
TEST(KeyNames, EachNameGivesItsCodeAndAnythingElseGivesZero) {
  for (const NameCase& c : kNames)
    EXPECT_EQ(keyCodeFromName(c.name), c.code) << '"' << c.name << '"';
}

// The Windows virtual-key codes of every name a binding accepts, typed from
// the documented constants, not taken from the plugin's table.
const NameCase kVirtualKeys[] = {
    {"VK_LBUTTON", 0x01},
    {"VK_RBUTTON", 0x02},
    {"VK_CANCEL", 0x03},
    {"VK_MBUTTON", 0x04},
    {"VK_XBUTTON1", 0x05},
    {"VK_XBUTTON2", 0x06},
    {"VK_BACK", 0x08},
    {"VK_TAB", 0x09},
    {"VK_CLEAR", 0x0C},
    {"VK_RETURN", 0x0D},
    {"VK_SHIFT", 0x10},
    {"VK_CONTROL", 0x11},
    {"VK_MENU", 0x12},
    {"VK_PAUSE", 0x13},
    {"VK_CAPITAL", 0x14},
    {"VK_KANA", 0x15},
    {"VK_HANGUEL", 0x15},
    {"VK_HANGUL", 0x15},
    {"VK_JUNJA", 0x17},
    {"VK_FINAL", 0x18},
    {"VK_HANJA", 0x19},
    {"VK_KANJI", 0x19},
    {"VK_ESCAPE", 0x1B},
    {"VK_CONVERT", 0x1C},
    {"VK_NONCONVERT", 0x1D},
    {"VK_ACCEPT", 0x1E},
    {"VK_MODECHANGE", 0x1F},
    {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21},
    {"VK_NEXT", 0x22},
    {"VK_END", 0x23},
    {"VK_HOME", 0x24},
    {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},
    {"VK_RIGHT", 0x27},
    {"VK_DOWN", 0x28},
    {"VK_SELECT", 0x29},
    {"VK_PRINT", 0x2A},
    {"VK_EXECUTE", 0x2B},
    {"VK_SNAPSHOT", 0x2C},
    {"VK_INSERT", 0x2D},
    {"VK_DELETE", 0x2E},
    {"VK_HELP", 0x2F},
    {"0", 0x30},
    {"1", 0x31},
    {"2", 0x32},
    {"3", 0x33},
    {"4", 0x34},
    {"5", 0x35},
    {"6", 0x36},
    {"7", 0x37},
    {"8", 0x38},
    {"9", 0x39},
    {"A", 0x41},
    {"B", 0x42},
    {"C", 0x43},
    {"D", 0x44},
    {"E", 0x45},
    {"F", 0x46},
    {"G", 0x47},
    {"H", 0x48},
    {"I", 0x49},
    {"J", 0x4A},
    {"K", 0x4B},
    {"L", 0x4C},
    {"M", 0x4D},
    {"N", 0x4E},
    {"O", 0x4F},
    {"P", 0x50},
    {"Q", 0x51},
    {"R", 0x52},
    {"S", 0x53},
    {"T", 0x54},
    {"U", 0x55},
    {"V", 0x56},
    {"W", 0x57},
    {"X", 0x58},
    {"Y", 0x59},
    {"Z", 0x5A},
    {"VK_LWIN", 0x5B},
    {"VK_RWIN", 0x5C},
    {"VK_APPS", 0x5D},
    {"VK_SLEEP", 0x5F},
    {"VK_NUMPAD0", 0x60},
    {"VK_NUMPAD1", 0x61},
    {"VK_NUMPAD2", 0x62},
    {"VK_NUMPAD3", 0x63},
    {"VK_NUMPAD4", 0x64},
    {"VK_NUMPAD5", 0x65},
    {"VK_NUMPAD6", 0x66},
    {"VK_NUMPAD7", 0x67},
    {"VK_NUMPAD8", 0x68},
    {"VK_NUMPAD9", 0x69},
    {"VK_MULTIPLY", 0x6A},
    {"VK_ADD", 0x6B},
    {"VK_SEPARATOR", 0x6C},
    {"VK_SUBTRACT", 0x6D},
    {"VK_DECIMAL", 0x6E},
    {"VK_DIVIDE", 0x6F},
    {"VK_F1", 0x70},
    {"VK_F2", 0x71},
    {"VK_F3", 0x72},
    {"VK_F4", 0x73},
    {"VK_F5", 0x74},
    {"VK_F6", 0x75},
    {"VK_F7", 0x76},
    {"VK_F8", 0x77},
    {"VK_F9", 0x78},
    {"VK_F10", 0x79},
    {"VK_F11", 0x7A},
    {"VK_F12", 0x7B},
    {"VK_F13", 0x7C},
    {"VK_F14", 0x7D},
    {"VK_F15", 0x7E},
    {"VK_F16", 0x7F},
    {"VK_NUMLOCK", 0x90},
    {"VK_SCROLL", 0x91},
    {"VK_LSHIFT", 0xA0},
    {"VK_RSHIFT", 0xA1},
    {"VK_LCONTROL", 0xA2},
    {"VK_RCONTROL", 0xA3},
    {"VK_LMENU", 0xA4},
    {"VK_RMENU", 0xA5},
};
// Catches a row dropped or added by accident. When a binding name is added on purpose, this
// number, the list above and the plugin's table change together.
static_assert(std::size(kVirtualKeys) == 123, "every name a binding accepts");

// Checks both directions. The first loop proves that every listed name is found with its code; the
// second walks the plugin's table and fails on a name missing from the list, which the first loop
// could not notice.
TEST(KeyNames, EveryNameGivesItsVirtualKeyCodeAndTheTableHasNoOther) {
  for (const NameCase& key : kVirtualKeys)
    EXPECT_EQ(keyCodeFromName(key.name), key.code) << key.name;
  // Holds std::string so that names are compared by their text; a set of const char* would compare
  // addresses. It is keyed by name, not code, because VK_KANA, VK_HANGUEL and VK_HANGUL all give
  // 0x15.
  std::set<std::string> documented;
  for (const NameCase& key : kVirtualKeys) documented.insert(key.name);
  for (std::size_t k = 0; k < kKeyNameCount; ++k)
    EXPECT_EQ(documented.count(kKeyNames[k].name), 1u) << "undocumented: " << kKeyNames[k].name;
}

// The same through the settings file: each name written as the open key.
using KeyNamesInSettings = PluginTest;

// Covers the path from the file's text to the stored binding, which direct calls to
// keyCodeFromName leave out.
TEST_F(KeyNamesInSettings, EveryNameWrittenAsTheOpenKeyBindsItsCode) {
  for (const NameCase& key : kVirtualKeys) {
    writeFile("trovelyn.ini", std::string("[CONTROLS]\nOPEN=") + key.name + "\n");
    // Puts the defaults back before each load, so a name that fails to load cannot pass on the
    // code left by the name before it, as VK_HANGUL could after VK_HANGUEL.
    settings = Settings{};
    loadSettings();
    EXPECT_EQ(settings.openKey, key.code) << key.name;
  }
}

// The ranges a player is told about are whole.
TEST(KeyNames, DigitsLettersFunctionAndKeypadKeysAreComplete) {
  // For digits and capital letters the virtual-key code equals the ASCII code, so the character is
  // its own expected value: '5' is 0x35. Lower-case letters are not names and give 0.
  for (char c = '0'; c <= '9'; ++c)
    EXPECT_EQ(keyCodeFromName(std::string(1, c).c_str()), std::uint32_t(c));
  for (char c = 'A'; c <= 'Z'; ++c)
    EXPECT_EQ(keyCodeFromName(std::string(1, c).c_str()), std::uint32_t(c));
  // The base is one below VK_F1 because n starts at 1: 0x6F + 1 is 0x70, and 0x6F + 16 is 0x7F for
  // VK_F16.
  for (std::uint32_t n = 1; n <= 16; ++n)
    EXPECT_EQ(keyCodeFromName(("VK_F" + std::to_string(n)).c_str()), 0x6Fu + n);
  // Here n starts at 0, so the base is the code of VK_NUMPAD0 itself and the last key, VK_NUMPAD9,
  // is 0x69.
  for (std::uint32_t n = 0; n <= 9; ++n)
    EXPECT_EQ(keyCodeFromName(("VK_NUMPAD" + std::to_string(n)).c_str()), 0x60u + n);
}

}  // namespace
