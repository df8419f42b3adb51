// Frame state, settings and catalogue as the page receives them.
#include "state_json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "catalogue/catalogue.h"
#include "input/settings.h"

namespace {

using nlohmann::json;

// These go beside the names in the call records of CallsOfTheLatestFrameOnlyDecoded, where the
// three calls show three forms of argument: a whole number, floats and quoted text.
constexpr std::uint64_t kSetTextFont = 0x66E0276CC5F6B9DA;
constexpr std::uint64_t kSetTextScale = 0x07C837F9A01C34C9;
constexpr std::uint64_t kAddTextString = 0x6C188BE134E074AA;

// Packs a float as a 64-bit call argument: its bit pattern in the low 32 bits, zeros above. The
// value is copied, not converted, so 0.45f becomes 0x3EE66666 and not 0. A slot alone does not
// tell a float from an integer, as 0.0f and 0 give the same one.
std::uint64_t floatSlot(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

class StateJson : public ::testing::Test {
 protected:
  // Builds a new view at each call, so a test can change the fixture's fields and render again.
  // The frame is 7, which decides the calls that count as the latest. The tick is 10,000 below
  // 2^32, too large for a signed 32-bit number, so a narrowing on the way to the page would show.
  json render() {
    const web::FrameView view{7, 4294957296u, world, lines, calls, log, settings};
    return json::parse(web::stateJson(view));
  }

  tb::World world;
  std::vector<tb::TextLine> lines;
  std::vector<tb::Call> calls;
  std::vector<std::string> log;
  // Inside the fixture's tests this member hides the global of the same name, so the keys they set
  // stay out of the plugin's own settings. Value initialisation starts each key at 0.
  Settings settings{};
};

TEST_F(StateJson, LinesCarryTheirPixelsOnTheWorldsScreen) {
  world.screenWidth = 1920;
  world.screenHeight = 1080;
  // The fields go by position: text, x, y, a float not checked here, scale, font, red, green,
  // blue, alpha, centre, shadow and edge. The two lines differ in nearly all of them, so swapped
  // fields would show.
  lines.push_back({"Trovelyn",
                   0.5f,
                   0.25f,
                   0.0f,
                   0.9f,
                   1,
                   255,
                   255,
                   255,
                   255,
                   0,
                   {5, 5, 5, 5, 5},
                   {0, 0, 0, 0, 0}});
  lines.push_back({"Peyotes",
                   0.03125f,
                   1.0f / 3.0f,
                   0.0f,
                   0.45f,
                   0,
                   246,
                   156,
                   8,
                   200,
                   1,
                   {0, 0, 0, 0, 0},
                   {1, 2, 3, 4, 5}});
  const json state = render();
  EXPECT_EQ(state["screen"], json::parse(R"({"width":1920,"height":1080,"resolution":"1080p"})"));
  ASSERT_EQ(state["lines"].size(), 2u);
  const json& title = state["lines"][0];
  EXPECT_EQ(title["text"], "Trovelyn");
  EXPECT_DOUBLE_EQ(title["px"].get<double>(), 960.0);
  EXPECT_DOUBLE_EQ(title["py"].get<double>(), 270.0);
  // The scale must arrive as the short decimal 0.9. The float 0.9f merely widened to double is
  // about 0.89999998, too far off for this comparison.
  EXPECT_DOUBLE_EQ(title["scale"].get<double>(), 0.9);
  EXPECT_EQ(title["font"], 1);
  EXPECT_EQ(title["shadow"], json::parse("[5,5,5,5,5]"));
  const json& row = state["lines"][1];
  EXPECT_DOUBLE_EQ(row["x"].get<double>(), 0.03125);
  EXPECT_DOUBLE_EQ(row["px"].get<double>(), 60.0);
  // Pixels come from the float as drawn, before any shortening to a decimal: 1.0f / 3.0f is
  // slightly above a third, so the result is about 360.00001, not 360.
  EXPECT_DOUBLE_EQ(row["py"].get<double>(), static_cast<double>(1.0f / 3.0f) * 1080);
  EXPECT_EQ(static_cast<float>(row["y"].get<double>()), 1.0f / 3.0f);  // reads back as drawn
  EXPECT_EQ(row["font"], 0);
  EXPECT_EQ(json::array({row["r"], row["g"], row["b"], row["a"]}), json::parse("[246,156,8,200]"));
  EXPECT_EQ(row["centre"], 1);
  EXPECT_EQ(row["edge"], json::parse("[1,2,3,4,5]"));
}

TEST_F(StateJson, OnlyShownBlipsAndOnlyTheMapMarker) {
  world.mapBlips.push_back({10, 1, {5, 5, 5}});  // some other map blip
  EXPECT_TRUE(render()["marker"].is_null());

  // Type 4 is what makes a map blip the marker; the type 1 blip above it stays in the world and is
  // passed over.
  world.mapBlips.push_back({11, 4, {1200, -1300, 0}});
  world.pluginBlips.push_back({20, {1, 2, 3}, 7, 46, true, false});
  world.pluginBlips.push_back({21, {4, 5, 6}, 8, 46, true, true});  // removed
  world.pluginBlips.push_back({22, {-7, 8, -9}, 1, 3, true, false});
  const json state = render();
  EXPECT_EQ(state["marker"], json::parse(R"({"x":1200.0,"y":-1300.0,"z":0.0})"));
  EXPECT_EQ(state["blips"], json::parse(R"([{"x":1.0,"y":2.0,"z":3.0,"number":7,"colour":46},
                                            {"x":-7.0,"y":8.0,"z":-9.0,"number":1,"colour":3}])"));
}

TEST_F(StateJson, PlayerIsTheVehicleWhileInIt) {
  // Both entities are placed from the start, with different positions and headings, so the flag
  // alone decides which one is reported as the player.
  world.ped.position = {1, 2, 3};
  world.ped.heading = 10;
  world.vehicle.position = {40, 50, 60};
  world.vehicle.heading = 270;
  EXPECT_EQ(render()["player"],
            json::parse(R"({"x":1.0,"y":2.0,"z":3.0,"heading":10.0,"inVehicle":false})"));
  world.inVehicle = true;
  EXPECT_EQ(render()["player"],
            json::parse(R"({"x":40.0,"y":50.0,"z":60.0,"heading":270.0,"inVehicle":true})"));
}

TEST_F(StateJson, FrameClockLogAndWorld) {
  world.screenWidth = 320;
  world.screenHeight = 240;
  world.ground.kind = tb::GroundKind::None;
  log = {"1, -1215.87f, -3496.03f, 13.9402f, 95.717f", "2, 0f, 0f, 0f, 0f"};
  const json state = render();
  EXPECT_EQ(state["frame"], 7);
  EXPECT_EQ(state["tick"], 4294957296u);
  EXPECT_EQ(state["screen"]["resolution"], "tiny");
  EXPECT_EQ(state["ground"], "none");
  EXPECT_EQ(state["logCount"], log.size());  // the lines come from /api/log
  EXPECT_FALSE(state.contains("log"));
}

TEST_F(StateJson, CallsOfTheLatestFrameOnlyDecoded) {
  // This differs from the expected setTextFont call in its argument, 4 instead of 1, so a mix-up
  // of the two frames would be seen.
  calls.push_back({6, 100, "setTextFont", kSetTextFont, {4}, {""}});  // an earlier frame
  calls.push_back({7, 116, "setTextFont", kSetTextFont, {1}, {""}});
  // Each argument has a slot and a string at the same index. Slots of this call must be read as
  // floats: taken as an integer, 0.45f would print as 1055286886. In addTextString the string is
  // shown, in quotes, and its slot of 0 is not.
  calls.push_back(
      {7, 116, "setTextScale", kSetTextScale, {floatSlot(0.0f), floatSlot(0.45f)}, {"", ""}});
  calls.push_back({7, 116, "addTextString", kAddTextString, {0}, {"Peyote 7"}});
  calls.push_back({7, 116, "scriptWait", 0, {0}, {""}});
  EXPECT_EQ(render()["calls"], json::parse(R"([{"name":"setTextFont","args":["1"]},
                                               {"name":"setTextScale","args":["0","0.45"]},
                                               {"name":"addTextString","args":["\"Peyote 7\""]},
                                               {"name":"scriptWait","args":["0"]}])"));
}

TEST_F(StateJson, BindingsByNameAndUnknownAsNull) {
  settings.openKey = 0x74;
  settings.selectKey = 0x65;
  settings.backKey = 0x60;
  settings.backKey2 = 0x08;
  // Letters have no VK_ name, so 0x41 is reported as plain "A". The code goes out even where the
  // name is null, as for the down key.
  settings.upKey = 0x41;
  settings.downKey = 0;  // a misspelt name
  settings.logKey = 0x76;
  settings.logEnabled = 1;
  const json state = render();
  EXPECT_EQ(state["bindings"], json::parse(R"({
      "open": {"name": "VK_F5", "code": 116}, "select": {"name": "VK_NUMPAD5", "code": 101},
      "back": {"name": "VK_NUMPAD0", "code": 96}, "back2": {"name": "VK_BACK", "code": 8},
      "up": {"name": "A", "code": 65}, "down": {"name": null, "code": 0},
      "log": {"name": "VK_F7", "code": 118}})"));
  EXPECT_EQ(state["logEnabled"], 1);
}

TEST(SettingsJson, TextAndWhatThePluginRead) {
  // Keys not set here stay 0, which is why ENTER is expected with a null name. The answer uses the
  // names of the ini file, so openKey comes back as OPEN and logKey as WRITE_COORDS.
  Settings read{};
  read.openKey = 0x75;
  read.logKey = 0x76;
  read.logEnabled = 1;
  // Colours are not part of the Settings passed in; they are read from the global category table.
  // Different values in its first and last entries would reveal a list that is shifted or cut
  // short.
  categories[0].blipColour = 5;
  categories[kCategoryCount - 1].blipColour = 39;
  const json answer = json::parse(web::settingsJson("[CONTROLS]\nOPEN=VK_F6\n", read));
  EXPECT_EQ(answer["text"], "[CONTROLS]\nOPEN=VK_F6\n");
  const json& effective = answer["effective"];
  EXPECT_EQ(effective["OPEN"], json::parse(R"({"name":"VK_F6","code":117})"));
  EXPECT_EQ(effective["ENTER"], json::parse(R"({"name":null,"code":0})"));
  EXPECT_EQ(effective["WRITE_COORDS"], json::parse(R"({"name":"VK_F7","code":118})"));
  EXPECT_EQ(effective["logEnabled"], 1);
  ASSERT_EQ(effective["colours"].size(), kCategoryCount);
  EXPECT_EQ(effective["colours"]["EPSILON_TRACTS"], 5);
  EXPECT_EQ(effective["colours"]["UNDER_THE_BRIDGES"], 39);
}

TEST(CatalogueJson, EveryCategoryAndItemAsTheTablesHaveThem) {
  const json catalogue = json::parse(web::catalogueJson());
  // The sizes are asserted, not just expected, because indexing a const json array past its end is
  // undefined; the test has to stop before the loops below do so.
  ASSERT_EQ(catalogue["categories"].size(), kCategoryCount);
  std::size_t items = 0;
  for (std::size_t k = 0; k < kCategoryCount; ++k) {
    const json& category = catalogue["categories"][k];
    EXPECT_EQ(category["title"], categories[k].title);
    ASSERT_EQ(category["items"].size(), static_cast<std::size_t>(categories[k].count));
    for (std::int32_t n = 0; n < categories[k].count; ++n) {
      EXPECT_EQ(category["items"][n]["name"], categories[k].records[n].name);
      EXPECT_EQ(category["items"][n]["surveyed"], categories[k].records[n].surveyed);
    }
    items += category["items"].size();
  }
  // The total is fixed by hand, so adding or removing a catalogue item means changing it here too.
  // The loops above compare with the tables and would accept any count.
  EXPECT_EQ(items, 380u);
  const ItemRecord& last =
      categories[kCategoryCount - 1].records[categories[kCategoryCount - 1].count - 1];
  const json& lastItem = catalogue["categories"][kCategoryCount - 1]["items"].back();
  EXPECT_FLOAT_EQ(lastItem["x"].get<float>(), last.x);
  EXPECT_FLOAT_EQ(lastItem["z"].get<float>(), last.z);
  EXPECT_FLOAT_EQ(lastItem["heading"].get<float>(), last.heading);
}

// The key names at both ends of the plugin's table are named too.
TEST_F(StateJson, BindingsToTheFirstAndLastKeysOfTheTable) {
  settings.openKey = 0x01;
  settings.logKey = 0xA5;
  const json bindings = render()["bindings"];
  EXPECT_EQ(bindings["open"], json::parse(R"({"name":"VK_LBUTTON","code":1})"));
  EXPECT_EQ(bindings["log"], json::parse(R"({"name":"VK_RMENU","code":165})"));
}

TEST(CatalogueJson, EachItemAtItsPlaceFacingItsWay) {
  const json catalogue = json::parse(web::catalogueJson());
  for (std::size_t k = 0; k < kCategoryCount; ++k)
    for (std::int32_t n = 0; n < categories[k].count; ++n) {
      const ItemRecord& record = categories[k].records[n];
      const json& item = catalogue["categories"][k]["items"][n];
      // Names the record in a failure, since the comparisons below would otherwise show bare
      // numbers out of hundreds of items.
      SCOPED_TRACE(record.name);
      EXPECT_FLOAT_EQ(item["x"].get<float>(), record.x);
      EXPECT_FLOAT_EQ(item["y"].get<float>(), record.y);
      EXPECT_FLOAT_EQ(item["z"].get<float>(), record.z);
      EXPECT_FLOAT_EQ(item["heading"].get<float>(), record.heading);
    }
}

// What a settings save hands to the next game comes back whole: both
// entities (where the ground was loading around them too), which one the
// player is in, the screen, the ground, the marker and the clock.
TEST(WorldJson, ASavedWorldComesBackAsItWas) {
  // A reference to the world shared by the whole process, so it is reset before use and again at
  // the end, to keep this test's state from reaching others.
  tb::World& world = tb::world();
  world = tb::World{};
  // The coordinates and headings are exact in binary, so the restored floats can be compared with
  // plain equality. The first and last numbers of an entity are not compared by expectEntity: the
  // last is 3 here and 0 in the wanted value below.
  world.ped = {1, {-1215.5f, 3496.25f, 13.75f}, 95.5f, true, 4000, 3};
  world.vehicle = {2, {40.0f, -50.0f, 6.5f}, 270.0f, true, 123, 1};
  world.inVehicle = true;
  world.screenWidth = 1920;
  world.screenHeight = 1080;
  world.ground.kind = tb::GroundKind::Collision;
  tb::setMarker({1200.5f, -1300.25f, 4.0f});
  const std::string saved = web::worldJson(world, 4294957296u);

  // Wiping the world first means that whatever is found after the restore came from the saved
  // text.
  world = tb::World{};
  std::uint32_t tick = 0;
  ASSERT_TRUE(web::restoreWorld(saved, tick));
  EXPECT_EQ(tick, 4294957296u);
  const auto expectEntity = [](const tb::Entity& restored, const tb::Entity& wanted) {
    EXPECT_EQ(restored.position.x, wanted.position.x);
    EXPECT_EQ(restored.position.y, wanted.position.y);
    EXPECT_EQ(restored.position.z, wanted.position.z);
    EXPECT_EQ(restored.heading, wanted.heading);
    EXPECT_EQ(restored.placed, wanted.placed);
    EXPECT_EQ(restored.placedAt, wanted.placedAt);
  };
  expectEntity(world.ped, {1, {-1215.5f, 3496.25f, 13.75f}, 95.5f, true, 4000, 0});
  expectEntity(world.vehicle, {2, {40.0f, -50.0f, 6.5f}, 270.0f, true, 123, 0});
  EXPECT_TRUE(world.inVehicle);
  EXPECT_EQ(world.screenWidth, 1920);
  EXPECT_EQ(world.screenHeight, 1080);
  EXPECT_EQ(world.ground.kind, tb::GroundKind::Collision);
  // The marker travels as a map blip: setMarker above left one of type 4, and exactly one must
  // return.
  ASSERT_EQ(world.mapBlips.size(), 1u);
  EXPECT_EQ(world.mapBlips[0].type, 4);
  EXPECT_EQ(world.mapBlips[0].position.x, 1200.5f);
  EXPECT_EQ(world.mapBlips[0].position.y, -1300.25f);
  EXPECT_EQ(world.mapBlips[0].position.z, 4.0f);

  // Not such a world: refused, and the world is left as it was.
  for (const char* text : {"", "[]", R"({"tick":-1})",
                           R"({"tick":1,"ped":{"x":1,"y":2,"z":3},"vehicle":{},"mapBlips":[]})"}) {
    SCOPED_TRACE(text);
    // The texts fail at different depths: no JSON, no object, a negative tick, and a vehicle
    // without a position. The last has a valid tick and ped, so a restore that wrote fields as it
    // read them would already have moved the ped to x 1; the check below finds it still at
    // -1215.5.
    EXPECT_FALSE(web::restoreWorld(text, tick));
    EXPECT_EQ(world.screenWidth, 1920);
    EXPECT_EQ(world.ped.position.x, -1215.5f);
  }
  world = tb::World{};
}

}  // namespace
