// The position log the plugin writes, coordinates.txt, as lines.
#pragma once

#include <string>
#include <vector>

namespace web {

// Without their line ends (\n or \r\n); none when the file is missing.
std::vector<std::string> readLogLines(const char* path);

}  // namespace web
