/*
 * Replaces a file in steps that report failure through error: create a temporary file in the
 * target's folder, write, fsync and close it, then rename it over the target. The order matters,
 * since after a crash a rename made before the flush could leave the name on bytes that never
 * reached the disk. The TempFile carries path and descriptor between steps, and tells discardTemp
 * what is left to undo.
 */
#include "replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace files {
namespace {

ssize_t realWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int realFsync(int fd) { return ::fsync(fd); }
int realRename(const char* from, const char* to) { return std::rename(from, to); }

// Reads errno, so it must run before another call can change it.
std::string reason(const std::filesystem::path& path, const char* what) {
  return path.string() + ": " + what + ": " + std::strerror(errno);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  // A bare name such as a.ini has no parent, and an empty path could not be opened as a folder.
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

SystemCalls& systemCalls() {
  static SystemCalls calls{realWrite, realFsync, realRename};
  return calls;
}

bool createTempBeside(const std::filesystem::path& target, TempFile& temp, std::string& error) {
  const std::filesystem::path pattern =
      folderOf(target) / ("." + target.filename().string() + ".XXXXXX.tmp");
  std::string name = pattern.string();
  // mkstemps writes the chosen name over the X's, so it needs a writable, NUL-ended buffer; its 4
  // is the length of .tmp.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  // mkstemps opens with O_CREAT | O_EXCL: it never follows a link or reuses a file.
  const int fd = mkstemps(buffer.data(), 4);
  if (fd < 0) {
    error = reason(folderOf(target), "cannot create a temporary file");
    return false;
  }
  temp.path = buffer.data();
  temp.fd = fd;
  struct stat old {};
  // mkstemps makes the file with mode 0600, which a new target keeps; a failed fchmod is ignored.
  if (::stat(target.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
  return true;
}

bool writeAndFlush(TempFile& temp, std::string_view bytes, std::string& error) {
  const SystemCalls& calls = systemCalls();
  while (!bytes.empty()) {
    const ssize_t wrote = calls.write(temp.fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write of 0 sets no errno, so EIO gives the message a reason.
      if (wrote == 0) errno = EIO;
      error = reason(temp.path, "cannot be written");
      return false;
    }
    // A short write is normal: after 3 of 10 bytes the loop goes on with the other 7.
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  if (calls.fsync(temp.fd) != 0) {
    error = reason(temp.path, "cannot be flushed to disk");
    return false;
  }
  const int fd = temp.fd;
  // Cleared before close, so discardTemp can't close the same number again, even when close fails.
  temp.fd = -1;
  if (::close(fd) != 0) {
    error = reason(temp.path, "cannot be closed");
    return false;
  }
  return true;
}

void discardTemp(TempFile& temp) {
  if (temp.fd >= 0) ::close(temp.fd);
  temp.fd = -1;
  if (!temp.path.empty()) ::unlink(temp.path.c_str());
  temp.path.clear();
}

bool renameOver(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error) {
  if (systemCalls().rename(from.c_str(), to.c_str()) != 0) {
    error = reason(to, "cannot be replaced");
    return false;
  }
  // The new name is in the folder's entries once the folder is flushed too;
  // a failure here leaves the new file in place, so it is not reported.
  const int folder = ::open(folderOf(to).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    (void)::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool replaceFile(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
  TempFile temp;
  if (!createTempBeside(target, temp, error)) return false;
  if (!writeAndFlush(temp, bytes, error) || !renameOver(temp.path, target, error)) {
    discardTemp(temp);
    return false;
  }
  return true;
}

}  // namespace files
