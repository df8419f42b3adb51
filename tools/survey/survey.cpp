/*
 * Carries out an import in stages: arguments become a Request, the data folder is locked, its CSV
 * files are read, the items are looked up, the log is parsed and line k is put into target k. All
 * of this works on rows in memory, and writing starts only after the last check has passed.
 * Targets point into the vector of files, so neither it nor its rows may grow or be reordered once
 * the lookup has begun. The steps from parseArgs to runImport return the reason for a refusal, or
 * an empty string on success.
 */
#include "survey.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "item_data.h"
#include "log_lines.h"
#include "replace_files.h"
#include "whole_file.h"

int surveyLockWaitMilliseconds = 10000;

namespace {

constexpr const char* kUsage =
    "usage: trovelyn-survey import LOG (--item NAME)... [--data DIR]\n"
    "       trovelyn-survey import LOG --category TITLE --numbers N,N,... [--data DIR]\n"
    "Line k of LOG (blank lines aside) gives the k-th item its position and heading\n"
    "and marks it surveyed. DIR defaults to src/catalogue/data.\n";

// An empty member means the option was not given. After parseArgs succeeds, either names is filled
// or category and numbers both are.
struct Request {
  std::string logPath;
  std::vector<std::string> names;  // with --item
  std::string category;            // with --category
  std::string numbers;
  std::string dataDir = "src/catalogue/data";
};

// Owns nothing. The file is kept beside the row so that applyLines can mark it as changed.
struct Target {
  CategoryFile* file;
  ItemRow* row;
};

// Why the arguments are not a request, or empty when they are one.
std::string parseArgs(const std::vector<std::string>& args, Request& request) {
  if (args.empty() || args[0] != "import") return "expected the command import";
  if (args.size() < 2 || args[1].rfind("--", 0) == 0) return "expected the log file after import";
  request.logPath = args[1];
  // Options come in pairs of name and value, and a value starting with "--" counts as missing.
  // Repeated --item options add up; for the others the last one wins.
  for (std::size_t i = 2; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (i + 1 == args.size() || args[i + 1].rfind("--", 0) == 0) return option + " needs a value";
    const std::string& value = args[i + 1];
    if (option == "--item")
      request.names.push_back(value);
    else if (option == "--category")
      request.category = value;
    else if (option == "--numbers")
      request.numbers = value;
    else if (option == "--data")
      request.dataDir = value;
    else
      return "unknown option " + option;
  }
  // Equal means that both ways of naming items were used or neither was.
  if (request.names.empty() == request.category.empty())
    return "name the items with --item, or with --category and --numbers";
  if (request.category.empty() != request.numbers.empty())
    return "--category and --numbers go together";
  return {};
}

// Returns the first match in file order and leaves owner alone when there is none.
ItemRow* findRow(std::vector<CategoryFile>& files, const std::string& name, CategoryFile*& owner) {
  for (CategoryFile& file : files)
    for (ItemRow& row : file.rows)
      if (row.name == name) {
        owner = &file;
        return &row;
      }
  return nullptr;
}

// Targets are added in the order the command line names them, which is the order the log lines are
// matched in.
std::string findTargets(const Request& request, std::vector<CategoryFile>& files,
                        std::vector<Target>& targets) {
  for (const std::string& name : request.names) {
    CategoryFile* file = nullptr;
    ItemRow* row = findRow(files, name, file);
    if (row == nullptr) return "unknown item \"" + name + "\"";
    targets.push_back({file, row});
  }
  if (request.category.empty()) return {};
  CategoryFile* file = nullptr;
  // The title goes through categoryStem, so "Under the Bridges" and "under_the_bridges" find the
  // same file.
  for (CategoryFile& candidate : files)
    if (candidate.stem == categoryStem(request.category)) file = &candidate;
  if (file == nullptr) return "unknown category \"" + request.category + "\"";
  const std::string& list = request.numbers;
  // The bound is <= so that a trailing comma yields an empty last number, which is refused. "3,1"
  // gives "3" with at moving to 2, then "1" with at moving to 4, past the size of 3.
  for (std::size_t at = 0; at <= list.size();) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    const std::string number = list.substr(at, comma - at);
    at = comma + 1;
    std::size_t n = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The end check refuses "3x", and a number too large for size_t fails through error.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isdigit(static_cast<unsigned char>(number[0])))
      return "--numbers: \"" + number + "\" is not a number";
    if (n < 1 || n > file->rows.size())
      return "\"" + request.category + "\" has no item " + number + " (its numbers run from 1 to " +
             std::to_string(file->rows.size()) + ")";
    targets.push_back({file, &file->rows[n - 1]});
  }
  return {};
}

// Compares the floats, so "1.0" and "1.00" are equal. The heading does not count: two items at one
// spot facing different ways still clash.
bool samePosition(const ItemRow& a, const ItemRow& b) {
  return a.value[0] == b.value[0] && a.value[1] == b.value[1] && a.value[2] == b.value[2];
}

