#include "report.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalogue/catalogue.h"
#include "file_bytes.h"
#include "input/settings.h"
#include "nearest.h"
#include "report_parts.h"

namespace {

// Keys in a section that the plugin never asks for, and repeated keys.
void checkKeyNames(Writer& w, const char* section, const std::vector<std::string>& known,
                   const std::string& path) {
  const std::vector<std::string> keys = readNames(section, path);
  std::unordered_set<std::string> seen;  // folded: a file may hold many thousands of keys
  for (const std::string& key : keys) {
    if (!seen.insert(folded(key)).second) {
      w.warn(keyShown(key) + " appears again in [" + section + "]; only the first one is read.");
      continue;
    }
    if (listed(known, key)) continue;
    std::string text = keyShown(key) + " is not a key the plugin reads in [" + section + "]";
    if (!key.empty() && (key[0] == '#' || key[0] == '/'))
      text += " (only lines that start with ; are comments)";
    const std::vector<std::string> nearest =
        key.empty() ? std::vector<std::string>() : nearestNames(key, known);
    text += nearest.empty() ? "." : "; did you mean " + alternatives(nearest) + "?";
    w.warn(text);
  }
}

void checkSwitch(Writer& w, const std::string& path) {
  w.line(std::string("[") + kSwitchesSection + "]");
  const std::string text = readString(kSwitchesSection, kLogSwitchKey, "", kNameBufferSize, path);
  const bool inFile = listed(readNames(kSwitchesSection, path), kLogSwitchKey);
  const std::int32_t value = settings.logEnabled;
  const std::string shownText = !inFile ? "0" : text.empty() ? "(empty)" : shown(text);
  std::string entry = std::string(kLogSwitchKey) + " = " + shownText + " -> ";
  entry += value == 1 ? "the position log is on" : "the position log is off";
  if (!inFile) entry += " (default)";
  w.line(entry);
  if (inFile && value != 1 && text != "0")
    w.warn(std::string(kLogSwitchKey) + " = " + shownText + " reads as " + std::to_string(value) +
           "; only 1 turns the position log on.");
  checkKeyNames(w, kSwitchesSection, {kLogSwitchKey}, path);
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

void checkColours(Writer& w, const std::string& path) {
  w.line(std::string("[") + kColoursSection + "]");
  const std::vector<std::string> keys = readNames(kColoursSection, path);
  std::vector<std::string> known;
  for (std::size_t k = 0; k < kCategoryCount; ++k) {
    const char* key = kColourSettings[k].key;
    known.emplace_back(key);
    const std::int32_t colour = categories[k].blipColour;
    const std::string text = readString(kColoursSection, key, "", kNameBufferSize, path);
    if (!listed(keys, key)) {
      w.line(std::string(key) + " = " + std::to_string(colour) + " (default)");
      continue;
    }
    w.line(std::string(key) + " = " + (text.empty() ? "(empty)" : shown(text)) + " -> colour " +
           std::to_string(colour));
    if (const std::string problem = numberProblem(text, colour); !problem.empty())
      w.warn(std::string(key) + " = " + (text.empty() ? "(empty)" : shown(text)) + " " + problem);
  }
  checkKeyNames(w, kColoursSection, known, path);
}

// Sections the plugin never reads, later sections of a name it reads, and
// keys before the first section.
void checkSections(Writer& w, const std::string& path) {
  const std::vector<std::string> read = {kControlsSection, kSwitchesSection, kColoursSection};
  std::unordered_set<std::string> seen;
  for (const std::string& section : readNames(nullptr, path)) {
    const std::string name = "[" + shown(section) + "]";
    if (!seen.insert(folded(section)).second) {
      if (listed(read, section))
        w.warn(name +
               " appears again; the plugin reads only the first, so the keys of this one are "
               "ignored.");
      continue;
    }
    if (listed(read, section)) continue;
    const std::vector<std::string> nearest = nearestNames(section, read);
    std::string text = name + " is not a section the plugin reads";
    text += nearest.empty() ? "; its keys are ignored."
                            : "; did you mean [" + nearest[0] + "]? Its keys are ignored.";
    w.warn(text);
  }
  for (const std::string& key : readNames("", path))
    w.warn(keyShown(key) + " comes before any section and is ignored.");
}

// The report on the file shown as shownPath, read through the profile
// functions at path.
int checkBytes(const std::string& shownPath, const std::string& path, const std::string& bytes,
               std::string& out) {
  loadSettingsFrom(path.c_str());

  Writer w{out, 0};
  w.line("Settings file: " + shownPath);
  if (const std::string warning = encodingWarning(bytes); !warning.empty()) w.warn(warning);
  if (const std::string warning = lineEndWarning(bytes); !warning.empty()) w.warn(warning);
  checkBindings(w, path);
  checkSharedKeys(w);
  std::vector<std::string> bindingKeys;
  for (const BindingSetting& binding : kBindingSettings) bindingKeys.emplace_back(binding.key);
  checkKeyNames(w, kControlsSection, bindingKeys, path);
  checkSwitch(w, path);
  checkColours(w, path);
  checkSections(w, path);

  if (w.warnings == 0)
    w.line("No problems found.");
  else
    w.line(std::to_string(w.warnings) + (w.warnings == 1 ? " warning." : " warnings."));
  return w.warnings == 0 ? kExitClean : kExitWarnings;
}

}  // namespace

int checkSettingsFile(const std::string& path, std::string& out) {
  const FileBytes file = readFileBytes(path);
  if (!file.read) {
    out += "Cannot read " + path + ": " + file.reason + ".\n";
    return kExitUnreadable;
  }
  // The profile functions read by path, and a pipe's bytes are gone once
  // read: they read a private copy of the same bytes instead.
  const std::string copy = file.piped ? privateCopy(file.bytes) : "";
  if (file.piped && copy.empty()) {
    out += "Cannot read " + path + ": it is a pipe, and no private copy of it can be made.\n";
    return kExitUnreadable;
  }
  const int status = checkBytes(path, copy.empty() ? path : copy, file.bytes, out);
  if (!copy.empty()) std::remove(copy.c_str());
  return status;
}
