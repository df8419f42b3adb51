// "Teleport to Marker": the walk over the map's blips, the landing with
// ground probing, and the message when no marker is set.
#include <algorithm>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/menu_driver.h"

namespace {

class MarkerTeleport : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    start();
  }

  void addBlip(std::int32_t type, tb::Vec3 position) {
    tb::world().mapBlips.push_back({nextHandle++, type, position});
  }

  // Opens the teleport menu and selects its first row, "Teleport to Marker".
  void teleportToMarker() {
    menu::openTeleportMenu();
    tb::clearTrace();
    menu::select();
    tb::runFor(1000);  // a probe that finds nothing lasts 900 ms
  }

  std::int32_t nextHandle = 501;
};

bool statusShown() {
  for (const auto& line : tb::screen())
    if (line.text == "No marker set.") return true;
  return false;
}

struct WalkCase {
  const char* name;
  std::vector<std::int32_t> types;  // the map's blips, in walk order
  std::size_t typesAsked;           // blips visited before the walk ends
  int marker;                       // index of the blip landed on, or -1
  friend void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }
};

class BlipWalk : public MarkerTeleport, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BlipWalk, LandsOnTheFirstMarkerOrSaysThereIsNone) {
  const WalkCase& c = GetParam();
  for (std::size_t k = 0; k < c.types.size(); ++k)
    addBlip(c.types[k], {100.0f * static_cast<float>(k + 1), -50.0f, 30.0f});
  teleportToMarker();

  EXPECT_EQ(tb::callsNamed("blipWalkId").size(), 1u);
  EXPECT_EQ(tb::callsNamed("firstBlip").size(), 1u);
  EXPECT_EQ(tb::callsNamed("blipType").size(), c.typesAsked);
  EXPECT_EQ(menu::title(), "Teleporter Menu");
  if (c.marker < 0) {
    EXPECT_TRUE(statusShown());
    EXPECT_TRUE(tb::callsNamed("blipPosition").empty());
    EXPECT_FALSE(tb::world().ped.placed);
    return;
  }
  EXPECT_FALSE(statusShown());
  const auto positions = tb::callsNamed("blipPosition");
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0].i(0), tb::world().mapBlips[static_cast<std::size_t>(c.marker)].handle);
  EXPECT_FLOAT_EQ(tb::playerPosition().x, 100.0f * static_cast<float>(c.marker + 1));
}

INSTANTIATE_TEST_SUITE_P(MarkerTeleport, BlipWalk,
                         ::testing::Values(WalkCase{"NoBlips", {}, 0, -1},
                                           WalkCase{"NoMarkerAmongThem", {1, 8, 5}, 3, -1},
                                           WalkCase{"MarkerFirst", {4, 1}, 1, 0},
                                           WalkCase{"FirstOfTwoMarkers", {1, 4, 3, 4}, 2, 1}),
                         menu::CaseName());

// Started at an ordinary tick, and so close to the counter's wrap that the
// message's 2500 ms run across it.
class NoMarkerMessage : public MarkerTeleport,
                        public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(NoMarkerMessage, Lasts2500msAndTheMenuStaysOpen) {
  tb::setTime(GetParam());
  tb::setFrameStep(1);
  menu::openTeleportMenu();
  tb::keyDown(vk::kNumpad5);
  tb::keyUp(vk::kNumpad5, 30);
  tb::runFrames(1);  // read, and the message posted, in this frame
  const std::uint32_t postedAt = tb::now();
  ASSERT_TRUE(statusShown());
  const auto& screen = tb::screen();
  const auto status = std::find_if(screen.begin(), screen.end(), [](const tb::TextLine& line) {
    return line.text == "No marker set.";
  });
  EXPECT_FLOAT_EQ(status->x, 0.4f);
  EXPECT_FLOAT_EQ(status->y, 0.85f);
  tb::runFor(2499);
  EXPECT_EQ(tb::now() - postedAt, 2499u);
  EXPECT_TRUE(statusShown());
  tb::runFrames(1);
  EXPECT_FALSE(statusShown());
  EXPECT_EQ(menu::title(), "Teleporter Menu");
}

INSTANTIATE_TEST_SUITE_P(MarkerTeleport, NoMarkerMessage,
                         ::testing::Values(std::uint32_t{100000},
                                           std::uint32_t{0xFFFFFFFFu - 1500}),
                         [](const auto& param) {
                           return param.index == 0 ? "Ordinary" : "AcrossTheWrap";
                         });

TEST_F(MarkerTeleport, LandsTwoAboveTheGroundFacingNorth) {
  tb::world().ped.heading = 123.0f;
  tb::world().ground = {tb::GroundKind::Flat, 41.5f};
  addBlip(4, {-1200.0f, 3400.5f, 300.0f});
  teleportToMarker();
  const tb::Vec3 at = tb::playerPosition();
  EXPECT_FLOAT_EQ(at.x, -1200.0f);
  EXPECT_FLOAT_EQ(at.y, 3400.5f);
  EXPECT_FLOAT_EQ(at.z, 43.5f);
  EXPECT_FLOAT_EQ(tb::world().ped.heading, 0.0f);
  // The probe starts at the marker's own height.
  const auto probes = tb::callsNamed("getGroundHeight");
  ASSERT_FALSE(probes.empty());
  EXPECT_FLOAT_EQ(probes[0].f(2), 300.0f);
  EXPECT_EQ(menu::title(), "Teleporter Menu");
}

TEST_F(MarkerTeleport, WithoutGroundKeepsTheMarkersHeight) {
  tb::world().ground = {tb::GroundKind::None, 0.0f};
  addBlip(4, {10.0f, 20.0f, -7.25f});
  teleportToMarker();
  EXPECT_EQ(tb::callsNamed("getGroundHeight").size(), 18u);
  const tb::Vec3 at = tb::playerPosition();
  EXPECT_FLOAT_EQ(at.x, 10.0f);
  EXPECT_FLOAT_EQ(at.y, 20.0f);
  EXPECT_FLOAT_EQ(at.z, -7.25f);
  EXPECT_FALSE(statusShown());
  EXPECT_EQ(menu::title(), "Teleporter Menu");
}

// A later landing does not cut an earlier message short.
TEST_F(MarkerTeleport, MessageStaysThroughALaterLanding) {
  menu::openTeleportMenu();
  menu::select();
  ASSERT_TRUE(statusShown());
  tb::setMarker({5.0f, 6.0f, 7.0f});
  menu::select();
  EXPECT_FLOAT_EQ(tb::playerPosition().x, 5.0f);
  EXPECT_TRUE(statusShown());
}

}  // namespace
