// The [CONTROLS] part of the report: each binding, and keys shared.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "input/key_names.h"
#include "input/settings.h"
#include "key_aliases.h"
#include "key_labels.h"
#include "key_messages.h"
#include "nearest.h"
#include "report_parts.h"

namespace {

// Room to see how long a value that fills the plugin's buffer really is.
constexpr DWORD kLongBufferSize = 1024;

// Gives nearestNames its candidates when neither the table nor the aliases know the name meant.
std::vector<std::string> allKeyNames() {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < kKeyNameCount; ++k) names.emplace_back(kKeyNames[k].name);
  return names;
}

// Returns the table's own spelling, not the caller's, so the result can be offered as a
// suggestion; empty when no entry matches.
std::string exactKeyName(const std::string& name) {
  for (std::size_t k = 0; k < kKeyNameCount; ++k)
    if (sameName(kKeyNames[k].name, name)) return kKeyNames[k].name;
  return "";
}

// The key name of the key a player calls label ("Backspace": VK_BACK).
std::string keyNameForLabel(const std::string& label) {
  // If two entries share a label, the earlier one in the table is returned.
  for (std::size_t k = 0; k < kKeyNameCount; ++k)
    if (sameName(keyLabel(kKeyNames[k].code), label)) return kKeyNames[k].name;
  return "";
}

// Indexes into kBindingSettings.
enum BindingIndex : std::size_t { kOpen, kEnter, kBack, kBack2, kUp, kDown, kLogKey };
// The loops take their count from the table, but the enum above fixes what each position means.
// The two must keep the same order, or consequence and menuPriority speak of the wrong action.
constexpr std::size_t kBindingCount = std::size(kBindingSettings);

// Each table entry holds a pointer to a member of the settings, so one index reaches both the
// key's name and its code. A code of 0 means that no key is bound.
std::uint32_t boundCode(const SettingsRead& read, std::size_t binding) {
  return read.settings.*kBindingSettings[binding].field;
}

// What a player loses when a binding has no key.
std::string consequence(const SettingsRead& read, std::size_t binding) {
  switch (binding) {
    case kOpen:
      return "The menu cannot be opened.";
    case kEnter:
      return "There is no way to select a row in a menu.";
    case kBack:
    case kBack2: {
      // Either back key leaves a menu, so the loss of one depends on whether the other still
      // works. Being bound is not enough: its key must also arrive.
      const std::size_t other = binding == kBack ? kBack2 : kBack;
      if (!keyArrives(boundCode(read, other))) return "Only the open key leaves a menu.";
      return std::string("Only ") + kBindingSettings[other].key + " and the open key leave a menu.";
    }
    case kUp:
      return "The highlight cannot move up.";
    case kDown:
      return "The highlight cannot move down.";
    default:
      return "The position log has no key.";
  }
}

// Why a name that the key name table lacks fails, and the names meant.
struct NoKey {
  // Ends with its own full stop or question mark, because the caller appends the consequence as a
  // new sentence.
  std::string text;
  std::vector<std::string> suggestions;
  bool alias;  // the name meant is another name of a key ("VK_ENTER")
};

