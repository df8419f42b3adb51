#include "file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

const std::string kTooLarge = "it is over 1 MiB, far larger than a settings file can be";

// UTF-32, with its byte order mark or a first character of ASCII, either
// byte order. The profile functions read its marks as UTF-16's, or its
// bytes as ANSI, and find no settings in it.
bool isUtf32(const std::string& bytes) {
  if (bytes.size() < 4) return false;
  const std::string first = bytes.substr(0, 4);
  const auto ascii = [](char c) { return c > 0 && c < 0x7F; };
  return first == std::string("\xFF\xFE\0\0", 4) || first == std::string("\0\0\xFE\xFF", 4) ||
         (ascii(first[0]) && first.compare(1, 3, std::string(3, '\0')) == 0) ||
         (ascii(first[3]) && first.compare(0, 3, std::string(3, '\0')) == 0);
}

// A file that was read, unless its encoding keeps the plugin from it.
FileBytes readable(FileBytes file) {
  if (file.read && isUtf32(file.bytes))
    return {false,
            "it is saved as UTF-32, which the plugin cannot read (it would use its defaults). "
            "Save it as ANSI or UTF-8",
            {},
            false};
  return file;
}

// Reads at most kMostFileBytes; one byte more and the file is refused.
FileBytes readRegularFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {false, "it cannot be opened", {}, false};
  FileBytes result{true, {}, {}, false};
  char chunk[4096];
  std::size_t got = 0;
  while (result.bytes.size() <= kMostFileBytes &&
         (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    result.bytes.append(chunk, got);
  if (std::ferror(file) != 0) result = {false, "it cannot be read", {}, false};
  if (result.bytes.size() > kMostFileBytes) result = {false, kTooLarge, {}, false};
  std::fclose(file);
  return result;
}

#ifndef _WIN32
// How long a pipe may keep the checker waiting for its next bytes: a FIFO
// that nobody writes to is refused instead of waited on for ever.
constexpr int kPipeWaitMilliseconds = 3000;

FileBytes readPipe(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {false, "it cannot be opened", {}, false};
  FileBytes result{true, {}, {}, true};
  char chunk[4096];
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, kPipeWaitMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      result = {false, "it is a pipe that nothing was written to for 3 seconds", {}, false};
      break;
    }
    const ssize_t got = ready < 0 ? -1 : ::read(fd, chunk, sizeof chunk);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got < 0) result = {false, "it cannot be read", {}, false};
    if (got <= 0) break;
    result.bytes.append(chunk, static_cast<std::size_t>(got));
    if (result.bytes.size() > kMostFileBytes) {
      result = {false, kTooLarge, {}, false};
      break;
    }
  }
  ::close(fd);
  return result;
}
#endif

}  // namespace

FileBytes readFileBytes(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status))
    return {false, "no such file (without one, the plugin uses its defaults)", {}, false};
  if (std::filesystem::is_directory(status)) return {false, "it is a folder", {}, false};
#ifndef _WIN32
  if (std::filesystem::is_fifo(status)) return readable(readPipe(path));
#endif
  if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status))
    return {false, "it is a device, not a settings file", {}, false};
  if (!std::filesystem::is_regular_file(status))
    return {false, "it is not a file that holds settings", {}, false};
  if (std::filesystem::file_size(path, error) > kMostFileBytes && !error)
    return {false, kTooLarge, {}, false};
  return readable(readRegularFile(path));
}

std::string privateCopy(const std::string& bytes) {
#ifdef _WIN32
  (void)bytes;
  return "";
#else
  // A TMPDIR that names no folder leaves no room for the copy: no copy, not a crash.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return "";
  std::string name = (folder / "trovelyn-check-XXXXXX.ini").string();
  const int fd = ::mkstemps(name.data(), 4);  // created 0600, never through a link
  if (fd < 0) return "";
  bool written = true;
  for (std::size_t at = 0; written && at < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + at, bytes.size() - at);
    written = wrote > 0 || (wrote < 0 && errno == EINTR);
    if (wrote > 0) at += static_cast<std::size_t>(wrote);
  }
  ::close(fd);
  if (!written) ::unlink(name.c_str());
  return written ? name : "";
#endif
}

std::string encodingWarning(const std::string& bytes) {
  const bool utf16Mark =
      bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
  if (utf16Mark || bytes.find('\0') == std::string::npos) return "";
  return "the file holds NUL bytes, as one saved as UTF-16 without a byte order mark does; a NUL "
         "cuts short the name or value it is in. Save the file as ANSI or UTF-8.";
}

std::string headingAfterMark(const std::string& bytes) {
  const std::string mark = "\xEF\xBB\xBF";
  if (bytes.compare(0, mark.size(), mark) != 0) return "";
  const std::string line = bytes.substr(mark.size(), bytes.find_first_of("\r\n") - mark.size());
  const std::size_t open = line.find_first_not_of(" \t");
  const std::size_t close = line.rfind(']');
  if (open == std::string::npos || line[open] != '[' || close == std::string::npos || close <= open)
    return "";
  return line.substr(open, close - open + 1);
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
