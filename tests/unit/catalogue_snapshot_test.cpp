// The built tables against a snapshot of every record: name, the bit pattern
// of each float and the surveyed flag. Any change to the catalogue data shows
// here row by row; after a survey, refresh the snapshot in the same commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "support/record_line.h"

namespace {

TEST(CatalogueSnapshot, EveryRecordMatchesBitForBit) {
  std::ifstream file(TROVELYN_CATALOGUE_SNAPSHOT);
  ASSERT_TRUE(file) << TROVELYN_CATALOGUE_SNAPSHOT;
  std::vector<std::string> expected;
  for (std::string line; std::getline(file, line);) expected.push_back(line);

  std::vector<std::string> built;
  for (const ItemCategory& category : categories)
    for (std::int32_t i = 0; i < category.count; ++i)
      built.push_back(recordLine(category, category.records[i]));

  for (std::size_t row = 0; row < std::max(built.size(), expected.size()); ++row) {
    const std::string builtRow = row < built.size() ? built[row] : "(no record)";
    const std::string snapshotRow = row < expected.size() ? expected[row] : "(no line)";
    EXPECT_EQ(builtRow, snapshotRow) << "row " << row + 1;
  }
  if (built != expected) {
    // What to commit once the change is meant, for example after a survey.
    std::ofstream actual("catalogue_snapshot.actual.txt");
    for (const std::string& line : built) actual << line << "\n";
    ADD_FAILURE() << "the built tables are in "
                  << std::filesystem::absolute("catalogue_snapshot.actual.txt");
  }
}

}  // namespace
