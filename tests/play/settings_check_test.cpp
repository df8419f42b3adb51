// The checker's report on the editor's text, each warning beside its lines.
#include "settings_check.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>

#include "catalogue/catalogue.h"
#include "input/settings.h"

namespace {

using nlohmann::json;

// The notes' messages that mention `about`, with their lines.
std::vector<std::pair<std::vector<int>, std::string>> notesAbout(const json& answer,
                                                                 const std::string& about) {
  std::vector<std::pair<std::vector<int>, std::string>> found;
  for (const json& note : answer["notes"])
    if (note["message"].get<std::string>().find(about) != std::string::npos)
      found.push_back({note["lines"].get<std::vector<int>>(), note["message"]});
  return found;
}

struct NoteCase {
  const char* about;       // a word of the message
  std::vector<int> lines;  // the lines it should be shown beside
};

// One note about each case, beside the case's lines.
template <std::size_t N>
void expectOneNoteEach(const json& answer, const NoteCase (&cases)[N]) {
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.about);
    const auto found = notesAbout(answer, c.about);
    ASSERT_EQ(found.size(), 1u) << answer.dump(2);
    EXPECT_EQ(found.front().first, c.lines) << found.front().second;
  }
}

TEST(SettingsCheck, EachWarningSitsBesideItsLines) {
  const std::string text =
      "; my keys\r\n"
      "[CONTROLS]\r\n"
      "OPEN=up\r\n"        // the value's warning begins with "up", and UP is a key too
      "UP=vk_numpad8\r\n"  // its reason says "names are case-sensitive"
      "DOWN=VK_NUMPAD2 ; comment\r\n"
      "ENTER=VK_NUMPAD5\r\n"
      "BACK=VK_NUMPAD5\r\n"
      "OPNE=VK_F6\r\n"
      "OPEN=VK_F9\r\n"
      "# ENTER=VK_F10\r\n"  // a name with a space in it
      "=VK_F11\r\n"
      "[COLOURS]\r\n"
      "SPACESHIP_PARTS=99999999999\r\n"
      "UNDER_THE_BRIDGES=red\r\n"
      "[CONTORLS]\r\n";
  const json answer = json::parse(web::settingsCheckJson(text));
  EXPECT_EQ(answer["status"], 1);
  const NoteCase cases[] =
      {
          {"VK_UP?", {3}},  // did you mean VK_UP?
          {"VK_NUMPAD8", {4}},   {"NUMPAD2 ; comment", {5}},
          {"are both", {6, 7}},  // two actions on one key
          {"OPNE=", {8}},        {"appears again", {9}},
          {"# ENTER=", {10}},    {"(no name)=", {11}},
          {"99999999999", {13}},  // read as a number, but not a blip colour
          {"red", {14}},         {"[CONTORLS]", {15}},
      };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.about);
    const auto found = notesAbout(answer, c.about);
    ASSERT_FALSE(found.empty()) << answer.dump(2);
    EXPECT_EQ(found.front().first, c.lines) << found.front().second;
  }
  EXPECT_EQ(answer["report"].get<std::string>().find("/tmp/"), std::string::npos)
      << "no temporary name";
}

// Blip colours run from 0 to 85: only a number outside them gets the
// checker's warning, beside its line.
TEST(SettingsCheck, ColoursOutsideTheBlipColoursAreNoted) {
  const std::pair<const char*, bool> cases[] = {
      {"0", false}, {"85", false}, {"86", true}, {"-1", true}};
  for (const auto& [value, noted] : cases) {
    SCOPED_TRACE(value);
    const json answer = json::parse(
        web::settingsCheckJson(std::string("[COLOURS]\nSPACESHIP_PARTS=") + value + "\n"));
    const auto found = notesAbout(answer, "not a blip colour");
    EXPECT_EQ(!found.empty(), noted) << answer.dump(2);
    if (noted && !found.empty()) {
      EXPECT_EQ(found.front().first, std::vector<int>{2});
    }
  }
}

// A UTF-8 byte order mark before the first heading is noted for the whole
// file, and the lines after it are still found; a key that never arrives and
// another name of a key sit beside their lines. The keypad's Num Lock note
// (BACK and DOWN are left on it) is no warning and gets no note.
TEST(SettingsCheck, AMarkBeforeTheFirstHeadingAndKeysTheMenusNeverGet) {
  const std::string text =
      "\xEF\xBB\xBF[CONTROLS]\r\n"
      "OPEN=VK_LCONTROL\r\n"
      "ENTER=VK_ENTER\r\n"
      "UP=VK_XBUTTON1\r\n";
  const json answer = json::parse(web::settingsCheckJson(text));
  const NoteCase cases[] = {
      {"Windows may not read [CONTROLS]", {}},
      {"use VK_CONTROL", {2}},
      {"did you mean VK_RETURN?", {3}},
      {"a mouse button is no key", {4}},
  };
  expectOneNoteEach(answer, cases);
  EXPECT_EQ(answer["notes"].size(), std::size(cases)) << answer.dump(2);
  EXPECT_NE(answer["report"].get<std::string>().find("Num Lock"), std::string::npos);
}

