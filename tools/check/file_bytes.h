// The settings file's raw bytes. They explain why a value reads as it does
// (the encoding, the line ends); the values themselves always come through
// the profile functions, as the plugin gets them.
#pragma once

#include <string>

struct FileBytes {
  bool read;           // false: the file can't be read at all
  std::string reason;  // why not, for the player: "no such file", ...
  std::string bytes;
};

FileBytes readFileBytes(const std::string& path);

// A warning when the encoding hides the settings from the profile
// functions; empty when it does not.
std::string encodingWarning(const std::string& bytes);

// A warning when a CR on its own ends a line inside a file of LF or CR LF
// lines, so that one line in an editor is two to the plugin; empty if none.
std::string lineEndWarning(const std::string& bytes);
