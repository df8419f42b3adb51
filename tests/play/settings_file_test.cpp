// Saving trovelyn.ini from the page with every write, flush and rename
// failing in turn: the old file stays whole and nothing is left beside it.
#include "settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/failing_calls.h"

namespace {

namespace fs = std::filesystem;

// Reading in binary makes the comparisons byte for byte. A file that cannot be opened comes back
// as an empty string, which matches neither text in the test below.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SettingsFile, EachFailingCallLeavesTheOldFileAndSaysWhy) {
  const fs::path folder =
      fs::temp_directory_path() / ("settings-file-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / "trovelyn.ini";
  const std::string old = "[CONTROLS]\nOPEN=VK_F5\n", fresh = "[CONTROLS]\nOPEN=VK_F6\n";
  int failAt = 1;
  // Round n makes the nth call that can fail do so. The first round in which nothing fails is past
  // the last such call, so there the save must succeed, and the loop stops.
  for (; failAt < 20; ++failAt) {
    // The stream is a temporary, closed at the end of this statement, so the old text is written
    // before the faults are armed.
    std::ofstream(file, std::ios::binary) << old;
    testing_support::FailingCalls faults(failAt);
    std::string error;
    const bool saved = web::saveSettingsFile(file.string(), fresh, error);
    const auto entries = std::distance(fs::directory_iterator(folder), {});
    if (!faults.fired()) {
      EXPECT_TRUE(saved) << error;
      EXPECT_EQ(readAll(file), fresh);
      EXPECT_EQ(entries, 1);
      break;
    }
    EXPECT_FALSE(saved) << "call " << failAt;
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(readAll(file), old) << "call " << failAt;
    EXPECT_EQ(entries, 1) << "a temporary file was left by call " << failAt;
  }
  EXPECT_GT(failAt, 1) << "no call could fail: the save does not go through the replacement";
  fs::remove_all(folder);
}

}  // namespace
