#include "report.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue.h"
#include "file_bytes.h"
#include "file_lines.h"
#include "findings.h"
#include "input/settings.h"
#include "nearest.h"
#include "report_parts.h"

namespace {

// Where each name stands in a list, names compared case folded: a file may
// hold many thousands of them.
std::unordered_map<std::string, std::vector<std::size_t>> positionsOf(
    const std::vector<std::string>& names) {
  std::unordered_map<std::string, std::vector<std::size_t>> positions;
  for (std::size_t k = 0; k < names.size(); ++k) positions[folded(names[k])].push_back(k);
  return positions;
}

std::string headingShown(const std::string& section) { return "[" + shown(section) + "]"; }

// The same warning about several names: one follows a name of its own,
// all follows a list of them.
struct Alike {
  FindingKind kind;
  const char* section;  // null: the names are sections
  const std::vector<std::string>& names;
  std::string (*show)(const std::string&);
  std::string one;
  std::string all;
};

// Warns of names[at], which is in the group of positions from `from` on:
// on its own while the group is small; in a larger one the first warns for
// them all and the rest say nothing. lines are the file's lines of the
// name, one for each position of the group.
void warnAlike(Writer& w, const Alike& alike, const std::vector<std::size_t>& group,
               std::size_t from, std::size_t at, const std::vector<int>& lines) {
  const std::size_t count = group.size() - from;
  const std::string& name = alike.names[at];
  const std::string section = alike.section != nullptr ? alike.section : name;
  const std::string key = alike.section != nullptr ? name : "";
  if (count <= kMostAlike) {
    std::size_t rank = from;
    while (group[rank] != at) ++rank;
    w.warn(alike.kind, section, key, someOf(lines, rank, 1), alike.show(name) + alike.one);
    return;
  }
  if (group[from] != at) return;
  std::vector<std::string> firstFew;
  for (std::size_t k = from; k < from + kMostAlike; ++k)
    firstFew.push_back(alike.show(alike.names[group[k]]));
  w.warn(alike.kind, section, key, someOf(lines, from, kMostAlike),
         firstFewAndMore(firstFew, count) + alike.all);
}

// Keys in a section that the plugin never asks for, and repeated keys.
void checkKeyNames(Writer& w, const char* section, const std::vector<std::string>& known,
                   const FileLines& lines, const std::string& path) {
  const std::vector<std::string> keys = readNames(section, path);
  const auto positions = positionsOf(keys);
  const std::string read = std::string(" in [") + section + "]; only the first one is read.";
  const Alike again{FindingKind::kRepeatedKey, section, keys, keyShown, " appears again" + read,
                    " appear again" + read};
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::string& key = keys[k];
    const std::vector<std::size_t>& same = positions.at(folded(key));
    if (same.front() != k) {
      warnAlike(w, again, same, 1, k, keyLines(lines, section, key));
      continue;
    }
    if (listed(known, key)) continue;
    std::string text = keyShown(key) + " is not a key the plugin reads in [" + section + "]";
    if (!key.empty() && (key[0] == '#' || key[0] == '/'))
      text += " (only lines that start with ; are comments)";
    const std::vector<std::string> nearest =
        key.empty() ? std::vector<std::string>() : nearestNames(key, known);
    text += nearest.empty() ? "." : "; did you mean " + alternatives(nearest) + "?";
    w.warn(FindingKind::kUnreadKey, section, key, lineRead(lines, section, key), text, nearest);
  }
}

void checkSwitch(Writer& w, const SettingsRead& read, const FileLines& lines,
                 const std::string& path) {
  w.line(std::string("[") + kSwitchesSection + "]");
  const std::string text = readString(kSwitchesSection, kLogSwitchKey, "", kNameBufferSize, path);
  const bool inFile = listed(readNames(kSwitchesSection, path), kLogSwitchKey);
  const std::int32_t value = read.settings.logEnabled;
  const std::string shownText = !inFile ? "0" : text.empty() ? "(empty)" : shown(text);
  std::string entry = std::string(kLogSwitchKey) + " = " + shownText + " -> ";
  entry += value == 1 ? "the position log is on" : "the position log is off";
  if (!inFile) entry += " (default)";
  w.line(entry);
  if (inFile && value != 1 && text != "0")
    w.warn(FindingKind::kSwitchNotOne, kSwitchesSection, kLogSwitchKey,
           lineRead(lines, kSwitchesSection, kLogSwitchKey),
           std::string(kLogSwitchKey) + " = " + shownText + " reads as " + std::to_string(value) +
               "; only 1 turns the position log on.");
  checkKeyNames(w, kSwitchesSection, {kLogSwitchKey}, lines, path);
}

