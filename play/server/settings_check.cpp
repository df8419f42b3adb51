#include "settings_check.h"

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "catalogue/catalogue.h"
#include "input/settings.h"
#include "report.h"
#include "report_parts.h"

namespace web {
namespace {

using nlohmann::json;

constexpr const char* kWarning = "  warning: ";
// A note beside every line of a name given thousands of times would fill
// the page: it is shown beside this many at most.
constexpr std::size_t kMostNoteLines = 100;

std::string trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The setting a report line begins with: "OPEN = VK_F5 -> F5" gives OPEN,
// "ENTER and BACK are both..." ENTER.
std::string leadingName(const std::string& line) {
  const std::size_t end = line.find_first_of(" =:,;");
  return line.substr(0, end);
}

// The key a warning begins with, as the report shows keys: up to its '='
// (no name holds one), "(no name)" for the empty name.
std::string warnedKey(const std::string& message) {
  const std::string key = message.substr(0, message.find('='));
  return key == "(no name)" ? "" : key;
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

// The lines of a text by what they hold, each list in file order, found by
// names as the report shows them (case folded): each warning's lines are
// looked up, not searched for through the whole text again.
struct TextLines {
  std::unordered_map<std::string, std::vector<int>> headings;  // by section
  std::unordered_map<std::string, std::vector<int>> keys;      // by section '\n' key
  std::unordered_map<std::string, std::vector<int>> stray;     // keys before any section
};

// A name as the report shows it, folded; no such name holds a '\n'.
std::string shownName(const std::string& name) { return folded(shown(name)); }

std::string keyPlace(const std::string& section, const std::string& key) {
  return folded(section) + '\n' + folded(key);
}

// Lines are split as the editor splits them; a heading is as the profile
// functions read one (its name runs to the last ']'), and a line starting
// with ';' is a comment. A UTF-8 byte order mark is read past, as Wine does.
TextLines indexLines(const std::string& text) {
  TextLines lines;
  std::string section;
  bool before = true;  // no section yet
  int number = 1;
  const std::size_t mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (std::size_t start = mark; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string t = trim(text.substr(start, end - start));
    start = end + 1;
    const std::size_t close = t.rfind(']');
    if (startsWith(t, "[") && close != std::string::npos && close > 0) {
      section = shownName(trim(t.substr(1, close - 1)));
      before = false;
      lines.headings[section].push_back(number);
      continue;
    }
    const std::size_t equals = t.find('=');
    if (equals == std::string::npos || startsWith(t, ";")) continue;
    const std::string key = shownName(trim(t.substr(0, equals)));
    if (before)
      lines.stray[key].push_back(number);
    else
      lines.keys[section + '\n' + key].push_back(number);
  }
  return lines;
}

const std::vector<int>& found(const std::unordered_map<std::string, std::vector<int>>& lines,
                              const std::string& name) {
  static const std::vector<int> none;
  const auto at = lines.find(name);
  return at == lines.end() ? none : at->second;
}

// At most count of lines, from the from-th on.
std::vector<int> someOf(const std::vector<int>& lines, std::size_t from, std::size_t count) {
  if (from >= lines.size()) return {};
  return {lines.begin() + static_cast<std::ptrdiff_t>(from),
          lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), from + count))};
}

// The lines of one of the warnings alike about lines from the from-th on
// (a repeat is the second line of its name or later): its own line, the
// told-th of them; or, for the warning that stands for many, the first few
// it names.
std::vector<int> alikeLines(const std::vector<int>& lines, std::size_t from, bool many,
                            std::size_t& told) {
  return many ? someOf(lines, from, kMostAlike) : someOf(lines, from + told++, 1);
}

// The lines a warning in a section's part of the report is about; told
// counts the warnings alike so far, by what they are about.
std::vector<int> warnedLines(const TextLines& lines, const std::string& message,
                             const std::string& section, const std::string& entryKey,
                             std::unordered_map<std::string, std::size_t>& told) {
  if (startsWith(message, "[")) {
    const std::size_t close =
        message.find(holds(message, "] is not a section") ? "] is not a section" : "]");
    const std::string name = folded(message.substr(1, close - 1));
    const std::vector<int>& headings = found(lines.headings, name);
    if (holds(message, " appears again;") || holds(message, " appear again;"))
      return alikeLines(headings, 1, holds(message, " appear again;"), told["[\n" + name]);
    return someOf(headings, 0, kMostNoteLines);
  }
  const std::string key = folded(warnedKey(message));
  if (holds(message, " comes before any section") || holds(message, " come before any section"))
    return alikeLines(found(lines.stray, key), 0, holds(message, " come before any section"),
                      told["=\n" + key]);
  if (holds(message, " appears again in [") || holds(message, " appear again in [")) {
    const std::string place = keyPlace(section, key);
    return alikeLines(found(lines.keys, place), 1, holds(message, " appear again in ["),
                      told[place]);
  }
  std::vector<int> named;
  for (const std::string& name : sharingNames(message))
    for (const int line : someOf(found(lines.keys, keyPlace(section, name)), 0, 1))
      named.push_back(line);
  if (!named.empty()) return named;
  // A key the plugin does not read, or else the value of the entry above.
  const std::string about =
      holds(message, " is not a key the plugin reads") ? key : folded(entryKey);
  return someOf(found(lines.keys, keyPlace(section, about)), 0, 1);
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
  const TextLines lines = indexLines(text);
  if (key.empty()) return found(lines.headings, shownName(section));
  if (section.empty()) return found(lines.stray, shownName(key));
  return found(lines.keys, shownName(section) + '\n' + shownName(key));
}

std::vector<CheckNote> notesFromReport(const std::string& report, const std::string& text) {
  const TextLines lines = indexLines(text);
  std::unordered_map<std::string, std::size_t> told;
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
      if (line.find(" = ") != std::string::npos) entryKey = leadingName(line);
      continue;
    }
    const std::string message = line.substr(std::strlen(kWarning));
    // Before any section's part: the file as a whole, its encoding, its line ends.
    notes.push_back(
        {sectionsSeen ? warnedLines(lines, message, section, entryKey, told) : std::vector<int>{},
         message});
  }
  return notes;
}

namespace {

std::string checkedJson(const std::string& text) {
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
  const std::vector<CheckNote> notes = notesFromReport(report, text);
  // The notes written one by one after the rest: as one document they
  // would take several times the memory of the text they are written as.
  std::string answer = json{{"status", status}, {"report", report}}.dump();
  answer.pop_back();
  answer += ",\"notes\":[";
  for (std::size_t k = 0; k < notes.size(); ++k)
    answer +=
        (k > 0 ? "," : "") + json{{"lines", notes[k].lines}, {"message", notes[k].message}}.dump();
  answer += "]}";
  return answer;
}

}  // namespace

std::string settingsCheckJson(const std::string& text) {
  std::string answer = checkedJson(text);
  // A large check leaves tens of megabytes freed inside the heap, which
  // glibc keeps: without this the server stays the size of its largest
  // check.
  malloc_trim(0);
  return answer;
}

}  // namespace web
