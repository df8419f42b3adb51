// Replacing a file that a person keeps, whole or not at all: the new bytes go
// to an exclusively created temporary file in the same folder (never opened
// through a link), are flushed to disk, and only then renamed over the old
// file. On any failure the old file is as it was and no temporary is left.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// The calls that can fail part-way through a replacement. Everything here
// makes them through this table, so a test can swap in versions that fail the
// Nth call (a fault sweep); the table holds the real calls otherwise.
struct SystemCalls {
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};
SystemCalls& systemCalls();

// A temporary file beside its target, open for writing.
struct TempFile {
  std::filesystem::path path;
  int fd = -1;
};

// Creates ".NAME.XXXXXX.tmp" in target's folder with O_EXCL (a planted link
// or file of that name makes it pick another), with target's permissions when
// target exists. False with the reason in error.
bool createTempBeside(const std::filesystem::path& target, TempFile& temp, std::string& error);
// Writes all of bytes, then flushes them to disk and closes the file.
bool writeAndFlush(TempFile& temp, std::string_view bytes, std::string& error);
// Closes (if open) and removes the temporary file; for the failure paths.
void discardTemp(TempFile& temp);
// Renames from over to and flushes to's folder, so the rename itself lasts.
bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error);

// All of the above for one file.
bool replaceFile(const std::filesystem::path& target, std::string_view bytes, std::string& error);

}  // namespace files
