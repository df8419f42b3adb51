// A whole journey, from key to arrival, as a player makes it. Runs on Linux
// and, on the real trovelyn.asi, under Wine.
#include "support/fixture.h"
#include "support/menu_driver.h"

namespace {

using Journey = PluginTest;

#ifdef _WIN32
constexpr const char* kLineEnd = "\r\n";
#else
constexpr const char* kLineEnd = "\n";
#endif

TEST_F(Journey, FromTheOpenKeyToArrivalAndBackOut) {
  writeFile("trovelyn.ini", "[SETTINGS]\r\nWRITE_COORDS=1\r\n");
  tb::world().ped.position = {10.0f, 20.0f, 30.0f};
  tb::world().ground = {tb::GroundKind::Collision, 31.5f, 50.0f, 30};
  start();

  menu::openRoot();
  EXPECT_EQ(menu::title(), "Trovelyn");
  EXPECT_EQ(menu::selected(), "Teleport Menu");

  menu::select();
  EXPECT_EQ(menu::title(), "Teleporter Menu");
  menu::down(9);
  EXPECT_EQ(menu::selected(), "Spaceship Parts");
  menu::select();
  EXPECT_EQ(menu::title(), "Spaceship Parts");
  EXPECT_EQ(menu::selected(), "Spaceship Part 1");

  // Up from the first row wraps to the last, which the window scrolls to.
  menu::up();
  EXPECT_EQ(menu::selected(), "Spaceship Part 50");
  menu::select();
  const tb::Vec3 at = tb::playerPosition();
  EXPECT_FLOAT_EQ(at.x, 439.377f);
  EXPECT_FLOAT_EQ(at.y, 6461.72f);
  EXPECT_FLOAT_EQ(at.z, 28.7418f);  // no probing for a catalogue item
  EXPECT_FLOAT_EQ(tb::world().ped.heading, 213.369f);
  EXPECT_EQ(menu::title(), "Spaceship Parts");

  // The position log works inside a menu.
  menu::press(vk::kF7);
  EXPECT_EQ(readFile("coordinates.txt"),
            std::string("1, 439.377f, 6461.72f, 28.7418f, 213.369f") + kLineEnd);

  menu::back();
  EXPECT_EQ(menu::title(), "Teleporter Menu");
  EXPECT_EQ(menu::selected(), "Spaceship Parts");
  menu::back();
  EXPECT_EQ(menu::title(), "Trovelyn");

  // A category's blips on, then off.
  menu::down();
  menu::select();
  EXPECT_EQ(menu::title(), "Blip Creator Menu");
  menu::down(8);
  EXPECT_EQ(menu::selected(), "Spaceship Parts [OFF]");
  menu::select();
  EXPECT_EQ(menu::selected(), "Spaceship Parts [ON]");
  EXPECT_EQ(tb::shownPluginBlips().size(), 50u);
  menu::select();
  EXPECT_EQ(menu::selected(), "Spaceship Parts [OFF]");
  EXPECT_TRUE(tb::shownPluginBlips().empty());
  menu::back();

  // The marker: probed down to the ground, facing north.
  tb::setMarker({1200.0f, -1300.0f, 0.0f});
  menu::up();
  menu::select();
  EXPECT_EQ(menu::title(), "Teleporter Menu");
  menu::down(4);  // from Spaceship Parts (row 9) past the last row to row 0
  EXPECT_EQ(menu::selected(), "Teleport to Marker");
  tb::tap(vk::kNumpad5, 0, 30);
  tb::runFor(2000);
  const tb::Vec3 landed = tb::playerPosition();
  EXPECT_FLOAT_EQ(landed.x, 1200.0f);
  EXPECT_FLOAT_EQ(landed.y, -1300.0f);
  EXPECT_FLOAT_EQ(landed.z, 33.5f);
  EXPECT_FLOAT_EQ(tb::world().ped.heading, 0.0f);
  EXPECT_EQ(menu::title(), "Teleporter Menu");

  // The open key closes every menu, and the main loop does not reopen them.
  menu::press(vk::kF5);
  tb::runFor(500);
  EXPECT_FALSE(menu::open());
  EXPECT_TRUE(tb::screen().empty());
}

}  // namespace
