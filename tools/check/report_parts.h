// What the settings checker's report parts share: the writer, how names
// are shown and compared, and reads through the profile functions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "file_lines.h"
#include "findings.h"
#include "input/settings.h"
#include "platform/win32.h"

// The plugin reads a key name into 32 bytes: 31 characters count.
constexpr DWORD kNameBufferSize = 32;

// Adds to a report: its lines, and the findings among them.
struct Writer {
  Report& report;

  void line(const std::string& text) { report.lines.push_back(text); }
  void add(Finding finding) {
    report.linesBefore.push_back(report.lines.size());
    report.findings.push_back(std::move(finding));
  }
  void warn(FindingKind kind, const std::string& section, const std::string& key,
            std::vector<int> lines, const std::string& text,
            std::vector<std::string> suggestions = {}) {
    add({kind, Severity::kWarning, section, key, std::move(lines), text, std::move(suggestions)});
  }
};

// Printable ASCII as it is, any other byte as \xNN.
std::string shown(const std::string& text);
// A key as the file spells it, with its '='.
std::string keyShown(const std::string& key);
// Without the spaces and tabs around it.
std::string trimmed(const std::string& text);
// Names as the profile functions compare them: ASCII case folded.
std::string folded(std::string text);
bool sameName(const std::string& a, const std::string& b);
bool listed(const std::vector<std::string>& names, const std::string& name);

// A file may give one name thousands of times: past this many, the warnings
// alike about one name become one that names the first few.
constexpr std::size_t kMostAlike = 3;
// "5,996", as a person writes it.
std::string withCommas(std::size_t number);
// "A, B, C and 5,996 more": the first few of count names.
std::string firstFewAndMore(const std::vector<std::string>& firstFew, std::size_t count);

// A value read as the plugin reads one, into a buffer of size bytes.
std::string readString(const char* section, const char* key, const char* defaultValue, DWORD size,
                       const std::string& path);
// The sections (section null) or the keys of one section, as listed by the
// profile functions.
std::vector<std::string> readNames(const char* section, const std::string& path);

// The [CONTROLS] bindings as read, one line each with a warning for a
// binding without a key; then two actions on one key.
void checkBindings(Writer& w, const SettingsRead& read, const FileLines& lines,
                   const std::string& path);
void checkSharedKeys(Writer& w, const SettingsRead& read, const FileLines& lines);
// A note when menus' keys are on the keypad, which needs Num Lock on.
void noteKeypadKeys(Writer& w, const SettingsRead& read, const FileLines& lines);
