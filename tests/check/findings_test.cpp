// The checker's findings as data: what each is, which lines of the file it
// names, and the names it suggests.
#include "findings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "file_lines.h"
#include "input/settings.h"
#include "report.h"

namespace {

// The report on text, written to a file of its own.
Report checked(const std::string& text) {
  // A writable array, not a pointer to a literal: mkdtemp overwrites the six X characters with the
  // name it picked.
  char folder[] = "/tmp/trovelyn-findings-XXXXXX";
  // Without a folder the result is a default Report, which the callers' expectations then judge.
  if (mkdtemp(folder) == nullptr) return {};
  const std::string path = std::string(folder) + "/trovelyn.ini";
  // The unnamed stream closes at the end of this statement, so the bytes are on file before the
  // check reads them. Binary mode keeps CR, LF and NUL as given.
  std::ofstream(path, std::ios::binary) << text;
  Report report = checkSettingsFile(path);
  // The file goes first, because rmdir removes only an empty folder.
  std::remove(path.c_str());
  rmdir(folder);
  return report;
}

// The parts of a finding that are compared. Message and severity are left out, so rewording a
// message does not break the tables.
struct Expected {
  FindingKind kind;
  std::string section;
  std::string key;
  std::vector<int> lines;
  std::vector<std::string> suggestions;
};

// Compares in order, so the report's ordering is part of what is tested. It returns void because
// ASSERT_EQ needs that; a wrong count ends this function before the loop could index past the
// shorter list, but does not end the calling test.
void expectFindings(const Report& report, const std::vector<Expected>& expected) {
  ASSERT_EQ(report.findings.size(), expected.size()) << reportText(report);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const Finding& found = report.findings[k];
    SCOPED_TRACE(found.message);
    EXPECT_EQ(found.kind, expected[k].kind);
    EXPECT_EQ(found.section, expected[k].section);
    EXPECT_EQ(found.key, expected[k].key);
    EXPECT_EQ(found.lines, expected[k].lines);
    EXPECT_EQ(found.suggestions, expected[k].suggestions);
  }
}

// Every part of the report, each finding beside the line the plugin reads
// (the first of a key given twice), the whole file's without lines.
TEST(SettingsFindings, EachFindingNamesItsKindLinesAndSuggestions) {
  const std::string text =
      "STRAY=1\r\n"
      "[CONTROLS]\r\n"
      "OPEN=vk_f6\r\n"
      "ENTER=VK_ENTER\r\n"
      "BACK=VK_LBUTTON\r\n"
      "BACK2=\r\n"
      "UP=VK_NUMPAD2\r\n"
      "DOWN=VK_NUMPAD2\r\n"
      "OPNE=VK_F6\r\n"
      "OPEN=VK_F9\r\n"
      "[SETTINGS]\r\n"
      "WRITE_COORDS=2\r\n"
      "[COLOURS]\r\n"
      "PEYOTES=red\r\n"
      "STUNT_JUMPS=99\r\n"
      "[CONTORLS]\r\n"
      "[controls]\r\n";
  const Report report = checked(text);
  EXPECT_EQ(report.status, kExitWarnings);
  expectFindings(report, {
                             {FindingKind::kNoSuchKeyName, "CONTROLS", "OPEN", {3}, {"VK_F6"}},
                             {FindingKind::kKeyNameAlias, "CONTROLS", "ENTER", {4}, {"VK_RETURN"}},
                             {FindingKind::kKeyNeverArrives, "CONTROLS", "BACK", {5}, {}},
                             {FindingKind::kEmptyBinding, "CONTROLS", "BACK2", {6}, {}},
                             {FindingKind::kSharedKey, "CONTROLS", "UP", {7, 8}, {}},
                             {FindingKind::kKeypadNumLock, "CONTROLS", "UP", {7, 8}, {}},
                             {FindingKind::kUnreadKey, "CONTROLS", "OPNE", {9}, {"OPEN"}},
                             {FindingKind::kRepeatedKey, "CONTROLS", "OPEN", {10}, {}},
                             {FindingKind::kSwitchNotOne, "SETTINGS", "WRITE_COORDS", {12}, {}},
                             {FindingKind::kColourNotNumber, "COLOURS", "PEYOTES", {14}, {}},
                             {FindingKind::kColourOutOfRange, "COLOURS", "STUNT_JUMPS", {15}, {}},
                             {FindingKind::kUnreadSection, "CONTORLS", "", {16}, {"CONTROLS"}},
                             {FindingKind::kRepeatedSection, "controls", "", {17}, {}},
                             {FindingKind::kKeyBeforeSection, "", "STRAY", {1}, {}},
                         });
  // Index 5 is the Num Lock finding, the one note among the 14, which leaves 13 warnings.
  EXPECT_EQ(report.findings[5].severity, Severity::kNote);
  EXPECT_EQ(warningCount(report), report.findings.size() - 1);
}

