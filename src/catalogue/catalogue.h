// The built-in catalogue: twelve categories of collectible items, each item a
// name, a world position and a heading, and each category's own small state.
#pragma once

#include <cstddef>
#include <cstdint>

struct ItemRecord {
  const char* name;
  float x, y, z;  // world position; many items lie below z = 0
  float heading;  // degrees, 0 <= heading < 360, faced on arrival
  bool surveyed;  // true: a position taken in the game; false: an estimate awaiting a survey
};

struct ItemCategory {
  const char* title;          // list title, and caption in the teleport and blip menus
  const ItemRecord* records;  // in the order of the numbers in their names
  std::int32_t count;
  std::int32_t blipColour;    // from the settings file's COLOURS section
  std::int32_t selection;     // highlighted row of the category's item list
  std::int32_t* blipHandles;  // count slots, slot i for record i
  bool blipsShown;
};

// In menu order: Epsilon Tracts, Epsilon Vehicles, For Sale Signs, Hidden
// Packages, Letter Scraps, Monkey Mosaics, Nuclear Waste, Peyotes, Spaceship
// Parts, Stunt Jumps, Submarine Pieces, Under the Bridges.
constexpr std::size_t kCategoryCount = 12;
extern ItemCategory categories[kCategoryCount];
