// The catalogue's data: one CSV file per category, "<category>.csv", header
// name,x,y,z,heading,surveyed and one row per item in the order of its number.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "replace_files.h"

struct ItemRow {
  std::string name;
  std::string text[4];  // x, y, z, heading exactly as written in the file
  float value[4];       // the same, read as floats
  bool surveyed;
};

struct CategoryFile {
  std::filesystem::path path;
  std::string stem;  // "under_the_bridges" for "Under the Bridges"
  std::vector<ItemRow> rows;
  bool changed;
};

// The file stem of a category title: lower case, blanks as underscores.
std::string categoryStem(const std::string& title);

// Reads every .csv file of folder, sorted by name. On failure returns false
// with "<file> line L: why" in error.
bool readItemData(const std::filesystem::path& folder, std::vector<CategoryFile>& files,
                  std::string& error);

// Replaces every changed file, all or none (see files::replaceFiles).
files::Outcome writeChangedFiles(const std::vector<CategoryFile>& files, std::string& error);
