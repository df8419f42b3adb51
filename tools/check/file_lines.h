// Where in a settings file each heading and key stands, by line, for the
// findings to name: lines as an editor counts them, split at each LF.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

// Each list in file order, found by names as the report shows them (case
// folded): a file may give one name thousands of times.
struct FileLines {
  std::unordered_map<std::string, std::vector<int>> headings;  // by section
  std::unordered_map<std::string, std::vector<int>> keys;      // by section '\n' key
  std::unordered_map<std::string, std::vector<int>> stray;     // keys before any section
};

FileLines indexLines(const std::string& bytes);

// The 1-based lines of a name, compared as the profile functions compare
// names: a section's headings; the lines that set key in section; the lines
// that set key before any section.
const std::vector<int>& headingLines(const FileLines& lines, const std::string& section);
const std::vector<int>& keyLines(const FileLines& lines, const std::string& section,
                                 const std::string& key);
const std::vector<int>& strayLines(const FileLines& lines, const std::string& key);

// At most count of lines, from the from-th on.
std::vector<int> someOf(const std::vector<int>& lines, std::size_t from, std::size_t count);
// The line the plugin reads key in section from: the first of them; none
// when the file does not give it.
std::vector<int> lineRead(const FileLines& lines, const std::string& section,
                          const std::string& key);
