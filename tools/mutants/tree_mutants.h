// Every mutant of the folders in scopes(), and a sample of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "file_mutants.h"

namespace mutants {

// The C++ files of the scopes under root, relative to it and sorted; files
// that only the Windows build compiles are left out.
std::vector<std::string> sourceFiles(const std::string& root);

// The mutants of these files (relative to root), in the files' order; false
// with the reason when one cannot be read.
bool treeMutants(const std::string& root, const std::vector<std::string>& paths,
                 std::vector<Mutant>& out, std::string& error);

// n mutants picked by seed alone (a commit's hash, say): the same seed picks
// the same ones from the same set, whatever order it comes in. Sorted by id.
std::vector<Mutant> sampleOf(std::vector<Mutant> all, std::size_t n, const std::string& seed);

}  // namespace mutants
