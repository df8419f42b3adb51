// The built-in catalogue: its twelve categories in menu order, the surveyed
// rows exactly as surveyed and marked so, every estimate within the facts the
// surveyed rows set, and each category's state at load.
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Each value is an index into both categories and kShapes, so these names must stay in the order
// of the built table. The lists of surveyed rows, height rules and sea floors refer to categories
// by these names, so a category put in the wrong place here would check its facts against another
// category's records.
enum : std::size_t {
  kTracts,
  kVehicles,
  kSigns,
  kPackages,
  kLetters,
  kMosaics,
  kWaste,
  kPeyotes,
  kSpaceship,
  kJumps,
  kSubmarine,
  kBridges,
};

struct Shape {
  const char* title;
  const char* singular;  // name stem; nullptr where every name is its own
  std::int32_t count;
};

// Indexed by the enum above. A row too many does not compile, while a row too few leaves a null
// title and a zero count, which the first test reports.
const Shape kShapes[kCategoryCount] = {
    {"Epsilon Tracts", "Epsilon Tract", 10},     {"Epsilon Vehicles", nullptr, 5},
    {"For Sale Signs", "For Sale Sign", 15},     {"Hidden Packages", "Hidden Package", 13},
    {"Letter Scraps", "Letter Scrap", 50},       {"Monkey Mosaics", "Monkey Mosaic", 50},
    {"Nuclear Waste", "Nuclear Waste", 30},      {"Peyotes", "Peyote", 27},
    {"Spaceship Parts", "Spaceship Part", 50},   {"Stunt Jumps", "Stunt Jump", 50},
    {"Submarine Pieces", "Submarine Piece", 30}, {"Under the Bridges", "Under the Bridge", 50},
};

// One known record. The number counts from 1 as the item names do, so the tests subtract 1 before
// indexing records.
struct SurveyedRow {
  std::size_t category;
  int number;        // position in the table, from 1
  const char* name;  // checked only where the name is not the pattern's
  float x, y, z, heading;
};

// Three tests rest on these rows: the exact values, the surveyed flag and the x and y limits for
// every item. A new row can therefore widen the area in which estimates are accepted. The list
// must not be empty, since its first row seeds those limits.
const SurveyedRow kSurveyed[] = {
    {kVehicles, 1, "Pegassi Vacca", -78.6292f, 496.675f, 144.457f, 239.197f},
    {kVehicles, 2, "Benefactor Surano", -65.4271f, 886.202f, 235.803f, 26.4649f},
    {kVehicles, 3, "Declasse Tornado", 529.025f, -167.896f, 55.1229f, 262.351f},
    {kVehicles, 4, "Enus Super Diamond", -726.204f, -404.636f, 35.011f, 161.906f},
    {kVehicles, 5, "Dinka Double T", -1325.32f, 262.019f, 62.5209f, 269.879f},
    {kTracts, 1, nullptr, 498.686f, 5605.54f, 797.91f, 241.337f},
    {kTracts, 2, nullptr, 2659.01f, -1359.13f, -19.6554f, 153.086f},
    {kTracts, 10, nullptr, -1724.77f, -186.846f, 58.1593f, 175.819f},
    {kSigns, 1, nullptr, -1573.76f, 448.904f, 107.815f, 213.845f},
    {kSigns, 15, nullptr, -1161.24f, 322.288f, 68.8673f, 139.105f},
    {kPackages, 1, nullptr, -996.454f, 6538.6f, -30.6156f, 85.0776f},
    {kPackages, 12, nullptr, -1145.29f, 4911.02f, 220.969f, 176.05f},
    {kPackages, 13, nullptr, -1078.18f, 4898.86f, 214.271f, 267.428f},
    {kLetters, 1, nullptr, 1023.12f, -3026.09f, 14.3275f, 270.938f},
    {kLetters, 50, nullptr, 64.4441f, 6665.14f, 31.7869f, 226.97f},
    {kMosaics, 1, nullptr, 158.361f, -1168.94f, 29.3277f, 176.806f},
    {kMosaics, 50, nullptr, -250.63f, 6234.48f, 31.4894f, 26.2874f},
    {kWaste, 1, nullptr, -1441.33f, 5770.76f, -23.3037f, 318.393f},
    {kWaste, 8, nullptr, 2706.81f, 6960.25f, -152.447f, 251.007f},
    {kWaste, 30, nullptr, -2875.81f, 4284.49f, -149.518f, 192.305f},
    {kPeyotes, 1, nullptr, 1330.54f, -608.583f, 74.5081f, 41.5166f},
    {kPeyotes, 3, nullptr, -563.917f, -2483.11f, -16.8584f, 346.833f},
    {kPeyotes, 27, nullptr, 3337.58f, -275.5f, 5.01382f, 67.6833f},
    {kSpaceship, 1, nullptr, -1215.87f, -3496.03f, 13.9402f, 95.717f},
    {kSpaceship, 2, nullptr, 639.951f, -3232.53f, -15.9756f, 93.329f},
    {kSpaceship, 50, nullptr, 439.377f, 6461.72f, 28.7418f, 213.369f},
    {kJumps, 1, nullptr, 46.2111f, 6535.9f, 30.9198f, 153.651f},
    {kJumps, 50, nullptr, 3343.38f, 5151.73f, 18.405f, 282.187f},
    {kSubmarine, 1, nullptr, -914.682f, 6652.56f, -32.1648f, 306.485f},
    {kSubmarine, 3, nullptr, -1037.96f, 6732.39f, -98.9483f, 9.03574f},
    {kSubmarine, 30, nullptr, -3401.24f, 3718.92f, -83.9509f, 251.797f},
    {kBridges, 1, nullptr, 2820.96f, 4980.96f, 63.5603f, 359.641f},
    {kBridges, 50, nullptr, 2410.98f, 2900.99f, 49.4329f, 1.25608f},
};

