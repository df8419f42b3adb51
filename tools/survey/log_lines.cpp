/*
 * Walks each log line from front to back with one cursor and keeps every number both as logged and
 * as a float. The first malformed line ends the reading, and positions then still holds the lines
 * before it.
 */
#include "log_lines.h"

#include <cctype>

#include "number_text.h"
#include "whole_file.h"

namespace {

const char* const kValueNames[4] = {"x", "y", "z", "the heading"};

// Why a line is not a log line, or empty when it is one.
std::string parseLine(std::string_view line, LoggedPosition& position) {
  // The running number only has to be there; its value is not read.
  std::size_t at = 0;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
  if (at == 0) return "it does not start with a line number";
  for (int i = 0; i < 4; ++i) {
    const std::string name = kValueNames[i];
    if (line.substr(at, 2) != ", ") return "expected \", \" before " + name;
    at += 2;
    // In "7, 1.5f, ..." the cursor is at 3 here, f is found at 6, the number is "1.5" and the
    // cursor moves on to 7.
    const std::size_t f = line.find('f', at);
    if (f == std::string_view::npos) return "expected \"f\" after " + name;
    const std::string_view number = line.substr(at, f - at);
    if (!parseNumberText(number, position.value[i])) return name + " is not a number";
    position.text[i] = std::string(number);
    at = f + 1;
  }
  if (at != line.size()) return "text after the heading";
  return {};
}

}  // namespace

bool parseLog(std::string_view text, std::vector<LoggedPosition>& positions, std::string& error) {
  int fileLine = 0;
  for (const std::string_view line : files::linesOf(text)) {
    // Counted before blank lines are skipped, so messages give the line's place in the file.
    ++fileLine;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    LoggedPosition position{};
    position.fileLine = fileLine;
    if (const std::string why = parseLine(line, position); !why.empty()) {
      error = "line " + std::to_string(fileLine) + ": malformed (" + why +
              "); expected \"N, Xf, Yf, Zf, Hf\"";
      return false;
    }
    positions.push_back(position);
  }
  return true;
}
