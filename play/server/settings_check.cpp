#include "settings_check.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "catalogue/catalogue.h"
#include "input/settings.h"
#include "report.h"

namespace web {
namespace {

using nlohmann::json;

// The blip colours the page knows (and the game has).
constexpr long kLastBlipColour = 85;
constexpr const char* kWarning = "  warning: ";

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The setting a report line begins with: "OPEN = VK_F5 -> F5" gives OPEN,
// "OPNE= is not a key..." OPNE, "ENTER and BACK are both..." ENTER.
std::string leadingName(const std::string& line) {
  const std::size_t end = line.find_first_of(" =:,;");
  return line.substr(0, end);
}

// Every name in a list the checker writes as "A, B and C are all ...".
std::vector<std::string> sharingNames(const std::string& message) {
  std::size_t are = message.find(" are both ");
  if (are == std::string::npos) are = message.find(" are all ");
  if (are == std::string::npos) return {};
  std::string list = message.substr(0, are);
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from < list.size()) {
    std::size_t comma = list.find(", ", from), joined = list.find(" and ", from);
    const std::size_t next = std::min(comma, joined);
    names.push_back(list.substr(from, next - from));
    if (next == std::string::npos) break;
    from = next + (next == comma ? 2 : 5);
  }
  return names;
}

void add(std::vector<int>& to, const std::vector<int>& lines) { to.insert(to.end(), lines.begin(), lines.end()); }

// The second and later of several lines: those the checker says are ignored.
std::vector<int> repeats(std::vector<int> lines) {
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// A file of the report's own: the checker reads paths, not texts.
bool writePrivate(const std::string& text, std::string& folder, std::string& path) {
  char pattern[] = "/tmp/trovelyn-check-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  folder = pattern;
  path = folder + "/trovelyn.ini";
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

std::vector<int> linesOf(const std::string& text, const std::string& section, const std::string& key) {
  std::vector<int> found;
  std::istringstream in(text);
  std::string line, current;
  bool before = true;  // no section yet
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string t = trim(line);
    if (startsWith(t, "[")) {
      current = lower(t.substr(1, t.find(']') == std::string::npos ? std::string::npos : t.find(']') - 1));
      before = false;
      if (key.empty() && current == lower(section)) found.push_back(number);
      continue;
    }
    const std::size_t equals = t.find('=');
    if (key.empty() || equals == std::string::npos || startsWith(t, ";")) continue;
    const bool inSection = section.empty() ? before : !before && current == lower(section);
    if (inSection && lower(trim(t.substr(0, equals))) == lower(key)) found.push_back(number);
  }
  return found;
}

std::vector<CheckNote> notesFromReport(const std::string& report, const std::string& text) {
  std::vector<CheckNote> notes;
  std::istringstream in(report);
  std::string line, section, entryKey;
  bool sectionsSeen = false;
  while (std::getline(in, line)) {
    if (!startsWith(line, kWarning)) {
      entryKey.clear();
      if (startsWith(line, "[") && line.back() == ']') {
        section = line.substr(1, line.size() - 2);
        sectionsSeen = true;
        continue;
      }
      const std::size_t arrow = line.find(" -> colour ");
      if (arrow != std::string::npos) {
        const long colour = std::strtol(line.c_str() + arrow + 11, nullptr, 10);
        if (colour < 0 || colour > kLastBlipColour)
          notes.push_back({linesOf(text, section, leadingName(line)),
                           line.substr(0, arrow) + " reads as colour " + std::to_string(colour) +
                               ", which is not a blip colour (0 to " + std::to_string(kLastBlipColour) +
                               "): the map shows no colour for it."});
      }
      if (line.find(" = ") != std::string::npos) entryKey = leadingName(line);
      continue;
    }
    const std::string message = line.substr(std::strlen(kWarning));
    CheckNote note{{}, message};
    if (!sectionsSeen) {
      notes.push_back(note);  // the file as a whole: its encoding, its line ends
      continue;
    }
    if (startsWith(message, "[")) {
      const std::string name = message.substr(1, message.find(']') - 1);
      const std::vector<int> headings = linesOf(text, name, "");
      note.lines = message.find("appears again") != std::string::npos ? repeats(headings) : headings;
    } else if (message.find(" comes before any section") != std::string::npos) {
      note.lines = linesOf(text, "", leadingName(message));
    } else if (!sharingNames(message).empty()) {
      for (const std::string& name : sharingNames(message)) add(note.lines, linesOf(text, section, name));
    } else {
      const std::vector<int> named = linesOf(text, section, leadingName(message));
      const std::vector<int> lines = named.empty() ? linesOf(text, section, entryKey) : named;
      note.lines = message.find("appears again") != std::string::npos ? repeats(lines)
                   : lines.empty()                                    ? lines
                                                                      : std::vector<int>{lines.front()};
    }
    notes.push_back(note);
  }
  return notes;
}

std::string settingsCheckJson(const std::string& text) {
  const Settings savedSettings = settings;
  std::int32_t savedColours[kCategoryCount];
  for (std::size_t k = 0; k < kCategoryCount; ++k) savedColours[k] = categories[k].blipColour;

  std::string folder, path, report;
  int status = kExitUnreadable;
  if (writePrivate(text, folder, path))
    status = checkSettingsFile(path, report);
  else
    report = "The settings could not be checked: no temporary file could be written.\n";
  if (!path.empty()) std::remove(path.c_str());
  if (!folder.empty()) rmdir(folder.c_str());

  settings = savedSettings;
  for (std::size_t k = 0; k < kCategoryCount; ++k) categories[k].blipColour = savedColours[k];

  // The temporary file's name means nothing to the person.
  const std::size_t named = report.find("Settings file: ");
  if (named == 0) report.erase(0, report.find('\n') + 1);
  json notes = json::array();
  for (const CheckNote& note : notesFromReport(report, text))
    notes.push_back({{"lines", note.lines}, {"message", note.message}});
  return json{{"status", status}, {"report", report}, {"notes", notes}}.dump();
}

}  // namespace web
