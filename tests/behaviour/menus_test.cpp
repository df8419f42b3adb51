// The root, teleport and blip menus and the input cycle they share: what the
// player sees and how the keys move through the tree.
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/menu_driver.h"

namespace {

class Menus : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    start();
  }
};

const std::vector<std::string> kCategories = {
    "Epsilon Tracts",  "Epsilon Vehicles", "For Sale Signs",   "Hidden Packages",
    "Letter Scraps",   "Monkey Mosaics",   "Nuclear Waste",    "Peyotes",
    "Spaceship Parts", "Stunt Jumps",      "Submarine Pieces", "Under the Bridges"};

std::vector<std::string> teleportRows() {
  std::vector<std::string> rows = {"Teleport to Marker"};
  rows.insert(rows.end(), kCategories.begin(), kCategories.end());
  return rows;
}

std::vector<std::string> blipRows() {
  std::vector<std::string> rows;
  for (const auto& title : kCategories) rows.push_back(title + " [OFF]");
  return rows;
}

std::vector<std::int32_t> rowsFrom(std::int32_t y, std::size_t count) {
  std::vector<std::int32_t> ys;
  for (std::size_t k = 0; k < count; ++k) ys.push_back(y + 20 * static_cast<std::int32_t>(k));
  return ys;
}

std::vector<std::int32_t> teleportRowYs() {
  std::vector<std::int32_t> ys = {60};
  for (std::int32_t y : rowsFrom(100, 12)) ys.push_back(y);
  return ys;
}

void expectWhite(const tb::TextLine& line) {
  EXPECT_EQ(line.r, 255);
  EXPECT_EQ(line.g, 255);
  EXPECT_EQ(line.b, 255);
  EXPECT_EQ(line.a, 255);
}

// ---- How each menu looks on entry.

struct LayoutCase {
  const char* name;
  void (*openMenu)();
  const char* title;
  std::vector<std::string> rows;
  std::vector<std::int32_t> rowYs;
  friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

class MenuLayout : public Menus, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MenuLayout, TitleThenRowsWithTheFirstRowHighlighted) {
  const LayoutCase& c = GetParam();
  c.openMenu();
  const auto& lines = tb::screen();
  ASSERT_EQ(lines.size(), 1 + c.rows.size());

  const tb::TextLine& title = lines[0];
  EXPECT_EQ(title.text, c.title);
  EXPECT_FLOAT_EQ(title.x, menu::screenX(40));
  EXPECT_FLOAT_EQ(title.y, menu::screenY(20));
  EXPECT_FLOAT_EQ(title.scale, 0.9f);
  EXPECT_EQ(title.font, 1);
  expectWhite(title);

  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const tb::TextLine& row = lines[1 + i];
    EXPECT_EQ(row.text, c.rows[i]);
    EXPECT_FLOAT_EQ(row.x, menu::screenX(60));
    EXPECT_FLOAT_EQ(row.y, menu::screenY(c.rowYs[i]));
    EXPECT_FLOAT_EQ(row.scale, 0.45f);
    EXPECT_EQ(row.font, 0);
    if (i == 0)
      EXPECT_TRUE(menu::highlighted(row));
    else
      expectWhite(row);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuLayout,
    ::testing::Values(
        LayoutCase{"Root", menu::openRoot, "Trovelyn", {"Teleport Menu", "Blip menu"}, {60, 80}},
        // One empty row's height between the marker row and the categories.
        LayoutCase{"Teleport", menu::openTeleportMenu, "Teleporter Menu", teleportRows(),
                   teleportRowYs()},
        LayoutCase{"Blip", menu::openBlipMenu, "Blip Creator Menu", blipRows(), rowsFrom(60, 12)}),
    menu::CaseName());

// ---- Moving the selection.

struct WrapCase {
  const char* name;
  void (*openMenu)();
  std::vector<std::uint32_t> moves;  // one key reading each
  const char* selected;
  friend void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }
};

class SelectionWraps : public Menus, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(SelectionWraps, UpOnTheFirstRowAndDownOnTheLast) {
  const WrapCase& c = GetParam();
  c.openMenu();
  for (std::uint32_t key : c.moves) menu::move(key, 1);
  EXPECT_EQ(menu::selected(), c.selected);
}

constexpr std::uint32_t kUp = vk::kNumpad8;
constexpr std::uint32_t kDown = vk::kNumpad2;

