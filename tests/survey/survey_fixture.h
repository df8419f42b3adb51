// A small catalogue in a fresh folder, and trovelyn-survey import run over it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "survey.h"

namespace survey_test {

namespace fs = std::filesystem;

// Only Peyote 1 starts as surveyed, so a test can see a flag turn true on the other two. The tests
// spell these rows out in their expected text, so a change here has to be made there as well.
inline const char* const kPeyotes =
    "name,x,y,z,heading,surveyed\n"
    "Peyote 1,1330.54,-608.583,74.5081,41.5166,true\n"
    "Peyote 2,50.5863,5375.46,551.937,28.3544,false\n"
    "Peyote 3,-563.917,-2483.11,-16.8584,346.833,false\n";

// A second category, which lets tests name items across files and check that an unnamed file stays
// as it was.
inline const char* const kVehicles =
    "name,x,y,z,heading,surveyed\n"
    "Pegassi Vacca,-78.6292,496.675,144.457,239.197,false\n"
    "Dinka Double T,-1325.32,262.019,62.5209,269.879,true\n";

class SurveyImport : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // The random number keeps tests that run at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("trovelyn-survey-" + std::to_string(seed()));
    fs::create_directories(folder / "data");
    write("data/peyotes.csv", kPeyotes);
    write("data/epsilon_vehicles.csv", kVehicles);
  }
  void TearDown() override {
    std::error_code ignored;
    // With an error code given, a failed removal does not throw, so cleaning up cannot fail a
    // test.
    fs::remove_all(folder, ignored);
  }

  void write(const std::string& name, const std::string& content) {
    // Binary mode keeps CR LF as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(folder / name, std::ios::binary) << content;
  }
  std::string read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as an empty string.
    text << in.rdbuf();
    return text.str();
  }
  // Every file of the data folder with its bytes, leftovers included.
  std::map<std::string, std::string> data() {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "data"))
      files[entry.path().filename().string()] = read("data/" + entry.path().filename().string());
    return files;
  }

  // Runs import over log text with the given naming arguments.
  int import(const std::string& log, std::vector<std::string> naming) {
    write("coordinates.txt", log);
    std::vector<std::string> args = {"import", (folder / "coordinates.txt").string()};
    args.insert(args.end(), naming.begin(), naming.end());
    args.push_back("--data");
    args.push_back((folder / "data").string());
    // Both streams are emptied before the run, so afterwards they hold the output of this import
    // only.
    out.str("");
    err.str("");
    return runSurvey(args, out, err);
  }

  fs::path folder;
  std::ostringstream out, err;
};

}  // namespace survey_test
