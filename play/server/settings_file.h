// Saving trovelyn.ini from the page: whole or not at all, one save at a time.
#pragma once

#include <string>

namespace web {

// Replaces the file with text. False with the reason in error; the old file
// is then as it was and no temporary file is left beside it.
bool saveSettingsFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace web
