// Reading a file whole and splitting a text into lines, as the survey import,
// the play server and the replay read their files.
#include "whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct LinesCase {
  const char* text;
  std::vector<std::string> lines;
};

TEST(WholeFile, LinesEndAtLfOrCrLfAndALastLineEndStartsNoLine) {
  const LinesCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\r\n\nb", {"a", "", "b"}},
      {"a\rb\n", {"a\rb"}},  // a lone CR is part of its line
      {"a\r\r\n", {"a\r"}},
  };
  for (const LinesCase& c : cases) {
    const std::vector<std::string_view> found = files::linesOf(c.text);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.end()), c.lines)
        << '"' << c.text << '"';
  }
}

TEST(WholeFile, ReadsEveryByteAndSaysWhenThereIsNoFile) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("trovelyn-whole-file-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string bytes("one\0two\r\n\xff", 10);
  std::ofstream((dir / "some").string(), std::ios::binary) << bytes;
  std::string text = "left over";
  EXPECT_TRUE(files::readWholeFile((dir / "some").string(), text));
  EXPECT_EQ(text, bytes);
  EXPECT_EQ(files::wholeFile((dir / "some").string()), bytes);
  EXPECT_FALSE(files::readWholeFile((dir / "none").string(), text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(files::wholeFile((dir / "none").string()), "");
  EXPECT_FALSE(files::readWholeFile(dir.string(), text)) << "a folder is no file";
  std::filesystem::remove_all(dir);
}

}  // namespace
