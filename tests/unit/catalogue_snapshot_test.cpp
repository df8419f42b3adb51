// The built tables against a snapshot of every record: name, the bit pattern
// of each float and the surveyed flag. Any change to the catalogue data shows
// here row by row; after a survey, refresh the snapshot in the same commit.
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(bits));
  return text;
}

// title|name|x|y|z|heading|surveyed, floats as eight hex digits.
std::string snapshotLine(const ItemCategory& category, const ItemRecord& record) {
  return std::string(category.title) + "|" + record.name + "|" + bitsOf(record.x) + "|" +
         bitsOf(record.y) + "|" + bitsOf(record.z) + "|" + bitsOf(record.heading) + "|" +
         (record.surveyed ? "1" : "0");
}

TEST(CatalogueSnapshot, EveryRecordMatchesBitForBit) {
  std::ifstream file(TROVELYN_CATALOGUE_SNAPSHOT);
  ASSERT_TRUE(file) << TROVELYN_CATALOGUE_SNAPSHOT;
  std::vector<std::string> expected;
  for (std::string line; std::getline(file, line);) expected.push_back(line);

  std::size_t row = 0;
  for (const ItemCategory& category : categories)
    for (std::int32_t i = 0; i < category.count; ++i, ++row) {
      ASSERT_LT(row, expected.size()) << "more records than the snapshot holds";
      EXPECT_EQ(snapshotLine(category, category.records[i]), expected[row]) << "row " << row + 1;
    }
  EXPECT_EQ(row, expected.size()) << "fewer records than the snapshot holds";
}

}  // namespace
