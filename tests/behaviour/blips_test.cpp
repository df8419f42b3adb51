// The blip menu's toggles: one numbered, coloured, short-range blip per item
// of a category, shown and hidden as a whole.
#include <set>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/menu_driver.h"

namespace {

// Blip menu rows.
constexpr int kEpsilonTracts = 0;
// Rows count from 0, so this is the eighth.
constexpr int kPeyotes = 7;

using Blips = PluginTest;

// The plugin's blips made since `from` (an index into every blip it made).
std::vector<tb::PluginBlip> blipsMadeSince(std::size_t from) {
  const auto& all = tb::world().pluginBlips;
  // Returns copies, a snapshot of the moment: a blip removed later does not change in a vector
  // already handed out.
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

// Selects row `row` of the open blip menu, from the row now selected, and
// returns the blips that the toggle made.
std::vector<tb::PluginBlip> toggleRow(int fromRow, int row) {
  // With both rows equal neither branch moves, and the call just toggles the selected row again.
  if (row > fromRow) menu::down(row - fromRow);
  if (row < fromRow) menu::up(fromRow - row);
  // Taken right before the key press, so the result holds this toggle's blips alone. It is empty
  // when the toggle hides a category.
  const std::size_t before = tb::world().pluginBlips.size();
  menu::select();
  return blipsMadeSince(before);
}

bool isBlipNative(const tb::Call& call) {
  return call.name == "addBlipAtPosition" || call.name == "setBlipNumber" ||
         call.name == "setBlipColour" || call.name == "setBlipShortRange" ||
         call.name == "removeBlip";
}

// Checks the toggle twice over: first the blips it left in the world, then the trace of native
// calls that made them.
TEST_F(Blips, ShowingPeyotesMarksEveryItemInOrder) {
  start();
  menu::openBlipMenu();
  // Cleared after the menu is open, so the trace covers the toggle and not the way there.
  tb::clearTrace();
  const auto made = toggleRow(0, kPeyotes);
  EXPECT_EQ(menu::rows().at(kPeyotes), "Peyotes [ON]");
  // An ASSERT, since the checks below index up to made[26].
  ASSERT_EQ(made.size(), 27u);
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE("blip " + std::to_string(i + 1));
    EXPECT_EQ(made[i].number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(made[i].colour, 51);
    EXPECT_TRUE(made[i].shortRange);
    EXPECT_FALSE(made[i].removed);
  }
  // At the stored positions, below z = 0 too.
  EXPECT_FLOAT_EQ(made[0].position.x, 1330.54f);
  EXPECT_FLOAT_EQ(made[0].position.y, -608.583f);
  EXPECT_FLOAT_EQ(made[0].position.z, 74.5081f);
  EXPECT_FLOAT_EQ(made[2].position.z, -16.8584f);
  EXPECT_FLOAT_EQ(made[26].position.x, 3337.58f);
  EXPECT_FLOAT_EQ(made[26].position.y, -275.5f);
  EXPECT_FLOAT_EQ(made[26].position.z, 5.01382f);

  // Four natives per item, item after item, all before the script yields.
  std::vector<tb::Call> calls;
  for (const auto& call : tb::trace())
    if (isBlipNative(call)) calls.push_back(call);
  // 27 items times 4 natives is 108 calls. The exact count also rules out a stray removal, which
  // isBlipNative lets through.
  ASSERT_EQ(calls.size(), 4 * made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE("blip " + std::to_string(i + 1));
    // Item i owns calls 4i to 4i + 3, so the third blip (i = 2) is checked against calls 8 to 11.
    const tb::Call* c = &calls[4 * i];
    EXPECT_EQ(c[0].name, "addBlipAtPosition");
    EXPECT_FLOAT_EQ(c[0].f(0), made[i].position.x);
    EXPECT_EQ(c[1].name, "setBlipNumber");
    EXPECT_EQ(c[1].i(0), made[i].handle);
    EXPECT_EQ(c[1].i(1), static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(c[2].name, "setBlipColour");
    EXPECT_EQ(c[2].i(0), made[i].handle);
    EXPECT_EQ(c[3].name, "setBlipShortRange");
    EXPECT_EQ(c[3].i(0), made[i].handle);
    EXPECT_EQ(c[3].i(1), 1);
    // Comparing each item's last call with the very first call's frame shows that the whole run
    // fits in one frame.
    EXPECT_EQ(c[3].frame, calls[0].frame);
  }
}

// Shows two categories, hides one and shows it again, using the first category as the control that
// must stay untouched.
TEST_F(Blips, HidingRemovesOnlyThatCategoryAndShowingAgainMakesAFreshSet) {
  start();
  menu::openBlipMenu();
  const auto tracts = toggleRow(0, kEpsilonTracts);
  const auto peyotes = toggleRow(kEpsilonTracts, kPeyotes);
  ASSERT_EQ(tracts.size(), 10u);
  ASSERT_EQ(peyotes.size(), 27u);

  tb::clearTrace();
  // Hiding makes no new blips, hence the empty result.
  EXPECT_TRUE(toggleRow(kPeyotes, kPeyotes).empty());
  EXPECT_EQ(menu::rows().at(kPeyotes), "Peyotes [OFF]");
  EXPECT_EQ(menu::rows().at(kEpsilonTracts), "Epsilon Tracts [ON]");
  // Each of the last showing's slots went to the remove native, in order.
  const auto removals = tb::callsNamed("removeBlip");
  ASSERT_EQ(removals.size(), peyotes.size());
  // The handles come from the copies taken when the blips were shown, and are compared as decimal
  // text because the argument is read as a string.
  for (std::size_t i = 0; i < removals.size(); ++i)
    EXPECT_EQ(removals[i].s(0), std::to_string(peyotes[i].handle));
  const auto shown = tb::shownPluginBlips();
  ASSERT_EQ(shown.size(), tracts.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i]->handle, tracts[i].handle);

  const auto again = toggleRow(kPeyotes, kPeyotes);
  ASSERT_EQ(again.size(), 27u);
  // New blips must not reuse a handle from the removed set, while their numbers start from 1
  // again.
  std::set<std::int32_t> earlier;
  for (const auto& blip : peyotes) earlier.insert(blip.handle);
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(earlier.count(again[i].handle), 0u);
  }
  // 10 tracts that stayed plus 27 new peyotes.
  EXPECT_EQ(tb::shownPluginBlips().size(), 37u);
  EXPECT_EQ(menu::rows().at(kPeyotes), "Peyotes [ON]");
}

// Each row is bound to its own category: its item count and its colour.
TEST_F(Blips, EveryRowTogglesItsOwnCategoryInItsDefaultColour) {
  struct Row {
    std::size_t count;
    std::int32_t colour;
  };
  // Indexed by menu row: row 0 expects 10 blips in colour 3, row 7 expects 27 in colour 51, the
  // same figures as in the peyote test above.
  const Row rows[] = {{10, 3},  {5, 3},   {15, 69}, {13, 0},  {50, 16}, {50, 1},
                      {30, 25}, {27, 51}, {50, 46}, {50, 21}, {30, 30}, {50, 39}};
  start();
  menu::openBlipMenu();
  for (int row = 0; row < 12; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    // The selection rests on the row toggled last, so each pass after the first moves down by one.
    const auto made = toggleRow(row == 0 ? 0 : row - 1, row);
    const Row& expected = rows[row];
    ASSERT_EQ(made.size(), expected.count);
    for (const auto& blip : made) EXPECT_EQ(blip.colour, expected.colour);
    EXPECT_EQ(menu::selected(), menu::rows().at(static_cast<std::size_t>(row)));
    EXPECT_NE(menu::selected().find(" [ON]"), std::string::npos);
  }
  // The sum of all twelve counts, which shows that no row hid the blips of an earlier one.
  EXPECT_EQ(tb::shownPluginBlips().size(), 380u);
}

TEST_F(Blips, ColoursComeFromTheSettingsFileUnchecked) {
  // Written before start(), so the plugin finds it when it starts. It names two categories and
  // leaves the rest to their defaults.
  writeFile("trovelyn.ini", "[COLOURS]\nPEYOTES=7\nEPSILON_TRACTS=999\n");
  start();
  menu::openBlipMenu();
  // 999 reaches the native as it stands, neither clamped nor replaced.
  for (const auto& blip : toggleRow(0, kEpsilonTracts)) EXPECT_EQ(blip.colour, 999);
  // Row 1 is not in the file and keeps its default colour, 3.
  for (const auto& blip : toggleRow(kEpsilonTracts, 1)) EXPECT_EQ(blip.colour, 3);
  for (const auto& blip : toggleRow(1, kPeyotes)) EXPECT_EQ(blip.colour, 7);
}

TEST_F(Blips, StayShownWhenTheMenusCloseAndWhenThePluginUnloads) {
  start();
  menu::openBlipMenu();
  toggleRow(0, kPeyotes);
  menu::press(vk::kF5);
  ASSERT_FALSE(menu::open());
  EXPECT_EQ(tb::shownPluginBlips().size(), 27u);
  // Opening the root menu and selecting once leads back to the blip menu, with the peyote row
  // still selected and still marked as on.
  menu::openRoot();
  menu::select();
  EXPECT_EQ(menu::title(), "Blip Creator Menu");
  EXPECT_EQ(menu::selected(), "Peyotes [ON]");
  tb::unloadPlugin();
  // Unloading leaves the count at 27: the plugin does not remove its blips on the way out.
  EXPECT_EQ(tb::shownPluginBlips().size(), 27u);
}

}  // namespace
