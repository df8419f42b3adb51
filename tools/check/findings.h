// What the settings checker finds in a file, as data: the command line's
// report and the play page's notes are two ways of showing the same list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class FindingKind {
  kEncoding,           // NUL bytes: UTF-16 without its byte order mark
  kLoneCr,             // a CR alone ends a line inside the file
  kMarkBeforeHeading,  // a UTF-8 byte order mark before the first heading
  kNoSuchKeyName,      // a binding's value names no key (with the names meant)
  kKeyNameAlias,       // a binding's value is another name of a key ("VK_ENTER")
  kEmptyBinding,       // a binding's value is empty
  kKeyNeverArrives,    // a named key that sends the plugin no keyboard message
  kSharedKey,          // two or more actions on one key
  kKeypadNumLock,      // the menus' keys are on the keypad, which needs Num Lock
  kUnreadKey,          // a key the plugin never asks for in its section
  kRepeatedKey,        // a key given again in its section: only the first is read
  kSwitchNotOne,       // the position log's switch reads as neither 0 nor 1
  kColourNotNumber,    // a colour's value is empty or not (all) a number
  kColourOutOfRange,   // a colour's number is no blip colour of the game's
  kUnreadSection,      // a section the plugin never reads
  kRepeatedSection,    // a heading of a section read given again
  kKeyBeforeSection,   // a key before the first heading
};

enum class Severity { kWarning, kNote };

struct Finding {
  FindingKind kind;
  Severity severity;
  std::string section;     // as the plugin names it ("CONTROLS"), or as the file does; empty: none
  std::string key;         // the key it is about (the first of several); empty: none
  std::vector<int> lines;  // 1-based lines of the file it is about; empty: the file as a whole
  std::string message;
  std::vector<std::string> suggestions;  // the names meant, best first
};

// The report on one file: its lines of what each setting reads as, with the
// findings among them.
struct Report {
  int status;
  std::vector<std::string> lines;
  std::vector<Finding> findings;
  std::vector<std::size_t> linesBefore;  // of each finding: how many lines come before it
};

std::size_t warningCount(const Report& report);

// The report as trovelyn-check prints it.
std::string reportText(const Report& report);
