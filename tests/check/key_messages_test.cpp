#include "key_messages.h"

#include <gtest/gtest.h>

// Only keyboard messages reach the plugin: the left and right modifier keys
// arrive as the one modifier, the mouse buttons never.
TEST(KeyMessages, KeysThatNeverArriveSayWhatToBindInstead) {
  const struct {
    std::uint32_t code;
    const char* bindInstead;
  } cases[] = {
      {0xA0, "use VK_SHIFT"},   {0xA1, "use VK_SHIFT"}, {0xA2, "use VK_CONTROL"},
      {0xA3, "use VK_CONTROL"}, {0xA4, "use VK_MENU"},  {0xA5, "use VK_MENU"},
      {0x01, "bind a key"},     {0x02, "bind a key"},   {0x04, "bind a key"},
      {0x05, "bind a key"},     {0x06, "bind a key"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(whyNeverArrives(c.code).find(c.bindInstead), std::string::npos) << c.code;
    EXPECT_FALSE(keyArrives(c.code)) << c.code;
  }
  for (const std::uint32_t code : {0x03u, 0x10u, 0x11u, 0x12u, 0x74u, 0x60u}) {
    EXPECT_EQ(whyNeverArrives(code), "") << code;
    EXPECT_TRUE(keyArrives(code)) << code;
  }
  EXPECT_FALSE(keyArrives(0)) << "no key";
}