// Expects a non-empty name that gave no key code. The first test that fits sets the reason and the
// name probably meant; the lookups below then turn that name into suggestions. For example, "F6"
// matches once VK_ is put in front, so meant becomes "VK_F6" and that is suggested.
NoKey whyNoKey(const std::string& name, const char* key, const std::string& path) {
  std::string reason;
  std::string meant = name;
  const std::size_t comment = name.find_first_of(";#");
  if (!exactKeyName(name).empty()) {
    // The name gave no code although the table has it under sameName, so only the spelling's case
    // can differ.
    reason = "names are case-sensitive";
  } else if (comment != std::string::npos && comment > 0) {
    // "VK_F6 ; menu" is cut to "VK_F6". A value that starts with the mark has no name before it
    // and falls through to the later tests.
    reason = "a comment after the value is part of it";
    meant = trimmed(name.substr(0, comment));
  } else if (name.find_first_of("\"'") != std::string::npos) {
    reason = "these quotes are read as part of the name";
    meant.clear();
    for (const char c : name)
      if (c != '"' && c != '\'') meant += c;
    meant = trimmed(meant);
  } else if (!exactKeyName("VK_" + name).empty()) {
    reason = "most key names start with VK_";
    meant = "VK_" + name;
  } else if (const std::string named = keyNameForLabel(name); !named.empty()) {
    reason = "that is what the key is called, not its key name";
    meant = named;
  } else if (name.size() == kNameBufferSize - 1 &&
             readString(kControlsSection, key, "", kLongBufferSize, path).size() > name.size()) {
    // A name that just fills the buffer may be complete, so the value is read again with the
    // larger one. Only a longer result shows that it was cut.
    reason = "only the first 31 characters are read";
    meant = trimmed(name);
  }
  // What was meant may itself be misspelt, so it is looked up as a key name, then as an alias, and
  // only then compared with similar names.
  std::vector<std::string> suggestions;
  bool alias = false;
  if (const std::string exact = exactKeyName(meant); !exact.empty()) {
    suggestions.push_back(exact);
  } else if (const std::string named = keyNameForAlias(meant); !named.empty()) {
    suggestions.push_back(named);
    alias = true;
  } else {
    suggestions = nearestNames(meant, allKeyNames());
  }
  std::string text = "no such key name";
  if (!reason.empty()) text += " (" + reason + ")";
  if (!suggestions.empty())
    text += "; did you mean " + alternatives(suggestions) + "?";
  else
    text += ".";
  return {text, suggestions, alias};
}

}  // namespace

void checkBindings(Writer& w, const SettingsRead& read, const FileLines& lines,
                   const std::string& path) {
  const std::vector<std::string> keys = readNames(kControlsSection, path);
  w.line(std::string("[") + kControlsSection + "]");
  for (std::size_t b = 0; b < kBindingCount; ++b) {
    const BindingSetting& binding = kBindingSettings[b];
    // The settings hold only codes, so the text is read again for the messages, with the same
    // default and buffer size that a binding gets.
    const std::string name =
        readString(kControlsSection, binding.key, binding.defaultName, kNameBufferSize, path);
    const std::uint32_t code = boundCode(read, b);
    const std::string shownName = name.empty() ? "(empty)" : shown(name);
    std::string entry = std::string(binding.key) + " = " + shownName + " -> ";
    entry += code != 0 ? keyLabel(code) : "no key";
    // The mark depends on whether the file names the key, not on its value: a default written out
    // in the file is not marked.
    if (!listed(keys, binding.key)) entry += " (default)";
    w.line(entry);
    const std::vector<int> at = lineRead(lines, kControlsSection, binding.key);
    if (code != 0 && !keyArrives(code))
      w.warn(FindingKind::kKeyNeverArrives, kControlsSection, binding.key, at,
             shownName + ": " + whyNeverArrives(code) + ". " + consequence(read, b));
    // A bound key is finished here, whether or not it arrives; what follows explains a missing
    // code.
    if (code != 0) continue;
    // A key left out of the file gets its default name, so an empty name means that the file sets
    // it to nothing.
    if (name.empty()) {
      w.warn(FindingKind::kEmptyBinding, kControlsSection, binding.key, at,
             std::string(binding.key) + " is empty. " + consequence(read, b));
      continue;
    }
    const NoKey why = whyNoKey(name, binding.key, path);
    w.warn(why.alias ? FindingKind::kKeyNameAlias : FindingKind::kNoSuchKeyName, kControlsSection,
           binding.key, at, shownName + ": " + why.text + " " + consequence(read, b),
           why.suggestions);
  }
}

namespace {

// The menu cycle reads select first, then the back keys, then a tap of the
// open key, then up, then down; the position log is polled on its own.
int menuPriority(std::size_t binding) {
  // Lower numbers are checked first. The back keys share 1 because they do the same thing, and -1
  // keeps the position log out of the contest.
  switch (binding) {
    case kEnter:
      return 0;
    case kBack:
    case kBack2:
      return 1;
    case kOpen:
      return 2;
    case kUp:
      return 3;
    case kDown:
      return 4;
    default:
      return -1;
  }
}

}  // namespace

