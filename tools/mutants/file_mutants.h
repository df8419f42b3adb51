// A file's mutants as patches: each with its id, the subsystem and tests that
// see it, what it breaks and a git-style unified diff of its one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mutants {

struct Mutant {
  // gen-FOLDER-FILE-KIND-HASH, the hash of the path, the kind, the line's
  // text before and after, and the count of the same change above it in the
  // file: an edit to another line keeps it.
  std::string id;
  std::string path;  // relative to the tree's root
  std::string subsystem;
  std::string tests;
  std::string targets;
  std::string breaks;
  std::string diff;
};

// FNV-1a, 64 bits.
std::uint64_t hashOf(std::string_view text);

// The mutants of the file at path (relative to the root) with these bytes.
std::vector<Mutant> fileMutants(const std::string& path, std::string_view source);

// The patch file: its header of fields, a blank line, then the diff, which
// git apply reads past the header.
std::string patchText(const Mutant& mutant);

}  // namespace mutants
