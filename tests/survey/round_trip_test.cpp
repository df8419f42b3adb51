// From the game to the catalogue: the plugin logs where the ped stands, the
// survey import takes those lines into a scratch copy of the data, and the
// catalogue rebuilt from it holds exactly the logged values.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/record_line.h"
#include "survey.h"

namespace fs = std::filesystem;

namespace {

// The logged values as text, read independently of the tool's own parser.
std::vector<std::string> loggedValues(const std::string& line) {
  // Each piece after the running number starts with a blank and has an f behind its digits. For "
  // 30f" the f is at index 3, so two characters are taken from index 1, giving "30".
  std::vector<std::string> values;
  std::istringstream pieces(line);
  std::string piece;
  std::getline(pieces, piece, ',');  // the running number
  while (std::getline(pieces, piece, ',')) values.push_back(piece.substr(1, piece.find('f') - 1));
  return values;
}

// The command goes through the shell, and a zero status counts as success. The result is returned
// as well as checked, so that the caller can stop with ASSERT_TRUE; an ASSERT in here would not
// compile in a function that returns a value.
bool run(const std::string& command) {
  const bool ok = std::system(command.c_str()) == 0;
  EXPECT_TRUE(ok) << command;
  return ok;
}

class SurveyRoundTrip : public PluginTest {};

TEST_F(SurveyRoundTrip, TheRebuiltCatalogueHoldsTheLoggedValues) {
  // The settings file is in place before start(), and the two taps of F7 below must then give two
  // log lines.
  writeFile("trovelyn.ini", "[SETTINGS]\nWRITE_COORDS=1\n");
  start();
  // Plain decimals, a whole number and exponent forms: each must come back.
  const float places[2][4] = {{-2650.1234f, -710.45678f, -30.987654f, 12.345678f},
                              {1500000.0f, -7.0f, 30.0f, 0.00001234f}};
  for (const auto& place : places) {
    tb::world().ped.position = {place[0], place[1], place[2]};
    tb::world().ped.heading = place[3];
    tb::tap(vk::kF7);
    // Time runs on after each tap, before the ped is moved to the next place.
    tb::runFor(300);
  }
  const std::string log = readFile("coordinates.txt");
  std::vector<std::string> lines;
  std::istringstream logLines(log);
  for (std::string line; std::getline(logLines, line);) lines.push_back(line);
  // The import wants exactly one position line per named item, and two items are named below.
  ASSERT_EQ(lines.size(), 2u) << log;

  const fs::path source = TROVELYN_SOURCE_DIR;
  // The import rewrites its data files, so it works on a copy and leaves the source tree alone.
  // Relative paths such as "data" and "coordinates.txt" count on the current directory being
  // folder.
  fs::copy(source / "src/catalogue/data", folder / "data");
  std::ostringstream out, err;
  ASSERT_EQ(runSurvey({"import", "coordinates.txt", "--item", "Peyote 7", "--item",
                       "Dinka Double T", "--data", "data"},
                      out, err),
            0)
      << err.str();

  const fs::path generated = folder / "generated";
  // The index is the source tree's own; only the data files are the scratch ones. The -D settings
  // must come before -P, or the script would run without them.
  ASSERT_TRUE(run(std::string(TROVELYN_CMAKE) +
                  " -DINDEX=" + (source / "src/catalogue/categories.csv").string() +
                  " -DDATA_DIR=data -DOUTPUT_DIR=" + generated.string() + " -P " +
                  (source / "cmake/catalogue_tables.cmake").string()));
  // The rebuilt tables go into a program of their own, because this test already has the built-in
  // catalogue under the same names.
  ASSERT_TRUE(run(std::string(TROVELYN_CXX) + " -std=c++17 -I" + (source / "src").string() + " -I" +
                  (source / "tests").string() + " -I" + generated.string() + " " +
                  (generated / "catalogue/catalogue_tables.cpp").string() + " " +
                  (source / "tests/survey/print_catalogue.cpp").string() + " -o print_catalogue"));
  ASSERT_TRUE(run("./print_catalogue > rebuilt.txt"));

  // Every record as built into this test, but the two surveyed ones as logged.
  std::vector<std::string> expected;
  // Same nested order as in print_catalogue.cpp, so expected and rebuilt rows can be compared one
  // by one. That also needs the import to keep the order of the rows.
  for (const ItemCategory& category : categories)
    for (std::int32_t i = 0; i < category.count; ++i) {
      const ItemRecord& record = category.records[i];
      const std::string name = record.name;
      // Index of the log line that holds the item's new values, or -1 for an item that was not
      // surveyed.
      const int surveyed = name == "Peyote 7" ? 0 : name == "Dinka Double T" ? 1 : -1;
      if (surveyed < 0) {
        expected.push_back(recordLine(category, record));
        continue;
      }
      const std::vector<std::string> values = loggedValues(lines[surveyed]);
      ASSERT_EQ(values.size(), 4u) << lines[surveyed];
      // Title and name come from the built-in record and the numbers from the log, while the flag
      // is true whatever it was before, since the import marks the item surveyed.
      expected.push_back(recordLine(
          category.title, record.name, std::strtof(values[0].c_str(), nullptr),
          std::strtof(values[1].c_str(), nullptr), std::strtof(values[2].c_str(), nullptr),
          std::strtof(values[3].c_str(), nullptr), true));
    }
  std::ifstream rebuilt(folder / "rebuilt.txt");
  std::size_t row = 0;
  for (std::string line; std::getline(rebuilt, line); ++row) {
    // Stops at a surplus row before expected is read past its end.
    ASSERT_LT(row, expected.size()) << line;
    EXPECT_EQ(line, expected[row]) << "row " << row + 1;
  }
  // Catches too few rows; a rebuilt.txt that cannot be opened leaves row at 0 and fails here too.
  EXPECT_EQ(row, expected.size());
}

// A well-formed index and data file that fit each other, so that a case can spoil one and keep the
// other.
constexpr const char* kIndex = "title,colour_key,default_colour\nPeyotes,PEYOTES,51\n";
constexpr const char* kPeyotes = "name,x,y,z,heading,surveyed\nPeyote 1,1,2,3,4,true\n";

// One set of inputs for the table script, and a piece of the message it must stop with.
struct BadInput {
  const char* index;    // categories.csv
  const char* peyotes;  // data/peyotes.csv
  const char* stray;    // a well-formed data file beside it, or nullptr
  const char* message;
};

// The title gives the file name in lower case with underscores for blanks: "Stunt Jumps" needs
// stunt_jumps.csv. The case with the colour key listed twice supplies that file, so the repeated
// key is its only fault. Without the file the same title is refused for having no data, and with
// the file but no index line the file itself is refused.
const BadInput kBadInputs[] = {
    {kIndex, "name,x,y,z,heading\nPeyote 1,1,2,3,4\n", nullptr,
     "peyotes.csv line 1: expected the header name,x,y,z,heading,surveyed"},
    {kIndex, "name,x,y,z,heading,surveyed\nPeyote 1,1,2,3,4\n", nullptr,
     "peyotes.csv line 2: expected 6 fields, found 5"},
    {kIndex, "name,x,y,z,heading,surveyed\nPeyote 1,1,2f,3,4,true\n", nullptr,
     "peyotes.csv line 2: \"2f\" is not a number"},
    {kIndex, "name,x,y,z,heading,surveyed\nPeyote 1,1,2,3,4,yes\n", nullptr,
     "peyotes.csv line 2: surveyed must be true or false"},
    {kIndex, "name,x,y,z,heading,surveyed\nPeyote \"1\",1,2,3,4,true\n", nullptr,
     "peyotes.csv: the characters"},
    {kIndex, "name,x,y,z,heading,surveyed\nPeyote;1,1,2,3,4,true\n", nullptr,
     "peyotes.csv: the characters"},
    {kIndex, "name,x,y,z,heading,surveyed\n", nullptr, "peyotes.csv: no rows"},
    // The index.
    {"title,colour\nPeyotes,PEYOTES\n", kPeyotes, nullptr,
     "categories.csv line 1: expected the header title,colour_key,default_colour"},
    {"title,colour_key,default_colour\nPeyotes,PEYOTES\n", kPeyotes, nullptr,
     "categories.csv line 2: expected 3 fields, found 2"},
    {"title,colour_key,default_colour\npeyotes,PEYOTES,51\n", kPeyotes, nullptr,
     "categories.csv line 2: the title \"peyotes\""},
    {"title,colour_key,default_colour\nPeyotes,Peyotes,51\n", kPeyotes, nullptr,
     "categories.csv line 2: the colour key \"Peyotes\""},
    {"title,colour_key,default_colour\nPeyotes,PEYOTES,-1\n", kPeyotes, nullptr,
     "categories.csv line 2: the default colour \"-1\" is not a whole number"},
    {"title,colour_key,default_colour\nPeyotes;X,PEYOTES,51\n", kPeyotes, nullptr,
     "categories.csv: the characters"},
    {"title,colour_key,default_colour\n", kPeyotes, nullptr, "categories.csv: no categories"},
    {"title,colour_key,default_colour\nPeyotes,PEYOTES,51\nPeyotes,OTHER,1\n", kPeyotes, nullptr,
     "categories.csv line 3: \"Peyotes\" is listed twice"},
    {"title,colour_key,default_colour\nPeyotes,PEYOTES,51\nStunt Jumps,PEYOTES,21\n", kPeyotes,
     "stunt_jumps.csv", "categories.csv line 3: the colour key PEYOTES is listed twice"},
    // Between the index and the data files.
    {"title,colour_key,default_colour\nPeyotes,PEYOTES,51\nStunt Jumps,STUNT_JUMPS,21\n", kPeyotes,
     nullptr, "categories.csv line 3: \"Stunt Jumps\" has no data file stunt_jumps.csv"},
    {kIndex, kPeyotes, "stunt_jumps.csv", "stunt_jumps.csv: not listed in categories.csv"},
};

class TableGenerator : public PluginTest {};

// A hand-edited file must stop the build with its line, never compile into
// something else.
TEST_F(TableGenerator, RefusesMalformedData) {
  const fs::path source = TROVELYN_SOURCE_DIR;
  fs::create_directories(folder / "data");
  for (const BadInput& bad : kBadInputs) {
    SCOPED_TRACE(bad.message);
    writeFile("categories.csv", bad.index);
    writeFile("data/peyotes.csv", bad.peyotes);
    // Clears the extra file of an earlier case, which would otherwise be reported as not listed;
    // removing a file that is not there is no error.
    fs::remove(folder / "data/stunt_jumps.csv");
    if (bad.stray != nullptr) writeFile(std::string("data/") + bad.stray, kPeyotes);
    // Must go before each run, so that the check at the end speaks of this run alone.
    fs::remove_all(folder / "generated");
    // 2>&1 comes after the redirection to out.txt, so error output lands in that file too and can
    // be searched.
    const std::string command =
        std::string(TROVELYN_CMAKE) +
        " -DINDEX=categories.csv -DDATA_DIR=data -DOUTPUT_DIR=generated -P " +
        (source / "cmake/catalogue_tables.cmake").string() + " > out.txt 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(readFile("out.txt").find(bad.message), std::string::npos) << readFile("out.txt");
    // The script must refuse before it creates its output folder, so no half-made tables are left
    // to compile.
    EXPECT_FALSE(fs::exists(folder / "generated"));
  }
}

}  // namespace