// Compared with == against the table, so the digits here must give the same float as the surveyed
// row does.
constexpr float kHighestZ = 797.91f;   // Epsilon Tract 1
constexpr float kLowestZ = -152.447f;  // Nuclear Waste 8

// Turns a zero-based index into the item's own number: label(kWaste, 7) gives "Nuclear Waste row
// 8".
std::string label(std::size_t category, std::int32_t index) {
  return std::string(categories[category].title) + " row " + std::to_string(index + 1);
}

// Walks the categories in table order and passes zero-based indexes. A return inside visit,
// including the one hidden in a failed ASSERT, ends the work on that record only and the walk goes
// on.
void forEachRecord(const std::function<void(std::size_t, std::int32_t, const ItemRecord&)>& visit) {
  for (std::size_t c = 0; c < kCategoryCount; ++c)
    for (std::int32_t i = 0; i < categories[c].count; ++i) visit(c, i, categories[c].records[i]);
}

// Takes a zero-based index and compares it, plus one, with the numbers in kSurveyed.
bool isSurveyedRow(std::size_t category, std::int32_t index) {
  for (const SurveyedRow& row : kSurveyed)
    if (row.category == category && row.number == index + 1) return true;
  return false;
}

TEST(Catalogue, TitlesAndCountsInMenuOrder) {
  std::int32_t total = 0;
  for (std::size_t c = 0; c < kCategoryCount; ++c) {
    EXPECT_STREQ(categories[c].title, kShapes[c].title) << "category " << c;
    EXPECT_EQ(categories[c].count, kShapes[c].count) << kShapes[c].title;
    // Fatal, because the tests that walk the records would read through this pointer.
    ASSERT_NE(categories[c].records, nullptr) << kShapes[c].title;
    total += categories[c].count;
  }
  // The sum of the counts in kShapes, 10 + 5 + 15 + 13 and so on, so adding or removing an item
  // means changing both that table and this total.
  EXPECT_EQ(total, 380);
}

TEST(Catalogue, NamesAreStemAndNumberAndUnique) {
  std::set<std::string> names;
  forEachRecord([&](std::size_t c, std::int32_t i, const ItemRecord& record) {
    // A null name leaves the lambda here, before a std::string is built from it, which would be
    // undefined.
    ASSERT_NE(record.name, nullptr) << label(c, i);
    // The vehicles have no stem, so for them only uniqueness is checked here. Elsewhere the number
    // follows the position: index 0 of the tracts must be "Epsilon Tract 1".
    if (kShapes[c].singular != nullptr) {
      EXPECT_EQ(std::string(record.name),
                std::string(kShapes[c].singular) + " " + std::to_string(i + 1));
    }
    EXPECT_TRUE(names.insert(record.name).second) << "duplicate name " << record.name;
  });
  // Falls short if a name was repeated, or if a null name was skipped above.
  EXPECT_EQ(names.size(), 380u);
}