INSTANTIATE_TEST_SUITE_P(
    Menus, SelectionWraps,
    ::testing::Values(
        WrapCase{"RootUp", menu::openRoot, {kUp}, "Blip menu"},
        WrapCase{"RootDown", menu::openRoot, {kDown, kDown}, "Teleport Menu"},
        WrapCase{"TeleportUp", menu::openTeleportMenu, {kUp}, "Under the Bridges"},
        WrapCase{"TeleportDown", menu::openTeleportMenu, {kUp, kDown}, "Teleport to Marker"},
        WrapCase{"BlipUp", menu::openBlipMenu, {kUp}, "Under the Bridges [OFF]"},
        WrapCase{"BlipDown", menu::openBlipMenu, {kUp, kDown}, "Epsilon Tracts [OFF]"}),
    menu::CaseName());

TEST_F(Menus, UpWinsOverDown) {
  menu::openTeleportMenu();
  tb::keyDown(vk::kNumpad8);
  tb::keyDown(vk::kNumpad2);
  tb::keyUp(vk::kNumpad8, 50);
  tb::keyUp(vk::kNumpad2, 50);
  tb::runFor(menu::kSettleMs);
  EXPECT_EQ(menu::selected(), "Under the Bridges");
}

// ---- Opening and leaving.

TEST_F(Menus, OpenKeyTapEntersTheRootMenuAtTheLoopsNextPassAndDoesNotCloseIt) {
  tb::setFrameStep(1);
  tb::tap(vk::kF5, 0, 30);  // the key-up arrives 30 ms from now
  tb::runFor(29);
  EXPECT_FALSE(menu::open());
  tb::runFrames(1);  // the pass that sees the tap
  EXPECT_EQ(menu::title(), "Trovelyn");
  // The tap was consumed before the menu started reading keys.
  tb::runFor(2000);
  EXPECT_EQ(menu::title(), "Trovelyn");
}

TEST_F(Menus, SelectWinsOverBackAndBackIsTakenAtALaterReading) {
  menu::openRoot();
  // Both go down together; select is let go after 50 ms, back after 300 ms.
  tb::keyDown(vk::kNumpad5);
  tb::keyDown(vk::kNumpad0);
  tb::keyUp(vk::kNumpad5, 50);
  tb::keyUp(vk::kNumpad0, 300);
  tb::runFrames(1);  // the root reads at t = 10: select runs the teleport menu
  EXPECT_EQ(menu::title(), "Teleporter Menu");
  // The teleport menu reads at 160: back is still down, so it is left.
  tb::runFor(150);
  EXPECT_EQ(menu::title(), "Trovelyn");
  // The root reads 200 ms after its action returned, at 360: back is up by then.
  tb::runFor(500);
  EXPECT_EQ(menu::title(), "Trovelyn");
}

// Back is tested before the open key: a tap of it in the same reading is not
// taken, and only the menu that read them is left.
TEST_F(Menus, BackHeldWithAnOpenTapLeavesOneMenuOnly) {
  menu::openTeleportMenu();
  tb::keyDown(vk::kNumpad0);
  tb::keyUp(vk::kNumpad0, 100);
  tb::tap(vk::kF5, 0, 5);
  tb::runFrames(1);  // both in the slots when the teleport menu reads
  EXPECT_EQ(menu::title(), "Trovelyn");
  tb::runFor(menu::kSettleMs);  // the root reads 200 ms on: back is up, the tap gone
  EXPECT_EQ(menu::title(), "Trovelyn");
}

struct BackCase {
  const char* name;
  std::uint32_t key;
  std::uint32_t holdMs;
  const char* titleAfter;  // "" when every menu has closed
  friend void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }
};

class BackKeys : public Menus, public ::testing::WithParamInterface<BackCase> {};

