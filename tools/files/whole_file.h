// Reading a file whole, and its lines: the one way the tools and the play
// page's programs read a file's bytes and the lines of a text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace files {

// The file's bytes into text; false (text empty) when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& text);

// The file's bytes; empty when it cannot be read (as a missing file).
std::string wholeFile(const std::string& path);

// The lines of text, each without its LF or CR LF. A line end at the very end
// starts no line of its own, so "a\n" is one line and "" none.
std::vector<std::string_view> linesOf(std::string_view text);

}  // namespace files
