// Lines of the plugin's position log, coordinates.txt:
// "N, Xf, Yf, Zf, Hf" with LF or CR LF at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LoggedPosition {
  int fileLine;         // from 1, counting every line of the file
  std::string text[4];  // x, y, z and heading as logged, without the f
  float value[4];       // the same, read as floats
};

// Reads every non-blank line of a log. The running numbers are not checked
// against each other: the plugin starts again from 1 at each load. On a
// malformed line returns false with "line L: why" in error.
bool parseLog(std::string_view text, std::vector<LoggedPosition>& positions, std::string& error);
