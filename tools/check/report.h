// The settings checker's report on one settings file.
#pragma once

#include <string>

#include "findings.h"

constexpr int kExitClean = 0;       // every action has a key and nothing is ignored
constexpr int kExitWarnings = 1;    // something will not work as the file seems to say
constexpr int kExitUnreadable = 2;  // the file can't be read (or the command line is wrong)

// Reads the file at path (which names its folder, as "./trovelyn.ini" does)
// through the plugin's own settings code: the report, its status the exit
// status.
Report checkSettingsFile(const std::string& path);
