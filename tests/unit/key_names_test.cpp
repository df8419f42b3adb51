// The key name table: exact names only, each giving its virtual-key code.
#include "input/key_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

struct NameCase {
  const char* name;
  std::uint32_t code;
};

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

TEST(KeyNames, EachNameGivesItsCodeAndAnythingElseGivesZero) {
  for (const NameCase& c : kNames)
    EXPECT_EQ(keyCodeFromName(c.name), c.code) << '"' << c.name << '"';
}

TEST(KeyNames, EveryRowOfTheTableRoundTrips) {
  std::set<std::string> names;
  std::set<std::uint32_t> codes;
  for (std::size_t k = 0; k < kKeyNameCount; ++k) {
    const KeyName& row = kKeyNames[k];
    EXPECT_EQ(keyCodeFromName(row.name), row.code) << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << "twice: " << row.name;
    codes.insert(row.code);
    if (k > 0) {
      EXPECT_LE(kKeyNames[k - 1].code, row.code) << row.name;
    }
    EXPECT_GE(row.code, 0x01u);
    EXPECT_LE(row.code, 0xA5u);
  }
  EXPECT_EQ(codes.size(), 120u);  // three names share 0x15, two share 0x19
}

// The ranges a player is told about are whole.
TEST(KeyNames, DigitsLettersFunctionAndKeypadKeysAreComplete) {
  for (char c = '0'; c <= '9'; ++c)
    EXPECT_EQ(keyCodeFromName(std::string(1, c).c_str()), std::uint32_t(c));
  for (char c = 'A'; c <= 'Z'; ++c)
    EXPECT_EQ(keyCodeFromName(std::string(1, c).c_str()), std::uint32_t(c));
  for (std::uint32_t n = 1; n <= 16; ++n)
    EXPECT_EQ(keyCodeFromName(("VK_F" + std::to_string(n)).c_str()), 0x6Fu + n);
  for (std::uint32_t n = 0; n <= 9; ++n)
    EXPECT_EQ(keyCodeFromName(("VK_NUMPAD" + std::to_string(n)).c_str()), 0x60u + n);
}

}  // namespace