TEST(Catalogue, SurveyedRowsHoldTheirValuesExactly) {
  for (const SurveyedRow& row : kSurveyed) {
    // Keeps the index below inside the table. A failure ends the whole test, so later rows go
    // unchecked until it is mended.
    ASSERT_LE(row.number, categories[row.category].count);
    const ItemRecord& record = categories[row.category].records[row.number - 1];
    SCOPED_TRACE(label(row.category, row.number - 1));
    if (row.name != nullptr) {
      EXPECT_STREQ(record.name, row.name);
    }
    // Plain equality on purpose: EXPECT_FLOAT_EQ would let a value through that is a few units in
    // the last place off.
    EXPECT_EQ(record.x, row.x);
    EXPECT_EQ(record.y, row.y);
    EXPECT_EQ(record.z, row.z);
    EXPECT_EQ(record.heading, row.heading);
  }
}

// A player must be able to tell a surveyed spot from an estimate. Surveys add
// surveyed rows over time; the snapshot test pins every row's flag.
TEST(Catalogue, TheSurveyedRowsAreMarkedSurveyed) {
  forEachRecord([&](std::size_t c, std::int32_t i, const ItemRecord& record) {
    // Checked in one direction only. A record marked surveyed but absent from kSurveyed passes, so
    // new surveys need no row here.
    if (isSurveyedRow(c, i)) {
      EXPECT_TRUE(record.surveyed) << label(c, i);
    }
  });
}

// Reads the live table, so it holds only while nothing earlier in the same process has changed a
// selection, colour or handle.
TEST(Catalogue, StateAtLoad) {
  for (std::size_t c = 0; c < kCategoryCount; ++c) {
    const ItemCategory& category = categories[c];
    SCOPED_TRACE(category.title);
    EXPECT_EQ(category.selection, 0);
    EXPECT_EQ(category.blipColour, 0);
    EXPECT_FALSE(category.blipsShown);
    ASSERT_NE(category.blipHandles, nullptr);
    for (std::int32_t i = 0; i < category.count; ++i)
      EXPECT_EQ(category.blipHandles[i], 0) << "slot " << i;
  }
}

// Each category has its own handle slots: showing one category's blips must
// never overwrite another's handles.
TEST(Catalogue, HandleSlotsAreNotShared) {
  // The slots may belong to separate arrays, where the built-in < on pointers has no specified
  // result. std::less gives a total order for them.
  const std::less<const std::int32_t*> before;
  for (std::size_t a = 0; a < kCategoryCount; ++a)
    for (std::size_t b = a + 1; b < kCategoryCount; ++b) {
      const std::int32_t* aBegin = categories[a].blipHandles;
      const std::int32_t* bBegin = categories[b].blipHandles;
      // Two half-open ranges are apart when one starts at or after the end of the other. With a in
      // slots 0 to 9 and b starting at 10, b does not begin before a's end, so touching ranges
      // pass.
      const bool apart = !before(aBegin, bBegin + categories[b].count) ||
                         !before(bBegin, aBegin + categories[a].count);
      EXPECT_TRUE(apart) << categories[a].title << " and " << categories[b].title;
    }
}

// Zero is allowed and 360 is not, so each direction has one spelling. The surveyed 359.641 of the
// first bridge is still inside.
TEST(Catalogue, HeadingsLieInZeroToThreeSixty) {
  forEachRecord([](std::size_t c, std::int32_t i, const ItemRecord& record) {
    EXPECT_GE(record.heading, 0.0f) << label(c, i);
    EXPECT_LT(record.heading, 360.0f) << label(c, i);
  });
}

TEST(Catalogue, NoTwoItemsShareAPosition) {
  std::set<std::tuple<float, float, float>> positions;
  forEachRecord([&](std::size_t c, std::int32_t i, const ItemRecord& record) {
    // All three coordinates must match exactly to count as shared; items directly above one
    // another are accepted.
    EXPECT_TRUE(positions.emplace(record.x, record.y, record.z).second) << label(c, i);
  });
}

// Estimates stay within the part of the world that the surveyed rows span.
TEST(Catalogue, EveryItemLiesWithinTheSurveyedWorld) {
  // All four limits start from the first surveyed row and grow outwards. They end at x from
  // -3401.24 to 3343.38 and y from -3496.03 to 6960.25.
  float minX = kSurveyed[0].x, maxX = minX, minY = kSurveyed[0].y, maxY = minY;
  for (const SurveyedRow& row : kSurveyed) {
    minX = std::min(minX, row.x);
    maxX = std::max(maxX, row.x);
    minY = std::min(minY, row.y);
    maxY = std::max(maxY, row.y);
  }
  forEachRecord([&](std::size_t c, std::int32_t i, const ItemRecord& record) {
    // The limits are inclusive because the surveyed rows that set them are visited too. Height is
    // left to the next test.
    EXPECT_TRUE(record.x >= minX && record.x <= maxX) << label(c, i) << " x " << record.x;
    EXPECT_TRUE(record.y >= minY && record.y <= maxY) << label(c, i) << " y " << record.y;
  });
}

