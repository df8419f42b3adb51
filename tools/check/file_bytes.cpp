#include "file_bytes.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

FileBytes readFileBytes(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status))
    return {false, "no such file (without one, the plugin uses its defaults)", {}};
  if (std::filesystem::is_directory(status)) return {false, "it is a folder", {}};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {false, "it cannot be opened", {}};
  FileBytes result{true, {}, {}};
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) result.bytes.append(chunk, got);
  if (std::ferror(file) != 0) result = {false, "it cannot be read", {}};
  std::fclose(file);
  return result;
}

std::string encodingWarning(const std::string& bytes) {
  const bool utf16Mark =
      bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
  if (utf16Mark || bytes.find('\0') == std::string::npos) return "";
  return "the file holds NUL bytes, as one saved as UTF-16 without a byte order mark does; a NUL "
         "cuts short the name or value it is in. Save the file as ANSI or UTF-8.";
}

std::string lineEndWarning(const std::string& bytes) {
  // CR alone throughout reads as meant; NULs are the encoding's warning.
  if (bytes.find('\n') == std::string::npos || bytes.find('\0') != std::string::npos) return "";
  std::size_t line = 1;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == '\n') ++line;
    if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] != '\n')
      return "line " + std::to_string(line) +
             " holds a CR without an LF after it; the plugin ends a line at a lone CR, so the "
             "rest of that line reads as a line of its own.";
  }
  return "";
}
