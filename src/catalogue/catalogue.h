// The built-in catalogue: categories of collectible items, each item a name,
// a world position and a heading, and each category's own small state. The
// definitions are made at build time (cmake/catalogue_tables.cmake) from
// categories.csv, which lists the categories in menu order, and one data file
// per category (data/<title in lower case, blanks as _>.csv).
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalogue/category_count.h"  // kCategoryCount: the lines of categories.csv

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

extern ItemCategory categories[kCategoryCount];  // in menu order

// A category's blip colour in the settings file: its key in the COLOURS
// section and the colour taken when the file has none.
struct ColourSetting {
  const char* key;
  std::int32_t defaultColour;  // the game's blip colour number
};
extern const ColourSetting kColourSettings[kCategoryCount];  // in menu order, as they are read