TEST(Catalogue, HighestAndLowestItemsAreTheSurveyedOnes) {
  forEachRecord([](std::size_t c, std::int32_t i, const ItemRecord& record) {
    // The two record holders are skipped, as the strict comparisons below would fail on them.
    // Index 7 is Nuclear Waste 8. Any other item that merely ties with a limit fails.
    if (c == kTracts && i == 0) return;
    if (c == kWaste && i == 7) return;
    EXPECT_LT(record.z, kHighestZ) << label(c, i);
    EXPECT_GT(record.z, kLowestZ) << label(c, i);
  });
  EXPECT_EQ(categories[kTracts].records[0].z, kHighestZ);
  EXPECT_EQ(categories[kWaste].records[7].z, kLowestZ);
}

// Splits a category into items that must be below sea level and the rest, which must be above it
// or, where allowed, exactly on it.
struct HeightRule {
  std::size_t category;
  std::vector<int> below;  // numbers of the items below z = 0; empty with allBelow
  bool allBelow;
  bool zeroAllowed;  // whether the others may lie at z = 0 itself
};

// Every row names its category, so the order here is free, but a category without a row would not
// be checked at all.
const HeightRule kHeightRules[] = {
    {kTracts, {2}, false, true},
    {kVehicles, {}, false, false},
    {kSigns, {}, false, false},
    {kPackages, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false, false},
    {kLetters, {}, false, false},
    {kMosaics, {}, false, false},
    {kWaste, {}, true, false},
    {kPeyotes, {3, 7, 13, 19, 23}, false, true},
    {kSpaceship, {2, 28}, false, false},
    {kJumps, {}, false, false},
    {kSubmarine, {}, true, false},
    {kBridges, {}, false, false},
};

TEST(Catalogue, ItemsLieAboveOrBelowSeaLevelByCategory) {
  for (const HeightRule& rule : kHeightRules) {
    const std::set<int> below(rule.below.begin(), rule.below.end());
    for (std::int32_t i = 0; i < categories[rule.category].count; ++i) {
      const float z = categories[rule.category].records[i].z;
      // Peyote 3, listed as below, must have z < 0. Peyote 27 is not listed and its category
      // allows zero, so z >= 0 is enough; an unlisted letter scrap needs z > 0.
      if (rule.allBelow || below.count(i + 1) != 0) {
        EXPECT_LT(z, 0.0f) << label(rule.category, i);
      } else if (rule.zeroAllowed) {
        EXPECT_GE(z, 0.0f) << label(rule.category, i);
      } else {
        EXPECT_GT(z, 0.0f) << label(rule.category, i);
      }
    }
  }
}

struct SeaFloor {
  std::size_t category;
  float deepest, shallowest;  // both occur in the category
};

// Both deepest values repeat surveyed rows, and the first also equals kLowestZ, so they have to
// change together.
const SeaFloor kSeaFloors[] = {
    {kWaste, -152.447f, -9.0962f},
    {kSubmarine, -98.9483f, -1.97842f},
};

TEST(Catalogue, SeaFloorItemsSpanTheirDepths) {
  for (const SeaFloor& floor : kSeaFloors) {
    const ItemCategory& category = categories[floor.category];
    SCOPED_TRACE(category.title);
    int atDeepest = 0, atShallowest = 0;
    for (std::int32_t i = 0; i < category.count; ++i) {
      const float z = category.records[i].z;
      EXPECT_GE(z, floor.deepest) << label(floor.category, i);
      EXPECT_LE(z, floor.shallowest) << label(floor.category, i);
      // Counting exact hits proves that the limits are reached, not just respected; limits set too
      // wide would otherwise pass.
      atDeepest += z == floor.deepest ? 1 : 0;
      atShallowest += z == floor.shallowest ? 1 : 0;
    }
    // The deepest place belongs to one item alone, while several may share the shallowest.
    EXPECT_EQ(atDeepest, 1);
    EXPECT_GE(atShallowest, 1);
  }
  // Index 2 is Submarine Piece 3. This ties the depth to that item, as the test before does for
  // Nuclear Waste 8.
  EXPECT_EQ(categories[kSubmarine].records[2].z, -98.9483f);
}

}  // namespace