TEST(SettingsCheck, TheRunningPluginsSettingsStayAsTheyWere) {
  settings.openKey = 0x42;
  categories[0].blipColour = 7;
  const json answer =
      json::parse(web::settingsCheckJson("[CONTROLS]\nOPEN=VK_F9\n[COLOURS]\nSPACESHIP_PARTS=3\n"));
  EXPECT_EQ(answer["status"], 0) << answer.dump(2);
  EXPECT_EQ(settings.openKey, 0x42u);
  EXPECT_EQ(categories[0].blipColour, 7);
}

// The notes that name several lines or none of the sections: three actions
// on one key, a heading given again, a key before any section.
TEST(SettingsCheck, NotesOfSharedKeysRepeatedHeadingsAndKeysBeforeAnySection) {
  const std::string text =
      "OPEN=VK_F7\n"
      "[CONTROLS]\n"
      "UP=VK_NUMPAD5\n"
      "DOWN=VK_NUMPAD5\n"
      "ENTER=VK_NUMPAD5\n"
      "[COLOURS]\n"
      "[controls]\n"
      "BACK=VK_F9\n";
  const json answer = json::parse(web::settingsCheckJson(text));
  const NoteCase cases[] = {
      {"are all", {5, 3, 4}},  // in the order the message names them
      {"appears again", {7}},
      {"comes before any section", {1}},
  };
  expectOneNoteEach(answer, cases);
}

// A key, a heading or a key before any section given a few times: each
// repeat noted beside its own line, not every note beside all of them.
TEST(SettingsCheck, EachOfAFewRepeatsIsNotedBesideItsOwnLine) {
  const std::string text =
      "OPEN=VK_F6\n"
      "open=VK_F6\n"
      "[CONTROLS]\n"
      "OPEN=VK_F5\n"
      "open=VK_F6\n"
      "UP=VK_UP\n"
      "Open=VK_F7\n"
      "[controls]\n"
      "[Controls]\n";
  const json answer = json::parse(web::settingsCheckJson(text));
  const std::pair<const char*, std::vector<std::vector<int>>> cases[] = {
      {"appears again in [CONTROLS]", {{5}, {7}}},
      {"] appears again;", {{8}, {9}}},
      {"comes before any section", {{1}, {2}}},
  };
  for (const auto& [about, lines] : cases) {
    SCOPED_TRACE(about);
    std::vector<std::vector<int>> noted;
    for (const auto& note : notesAbout(answer, about)) noted.push_back(note.first);
    EXPECT_EQ(noted, lines) << answer.dump(2);
  }
}

// Thousands of one key, heading or colour: one note each, beside its
// first few lines, saying how many more; the answer stays small.
TEST(SettingsCheck, ANameGivenThousandsOfTimesIsOneShortNote) {
  const auto times = [](const std::string& line, int count) {
    std::string lines;
    for (int k = 0; k < count; ++k) lines += line + "\n";
    return lines;
  };
  const std::string text = times("STRAY=1", 1000) + "[CONTROLS]\n" + times("OPEN=VK_F5", 3000) +
                           "UP=VK_F5\n[COLOURS]\n" + times("SPACESHIP_PARTS=99", 1000) +
                           times("[TEST]", 1000) + times("[controls]", 1000);
  const std::string dumped = web::settingsCheckJson(text);
  EXPECT_LT(dumped.size(), 1'000'000u);
  const json answer = json::parse(dumped);

  std::map<int, int> notesOfLine;
  for (const json& note : answer["notes"]) {
    EXPECT_LE(note["lines"].size(), 100u) << note["message"];
    for (const int line : note["lines"]) ++notesOfLine[line];
  }
  for (const auto& [line, count] : notesOfLine) EXPECT_EQ(count, 1) << "line " << line;

  std::vector<int> firstHundredTests(100);
  std::iota(firstHundredTests.begin(), firstHundredTests.end(), 5004);
  const NoteCase cases[] = {
      {"and 997 more come before any section", {1, 2, 3}},
      {"and 2,996 more appear again in [CONTROLS]", {1003, 1004, 1005}},
      {"are both", {1002, 4002}},
      {"not a blip colour", {4004}},
      {"and 996 more appear again in [COLOURS]", {4005, 4006, 4007}},
      {"[TEST]", firstHundredTests},
      {"and 997 more appear again;", {6004, 6005, 6006}},
  };
  expectOneNoteEach(answer, cases);
}

}  // namespace
