#include "menu/menus.h"

#include <array>
#include <cstdio>

#include "catalogue/blips.h"
#include "catalogue/catalogue.h"
#include "menu/cycle.h"
#include "menu/item_list.h"
#include "menu/layout.h"
#include "movement/marker.h"

namespace {

constexpr std::uint32_t kFirstDelayMs = 150;
// The teleport menu leaves one empty row between the marker row and the categories.
constexpr std::int32_t kCategoryGapRows = 1;

struct MenuRow {
  const char* caption;
  MenuAction action;
  std::size_t context;  // handed to action
};

// The root menu's two rows. false: left with a back key; true: every menu closes.
bool runTeleportMenu(std::size_t context);
bool runBlipMenu(std::size_t context);

// The marker row's action: the marker teleport takes no context.
bool teleportToMarkerRow(std::size_t /*context*/) { return teleportToWaypoint(); }

// Every category's row in the teleport menu: the category's item list.
bool openItemList(std::size_t category) {
  ItemCategory& open = categories[category];
  return runItemList(open.records, open.count, open.title, open.selection);
}

const MenuRow rootRows[] = {
    {"Teleport Menu", runTeleportMenu, 0},
    {"Blip menu", runBlipMenu, 0},
};

// The marker row, then one row per category in catalogue order. The category
// captions are the categories' own titles, the same texts that title their
// item lists.
std::array<MenuRow, 1 + kCategoryCount> teleportRowTable() {
  std::array<MenuRow, 1 + kCategoryCount> rows{};
  rows[0] = {"Teleport to Marker", teleportToMarkerRow, 0};
  for (std::size_t k = 0; k < kCategoryCount; ++k)
    rows[1 + k] = {categories[k].title, openItemList, k};
  return rows;
}
const std::array<MenuRow, 1 + kCategoryCount> teleportRows = teleportRowTable();

// The blip menu's rows are the categories, in catalogue order; a row's last
// toggle result decides its [ON]/[OFF] suffix.
bool blipRowShown[kCategoryCount];

constexpr auto kRootRows = static_cast<std::int32_t>(std::size(rootRows));
constexpr auto kTeleportRows = static_cast<std::int32_t>(1 + kCategoryCount);
constexpr auto kBlipRows = static_cast<std::int32_t>(kCategoryCount);

// Selections outlive the menus: each reopens on the row where it was left.
std::int32_t rootSelection = 0;
std::int32_t teleportSelection = 0;
std::int32_t blipSelection = 0;

// Both texts of every blip row, built before the menu draws, so that its
// frames build no strings. The longest is "Under the Bridges [OFF]".
constexpr std::size_t kBlipRowTextSize = 40;
char blipRowOn[kCategoryCount][kBlipRowTextSize];
char blipRowOff[kCategoryCount][kBlipRowTextSize];

void buildBlipRowTexts() {
  for (std::size_t k = 0; k < kCategoryCount; ++k) {
    std::snprintf(blipRowOn[k], kBlipRowTextSize, "%s [ON]", categories[k].title);
    std::snprintf(blipRowOff[k], kBlipRowTextSize, "%s [OFF]", categories[k].title);
  }
}

void drawRoot(std::int32_t selection) {
  drawMenuTitle("Trovelyn");
  for (std::int32_t i = 0; i < kRootRows; ++i)
    drawMenuRow(rootRows[i].caption, rowY(i), i == selection);
}

void drawTeleport(std::int32_t selection) {
  drawMenuTitle("Teleporter Menu");
  for (std::int32_t i = 0; i < kTeleportRows; ++i) {
    const std::int32_t k = i == 0 ? 0 : i + kCategoryGapRows;
    drawMenuRow(teleportRows[static_cast<std::size_t>(i)].caption, rowY(k), i == selection);
  }
}

void drawBlips(std::int32_t selection) {
  drawMenuTitle("Blip Creator Menu");
  for (std::int32_t i = 0; i < kBlipRows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    drawMenuRow(blipRowShown[k] ? blipRowOn[k] : blipRowOff[k], rowY(i), i == selection);
  }
}

bool selectRow(const MenuRow& row) { return row.action(row.context); }

bool selectRoot(std::int32_t selection) { return selectRow(rootRows[selection]); }

bool selectTeleport(std::int32_t selection) {
  return selectRow(teleportRows[static_cast<std::size_t>(selection)]);
}

// A toggle's result is the category's shown state, not a request to close.
bool selectBlip(std::int32_t selection) {
  const auto k = static_cast<std::size_t>(selection);
  ItemCategory& category = categories[k];
  blipRowShown[k] = toggleCategoryBlips(category.records, category.count, category.blipHandles,
                                        &category.blipsShown, category.blipColour);
  return false;
}

bool runTeleportMenu(std::size_t /*context*/) {
  return runMenuCycle(
      {kTeleportRows, kFirstDelayMs, &teleportSelection, drawTeleport, selectTeleport, nullptr});
}

bool runBlipMenu(std::size_t /*context*/) {
  buildBlipRowTexts();
  return runMenuCycle({kBlipRows, kFirstDelayMs, &blipSelection, drawBlips, selectBlip, nullptr});
}

}  // namespace

void runRootMenu() {
  runMenuCycle({kRootRows, kFirstDelayMs, &rootSelection, drawRoot, selectRoot, nullptr});
}
