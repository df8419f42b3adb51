/*
 * Turns the line changes that findMutants proposes into patch records: an id, the scope's
 * subsystem, tests and targets, a short description and a unified diff. fileMutants drives this
 * and passes its split lines to diffOf; a mutant's zero-based line number indexes those lines, so
 * both must come from the same source bytes. The id is built from trimmed text instead of line
 * numbers, with a running count to tell identical changes apart. patchText then lays one record
 * out as a patch.
 */
#include "file_mutants.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "find_mutants.h"
#include "scopes.h"

namespace mutants {

namespace {

constexpr int kContext = 3;

// Also drops a trailing CR, so neither indentation nor the line ending changes an id.
std::string trimmed(const std::string& line) {
  const std::size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return line.substr(begin, line.find_last_not_of(" \t\r") + 1 - begin);
}

std::string dashed(std::string name) {
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

// check for tools/check/report.cpp, report for its file.
std::string folderName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "top";
  // For tools/check/report.cpp slash is 11 and before is 5, so substr(6, 5) gives check.
  const std::size_t before = path.rfind('/', slash - 1);
  return path.substr(before == std::string::npos ? 0 : before + 1,
                     slash - (before == std::string::npos ? 0 : before + 1));
}
std::string fileStem(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return name.substr(0, name.find('.'));
}

std::string describe(const LineMutant& m, const std::string& path, const std::string& line) {
  const std::string file = path.substr(path.rfind('/') + 1);
  const std::string where = " in " + file + ":`" + trimmed(line) + "`";
  if (m.kind == "del") return "statement deleted" + where;
  if (m.kind == "neg") return "condition negated" + where;
  if (m.kind == "drop") return "condition dropped to `false`" + where;
  return "`" + m.from + "` → `" + m.to + "`" + where;
}

// The hunk of one changed (or deleted) line with its context.
std::string diffOf(const std::string& path, const std::vector<std::string>& lines,
                   bool endsWithNewline, const LineMutant& m) {
  const int count = static_cast<int>(lines.size());
  // m.line counts from 0 and hunk headers from 1. Index 10 of 100 lines gives first 7, last 14 and
  // @@ -8,7 +8,7 @@; a deletion makes the new count 6.
  const int first = std::max(0, m.line - kContext);
  const int last = std::min(count, m.line + kContext + 1);
  const int oldCount = last - first;
  const int newCount = oldCount - (m.deleted ? 1 : 0);
  const auto lineOut = [&](char mark, const std::string& text, int index) {
    std::string out = mark + text + "\n";
    // git apply needs this marker to match a last line that has no newline.
    if (index == count - 1 && !endsWithNewline) out += "\\ No newline at end of file\n";
    return out;
  };
  std::string diff = "diff --git a/" + path + " b/" + path + "\n--- a/" + path + "\n+++ b/" + path +
                     "\n@@ -" + std::to_string(first + 1) + "," + std::to_string(oldCount) + " +" +
                     std::to_string(first + 1) + "," + std::to_string(newCount) + " @@\n";
  for (int i = first; i < last; ++i) {
    if (i != m.line) {
      diff += lineOut(' ', lines[i], i);
      continue;
    }
    diff += lineOut('-', lines[i], i);
    if (!m.deleted) diff += lineOut('+', m.mutated, i);
  }
  return diff;
}

}  // namespace

std::uint64_t hashOf(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::vector<Mutant> fileMutants(const std::string& path, std::string_view source) {
  const std::vector<std::string> lines = linesOf(source);
  const bool endsWithNewline = !source.empty() && source.back() == '\n';
  const Scope* scope = scopeOf(path);
  std::map<std::string, int> seen;  // each change's count so far, for twins
  std::vector<Mutant> out;
  for (const LineMutant& m : findMutants(source)) {
    // A deleted last line without its newline would leave the one before
    // without one: not worth a patch of its own.
    if (m.deleted && m.line == static_cast<int>(lines.size()) - 1 && !endsWithNewline) continue;
    const std::string& line = lines[m.line];
    // The NULs keep the fields apart, so text can't slide from one field to the next and give the
    // same key.
    std::string key = path + '\0' + m.kind + '\0' + trimmed(line) + '\0' + trimmed(m.mutated);
    // The count is looked up under the key before the suffix is added: the first such change gets
    // 0, its twin 1.
    key += '\0' + std::to_string(seen[key]++);
    char hash[8];
    // The low 24 bits make six hex digits, which with the NUL fill 7 of the 8 bytes.
    std::snprintf(hash, sizeof hash, "%06llx",
                  static_cast<unsigned long long>(hashOf(key) & 0xffffff));
    Mutant mutant;
    mutant.id = "gen-" + dashed(folderName(path)) + "-" + dashed(fileStem(path)) + "-" + m.kind +
                "-" + hash;
    mutant.path = path;
    mutant.subsystem = scope ? scope->subsystem : "all";
    mutant.tests = scope ? scope->tests : "all";
    mutant.targets = scope ? scope->targets : "all";
    mutant.breaks = describe(m, path, line);
    mutant.diff = diffOf(path, lines, endsWithNewline, m);
    out.push_back(mutant);
  }
  return out;
}

std::string patchText(const Mutant& mutant) {
  return "Mutant: " + mutant.id + "\nSubsystem: " + mutant.subsystem + "\nTests: " + mutant.tests +
         "\nTargets: " + mutant.targets + "\nBreaks: " + mutant.breaks + "\nResult: not-run\n\n" +
         mutant.diff;
}

}  // namespace mutants
