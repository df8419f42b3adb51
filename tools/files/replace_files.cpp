#include "replace_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "replace_file.h"

namespace files {
namespace {

struct Pending {
  const Replacement* replacement;
  TempFile fresh;             // the new bytes, flushed, under a temporary name
  std::filesystem::path old;  // a hard link to the old bytes; empty for a new file
  bool renamed = false;
};

// ".NAME.XXXXXX.tmp" becomes ".NAME.XXXXXX.old": unique as the temporary
// name is, and link() never follows or replaces what is planted there.
bool linkOldBytes(Pending& file, std::string& error) {
  const std::filesystem::path& target = file.replacement->target;
  std::filesystem::path old = file.fresh.path;
  old.replace_extension(".old");
  if (::link(target.c_str(), old.c_str()) == 0) {
    file.old = old;
    return true;
  }
  if (errno == ENOENT) return true;  // nothing to keep: putting back removes the new file
  error = target.string() + ": cannot keep its old bytes aside: " + std::strerror(errno);
  return false;
}

// Puts a replaced file's old bytes back; false with the reason appended to error.
bool putBack(Pending& file, std::string& error) {
  const std::filesystem::path& target = file.replacement->target;
  std::string why;
  if (file.old.empty() ? ::unlink(target.c_str()) == 0 : renameOver(file.old, target, why)) {
    file.old.clear();
    return true;
  }
  if (why.empty()) why = target.string() + ": cannot be removed: " + std::strerror(errno);
  error += "; putting it back failed too (" + why + ")";
  return false;
}

void removeLeftovers(std::vector<Pending>& pending) {
  for (Pending& file : pending) {
    if (!file.renamed) discardTemp(file.fresh);
    if (!file.old.empty()) ::unlink(file.old.c_str());
  }
}

}  // namespace

Outcome replaceFiles(const std::vector<Replacement>& replacements, std::string& error) {
  std::vector<Pending> pending;
  pending.reserve(replacements.size());
  for (const Replacement& replacement : replacements) {
    pending.push_back({&replacement, {}, {}, false});
    Pending& file = pending.back();
    if (!createTempBeside(replacement.target, file.fresh, error) ||
        !writeAndFlush(file.fresh, replacement.bytes, error)) {
      removeLeftovers(pending);
      return Outcome::Unchanged;
    }
  }
  for (Pending& file : pending)
    if (!linkOldBytes(file, error)) {
      removeLeftovers(pending);
      return Outcome::Unchanged;
    }
  for (std::size_t k = 0; k < pending.size(); ++k) {
    if (renameOver(pending[k].fresh.path, pending[k].replacement->target, error)) {
      pending[k].renamed = true;
      continue;
    }
    std::vector<std::string> changed;
    for (std::size_t j = 0; j < k; ++j)
      if (!putBack(pending[j], error))
        changed.push_back(pending[j].replacement->target.string() +
                          (pending[j].old.empty()
                               ? " (it was new)"
                               : " (its old bytes are in " + pending[j].old.string() + ")"));
    if (changed.empty()) {
      removeLeftovers(pending);
      return Outcome::Unchanged;
    }
    // What could not be put back keeps the link to its old bytes; the rest goes.
    for (Pending& file : pending)
      if (file.renamed) file.old.clear();
    removeLeftovers(pending);
    error += "; these files now hold new bytes: ";
    for (std::size_t c = 0; c < changed.size(); ++c) error += (c > 0 ? ", " : "") + changed[c];
    return Outcome::Mixed;
  }
  removeLeftovers(pending);
  return Outcome::Replaced;
}

int lockFolder(const std::filesystem::path& folder, int waitMilliseconds, std::string& error) {
  const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) {
    error = folder.string() + ": cannot be opened: " + std::strerror(errno);
    return -1;
  }
  constexpr int kPollMilliseconds = 20;
  for (int waited = 0;; waited += kPollMilliseconds) {
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = folder.string() + ": cannot be locked: " + std::strerror(errno);
      break;
    }
    if (waited >= waitMilliseconds) {
      error =
          folder.string() + ": locked by another import for too long; try again when it is done";
      break;
    }
    ::usleep(kPollMilliseconds * 1000);
  }
  ::close(lock);
  return -1;
}

void unlockFolder(int lock) {
  if (lock >= 0) ::close(lock);
}

}  // namespace files
