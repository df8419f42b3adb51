// Replacing several kept files together, all or none: every new file is
// written and flushed before the first is renamed, and when a rename fails
// the files already replaced are put back from hard links to their old
// bytes. A folder lock keeps two such replacements from interleaving.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace files {

struct Replacement {
  std::filesystem::path target;
  std::string bytes;
};

enum class Outcome {
  Replaced,   // every target holds its new bytes
  Unchanged,  // a step failed; every target is as it was, no temporary is left
  Mixed,      // a rename failed and so did putting back: error names what changed
};

// Replaces every target with its bytes. On any failure error holds the reason;
// with Mixed it also names each file that now holds new bytes and where its
// old bytes are kept.
Outcome replaceFiles(const std::vector<Replacement>& replacements, std::string& error);

// An exclusive lock on a folder (flock on the folder itself, so no lock file
// is left in it), released when the process ends or unlockFolder is called.
// Waits up to waitMilliseconds for another holder; -1 and the reason in error
// when the folder cannot be opened or stays locked.
int lockFolder(const std::filesystem::path& folder, int waitMilliseconds, std::string& error);
void unlockFolder(int lock);

}  // namespace files
