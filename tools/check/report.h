// The settings checker's report on one settings file.
#pragma once

#include <string>

constexpr int kExitClean = 0;       // every action has a key and nothing is ignored
constexpr int kExitWarnings = 1;    // something will not work as the file seems to say
constexpr int kExitUnreadable = 2;  // the file can't be read (or the command line is wrong)

// Reads the file at path (which names its folder, as "./trovelyn.ini" does)
// through the plugin's own settings code, appends the report to out and
// returns the exit status.
int checkSettingsFile(const std::string& path, std::string& out);