// The teleport menu reads the key in the next frame (t = 10) and returns to
// the root, which reads again 200 ms later (t = 210): a key still down then
// leaves the root too.
TEST_P(BackKeys, LeaveOneMenuPerReading) {
  const BackCase& c = GetParam();
  menu::openTeleportMenu();
  tb::keyDown(c.key);
  tb::keyUp(c.key, c.holdMs);
  tb::runFor(c.holdMs + menu::kSettleMs);
  EXPECT_EQ(menu::title(), c.titleAfter);
  if (menu::open()) {
    EXPECT_EQ(menu::selected(), "Teleport Menu");
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, BackKeys,
                         ::testing::Values(BackCase{"Back", vk::kNumpad0, 100, "Trovelyn"},
                                           BackCase{"SecondBack", vk::kBack, 100, "Trovelyn"},
                                           BackCase{"BackHeldPast200ms", vk::kNumpad0, 400, ""},
                                           BackCase{"SecondBackHeldPast200ms", vk::kBack, 400, ""}),
                         menu::CaseName());

TEST_F(Menus, BackingOutOfAnItemListKeepsTheCategoryRow) {
  menu::openItemList(8);
  EXPECT_EQ(menu::title(), "Peyotes");
  menu::back();
  EXPECT_EQ(menu::title(), "Teleporter Menu");
  EXPECT_EQ(menu::selected(), "Peyotes");
}

TEST_F(Menus, OpenKeyInAnItemListClosesEveryMenuAndTheLoopDoesNotReopenThem) {
  menu::openItemList(1);
  ASSERT_EQ(menu::title(), "Epsilon Tracts");
  menu::press(vk::kF5);
  EXPECT_TRUE(tb::screen().empty());
  tb::runFor(1000);
  EXPECT_TRUE(tb::screen().empty());
  // The next tap opens the tree again, each menu on the row it was left on.
  menu::openRoot();
  EXPECT_EQ(menu::selected(), "Teleport Menu");
  menu::select();
  EXPECT_EQ(menu::selected(), "Epsilon Tracts");
}

TEST_F(Menus, SelectionsOutliveTheMenus) {
  menu::openBlipMenu();
  menu::down(7);
  ASSERT_EQ(menu::selected(), "Peyotes [OFF]");
  menu::press(vk::kF5);
  ASSERT_FALSE(menu::open());
  menu::openRoot();
  EXPECT_EQ(menu::selected(), "Blip menu");
  menu::select();
  EXPECT_EQ(menu::title(), "Blip Creator Menu");
  EXPECT_EQ(menu::selected(), "Peyotes [OFF]");
}

// ---- Wait periods: keys count only if they are down (or, for the open key,
// tapped less than 100 ms before) when the keys are read.

struct WaitCase {
  const char* name;
  std::uint32_t key;
  std::uint32_t downAt, upAt;  // ms after the reading that starts the 150 ms wait
  bool stillOpen;
  const char* selected;
  friend void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }
};

