#include "report.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "file_bytes.h"
#include "input/key_names.h"
#include "input/settings.h"
#include "key_labels.h"
#include "nearest.h"
#include "platform/win32.h"

namespace {

// The plugin reads a key name into 32 bytes: 31 characters count.
constexpr DWORD kNameBufferSize = 32;
// Room to see how long a value that fills the plugin's buffer really is.
constexpr DWORD kLongBufferSize = 1024;

struct Writer {
  std::string& out;
  int warnings;

  void line(const std::string& text) { out += text + "\n"; }
  void warn(const std::string& text) {
    out += "  warning: " + text + "\n";
    ++warnings;
  }
};

// Printable ASCII as it is, any other byte as \xNN.
std::string shown(const std::string& text) {
  std::string result;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      result += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      result += hex;
    }
  }
  return result;
}

std::string folded(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool sameName(const std::string& a, const std::string& b) { return folded(a) == folded(b); }

std::string trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::string readString(const char* section, const char* key, const char* defaultValue,
                       DWORD size, const std::string& path) {
  std::vector<char> buffer(size, '\0');
  const DWORD got =
      GetPrivateProfileStringA(section, key, defaultValue, buffer.data(), size, path.c_str());
  return std::string(buffer.data(), got);
}

// A name list from the profile functions: the sections (section null) or
// the keys of one section. A list that did not fit comes back as size - 2.
std::vector<std::string> readNames(const char* section, const std::string& path) {
  std::vector<char> buffer(4096);
  DWORD got = 0;
  for (;;) {
    const auto size = static_cast<DWORD>(buffer.size());
    got = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, path.c_str());
    if (got + 2 < size) break;
    buffer.resize(buffer.size() * 2);
  }
  std::vector<std::string> names;
  for (std::size_t k = 0; k < got; k += names.back().size() + 1)
    names.emplace_back(buffer.data() + k);
  return names;
}

// A key as the file spells it, for the messages.
std::string keyShown(const std::string& key) { return (key.empty() ? "(no name)" : shown(key)) + "="; }

bool listed(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& candidate : names)
    if (sameName(candidate, name)) return true;
  return false;
}

std::vector<std::string> allKeyNames() {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < kKeyNameCount; ++k) names.emplace_back(kKeyNames[k].name);
  return names;
}

std::string exactKeyName(const std::string& name) {
  for (std::size_t k = 0; k < kKeyNameCount; ++k)
    if (sameName(kKeyNames[k].name, name)) return kKeyNames[k].name;
  return "";
}

// The key name of the key a player calls label ("Backspace": VK_BACK).
std::string keyNameForLabel(const std::string& label) {
  for (std::size_t k = 0; k < kKeyNameCount; ++k)
    if (sameName(keyLabel(kKeyNames[k].code), label)) return kKeyNames[k].name;
  return "";
}

// Indexes into kBindingSettings.
enum BindingIndex : std::size_t { kOpen, kEnter, kBack, kBack2, kUp, kDown, kLogKey };
constexpr std::size_t kBindingCount = std::size(kBindingSettings);

std::uint32_t boundCode(std::size_t binding) { return settings.*kBindingSettings[binding].field; }

// What a player loses when a binding has no key.
std::string consequence(std::size_t binding) {
  switch (binding) {
    case kOpen: return "The menu cannot be opened.";
    case kEnter: return "There is no way to select a row in a menu.";
    case kBack:
    case kBack2: {
      const std::size_t other = binding == kBack ? kBack2 : kBack;
      if (boundCode(other) == 0) return "Only the open key leaves a menu.";
      return std::string("Only ") + kBindingSettings[other].key + " and the open key leave a menu.";
    }
    case kUp: return "The highlight cannot move up.";
    case kDown: return "The highlight cannot move down.";
    default: return "The position log has no key.";
  }
}

// Why a name that the key name table lacks fails, and the names meant.
std::string whyNoKey(const std::string& name, const char* key, const std::string& path) {
  std::string reason;
  std::string meant = name;
  const std::size_t comment = name.find_first_of(";#");
  if (!exactKeyName(name).empty()) {
    reason = "names are case-sensitive";
  } else if (comment != std::string::npos && comment > 0) {
    reason = "a comment after the value is part of it";
    meant = trimmed(name.substr(0, comment));
  } else if (name.find_first_of("\"'") != std::string::npos) {
    reason = "these quotes are read as part of the name";
    meant.clear();
    for (const char c : name)
      if (c != '"' && c != '\'') meant += c;
    meant = trimmed(meant);
  } else if (!exactKeyName("VK_" + name).empty()) {
    reason = "the name starts with VK_";
    meant = "VK_" + name;
  } else if (const std::string named = keyNameForLabel(name); !named.empty()) {
    reason = "that is what the key is called, not its key name";
    meant = named;
  } else if (name.size() == kNameBufferSize - 1 &&
             readString(kControlsSection, key, "", kLongBufferSize, path).size() > name.size()) {
    reason = "only the first 31 characters are read";
    meant = trimmed(name);
  }
  std::vector<std::string> suggestions;
  if (const std::string exact = exactKeyName(meant); !exact.empty())
    suggestions.push_back(exact);
  else
    suggestions = nearestNames(meant, allKeyNames());
  std::string text = "no such key name";
  if (!reason.empty()) text += " (" + reason + ")";
  if (!suggestions.empty()) text += "; did you mean " + alternatives(suggestions) + "?";
  else text += ".";
  return text;
}

