#include "menu/menus.h"

#include <array>
#include <cstdio>
#include <utility>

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

struct MenuEntry {
  const char* caption;
  MenuAction action;
};

struct BlipToggleEntry {
  const char* caption;
  MenuAction toggle;  // returns the category's new shown state
  bool shown;         // last result of toggle: decides the [ON]/[OFF] suffix
};

// Each category's two actions, one plain function per category and role, so
// that the tables can hold them.
template <std::size_t K>
bool categoryListAction() {
  ItemCategory& category = categories[K];
  return runItemList(category.records, category.count, category.title, category.selection);
}

template <std::size_t K>
bool categoryBlipToggle() {
  ItemCategory& category = categories[K];
  return toggleCategoryBlips(category.records, category.count, category.blipHandles,
                             &category.blipsShown, category.blipColour);
}

using CategoryIndices = std::make_index_sequence<kCategoryCount>;

template <std::size_t... K>
std::array<MenuEntry, 1 + sizeof...(K)> makeTeleportEntries(std::index_sequence<K...>) {
  return {{{"Teleport to Marker", teleportToWaypoint},
           {categories[K].title, categoryListAction<K>}...}};
}

template <std::size_t... K>
std::array<BlipToggleEntry, sizeof...(K)> makeBlipEntries(std::index_sequence<K...>) {
  return {{{categories[K].title, categoryBlipToggle<K>, false}...}};
}

const MenuEntry rootEntries[] = {
    {"Teleport Menu", runTeleportMenu},
    {"Blip menu", runBlipMenu},
};
// The category captions are the categories' own titles, the same texts that
// title their item lists.
const std::array<MenuEntry, 1 + kCategoryCount> teleportEntries =
    makeTeleportEntries(CategoryIndices{});
std::array<BlipToggleEntry, kCategoryCount> blipEntries = makeBlipEntries(CategoryIndices{});

constexpr auto kRootRows = static_cast<std::int32_t>(std::size(rootEntries));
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
    std::snprintf(blipRowOn[k], kBlipRowTextSize, "%s [ON]", blipEntries[k].caption);
    std::snprintf(blipRowOff[k], kBlipRowTextSize, "%s [OFF]", blipEntries[k].caption);
  }
}

void drawRoot(std::int32_t selection) {
  drawMenuTitle("Trovelyn");
  for (std::int32_t i = 0; i < kRootRows; ++i)
    drawMenuRow(rootEntries[i].caption, rowY(i), i == selection);
}

void drawTeleport(std::int32_t selection) {
  drawMenuTitle("Teleporter Menu");
  for (std::int32_t i = 0; i < kTeleportRows; ++i) {
    const std::int32_t k = i == 0 ? 0 : i + kCategoryGapRows;
    drawMenuRow(teleportEntries[static_cast<std::size_t>(i)].caption, rowY(k), i == selection);
  }
}

void drawBlips(std::int32_t selection) {
  drawMenuTitle("Blip Creator Menu");
  for (std::int32_t i = 0; i < kBlipRows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    drawMenuRow(blipEntries[k].shown ? blipRowOn[k] : blipRowOff[k], rowY(i), i == selection);
  }
}

bool selectRoot(std::int32_t selection) { return rootEntries[selection].action(); }

bool selectTeleport(std::int32_t selection) {
  return teleportEntries[static_cast<std::size_t>(selection)].action();
}

// A toggle's result is the category's shown state, not a request to close.
bool selectBlip(std::int32_t selection) {
  BlipToggleEntry& entry = blipEntries[static_cast<std::size_t>(selection)];
  entry.shown = entry.toggle();
  return false;
}

}  // namespace

void runRootMenu() {
  runMenuCycle({kRootRows, kFirstDelayMs, &rootSelection, drawRoot, selectRoot, nullptr});
}

bool runTeleportMenu() {
  return runMenuCycle(
      {kTeleportRows, kFirstDelayMs, &teleportSelection, drawTeleport, selectTeleport, nullptr});
}

bool runBlipMenu() {
  buildBlipRowTexts();
  return runMenuCycle({kBlipRows, kFirstDelayMs, &blipSelection, drawBlips, selectBlip, nullptr});
}