class WaitPeriod : public Menus, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitPeriod, KeysAreJudgedOnlyAtTheNextReading) {
  const WaitCase& c = GetParam();
  tb::setFrameStep(1);
  menu::openRoot();
  // A move at reading r; the next reading is at exactly r + 150.
  tb::keyDown(vk::kNumpad2);
  tb::runFrames(1);
  ASSERT_EQ(menu::selected(), "Blip menu");
  tb::keyUp(vk::kNumpad2, 20);
  tb::keyDown(c.key, c.downAt);
  tb::keyUp(c.key, c.upAt);
  tb::runFor(400);
  EXPECT_EQ(menu::open(), c.stillOpen);
  if (c.stillOpen) {
    EXPECT_EQ(menu::selected(), c.selected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, WaitPeriod,
    ::testing::Values(
        WaitCase{"DownLetGoBeforeTheReading", vk::kNumpad2, 40, 149, true, "Blip menu"},
        WaitCase{"DownStillHeldAtTheReading", vk::kNumpad2, 40, 151, true, "Teleport Menu"},
        WaitCase{"SelectLetGoBeforeTheReading", vk::kNumpad5, 40, 149, true, "Blip menu"},
        WaitCase{"BackLetGoBeforeTheReading", vk::kNumpad0, 40, 149, true, "Blip menu"},
        // Tapped while now < up + 100: an up at r + 50 is gone by r + 150 ...
        WaitCase{"OpenTapLostInTheWait", vk::kF5, 20, 50, true, "Blip menu"},
        // ... one at r + 51 is still seen there.
        WaitCase{"OpenTapSeenAtTheReading", vk::kF5, 20, 51, false, ""}),
    menu::CaseName());

// ---- The first wait: drawn from the frame of entry on, each of these menus
// reads the keys first 150 ms after it.

struct FirstWaitCase {
  const char* name;
  void (*openParent)();
  std::uint32_t enterKey;  // tapped in the parent (or, for the root, with no menu open)
  const char* title;
  const char* firstRow;
  const char* secondRow;
  friend void PrintTo(const FirstWaitCase& c, std::ostream* out) { *out << c.name; }
};

class FirstWait : public Menus, public ::testing::WithParamInterface<FirstWaitCase> {};

TEST_P(FirstWait, KeysAreFirstRead150msAfterEntry) {
  const FirstWaitCase& c = GetParam();
  c.openParent();
  tb::setFrameStep(1);
  tb::tap(c.enterKey, 0, 20);
  for (int k = 0; k < 100 && menu::title() != c.title; ++k) tb::runFrames(1);
  ASSERT_EQ(menu::title(), c.title);
  const std::uint32_t entry = tb::now();
  tb::keyDown(vk::kNumpad2);  // down from the menu's first frame on
  for (int k = 0; k < 300 && menu::selected() == c.firstRow; ++k) tb::runFrames(1);
  EXPECT_EQ(menu::selected(), c.secondRow);
  EXPECT_EQ(tb::now() - entry, 150u);
}

void noMenuOpen() {}

void rootOnTheBlipRow() {
  menu::openRoot();
  menu::down();
}

INSTANTIATE_TEST_SUITE_P(
    Menus, FirstWait,
    ::testing::Values(FirstWaitCase{"Root", noMenuOpen, vk::kF5, "Trovelyn", "Teleport Menu",
                                    "Blip menu"},
                      FirstWaitCase{"Teleport", menu::openRoot, vk::kNumpad5, "Teleporter Menu",
                                    "Teleport to Marker", "Epsilon Tracts"},
                      FirstWaitCase{"Blip", rootOnTheBlipRow, vk::kNumpad5, "Blip Creator Menu",
                                    "Epsilon Tracts [OFF]", "Epsilon Vehicles [OFF]"}),
    menu::CaseName());

// ---- Held keys repeat at the pace of the wait periods, measured in ms also
// across the tick counter's wrap.

struct PaceCase {
  const char* name;
  std::uint32_t holdStart;  // tick at which the key goes down
  friend void PrintTo(const PaceCase& c, std::ostream* out) { *out << c.name; }
};

class HeldKeys : public Menus, public ::testing::WithParamInterface<PaceCase> {
 protected:
  // Holds key from the given tick for holdMs and returns, for every change
  // of what is drawn, its time after the first reading.
  std::vector<std::uint32_t> holdAndWatch(std::uint32_t key, std::uint32_t holdMs,
                                          std::string (*watched)()) {
    tb::setFrameStep(1);
    tb::setTime(GetParam().holdStart);  // the menu is idle: it reads in every frame
    tb::keyDown(key);
    tb::keyUp(key, holdMs);
    tb::runFrames(1);
    const std::uint32_t firstReading = tb::now();
    std::string last = watched();
    std::vector<std::uint32_t> changes;
    for (int k = 0; k < 1000; ++k) {
      tb::runFrames(1);
      if (watched() != last) {
        changes.push_back(tb::now() - firstReading);
        last = watched();
      }
    }
    return changes;
  }
};

TEST_P(HeldKeys, DownMovesOneRowEvery150ms) {
  menu::openTeleportMenu();
  // Readings at 0, 150, 300 and 450 move; the key is up by 600.
  const auto moves = holdAndWatch(vk::kNumpad2, 460, menu::selected);
  EXPECT_EQ(moves, (std::vector<std::uint32_t>{150, 300, 450}));
  EXPECT_EQ(menu::selected(), "Hidden Packages");
}

TEST_P(HeldKeys, SelectRepeatsEvery200ms) {
  menu::openBlipMenu();
  // Toggles at 0, 200 and 400; the key is up by 600.
  const auto toggles = holdAndWatch(vk::kNumpad5, 460, [] { return menu::rows().at(0); });
  EXPECT_EQ(toggles, (std::vector<std::uint32_t>{200, 400}));
  EXPECT_EQ(menu::rows().at(0), "Epsilon Tracts [ON]");
}

INSTANTIATE_TEST_SUITE_P(Menus, HeldKeys,
                         ::testing::Values(PaceCase{"Ordinary", 500000},
                                           PaceCase{"AcrossTheWrap", 0xFFFFFFFFu - 200}),
                         menu::CaseName());

// ---- The status line goes on being drawn in every menu frame, and once more
// in a frame that reads the keys, before the keys are acted on.

TEST_F(Menus, StatusLineDrawnEveryFrameAndAgainWhenTheKeysAreRead) {
  menu::openTeleportMenu();
  menu::select();  // "Teleport to Marker" with no marker set
  ASSERT_EQ(menu::title(), "Teleporter Menu");
  const auto statusLines = [] {
    int n = 0;
    for (const auto& line : tb::screen()) n += line.text == "No marker set." ? 1 : 0;
    return n;
  };
  // Idle: the reading's own status line, then the menu, then the frame's one.
  EXPECT_EQ(statusLines(), 2);
  EXPECT_EQ(tb::screen().front().text, "No marker set.");
  EXPECT_EQ(tb::screen().back().text, "No marker set.");
  // In a wait period only the frame's own: a move, then a frame of its wait.
  tb::keyDown(vk::kNumpad2);
  tb::keyUp(vk::kNumpad2, 30);
  tb::runFrames(2);
  EXPECT_EQ(statusLines(), 1);
}

}  // namespace