// What is about the file as a whole names no line.
TEST(SettingsFindings, TheWholeFilesFindingsNameNoLine) {
  const struct {
    const char* about;
    // A std::string, because a C string would end at the NUL. The length 22 reaches through it: 11
    // for the heading and its LF, 10 for the binding, 1 for the NUL.
    std::string text;
    FindingKind kind;
    const char* section;
  } cases[] = {
      {"NUL bytes", std::string("[CONTROLS]\nOPEN=VK_F5\0\n", 22), FindingKind::kEncoding, ""},
      {"a lone CR", "[CONTROLS]\nOPEN=VK_F5\rUP=VK_UP\n", FindingKind::kLoneCr, ""},
      {"a byte order mark", "\xEF\xBB\xBF[CONTROLS]\nOPEN=VK_F5\n", FindingKind::kMarkBeforeHeading,
       "CONTROLS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.about);
    const Report report = checked(c.text);
    // front() on an empty vector is undefined, so the test stops here if nothing was found.
    ASSERT_FALSE(report.findings.empty()) << reportText(report);
    // Only the first finding is checked; others may follow it.
    EXPECT_EQ(report.findings.front().kind, c.kind);
    EXPECT_EQ(report.findings.front().section, c.section);
    EXPECT_EQ(report.findings.front().lines, std::vector<int>{});
  }
}

// A name given a few times: a finding for each repeat, beside its own line;
// given many times, one finding beside the first few.
TEST(SettingsFindings, RepeatsNameTheirOwnLines) {
  // Gathers the line lists of one kind in report order, one inner list for each finding, so the
  // results show both how many findings there are and how their lines are grouped.
  const auto linesOfKind = [](const Report& report, FindingKind kind) {
    std::vector<std::vector<int>> lines;
    for (const Finding& finding : report.findings)
      if (finding.kind == kind) lines.push_back(finding.lines);
    return lines;
  };
  const Report few = checked(
      "open=1\nOPEN=2\n[CONTROLS]\nOPEN=VK_F5\nopen=VK_F6\nUP=VK_UP\nOpen=VK_F7\n[controls]\n"
      "[Controls]\n");
  EXPECT_EQ(linesOfKind(few, FindingKind::kRepeatedKey), (std::vector<std::vector<int>>{{5}, {7}}));
  EXPECT_EQ(linesOfKind(few, FindingKind::kRepeatedSection),
            (std::vector<std::vector<int>>{{8}, {9}}));
  EXPECT_EQ(linesOfKind(few, FindingKind::kKeyBeforeSection),
            (std::vector<std::vector<int>>{{1}, {2}}));

  std::string many = "[CONTROLS]\n";
  for (int k = 0; k < 10; ++k) many += "UP=VK_UP\n";
  EXPECT_EQ(linesOfKind(checked(many), FindingKind::kRepeatedKey),
            (std::vector<std::vector<int>>{{3, 4, 5}}));
}

TEST(SettingsFindings, LinesOfANameInItsSectionOnly) {
  const FileLines lines =
      indexLines("OPEN=1\n[controls]\n open = 2\n;OPEN=3\n[COLOURS]\nOPEN=4\n[Controls]\nOpen=5\n");
  EXPECT_EQ(keyLines(lines, "CONTROLS", "OPEN"), (std::vector<int>{3, 8}));
  EXPECT_EQ(strayLines(lines, "OPEN"), (std::vector<int>{1}));
  EXPECT_EQ(headingLines(lines, "CONTROLS"), (std::vector<int>{2, 7}));
  // A section the file lacks gives an empty list.
  EXPECT_EQ(keyLines(lines, "SETTINGS", "OPEN"), (std::vector<int>{}));
}

// Reading a file leaves the plugin's own settings as they were.
TEST(SettingsFindings, ReadingAFileTouchesNoGlobal) {
  // The globals get values unlike those in the file, 0x42 against 0x78 for VK_F9 and 7 against 12;
  // equal values would hide an overwrite.
  settings.openKey = 0x42;
  categories[0].blipColour = 7;
  char folder[] = "/tmp/trovelyn-findings-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/trovelyn.ini";
  std::ofstream(path) << "[CONTROLS]\nOPEN=VK_F9\n[COLOURS]\nEPSILON_TRACTS=12\n";
  const SettingsRead read = readSettingsFile(path.c_str());
  std::remove(path.c_str());
  rmdir(folder);
  EXPECT_EQ(read.settings.openKey, 0x78u);
  // Index 0 is the colour given as EPSILON_TRACTS, and categories[0] is the global checked against
  // it.
  EXPECT_EQ(read.blipColours[0], 12);
  EXPECT_EQ(settings.openKey, 0x42u);
  EXPECT_EQ(categories[0].blipColour, 7);
}

}  // namespace