// How much of a value is a number as the profile functions read one: a
// sign, then decimal digits, or hexadecimal after 0x; 0 for none.
std::size_t numberLength(const std::string& text) {
  std::size_t k = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  const bool hex = text.compare(k, 2, "0x") == 0;
  if (hex) k += 2;
  const std::size_t end = text.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789", k);
  const std::size_t digitsEnd = end == std::string::npos ? text.size() : end;
  return digitsEnd > k ? digitsEnd : 0;
}

// What is wrong with a colour's value; empty when it is a whole number.
std::string numberProblem(const std::string& text, std::int32_t value) {
  const std::string number = trimmed(text);
  const std::size_t length = numberLength(number);
  if (number.empty()) return "is empty, so the default is used: " + std::to_string(value) + ".";
  if (length == 0) return "is not a number; the plugin reads " + std::to_string(value) + ".";
  if (length < number.size())
    return "is not a number; the plugin reads " + std::to_string(value) + " and ignores the rest.";
  return "";
}

// The game's blip colours. The play page's settings editor shows the
// warning about any other, so this is the only place that says which they are.
constexpr std::int32_t kFirstBlipColour = 0;
constexpr std::int32_t kLastBlipColour = 85;

void checkColours(Writer& w, const SettingsRead& read, const FileLines& lines,
                  const std::string& path) {
  w.line(std::string("[") + kColoursSection + "]");
  const std::vector<std::string> keys = readNames(kColoursSection, path);
  std::vector<std::string> known;
  for (std::size_t k = 0; k < kCategoryCount; ++k) {
    const char* key = kColourSettings[k].key;
    known.emplace_back(key);
    const std::int32_t colour = read.blipColours[k];
    const std::string text = readString(kColoursSection, key, "", kNameBufferSize, path);
    if (!listed(keys, key)) {
      w.line(std::string(key) + " = " + std::to_string(colour) + " (default)");
      continue;
    }
    const std::string entry = std::string(key) + " = " + (text.empty() ? "(empty)" : shown(text));
    w.line(entry + " -> colour " + std::to_string(colour));
    const std::vector<int> at = lineRead(lines, kColoursSection, key);
    if (const std::string problem = numberProblem(text, colour); !problem.empty())
      w.warn(FindingKind::kColourNotNumber, kColoursSection, key, at, entry + " " + problem);
    if (colour < kFirstBlipColour || colour > kLastBlipColour)
      w.warn(FindingKind::kColourOutOfRange, kColoursSection, key, at,
             entry + " reads as colour " + std::to_string(colour) +
                 ", which is not a blip colour: use one of the game's, " +
                 std::to_string(kFirstBlipColour) + " to " + std::to_string(kLastBlipColour) + ".");
  }
  checkKeyNames(w, kColoursSection, known, lines, path);
}

// Sections the plugin never reads, later sections of a name it reads, and
// keys before the first section.
void checkSections(Writer& w, const FileLines& lines, const std::string& path) {
  const std::vector<std::string> read = {kControlsSection, kSwitchesSection, kColoursSection};
  const std::vector<std::string> sections = readNames(nullptr, path);
  const auto positions = positionsOf(sections);
  const std::string ignored = "; the plugin reads only the first, so the keys of ";
  const Alike again{FindingKind::kRepeatedSection,
                    nullptr,
                    sections,
                    headingShown,
                    " appears again" + ignored + "this one are ignored.",
                    " appear again" + ignored + "these are ignored."};
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const std::string& section = sections[k];
    const std::vector<std::size_t>& same = positions.at(folded(section));
    if (same.front() != k) {
      if (listed(read, section)) warnAlike(w, again, same, 1, k, headingLines(lines, section));
      continue;
    }
    if (listed(read, section)) continue;
    const std::vector<std::string> nearest = nearestNames(section, read);
    std::string text = headingShown(section) + " is not a section the plugin reads";
    text += nearest.empty() ? "; its keys are ignored."
                            : "; did you mean [" + nearest[0] + "]? Its keys are ignored.";
    w.warn(FindingKind::kUnreadSection, section, "", headingLines(lines, section), text, nearest);
  }
  const std::vector<std::string> stray = readNames("", path);
  const auto strayPositions = positionsOf(stray);
  const Alike before{FindingKind::kKeyBeforeSection,
                     "",
                     stray,
                     keyShown,
                     " comes before any section and is ignored.",
                     " come before any section and are ignored."};
  for (std::size_t k = 0; k < stray.size(); ++k)
    warnAlike(w, before, strayPositions.at(folded(stray[k])), 0, k, strayLines(lines, stray[k]));
}

