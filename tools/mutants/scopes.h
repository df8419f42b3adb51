// The folders that get generated mutants, and for each the subsystem whose
// tests see it: the ctest pattern and the build targets that a mutant there
// rebuilds and runs (as scripts/mutate.sh scopes its hand-written ones).
#pragma once

#include <string>
#include <vector>

namespace mutants {

struct Scope {
  std::string folder;     // relative to the tree's root
  std::string subsystem;  // check, survey, files, server
  std::string tests;      // a ctest -R pattern
  std::string targets;    // what to build, space-separated
};

const std::vector<Scope>& scopes();

// The scope of a file (a path relative to the root), or null outside them all.
const Scope* scopeOf(const std::string& path);

}  // namespace mutants
