// The generator's patches: each makes exactly its mutant, every one applies
// to the real tree, their ids outlive edits to other lines, and a sample is
// the seed's alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_mutants.h"
#include "find_mutants.h"
#include "tree_mutants.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

fs::path freshFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("trovelyn-mutants-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Runs git apply -v with these arguments in folder, its output into out: true
// when it applied every hunk where its header says, without searching for it.
bool gitApply(const fs::path& folder, const std::string& arguments, const fs::path& out) {
  const std::string command =
      "cd " + folder.string() + " && git apply -v " + arguments + " >" + out.string() + " 2>&1";
  const bool applied = std::system(command.c_str()) == 0;
  const std::string said = readText(out);
  EXPECT_EQ(said.find("offset"), std::string::npos) << said.substr(0, 2000);
  return applied;
}

// The diff that undoes a one-hunk diff: its counts swapped, each removed line
// added and each added line removed (the removals first, as a diff has them).
std::string reverseOf(const std::string& diff) {
  std::istringstream lines(diff);
  std::string line;
  std::string out;
  std::string added;
  while (std::getline(lines, line)) {
    int oldStart = 0, oldCount = 0, newStart = 0, newCount = 0;
    if (std::sscanf(line.c_str(), "@@ -%d,%d +%d,%d @@", &oldStart, &oldCount, &newStart,
                    &newCount) == 4) {
      out += "@@ -" + std::to_string(newStart) + "," + std::to_string(newCount) + " +" +
             std::to_string(oldStart) + "," + std::to_string(oldCount) + " @@\n";
    } else if (line.rfind("diff ", 0) == 0 || line.rfind("--- ", 0) == 0 ||
               line.rfind("+++ ", 0) == 0) {
      out += line + "\n";
    } else if (line[0] == '-') {
      added += "+" + line.substr(1) + "\n";
    } else if (line[0] == '+') {
      out += "-" + line.substr(1) + "\n";
    } else {
      out += added + line + "\n";
      added.clear();
    }
  }
  return out + added;
}

const char* const kSource =
    "int f(int n) {\n"
    "  if (n > 0) g(n);\n"
    "  n += 2;\n"
    "  g(n);\n"
    "  return n * 4;\n"
    "}";  // no newline at the end

TEST(MutantPatches, EachMakesExactlyItsMutant) {
  // The file ends without a newline, so the last lines' hunks carry the mark.
  const fs::path folder = freshFolder("exact");
  const std::vector<std::string> lines = mutants::linesOf(kSource);
  const std::vector<mutants::LineMutant> found = mutants::findMutants(kSource);
  const std::vector<mutants::Mutant> patches = mutants::fileMutants("tools/check/f.cpp", kSource);
  ASSERT_EQ(patches.size(), found.size());
  for (std::size_t k = 0; k < patches.size(); ++k) {
    fs::create_directories(folder / "tools/check");
    writeText(folder / "tools/check/f.cpp", kSource);
    writeText(folder / "m.patch", mutants::patchText(patches[k]));
    ASSERT_TRUE(gitApply(folder, "m.patch", folder / "apply.out")) << patches[k].diff;
    std::string expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool changed = static_cast<int>(i) == found[k].line;
      if (changed && found[k].deleted) continue;
      expected += (changed ? found[k].mutated : lines[i]) + (i + 1 < lines.size() ? "\n" : "");
    }
    EXPECT_EQ(readText(folder / "tools/check/f.cpp"), expected) << patches[k].breaks;
  }
  fs::remove_all(folder);
}

TEST(MutantPatches, EveryOneAppliesToTheTree) {
  const std::string root = TROVELYN_SOURCE_DIR;
  std::vector<mutants::Mutant> all;
  std::string error;
  ASSERT_TRUE(mutants::treeMutants(root, mutants::sourceFiles(root), all, error)) << error;
  std::set<std::string> ids;
  std::set<std::string> folders;
  for (const mutants::Mutant& m : all) {
    EXPECT_TRUE(ids.insert(m.id).second) << "two mutants are " << m.id;
    folders.insert(m.path.substr(0, m.path.rfind('/')));
  }
  EXPECT_EQ(folders,
            (std::set<std::string>{"play/game", "play/protocol", "play/server", "play/session",
                                   "tools/check", "tools/files", "tools/survey"}));
  // Each patch and its undoing, one after the other in one file: git apply
  // checks every patch against the tree as it is, in one run.
  const fs::path folder = freshFolder("tree");
  std::string chain;
  for (const mutants::Mutant& m : all) chain += m.diff + reverseOf(m.diff);
  writeText(folder / "all.patch", chain);
  EXPECT_TRUE(gitApply(root, "--check " + (folder / "all.patch").string(), folder / "apply.out"));
  fs::remove_all(folder);
}

// Each mutant's id and the lines its diff takes out and puts in.
std::map<std::string, std::string> idsOf(const std::string& source) {
  std::map<std::string, std::string> ids;
  for (const mutants::Mutant& m : mutants::fileMutants("play/server/a.cpp", source)) {
    std::istringstream lines(m.diff.substr(m.diff.find("@@")));
    std::string line;
    while (std::getline(lines, line))
      if (line[0] == '-' || line[0] == '+') ids[m.id] += line + "\n";
  }
  return ids;
}

TEST(MutantPatches, IdsStayWhenOtherLinesChange) {
  // Twin lines get ids of their own; a line added above and another changed
  // move the rest but keep their ids.
  const std::string before =
      "void f(int n) {\n"
      "  g(n + 1);\n"
      "  g(n + 1);\n"
      "  if (n < 2) h();\n"
      "}\n";
  const std::string after =
      "// a new first line\n"
      "void f(int n) {\n"
      "  g(n + 1);\n"
      "  g(n + 1);\n"
      "  if (n < 3) h();\n"
      "}\n";
  const std::map<std::string, std::string> was = idsOf(before);
  const std::map<std::string, std::string> is = idsOf(after);
  int kept = 0;
  for (const auto& [id, change] : was) {
    const auto now = is.find(id);
    if (change.find("n < 2") != std::string::npos) {
      EXPECT_EQ(now, is.end()) << id;
      continue;
    }
    ASSERT_NE(now, is.end()) << id << change;
    EXPECT_EQ(now->second, change) << id;
    ++kept;
  }
  EXPECT_EQ(kept, 8);  // on each g(n + 1) line: its +, its 1 up and down, the line deleted
}

TEST(MutantSample, IsTheSeedsAlone) {
  std::vector<mutants::Mutant> all;
  std::string error;
  const std::string root = TROVELYN_SOURCE_DIR;
  ASSERT_TRUE(mutants::treeMutants(root, {"tools/survey/survey.cpp", "tools/files/whole_file.cpp"},
                                   all, error))
      << error;
  ASSERT_GT(all.size(), 40u);
  const auto ids = [](const std::vector<mutants::Mutant>& sample) {
    std::vector<std::string> out;
    for (const mutants::Mutant& m : sample) out.push_back(m.id);
    return out;
  };
  const std::vector<std::string> a = ids(mutants::sampleOf(all, 20, "3f9a1c0"));
  std::vector<mutants::Mutant> reversed(all.rbegin(), all.rend());
  EXPECT_EQ(ids(mutants::sampleOf(reversed, 20, "3f9a1c0")), a);
  EXPECT_EQ(a.size(), 20u);
  EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), 20u);
  EXPECT_NE(ids(mutants::sampleOf(all, 20, "e3c1308")), a);
  EXPECT_EQ(mutants::sampleOf(all, all.size() + 5, "x").size(), all.size());
}

}  // namespace
