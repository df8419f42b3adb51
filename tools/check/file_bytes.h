// The settings file's raw bytes. They explain why a value reads as it does
// (the encoding, the line ends); the values themselves always come through
// the profile functions, as the plugin gets them.
#pragma once

#include <cstddef>
#include <string>

// A settings file is a few hundred bytes; anything past this is not one.
constexpr std::size_t kMostFileBytes = 1024 * 1024;

struct FileBytes {
  bool read;           // false: the file can't be read, or is not a settings file
  std::string reason;  // why not, for the player: "no such file", ...
  std::string bytes;
  bool piped;  // read from a pipe: only these bytes are left of it
};

// Only a regular file of at most kMostFileBytes, or (POSIX) a pipe or FIFO
// that is written to and closed within a few seconds, is read; and only one
// in an encoding the profile functions read (UTF-32 is not).
FileBytes readFileBytes(const std::string& path);

// A private copy of bytes that the profile functions can read by its path
// (POSIX only): the copy's path, or empty when it can't be made. The caller
// removes it.
std::string privateCopy(const std::string& bytes);

// A warning when the encoding hides the settings from the profile
// functions; empty when it does not.
std::string encodingWarning(const std::string& bytes);

// The heading ("[CONTROLS]") on the first line of a file that starts with
// a UTF-8 byte order mark: Windows may read the mark as part of the section's
// name. Empty when the file has no mark, or its first line is no heading.
std::string headingAfterMark(const std::string& bytes);

// A warning when a CR on its own ends a line inside a file of LF or CR LF
// lines, so that one line in an editor is two to the plugin; empty if none.
std::string lineEndWarning(const std::string& bytes);