// Checks the lines against their items and, when all pass, puts them in.
std::string applyLines(const std::string& log, const std::vector<LoggedPosition>& lines,
                       const std::vector<Target>& targets, std::vector<CategoryFile>& files) {
  // Equal sizes are what allow the loops below to index both vectors with k.
  if (lines.size() != targets.size())
    return log + " has " + std::to_string(lines.size()) +
           (lines.size() == 1 ? " position line but " : " position lines but ") +
           std::to_string(targets.size()) + (targets.size() == 1 ? " item is" : " items are") +
           " named";
  // The same row can be named twice, by a repeated name or number; the later line would then
  // silently overwrite the earlier one.
  for (std::size_t k = 0; k < lines.size(); ++k)
    for (std::size_t j = 0; j < k; ++j)
      if (targets[j].row == targets[k].row)
        return log + " lines " + std::to_string(lines[j].fileLine) + " and " +
               std::to_string(lines[k].fileLine) + " both claim \"" + targets[k].row->name + "\"";
  // Every heading is checked before any row is touched. 0 passes and 360 does not.
  for (const LoggedPosition& line : lines) {
    const float heading = line.value[3];
    if (!(heading >= 0.0f && heading < 360.0f))
      return log + " line " + std::to_string(line.fileLine) + ": heading " + line.text[3] +
             " is outside 0 to 360 (0 <= heading < 360); turn a little and log again";
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    ItemRow& row = *targets[k].row;
    for (int i = 0; i < 4; ++i) {
      row.text[i] = lines[k].text[i];
      row.value[i] = lines[k].value[i];
    }
    row.surveyed = true;
    targets[k].file->changed = true;
  }
  // Runs after all lines are in, so two items may swap positions in one import, or one may take
  // the spot another is leaving. A refusal here leaves altered rows in memory, but runImport
  // returns before writing them.
  for (std::size_t k = 0; k < lines.size(); ++k)
    for (const CategoryFile& file : files)
      for (const ItemRow& other : file.rows)
        if (&other != targets[k].row && samePosition(other, *targets[k].row))
          return log + " line " + std::to_string(lines[k].fileLine) + ": the position of \"" +
                 targets[k].row->name + "\" would equal that of \"" + other.name + "\"";
  return {};
}

// Why the import is refused, or empty once it is done; changed tells whether
// a refusal comes after files did change.
std::string runImport(const Request& request, std::ostream& out, bool& changed) {
  std::vector<CategoryFile> files;
  std::string error;
  if (!readItemData(request.dataDir, files, error)) return error;
  std::vector<Target> targets;
  if (error = findTargets(request, files, targets); !error.empty()) return error;
  std::string text;
  if (!files::readWholeFile(request.logPath, text)) return request.logPath + ": cannot be read";
  std::vector<LoggedPosition> lines;
  if (!parseLog(text, lines, error)) return request.logPath + " " + error;
  if (error = applyLines(request.logPath, lines, targets, files); !error.empty()) return error;
  const files::Outcome outcome = writeChangedFiles(files, error);
  // Mixed is the one outcome that makes runSurvey leave out "nothing changed".
  changed = outcome == files::Outcome::Mixed;
  if (outcome != files::Outcome::Replaced) return error;
  // Printed only once the files are replaced, so the output never lists an import that was
  // refused.
  for (const Target& target : targets) {
    const ItemRow& row = *target.row;
    out << row.name << ": " << row.text[0] << ", " << row.text[1] << ", " << row.text[2]
        << ", heading " << row.text[3] << ", surveyed (" << target.file->path.filename().string()
        << ")\n";
  }
  return {};
}

}  // namespace

int runSurvey(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request request;
  if (const std::string why = parseArgs(args, request); !why.empty()) {
    err << "trovelyn-survey: " << why << "\n" << kUsage;
    return 2;
  }
  // Held from reading the data to the last rename, so that two imports
  // cannot both start from the old files and one of them lose its update.
  std::string why;
  std::error_code ignored;
  // The error_code overload makes a path that cannot be examined count as no folder instead of
  // throwing. -1 stands for no lock.
  const int lock = std::filesystem::is_directory(request.dataDir, ignored)
                       ? files::lockFolder(request.dataDir, surveyLockWaitMilliseconds, why)
                       : -1;
  // A reason already given by lockFolder is kept.
  if (lock < 0 && why.empty()) why = request.dataDir + ": not a folder of catalogue data";
  bool changed = false;
  if (lock >= 0) why = runImport(request, out, changed);
  files::unlockFolder(lock);
  if (why.empty()) return 0;
  err << "trovelyn-survey: " << why << (changed ? "\n" : "; nothing changed\n");
  return 1;
}
