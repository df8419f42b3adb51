/*
 * Splits a settings file's bytes into lines and files the number of each heading or key line under
 * its folded name. indexLines fills the three maps in one pass. The lookups fold the asked name
 * through the same shownName, so a change to how one side builds its names must be made on the
 * other too, or they stop matching. The lookups return references into the FileLines, which must
 * outlive them.
 */
#include "file_lines.h"

#include <algorithm>
#include <cstddef>

#include "report_parts.h"

namespace {

std::string trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A name as the report shows it, folded; no such name holds a '\n'.
std::string shownName(const std::string& name) { return folded(shown(name)); }

const std::vector<int>& found(const std::unordered_map<std::string, std::vector<int>>& lines,
                              const std::string& name) {
  // Returned by reference for a name with no lines, so it has to outlive the call.
  static const std::vector<int> none;
  const auto at = lines.find(name);
  return at == lines.end() ? none : at->second;
}

}  // namespace

// A heading is as the profile functions read one (its name runs to the last
// ']'), and a line starting with ';' is a comment. A UTF-8 byte order mark
// is read past, as Wine does.
FileLines indexLines(const std::string& bytes) {
  FileLines lines;
  std::string section;
  bool before = true;  // no section yet
  int number = 1;
  const std::size_t mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // The number goes up in the loop header, so blank lines, comments and lines left by continue
  // still count.
  for (std::size_t start = mark; start < bytes.size(); ++number) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string t = trim(bytes.substr(start, end - start));
    // This is size + 1 after a last line without LF and size after a final LF; both end the loop,
    // with no extra line counted.
    start = end + 1;
    const std::size_t close = t.rfind(']');
    if (startsWith(t, "[") && close != std::string::npos && close > 0) {
      section = shownName(trim(t.substr(1, close - 1)));
      before = false;
      lines.headings[section].push_back(number);
      continue;
    }
    const std::size_t equals = t.find('=');
    // A '[' line without a ']' gets this far, so "[a=b" is filed as a key, not a heading.
    if (equals == std::string::npos || startsWith(t, ";")) continue;
    const std::string key = shownName(trim(t.substr(0, equals)));
    if (before)
      lines.stray[key].push_back(number);
    else
      lines.keys[section + '\n' + key].push_back(number);
  }
  return lines;
}

const std::vector<int>& headingLines(const FileLines& lines, const std::string& section) {
  return found(lines.headings, shownName(section));
}

const std::vector<int>& keyLines(const FileLines& lines, const std::string& section,
                                 const std::string& key) {
  return found(lines.keys, shownName(section) + '\n' + shownName(key));
}

const std::vector<int>& strayLines(const FileLines& lines, const std::string& key) {
  return found(lines.stray, shownName(key));
}

std::vector<int> someOf(const std::vector<int>& lines, std::size_t from, std::size_t count) {
  if (from >= lines.size()) return {};
  // The end is held to the list's size: {4, 7, 9} with from 1 and count 5 gives {7, 9}.
  return {lines.begin() + static_cast<std::ptrdiff_t>(from),
          lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), from + count))};
}

std::vector<int> lineRead(const FileLines& lines, const std::string& section,
                          const std::string& key) {
  return someOf(keyLines(lines, section, key), 0, 1);
}
