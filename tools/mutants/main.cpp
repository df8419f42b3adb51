// trovelyn-mutants: writes the standard operator mutants of the tools' and
// the play page's C++ files, a patch file each, for the mutation check.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tree_mutants.h"

namespace {

constexpr const char* kUsage =
    "Usage: trovelyn-mutants [--root DIR] [--out DIR] [--sample N --seed S] [FILE...]\n"
    "Finds the operator mutants of FILE (default: every C++ file of tools/check, tools/survey,\n"
    "tools/files, play/server, play/game, play/session and play/protocol), relative to the\n"
    "tree's root DIR (default: .), and writes each into DIR/SUBSYSTEM/ID.patch, or lists\n"
    "their ids and faults without --out. --sample picks N of them by S (a commit's hash).\n";

// Each patch goes to a temporary name first, then is renamed into place; not
// flushed to disk one by one (files::replaceFile would take half a minute for
// the whole set), as a run can always write them again.
bool writePatch(const std::filesystem::path& path, const std::string& text) {
  // The temporary stands beside its target, so the rename stays within one folder, and a failed
  // write leaves no half-written .patch behind, at most a .tmp.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // The inner block closes the stream before the rename. A folder that doesn't exist shows up
    // here: the open fails, and so does the write.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!(file << text) || !file.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  return !error;
}

// Returns the exit code for bad arguments, so that main can end with return usage(); --help takes
// the 2 off again and exits with 0.
int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = ".";
  std::string out;
  std::string seed;
  // -1 stands for no --sample, which leaves 0 as a valid size that picks none.
  long sample = -1;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool valued = argument == "--root" || argument == "--out" || argument == "--sample" ||
                        argument == "--seed";
    // A valued option in last place has no value; stopping here keeps each argv[++i] below within
    // the arguments.
    if (valued && i + 1 == argc) return usage();
    if (argument == "--root")
      root = argv[++i];
    else if (argument == "--out")
      out = argv[++i];
    else if (argument == "--seed")
      seed = argv[++i];
    else if (argument == "--sample")
      sample = std::strtol(argv[++i], nullptr, 10);
    else if (argument == "--help")
      return usage() - 2;
    else if (argument.rfind("--", 0) == 0)
      return usage();
    else
      paths.push_back(argument);
  }
  // --sample and --seed go together: either one alone is refused.
  if ((sample >= 0) != !seed.empty() || (sample == 0 && seed.empty())) return usage();

  const auto start = std::chrono::steady_clock::now();
  if (paths.empty()) paths = mutants::sourceFiles(root);
  std::vector<mutants::Mutant> all;
  std::string error;
  if (!mutants::treeMutants(root, paths, all, error)) {
    std::fprintf(stderr, "trovelyn-mutants: %s\n", error.c_str());
    return 2;
  }
  std::map<std::string, int> perFolder;
  std::map<std::string, int> ids;
  for (const mutants::Mutant& m : all) {
    // Counts by directory, so tools/check/a.cpp goes under tools/check. For a path with no slash
    // rfind gives npos, and substr then keeps the whole path.
    ++perFolder[m.path.substr(0, m.path.rfind('/'))];
    // An id names its patch file, so two alike in one subsystem would overwrite each other. The
    // check covers the whole set, not just the sample, and ends the run before anything is listed
    // or written.
    if (++ids[m.id] == 2) {
      std::fprintf(stderr, "trovelyn-mutants: two mutants have the id %s\n", m.id.c_str());
      return 2;
    }
  }
  const std::vector<mutants::Mutant> chosen =
      sample >= 0 ? mutants::sampleOf(all, static_cast<std::size_t>(sample), seed) : all;
  for (const mutants::Mutant& m : chosen) {
    if (out.empty()) {
      // The list goes to stdout and the counts at the end to stderr, so the ids can be piped on by
      // themselves.
      std::printf("%s\t%s\n", m.id.c_str(), m.breaks.c_str());
      continue;
    }
    const std::filesystem::path folder = std::filesystem::path(out) / m.subsystem;
    std::error_code made;
    // The error code only keeps this from throwing; a folder that can't be made is reported when
    // writePatch fails to open its file.
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path path = folder / (m.id + ".patch");
    if (!writePatch(path, mutants::patchText(m))) {
      std::fprintf(stderr, "trovelyn-mutants: %s cannot be written\n", path.c_str());
      return 2;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const auto& [folder, count] : perFolder)
    std::fprintf(stderr, "%6d  %s\n", count, folder.c_str());
  std::fprintf(stderr, "%6zu  mutants, %zu %s, in %.2f s\n", all.size(), chosen.size(),
               out.empty() ? "listed" : "written", seconds);
  return 0;
}
