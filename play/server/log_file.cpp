/*
 * Copies each line into a string of its own, because the views end with the local text.
 */
#include "log_file.h"

#include "whole_file.h"

namespace web {

std::vector<std::string> readLogLines(const char* path) {
  const std::string text = files::wholeFile(path);
  const std::vector<std::string_view> lines = files::linesOf(text);
  return {lines.begin(), lines.end()};
}

}  // namespace web
