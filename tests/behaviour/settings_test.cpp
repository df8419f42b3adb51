// trovelyn.ini as a player meets it: bindings written there drive the menus,
// read once when the script starts. On Windows the real DLL reads the file
// through the system's own profile functions.
#include <filesystem>
#include <string>

#include "support/fixture.h"
#include "support/menu_driver.h"

namespace {

constexpr std::uint32_t kEscape = 0x1B;
constexpr std::uint32_t kArrowUp = 0x26;
constexpr std::uint32_t kArrowDown = 0x28;
constexpr std::uint32_t kReturn = 0x0D;

class SettingsFile : public PluginTest {
 protected:
  void startWith(const std::string& ini) {
    writeFile("trovelyn.ini", ini);
    start();
  }
};

TEST_F(SettingsFile, TheOpenKeyIsTheOneTheFileNames) {
  startWith("[CONTROLS]\nOPEN=VK_F6\n");
  menu::press(vk::kF5);
  EXPECT_FALSE(menu::open());
  menu::press(vk::kF6);
  EXPECT_EQ(menu::title(), "Trovelyn");
  menu::select();
  EXPECT_EQ(menu::title(), "Teleporter Menu");
  menu::press(vk::kF6);  // inside a menu it closes them all
  EXPECT_FALSE(menu::open());
}

// The profile format's own rules: names in any case, spaces and quotes around
// the value, comment lines.
TEST_F(SettingsFile, NamesInAnyCaseAndQuotedValuesAreRead) {
  startWith("; my keys\n[controls]\n  Open =  \"VK_F6\"  \n");
  menu::press(vk::kF6);
  EXPECT_EQ(menu::title(), "Trovelyn");
}

TEST_F(SettingsFile, AMisspeltOpenKeyLeavesTheMenusClosed) {
  startWith("[CONTROLS]\nOPEN=vk_f6\n");
  for (std::uint32_t code : {vk::kF5, vk::kF6, vk::kNumpad5, vk::kNumpad0}) {
    menu::press(code);
    EXPECT_FALSE(menu::open()) << code;
  }
}

TEST_F(SettingsFile, EveryMenuKeyCanBeRebound) {
  startWith(
      "[CONTROLS]\nENTER=VK_RETURN\nBACK=VK_ESCAPE\nBACK2=VK_ESCAPE\nUP=VK_UP\nDOWN=VK_DOWN\n");
  menu::openRoot();
  menu::down();  // the default keys do nothing now
  menu::select();
  EXPECT_EQ(menu::title(), "Trovelyn");
  EXPECT_EQ(menu::selected(), "Teleport Menu");
  menu::move(kArrowDown, 1);
  EXPECT_EQ(menu::selected(), "Blip menu");
  menu::move(kArrowUp, 1);
  EXPECT_EQ(menu::selected(), "Teleport Menu");
  menu::press(kReturn);
  EXPECT_EQ(menu::title(), "Teleporter Menu");
  menu::back();
  menu::press(vk::kBack);
  EXPECT_EQ(menu::title(), "Teleporter Menu");
  menu::press(kEscape);  // BACK and BACK2 share it
  EXPECT_EQ(menu::title(), "Trovelyn");
}

TEST_F(SettingsFile, ReadOnceWhenTheScriptStarts) {
  startWith("[CONTROLS]\nOPEN=VK_F6\n");
  writeFile("trovelyn.ini", "; changed while running\n[CONTROLS]\nOPEN=VK_F5\n");
  menu::press(vk::kF5);
  EXPECT_FALSE(menu::open());
  menu::press(vk::kF6);
  EXPECT_TRUE(menu::open());
}

TEST_F(SettingsFile, AFolderInPlaceOfTheFileGivesTheDefaults) {
  std::filesystem::create_directory(folder / "trovelyn.ini");
  start();
  menu::openRoot();
  EXPECT_EQ(menu::title(), "Trovelyn");
}

}  // namespace