void checkSharedKeys(Writer& w, const SettingsRead& read, const FileLines& lines) {
  // Marks every member of a group once it is found, so three actions on one key give one warning,
  // not two.
  std::vector<bool> reported(kBindingCount, false);
  for (std::size_t b = 0; b < kBindingCount; ++b) {
    // Bindings without a key all have code 0 and would otherwise look as if they shared one.
    if (reported[b] || boundCode(read, b) == 0) continue;
    std::vector<std::size_t> sharing;
    for (std::size_t other = b; other < kBindingCount; ++other)
      if (boundCode(read, other) == boundCode(read, b)) {
        sharing.push_back(other);
        reported[other] = true;
      }
    if (sharing.size() < 2) continue;
    std::vector<std::string> names;
    std::vector<int> at;  // each action's line, in the order they are named
    // kBindingCount stands for no winner yet, and stays if no menu action is in the group.
    std::size_t winner = kBindingCount;
    int menuActions = 0;
    bool backOnly = true;
    bool withLog = false;
    for (const std::size_t s : sharing) {
      names.push_back(kBindingSettings[s].key);
      for (const int line : lineRead(lines, kControlsSection, names.back())) at.push_back(line);
      if (menuPriority(s) < 0) {
        withLog = true;
        continue;
      }
      ++menuActions;
      backOnly = backOnly && menuPriority(s) == 1;
      // If OPEN, BACK and the position log share a key, their priorities are 2, 1 and -1: BACK
      // wins, menuActions is 2 and withLog is set. On a tie the earlier binding stays.
      if (winner == kBindingCount || menuPriority(s) < menuPriority(winner)) winner = s;
    }
    std::string text = together(names);
    text += (sharing.size() == 2 ? " are both " : " are all ") + keyLabel(boundCode(read, b)) + ";";
    if (menuActions >= 2 && backOnly)
      text += " both go back one menu, so one of them is spare.";
    else if (menuActions >= 2)
      text +=
          std::string(" in a menu ") + kBindingSettings[winner].key + " is checked first and wins.";
    // With fewer than two menu actions nothing was added after the semicolon, so the sentence goes
    // on in lower case.
    if (withLog)
      text += std::string(menuActions >= 2 ? " The" : " the") +
              " position log is checked on its own every frame, so this key also writes it when "
              "the log is on.";
    w.warn(FindingKind::kSharedKey, kControlsSection, names.front(), at, text);
  }
}

namespace {

// The menus' keys that a laptop has too, as the play page's Laptop keys
// button binds them.
constexpr const char* kLaptopKeys =
    "OPEN=M, ENTER=VK_RETURN, BACK=VK_BACK, BACK2=VK_LEFT, UP=VK_UP, DOWN=VK_DOWN";

}  // namespace

void noteKeypadKeys(Writer& w, const SettingsRead& read, const FileLines& lines) {
  std::vector<std::string> actions;
  std::vector<int> at;                      // each action's line, in the order they are named
  std::vector<std::string> withNumLockOff;  // "Numpad 5 is Clear", each key once
  for (std::size_t b = 0; b < kBindingCount; ++b) {
    const std::uint32_t code = boundCode(read, b);
    const std::uint32_t sent = codeWithNumLockOff(code);
    // The position log is left out because the note and its suggested keys concern the menus. A
    // sent code of 0 means that there is no Num Lock change to report.
    if (b == kLogKey || sent == 0) continue;
    actions.push_back(kBindingSettings[b].key);
    for (const int line : lineRead(lines, kControlsSection, actions.back())) at.push_back(line);
    const std::string key = keyLabel(code) + " is " + keyLabel(sent);
    // Two actions on one keypad key are both named, but what the key turns into is said once.
    if (!listed(withNumLockOff, key)) withNumLockOff.push_back(key);
  }
  if (actions.empty()) return;
  const bool one = actions.size() == 1;
  // Added as a note, not a warning, since these bindings do work while Num Lock is on. It is filed
  // under the first action but carries the lines of all of them.
  w.add({FindingKind::kKeypadNumLock,
         Severity::kNote,
         kControlsSection,
         actions.front(),
         at,
         together(actions) +
             (one ? " is on the keypad, which sends this key"
                  : " are on the keypad, which sends these keys") +
             " only while Num Lock is on; with it off, " + together(withNumLockOff) +
             ". Keep Num Lock on, or bind keys that a laptop has too: " + kLaptopKeys + ".",
         {}});
}