// Windows hides the end of a file's name, so a trovelyn.ini saved by an
// editor as trovelyn.ini.txt looks like the file the plugin wants: where the
// file is missing and such a one is beside it, what to do about it.
std::string hiddenExtension(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return "";
  const std::string name = std::filesystem::path(path).filename().string();
  for (const char* extension : {".txt", ".ini"})
    if (std::filesystem::is_regular_file(path + extension, error))
      return ", but " + name + extension + " is there: Windows hid the " + extension +
             " at the end of its name. Rename it to " + name +
             " (to see the whole name, turn on File name extensions in the folder's View menu)";
  return "";
}

// The report on the file shown as shownPath, read through the profile
// functions at path.
Report checkBytes(const std::string& shownPath, const std::string& path, const std::string& bytes) {
  const SettingsRead read = readSettingsFile(path.c_str());
  const FileLines lines = indexLines(bytes);

  Report report{kExitClean, {}, {}, {}};
  Writer w{report};
  w.line("Settings file: " + shownPath);
  if (const std::string warning = encodingWarning(bytes); !warning.empty())
    w.warn(FindingKind::kEncoding, "", "", {}, warning);
  if (const std::string warning = lineEndWarning(bytes); !warning.empty())
    w.warn(FindingKind::kLoneCr, "", "", {}, warning);
  if (const std::string heading = headingAfterMark(bytes); !heading.empty())
    w.warn(
        FindingKind::kMarkBeforeHeading, trimmed(heading.substr(1, heading.size() - 2)), "", {},
        "Windows may not read " + shown(heading) +
            ": the file starts with a byte order mark, which Windows may read as part of that "
            "section's name. Save the file without BOM (as UTF-8, not UTF-8 with BOM), or begin it "
            "with a comment line.");
  checkBindings(w, read, lines, path);
  checkSharedKeys(w, read, lines);
  noteKeypadKeys(w, read, lines);
  std::vector<std::string> bindingKeys;
  for (const BindingSetting& binding : kBindingSettings) bindingKeys.emplace_back(binding.key);
  checkKeyNames(w, kControlsSection, bindingKeys, lines, path);
  checkSwitch(w, read, lines, path);
  checkColours(w, read, lines, path);
  checkSections(w, lines, path);

  const std::size_t warnings = warningCount(report);
  if (warnings == 0)
    w.line("No problems found.");
  else
    w.line(std::to_string(warnings) + (warnings == 1 ? " warning." : " warnings."));
  report.status = warnings == 0 ? kExitClean : kExitWarnings;
  return report;
}

// A report of a file that can't be read: one line, why not.
Report unreadable(const std::string& text) { return {kExitUnreadable, {text}, {}, {}}; }

}  // namespace

Report checkSettingsFile(const std::string& path) {
  const FileBytes file = readFileBytes(path);
  if (!file.read)
    return unreadable("Cannot read " + path + ": " + file.reason + hiddenExtension(path) + ".");
  // The profile functions read by path, and a pipe's bytes are gone once
  // read: they read a private copy of the same bytes instead.
  const std::string copy = file.piped ? privateCopy(file.bytes) : "";
  if (file.piped && copy.empty())
    return unreadable("Cannot read " + path +
                      ": it is a pipe, and no private copy of it can be made.");
  Report report = checkBytes(path, copy.empty() ? path : copy, file.bytes);
  if (!copy.empty()) std::remove(copy.c_str());
  return report;
}
