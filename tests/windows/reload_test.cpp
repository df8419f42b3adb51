// Unloading and loading the real trovelyn.asi again: the map keeps what the
// plugin placed, and the new load starts from the defaults.
#include "support/fixture.h"
#include "support/menu_driver.h"

namespace {

using Reload = PluginTest;

TEST_F(Reload, BlipsStayOnTheMapAndTheNewLoadStartsAfresh) {
  writeFile("trovelyn.ini", "[SETTINGS]\r\nWRITE_COORDS=1\r\n");
  start();
  menu::openBlipMenu();
  menu::down(7);
  menu::select();
  EXPECT_EQ(menu::selected(), "Peyotes [ON]");
  menu::press(vk::kF7);
  menu::press(vk::kF5);
  ASSERT_EQ(tb::shownPluginBlips().size(), 27u);

  tb::unloadPlugin();
  EXPECT_EQ(tb::shownPluginBlips().size(), 27u);  // nothing removes them

  // The settings are read again by the new load.
  writeFile("trovelyn.ini", "[SETTINGS]\r\nWRITE_COORDS=1\r\n[CONTROLS]\r\nOPEN=VK_F6\r\n");
  start();
  menu::openRoot();
  EXPECT_FALSE(menu::open());
  menu::press(vk::kF6);
  EXPECT_EQ(menu::selected(), "Teleport Menu");  // selections are back at their first row
  menu::down();
  menu::select();
  EXPECT_EQ(menu::selected(), "Epsilon Tracts [OFF]");
  menu::down(7);
  EXPECT_EQ(menu::selected(), "Peyotes [OFF]");  // a fresh load knows no blips of its own
  menu::select();
  EXPECT_EQ(tb::shownPluginBlips().size(), 54u);  // a new set beside the old one

  // The line numbers start at 1 again, below the earlier run's line.
  menu::press(vk::kF7);
  const std::string log = readFile("coordinates.txt");
  EXPECT_EQ(log.substr(0, 3), "1, ");
  EXPECT_NE(log.find("\r\n1, "), std::string::npos);
}

}  // namespace
