// The settings checker's report on a text the editor holds, its warnings
// tied to the lines of that text, for the page to show beside them.
#pragma once

#include <string>

namespace web {

// Checks text as trovelyn-check checks a file (through a private temporary
// copy), and answers {"status", "report", "notes": [{"lines", "message"}]}:
// a note for each of the checker's warnings, beside the lines it names.
// Touches none of the plugin's settings: any thread may check.
std::string settingsCheckJson(const std::string& text);

}  // namespace web
