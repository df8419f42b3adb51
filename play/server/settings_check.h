// The settings checker's report on a text the editor holds, tied to the
// lines of that text, for the page to show beside them.
#pragma once

#include <string>
#include <vector>

namespace web {

struct CheckNote {
  std::vector<int> lines;  // 1-based lines of the text it is about; empty: the whole file
  std::string message;
};

// The checker's warnings in its report, each tied to the lines it names.
// text is the file the report was made from.
std::vector<CheckNote> notesFromReport(const std::string& report, const std::string& text);

// The 1-based lines of text that set key in section (names compared as the
// profile functions compare them); key empty: the section's own headings.
std::vector<int> linesOf(const std::string& text, const std::string& section, const std::string& key);

// Checks text as trovelyn-check checks a file (through a private temporary
// copy), and answers {"status", "report", "notes": [{"lines", "message"}]}.
// Must run where the plugin's settings may be touched (the game thread):
// the checker reads through them, and they are put back afterwards.
std::string settingsCheckJson(const std::string& text);

}  // namespace web
