/*
 * Reads a file's bytes with plain read calls, and cuts a text into lines that are views of it,
 * without copying.
 */
#include "whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace files {

bool readWholeFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      // Drops what earlier reads appended, so a failure never hands back part of a file.
      text.clear();
      return false;  // a folder, say
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

std::string wholeFile(const std::string& path) {
  std::string text;
  readWholeFile(path, text);
  return text;
}

// The views point into text's bytes, so those must outlive the result.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    // Without a final LF find gives npos, and min makes that the end of the text.
    const std::size_t eol = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, eol - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = eol + 1;
  }
  return lines;
}

}  // namespace files
