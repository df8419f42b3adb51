// The scrolling item list: how many rows fit, how the window follows the
// selection, and the teleport on select.
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/menu_driver.h"

namespace {

// Teleport menu rows of the categories used here.
constexpr int kHiddenPackages = 4;  // 13 items
constexpr int kLetterScraps = 5;    // 50 items
constexpr int kSpaceshipParts = 9;  // 50 items

class ItemList : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    start();
  }
};

std::string item(const std::string& singular, int number) {
  return singular + " " + std::to_string(number);
}

// The list shows items first to last (numbers as in their names) with
// `selected` highlighted on its own row of the window.
void expectWindow(const std::string& singular, int first, int last, int selected) {
  std::vector<std::string> expected;
  for (int n = first; n <= last; ++n) expected.push_back(item(singular, n));
  EXPECT_EQ(menu::rows(), expected);
  const tb::TextLine* line = menu::selectedLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text, item(singular, selected));
  EXPECT_FLOAT_EQ(line->y, menu::screenY(60 + 20 * (selected - first)));
}

TEST_F(ItemList, TitleAndRowsInTheMenuStyle) {
  menu::openItemList(kHiddenPackages);
  const auto& lines = tb::screen();
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0].text, "Hidden Packages");
  EXPECT_FLOAT_EQ(lines[0].x, menu::screenX(40));
  EXPECT_FLOAT_EQ(lines[0].y, menu::screenY(20));
  EXPECT_FLOAT_EQ(lines[0].scale, 0.9f);
  EXPECT_EQ(lines[0].font, 1);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    EXPECT_FLOAT_EQ(lines[k].x, menu::screenX(60));
    EXPECT_FLOAT_EQ(lines[k].scale, 0.45f);
    EXPECT_EQ(lines[k].font, 0);
    EXPECT_EQ(menu::highlighted(lines[k]), k == 1);
  }
}

TEST_F(ItemList, ThirteenItemsAllFitAndNeverScroll) {
  menu::openItemList(kHiddenPackages);
  expectWindow("Hidden Package", 1, 13, 1);
  menu::down(12);
  expectWindow("Hidden Package", 1, 13, 13);
  menu::down();
  expectWindow("Hidden Package", 1, 13, 1);
}

// 720 pixels high: 720 / 20 - 11 = 25 rows, the bottom one at y 540.
TEST_F(ItemList, WindowMovesOnlyWhenTheSelectionLeavesIt) {
  menu::openItemList(kLetterScraps);
  expectWindow("Letter Scrap", 1, 25, 1);
  menu::down(24);
  expectWindow("Letter Scrap", 1, 25, 25);
  menu::down();  // past the bottom: scrolls by one row
  expectWindow("Letter Scrap", 2, 26, 26);
  menu::up(24);
  expectWindow("Letter Scrap", 2, 26, 2);
  menu::up();  // past the top: the selection becomes the top row
  expectWindow("Letter Scrap", 1, 25, 1);
}

TEST_F(ItemList, WrapsCarryTheWindowToTheOtherEnd) {
  menu::openItemList(kLetterScraps);
  menu::up();
  expectWindow("Letter Scrap", 26, 50, 50);
  menu::down();
  expectWindow("Letter Scrap", 1, 25, 1);
}

// Presses select in the teleport menu and runs frame by frame until the item
// list titled `title` has drawn its first frame.
void enterList(const std::string& title) {
  tb::keyDown(vk::kNumpad5);
  tb::keyUp(vk::kNumpad5, 30);
  for (int k = 0; k < 100 && menu::title() != title; ++k) tb::runFrames(1);
  ASSERT_EQ(menu::title(), title);
}

// The window is set up on entry, so its very first frame shows the selection.
TEST_F(ItemList, ReopensOnItsRowShownAsTheBottomRow) {
  menu::openItemList(kLetterScraps);
  menu::up(20);  // 0 -> 49 -> 30
  ASSERT_EQ(menu::selected(), "Letter Scrap 31");
  menu::back();
  ASSERT_EQ(menu::selected(), "Letter Scraps");
  enterList("Letter Scraps");
  expectWindow("Letter Scrap", 7, 31, 31);
  tb::runFor(menu::kSettleMs);
  expectWindow("Letter Scrap", 7, 31, 31);
}

// Entered at tick e, the list draws in frames e to e + 99 and reads the keys
// at e + 100, sooner than the other menus.
TEST_F(ItemList, ReadsTheKeysFirst100msAfterEntry) {
  menu::openTeleportMenu();
  menu::down(kLetterScraps);
  tb::setFrameStep(1);
  enterList("Letter Scraps");
  const std::uint32_t entry = tb::now();
  tb::keyDown(vk::kNumpad2);  // down from the list's first frame on
  for (int k = 0; k < 300 && menu::selected() == "Letter Scrap 1"; ++k) tb::runFrames(1);
  EXPECT_EQ(menu::selected(), "Letter Scrap 2");
  EXPECT_EQ(tb::now() - entry, 100u);
}

