/*
 * Turns the scopes' folders into a list of files, files into mutants, and mutants into a
 * repeatable sample. main calls the three in that order, skipping the first when files are named
 * and the last without --sample.
 */
#include "tree_mutants.h"

#include <algorithm>
#include <filesystem>

#include "scopes.h"
#include "whole_file.h"

namespace mutants {

std::vector<std::string> sourceFiles(const std::string& root) {
  std::vector<std::string> paths;
  for (const Scope& scope : scopes()) {
    const std::filesystem::path folder = std::filesystem::path(root) / scope.folder;
    // With an error code, a folder that can't be opened gives an empty iteration instead of an
    // exception, and so adds no files.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      if (name.find("windows") != std::string::npos) continue;
      paths.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    }
  }
  // Directory iteration has no fixed order.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Appends to out, which on failure still holds the mutants of the files read before.
bool treeMutants(const std::string& root, const std::vector<std::string>& paths,
                 std::vector<Mutant>& out, std::string& error) {
  for (const std::string& path : paths) {
    std::string source;
    if (!files::readWholeFile(root + "/" + path, source)) {
      error = path + ": cannot be read";
      return false;
    }
    for (Mutant& mutant : fileMutants(path, source)) out.push_back(std::move(mutant));
  }
  return true;
}

std::vector<Mutant> sampleOf(std::vector<Mutant> all, std::size_t n, const std::string& seed) {
  // The null character keeps seed and id apart: ab with c and a with bc hash different text.
  const auto rank = [&](const Mutant& m) { return hashOf(seed + '\0' + m.id); };
  std::sort(all.begin(), all.end(), [&](const Mutant& a, const Mutant& b) {
    const auto ra = rank(a);
    const auto rb = rank(b);
    return ra != rb ? ra < rb : a.id < b.id;
  });
  // Asking for more than there are gives them all.
  all.resize(std::min(n, all.size()));
  std::sort(all.begin(), all.end(), [](const Mutant& a, const Mutant& b) { return a.id < b.id; });
  return all;
}

}  // namespace mutants