void checkBindings(Writer& w, const std::string& path) {
  const std::vector<std::string> keys = readNames(kControlsSection, path);
  w.line(std::string("[") + kControlsSection + "]");
  for (std::size_t b = 0; b < kBindingCount; ++b) {
    const BindingSetting& binding = kBindingSettings[b];
    const std::string name =
        readString(kControlsSection, binding.key, binding.defaultName, kNameBufferSize, path);
    const std::uint32_t code = boundCode(b);
    const std::string shownName = name.empty() ? "(empty)" : shown(name);
    std::string entry = std::string(binding.key) + " = " + shownName + " -> ";
    entry += code != 0 ? keyLabel(code) : "no key";
    if (!listed(keys, binding.key)) entry += " (default)";
    w.line(entry);
    if (code != 0) continue;
    if (name.empty())
      w.warn(std::string(binding.key) + " is empty. " + consequence(b));
    else
      w.warn(shownName + ": " + whyNoKey(name, binding.key, path) + " " + consequence(b));
  }
}

// The menu cycle reads select first, then the back keys, then a tap of the
// open key, then up, then down; the position log is polled on its own.
int menuPriority(std::size_t binding) {
  switch (binding) {
    case kEnter: return 0;
    case kBack:
    case kBack2: return 1;
    case kOpen: return 2;
    case kUp: return 3;
    case kDown: return 4;
    default: return -1;
  }
}

void checkSharedKeys(Writer& w) {
  std::vector<bool> reported(kBindingCount, false);
  for (std::size_t b = 0; b < kBindingCount; ++b) {
    if (reported[b] || boundCode(b) == 0) continue;
    std::vector<std::size_t> sharing;
    for (std::size_t other = b; other < kBindingCount; ++other)
      if (boundCode(other) == boundCode(b)) {
        sharing.push_back(other);
        reported[other] = true;
      }
    if (sharing.size() < 2) continue;
    std::vector<std::string> names;
    std::size_t winner = kBindingCount;
    int menuActions = 0;
    bool backOnly = true;
    bool withLog = false;
    for (const std::size_t s : sharing) {
      names.push_back(kBindingSettings[s].key);
      if (menuPriority(s) < 0) {
        withLog = true;
        continue;
      }
      ++menuActions;
      backOnly = backOnly && menuPriority(s) == 1;
      if (winner == kBindingCount || menuPriority(s) < menuPriority(winner)) winner = s;
    }
    std::string text = alternatives(names);
    text.replace(text.rfind(" or "), 4, " and ");
    text += (sharing.size() == 2 ? " are both " : " are all ") + keyLabel(boundCode(b)) + ";";
    if (menuActions >= 2 && backOnly)
      text += " both go back one menu, so one of them is spare.";
    else if (menuActions >= 2)
      text += std::string(" in a menu ") + kBindingSettings[winner].key +
              " is checked first and wins.";
    if (withLog)
      text += std::string(menuActions >= 2 ? " The" : " the") +
              " position log is checked on its own every frame, so this key also writes it when "
              "the log is on.";
    w.warn(text);
  }
}

// Keys in a section that the plugin never asks for, and repeated keys.
void checkKeyNames(Writer& w, const char* section, const std::vector<std::string>& known,
                   const std::string& path) {
  const std::vector<std::string> keys = readNames(section, path);
  std::vector<std::string> seen;
  for (const std::string& key : keys) {
    if (listed(seen, key)) {
      w.warn(keyShown(key) + " appears again in [" + section + "]; only the first one is read.");
      continue;
    }
    seen.push_back(key);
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
  std::string entry = std::string(kLogSwitchKey) + " = " + (inFile ? shown(text) : "0") + " -> ";
  entry += value == 1 ? "the position log is on" : "the position log is off";
  if (!inFile) entry += " (default)";
  w.line(entry);
  if (inFile && value != 1 && text != "0")
    w.warn(std::string(kLogSwitchKey) + " = " + shown(text) + " reads as " + std::to_string(value) +
           "; only 1 turns the position log on.");
  checkKeyNames(w, kSwitchesSection, {kLogSwitchKey}, path);
}

// How much of a value is a number as the profile functions read one: a
// sign, then decimal digits, or hexadecimal after 0x; 0 for none.
std::size_t numberLength(const std::string& text) {
  std::size_t k = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  const bool hex = text.compare(k, 2, "0x") == 0;
  if (hex) k += 2;
  const std::size_t end =
      text.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789", k);
  const std::size_t digitsEnd = end == std::string::npos ? text.size() : end;
  return digitsEnd > k ? digitsEnd : 0;
}

// A colour that is not a whole number, or a switch that is not 0 or 1.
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
  std::vector<std::string> seen;
  for (const std::string& section : readNames(nullptr, path)) {
    const std::string name = "[" + shown(section) + "]";
    if (listed(seen, section)) {
      if (listed(read, section))
        w.warn(name + " appears again; the plugin reads only the first, so the keys of this one are ignored.");
      continue;
    }
    seen.push_back(section);
    if (listed(read, section)) continue;
    const std::vector<std::string> nearest = nearestNames(section, read);
    std::string text = name + " is not a section the plugin reads";
    text += nearest.empty() ? "; its keys are ignored." : "; did you mean [" + nearest[0] + "]? Its keys are ignored.";
    w.warn(text);
  }
  for (const std::string& key : readNames("", path))
    w.warn(keyShown(key) + " comes before any section and is ignored.");
}

}  // namespace

int checkSettingsFile(const std::string& path, std::string& out) {
  const FileBytes file = readFileBytes(path);
  if (!file.read) {
    out += "Cannot read " + path + ": " + file.reason + ".\n";
    return kExitUnreadable;
  }
  loadSettingsFrom(path.c_str());

  Writer w{out, 0};
  w.line("Settings file: " + path);
  if (const std::string warning = encodingWarning(file.bytes); !warning.empty()) w.warn(warning);
  if (const std::string warning = lineEndWarning(file.bytes); !warning.empty()) w.warn(warning);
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