TEST_F(ItemList, EachCategoryKeepsItsOwnRow) {
  menu::openItemList(kLetterScraps);
  menu::down(3);
  menu::back();
  menu::down();  // to "Monkey Mosaics"
  menu::select();
  EXPECT_EQ(menu::selected(), "Monkey Mosaic 1");
  menu::back();
  ASSERT_EQ(menu::selected(), "Monkey Mosaics");
  menu::up();
  menu::select();
  EXPECT_EQ(menu::selected(), "Letter Scrap 4");
}

struct ScreenCase {
  const char* name;
  std::int32_t width, height;
  int visibleRows;  // height / 20 - 11
  friend void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }
};

class ScreenHeight : public ItemList, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenHeight, FixesTheVisibleRowsOnEntry) {
  const ScreenCase& c = GetParam();
  tb::setResolution(c.width, c.height);
  menu::openItemList(kSpaceshipParts);
  EXPECT_EQ(menu::title(), "Spaceship Parts");
  if (c.visibleRows <= 0) {
    // No room for rows, but the title stays and the keys still work.
    EXPECT_TRUE(menu::rows().empty());
    menu::down();
    EXPECT_TRUE(menu::rows().empty());
    menu::back();
    EXPECT_EQ(menu::title(), "Teleporter Menu");
    return;
  }
  const int n = c.visibleRows;
  expectWindow("Spaceship Part", 1, n, 1);
  menu::down(n);
  expectWindow("Spaceship Part", 2, n + 1, n + 1);
}

INSTANTIATE_TEST_SUITE_P(ItemList, ScreenHeight,
                         ::testing::Values(ScreenCase{"Height720", 1280, 720, 25},
                                           ScreenCase{"Height1080", 1920, 1080, 43},
                                           ScreenCase{"Height240", 320, 240, 1},
                                           ScreenCase{"Height239", 320, 239, 0}),
                         menu::CaseName());

TEST_F(ItemList, NewResolutionMovesTheTextAtOnceButTheRowCountOnlyOnReentry) {
  menu::openItemList(kSpaceshipParts);
  tb::setResolution(1920, 1080);
  tb::runFrames(1);
  expectWindow("Spaceship Part", 1, 25, 1);  // positions now over 1080 pixels
  EXPECT_FLOAT_EQ(menu::rowLines().at(0).x, menu::screenX(60));
  menu::back();
  menu::select();
  expectWindow("Spaceship Part", 1, 43, 1);
}

// ---- Select: the player goes to the item as stored, without probing.

TEST_F(ItemList, SelectTeleportsToTheStoredPositionAndHeadingWithoutProbing) {
  menu::openItemList(kSpaceshipParts);
  menu::down();  // "Spaceship Part 2" lies below z = 0
  tb::clearTrace();
  menu::select();
  const tb::Vec3 at = tb::playerPosition();
  EXPECT_FLOAT_EQ(at.x, 639.951f);
  EXPECT_FLOAT_EQ(at.y, -3232.53f);
  EXPECT_FLOAT_EQ(at.z, -15.9756f);
  EXPECT_FLOAT_EQ(tb::world().ped.heading, 93.329f);
  EXPECT_EQ(tb::callsNamed("setEntityPosition").size(), 1u);
  EXPECT_TRUE(tb::callsNamed("getGroundHeight").empty());
  for (const auto& wait : tb::callsNamed("scriptWait")) EXPECT_EQ(wait.u(0), 0u);
  EXPECT_EQ(menu::title(), "Spaceship Parts");
  EXPECT_EQ(menu::selected(), "Spaceship Part 2");
}

// The teleport ends with a one-frame yield; the 200 ms start when it returns.
TEST_F(ItemList, HeldSelectTeleportsAgainEvery200msAfterTheTeleportReturns) {
  menu::openItemList(kSpaceshipParts);
  tb::setFrameStep(1);
  tb::clearTrace();
  tb::keyDown(vk::kNumpad5);
  tb::keyUp(vk::kNumpad5, 450);
  tb::runFor(800);
  const auto placements = tb::callsNamed("setEntityPosition");
  ASSERT_EQ(placements.size(), 3u);
  EXPECT_EQ(placements[1].time - placements[0].time, 201u);
  EXPECT_EQ(placements[2].time - placements[1].time, 201u);
  EXPECT_FLOAT_EQ(tb::playerPosition().x, -1215.87f);
}

}  // namespace
