/*
 * Turns a folder of CSV files into rows in memory and turns changed files back into text. Reading
 * goes from folder to file to line to field, and the first bad row stops it with a message naming
 * its file and line. A row keeps its numbers twice, as text for writing back and as floats for
 * comparing. A file is rebuilt only when its changed flag is set, and all rebuilt files are handed
 * over in one batch.
 */
#include "item_data.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

#include "number_text.h"
#include "whole_file.h"

namespace {

constexpr std::string_view kHeader = "name,x,y,z,heading,surveyed";

// There is no quoting, so a name cannot hold a comma. Empty fields count: "a,,b" gives three and
// an empty line gives one. The views point into the text behind line and must not outlive it.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t comma = line.find(',', at);
    // Without a further comma the count is huge, and substr cuts it at the end of the line.
    fields.push_back(line.substr(at, comma - at));
    if (comma == std::string_view::npos) return fields;
    at = comma + 1;
  }
}

// Why a row is not one, or empty when it is one.
std::string parseRow(std::string_view line, ItemRow& row) {
  const std::vector<std::string_view> fields = splitFields(line);
  if (fields.size() != 6) return "expected 6 fields, found " + std::to_string(fields.size());
  if (fields[0].empty()) return "the name is empty";
  row.name = std::string(fields[0]);
  for (std::size_t i = 0; i < 4; ++i) {
    if (!parseNumberText(fields[i + 1], row.value[i]))
      return "\"" + std::string(fields[i + 1]) + "\" is not a number";
    row.text[i] = std::string(fields[i + 1]);
  }
  if (fields[5] != "true" && fields[5] != "false") return "surveyed must be true or false";
  row.surveyed = fields[5] == "true";
  return {};
}

bool readCategoryFile(CategoryFile& file, std::string& error) {
  std::string text;
  if (!files::readWholeFile(file.path.string(), text)) {
    error = file.path.string() + ": cannot be read";
    return false;
  }
  int number = 0;
  for (const std::string_view line : files::linesOf(text)) {
    ++number;
    const std::string where = file.path.filename().string() + " line " + std::to_string(number);
    if (number == 1) {
      if (line == kHeader) continue;
      error = where + ": expected the header " + std::string(kHeader);
      return false;
    }
    ItemRow row{};
    if (const std::string why = parseRow(line, row); !why.empty()) {
      error = where + ": " + why;
      return false;
    }
    // File order is kept because item n is looked up as rows[n - 1].
    file.rows.push_back(row);
  }
  if (file.rows.empty()) {
    error = file.path.filename().string() + ": no rows";
    return false;
  }
  return true;
}

// Writes the text and not the floats, so a number read as "1.50" goes back as "1.50".
std::string rowText(const ItemRow& row) {
  return row.name + "," + row.text[0] + "," + row.text[1] + "," + row.text[2] + "," + row.text[3] +
         "," + (row.surveyed ? "true" : "false") + "\n";
}

}  // namespace

std::string categoryStem(const std::string& title) {
  std::string stem = title;
  for (char& c : stem)
    c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return stem;
}

// files should come in empty, since entries are appended and the check for no .csv files looks at
// the whole vector.
bool readItemData(const std::filesystem::path& folder, std::vector<CategoryFile>& files,
                  std::string& error) {
  std::error_code failure;
  std::filesystem::directory_iterator entries(folder, failure);
  if (failure) {
    error = folder.string() + ": not a folder of catalogue data";
    return false;
  }
  for (const std::filesystem::directory_entry& entry : entries)
    if (entry.path().extension() == ".csv")
      files.push_back({entry.path(), entry.path().stem().string(), {}, false});
  if (files.empty()) {
    error = folder.string() + ": no .csv files";
    return false;
  }
  // Directory order is unspecified; sorting makes the first error reported and the first match
  // found the same on every run.
  std::sort(files.begin(), files.end(),
            [](const CategoryFile& a, const CategoryFile& b) { return a.stem < b.stem; });
  for (CategoryFile& file : files)
    if (!readCategoryFile(file, error)) return false;
  return true;
}

files::Outcome writeChangedFiles(const std::vector<CategoryFile>& files, std::string& error) {
  std::vector<files::Replacement> replacements;
  for (const CategoryFile& file : files) {
    if (!file.changed) continue;
    std::string bytes = std::string(kHeader) + "\n";
    for (const ItemRow& row : file.rows) bytes += rowText(row);
    replacements.push_back({file.path, bytes});
  }
  return files::replaceFiles(replacements, error);
}
