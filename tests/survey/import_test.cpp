// trovelyn-survey import over a small catalogue: what it writes when the lines
// and names fit, and the one message it refuses with, changing nothing, when not.
#include "survey_fixture.h"

namespace {

using namespace survey_test;

// Log lines and --item options pair up by order alone: the first line goes to Peyote 2 and the
// second to Pegassi Vacca, which live in different data files. The running numbers 3 and 1 at the
// start of the lines play no part.
TEST_F(SurveyImport, NamedItemsTakeTheirLinesInOrderAcrossCategories) {
  const int status = import(
      "3, -2641.3f, -703.831f, -33.1302f, 338.403f\r\n"
      "1, 30f, -7f, 1.5e+007f, 1.234e-005f\r\n",
      {"--item", "Peyote 2", "--item", "Pegassi Vacca"});
  ASSERT_EQ(status, 0) << err.str();
  // Each number is expected as the log spells it, less its f: -2641.3f becomes -2641.3, and
  // 1.5e+007f below keeps its three-digit exponent. The named row stays in its place and turns
  // from false to true, while its neighbours keep their text.
  EXPECT_EQ(read("data/peyotes.csv"),
            "name,x,y,z,heading,surveyed\n"
            "Peyote 1,1330.54,-608.583,74.5081,41.5166,true\n"
            "Peyote 2,-2641.3,-703.831,-33.1302,338.403,true\n"
            "Peyote 3,-563.917,-2483.11,-16.8584,346.833,false\n");
  EXPECT_EQ(read("data/epsilon_vehicles.csv"),
            "name,x,y,z,heading,surveyed\n"
            "Pegassi Vacca,30,-7,1.5e+007,1.234e-005,true\n"
            "Dinka Double T,-1325.32,262.019,62.5209,269.879,true\n");
  // The report has one line per item in the order of naming, each ending with the data file that
  // holds it.
  EXPECT_EQ(
      out.str(),
      "Peyote 2: -2641.3, -703.831, -33.1302, heading 338.403, surveyed (peyotes.csv)\n"
      "Pegassi Vacca: 30, -7, 1.5e+007, heading 1.234e-005, surveyed (epsilon_vehicles.csv)\n");
  EXPECT_EQ(data().size(), 2u) << "no temporary file is left behind";
}

TEST_F(SurveyImport, ACategoryAndNumbersNameItemsByTheirNumber) {
  const int status = import("1, 1f, 2f, 3f, 4f\n2, 5f, 6f, 7f, 0f\n",
                            {"--category", "Peyotes", "--numbers", "3,1"});
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_EQ(read("data/peyotes.csv"),
            "name,x,y,z,heading,surveyed\n"
            "Peyote 1,5,6,7,0,true\n"
            "Peyote 2,50.5863,5375.46,551.937,28.3544,false\n"
            "Peyote 3,1,2,3,4,true\n");
  // No item of this category was named, so its file must still equal the text the fixture wrote.
  EXPECT_EQ(read("data/epsilon_vehicles.csv"), kVehicles);

  // A title with a blank names the file with an underscore.
  ASSERT_EQ(import("1, 8f, 9f, 10f, 11f\n", {"--category", "Epsilon Vehicles", "--numbers", "2"}),
            0)
      << err.str();
  EXPECT_EQ(read("data/epsilon_vehicles.csv"),
            "name,x,y,z,heading,surveyed\n"
            "Pegassi Vacca,-78.6292,496.675,144.457,239.197,false\n"
            "Dinka Double T,8,9,10,11,true\n");
}

// An item may be surveyed again at the place it already holds.
TEST_F(SurveyImport, AnItemMayKeepItsOwnPosition) {
  // The log repeats the coordinates Peyote 3 already has in kPeyotes. The search for a clashing
  // position must leave out the item itself, or this import would be refused; the only change is
  // the flag, from false to true.
  const int status =
      import("1, -563.917f, -2483.11f, -16.8584f, 346.833f\n", {"--item", "Peyote 3"});
  ASSERT_EQ(status, 0) << err.str();
  // The searched text runs up to the line feed, so a longer row or a CR before the line end would
  // not match.
  EXPECT_NE(read("data/peyotes.csv").find("Peyote 3,-563.917,-2483.11,-16.8584,346.833,true\n"),
            std::string::npos);
}

// Items on the floors of one building share x and y: only all three equal
// is one position.
TEST_F(SurveyImport, AnItemMayStandAboveAnother) {
  // x and y are those of Peyote 1, but z is 90.25 against its 74.5081, so the positions differ and
  // the import goes through.
  const int status = import("1, 1330.54f, -608.583f, 90.25f, 12f\n", {"--item", "Peyote 2"});
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_NE(read("data/peyotes.csv").find("Peyote 2,1330.54,-608.583,90.25,12,true\n"),
            std::string::npos);
}

// A data file saved with CR LF lines is read; one the import does not touch
// keeps its bytes, and one it changes is written with LF lines.
TEST_F(SurveyImport, CrLfDataIsReadAndOnlyChangedFilesAreWritten) {
  const std::string crlf =
      "name,x,y,z,heading,surveyed\r\n"
      "Peyote 1,1330.54,-608.583,74.5081,41.5166,true\r\n"
      "Peyote 2,50.5863,5375.46,551.937,28.3544,false\r\n"
      "Peyote 3,-563.917,-2483.11,-16.8584,346.833,false\r\n";
  write("data/peyotes.csv", crlf);
  // This first import changes only epsilon_vehicles.csv, so peyotes.csv must come through with its
  // CRs in place.
  ASSERT_EQ(import("1, 1f, 2f, 3f, 4f\n", {"--item", "Pegassi Vacca"}), 0) << err.str();
  EXPECT_EQ(read("data/peyotes.csv"), crlf);
  // Changing one row rewrites the whole file, so the rows of Peyote 1 and Peyote 2 lose their CR
  // as well.
  ASSERT_EQ(import("1, 5f, 6f, 7f, 8f\n", {"--item", "Peyote 3"}), 0) << err.str();
  EXPECT_EQ(read("data/peyotes.csv"),
            "name,x,y,z,heading,surveyed\n"
            "Peyote 1,1330.54,-608.583,74.5081,41.5166,true\n"
            "Peyote 2,50.5863,5375.46,551.937,28.3544,false\n"
            "Peyote 3,5,6,7,8,true\n");
}

// One row of the refusal table: the log text and naming arguments handed to import(), and the exit
// status and first error line expected back.
struct Refusal {
  const char* what;
  const char* log;
  // Stands between the log path and --data on the command line that import() builds.
  std::vector<std::string> naming;
  // 2 when options are missing, unknown or do not go together; 1 when the options fit but the log,
  // a name or a number is refused.
  int status;
  const char* message;  // after "trovelyn-survey: "; LOG stands for the log's path
};

// Well-formed lines whose positions differ from each other and from those in the fixture's data,
// so a refusal that uses them comes from the naming.
const char* const kOneLine = "1, 10f, 20f, 30f, 40f\n";
const char* const kTwoLines = "1, 10f, 20f, 30f, 40f\n2, 11f, 21f, 31f, 41f\n";

const Refusal kRefusals[] = {
    {"malformed line",
     "1, 10f, 20f, 30f, 40f\n2, 11f, 21f, 31f\n",
     {"--item", "Peyote 1", "--item", "Peyote 2"},
     1,
     "LOG line 2: malformed (expected \", \" before the heading); expected \"N, Xf, Yf, Zf, Hf\""},
    {"unknown name", kOneLine, {"--item", "Peyote 4"}, 1, "unknown item \"Peyote 4\""},
    {"name in the wrong case", kOneLine, {"--item", "peyote 1"}, 1, "unknown item \"peyote 1\""},
    {"unknown category",
     kOneLine,
     {"--category", "Peyotez", "--numbers", "1"},
     1,
     "unknown category \"Peyotez\""},
    {"number past the end",
     kOneLine,
     {"--category", "Peyotes", "--numbers", "4"},
     1,
     "\"Peyotes\" has no item 4 (its numbers run from 1 to 3)"},
    {"number zero",
     kOneLine,
     {"--category", "Peyotes", "--numbers", "0"},
     1,
     "\"Peyotes\" has no item 0 (its numbers run from 1 to 3)"},
    {"number not a number",
     kTwoLines,
     {"--category", "Peyotes", "--numbers", "1,x"},
     1,
     "--numbers: \"x\" is not a number"},
    {"empty number",
     kTwoLines,
     {"--category", "Peyotes", "--numbers", "1,"},
     1,
     "--numbers: \"\" is not a number"},
    {"heading of 360",
     "1, 10f, 20f, 30f, 360f\n",
     {"--item", "Peyote 1"},
     1,
     "LOG line 1: heading 360 is outside 0 to 360 (0 <= heading < 360); turn a little and log "
     "again"},
    {"negative heading",
     "1, 10f, 20f, 30f, -0.5f\n",
     {"--item", "Peyote 1"},
     1,
     "LOG line 1: heading -0.5 is outside 0 to 360 (0 <= heading < 360); turn a little and log "
     "again"},
    {"two lines for one item",
     kTwoLines,
     {"--item", "Peyote 1", "--item", "Peyote 1"},
     1,
     "LOG lines 1 and 2 both claim \"Peyote 1\""},
    {"two numbers for one item",
     "1, 1f, 2f, 3f, 4f\n\n1, 10f, 20f, 30f, 40f\n2, 11f, 21f, 31f, 41f\n",
     {"--category", "Peyotes", "--numbers", "2,3,2"},
     1,
     "LOG lines 1 and 4 both claim \"Peyote 2\""},
    {"position of an item in another category",
     "1, -1325.32f, 262.019f, 62.5209f, 10f\n",
     {"--item", "Peyote 2"},
     1,
     "LOG line 1: the position of \"Peyote 2\" would equal that of \"Dinka Double T\""},
    {"two new positions alike",
     "1, 10f, 20f, 30f, 40f\n2, 10f, 20f, 30f, 50f\n",
     {"--item", "Peyote 1", "--item", "Peyote 2"},
     1,
     "LOG line 1: the position of \"Peyote 1\" would equal that of \"Peyote 2\""},
    {"more lines than items",
     kTwoLines,
     {"--item", "Peyote 1"},
     1,
     "LOG has 2 position lines but 1 item is named"},
    {"fewer lines than items",
     kOneLine,
     {"--category", "Peyotes", "--numbers", "1,2"},
     1,
     "LOG has 1 position line but 2 items are named"},
    {"empty log", "\n", {"--item", "Peyote 1"}, 1, "LOG has 0 position lines but 1 item is named"},
    {"no items named",
     kOneLine,
     {},
     2,
     "name the items with --item, or with --category and --numbers"},
    {"both ways of naming",
     kOneLine,
     {"--item", "Peyote 1", "--category", "Peyotes", "--numbers", "1"},
     2,
     "name the items with --item, or with --category and --numbers"},
    {"category without numbers",
     kOneLine,
     {"--category", "Peyotes"},
     2,
     "--category and --numbers go together"},
    {"unknown option",
     kOneLine,
     {"--item", "Peyote 1", "--force", "yes"},
     2,
     "unknown option --force"},
    {"option without value", kOneLine, {"--item"}, 2, "--item needs a value"},
    {"option followed by another option",
     kOneLine,
     {"--category", "--numbers", "1"},
     2,
     "--category needs a value"},
    {"numbers with --item",
     kOneLine,
     {"--item", "Peyote 1", "--numbers", "1"},
     2,
     "--category and --numbers go together"},
};

TEST_F(SurveyImport, RefusesWithOneClearMessageAndChangesNothing) {
  // All rows share one fixture folder. That works because a refusal leaves the data as it was, and
  // import() writes the log anew and clears both streams each time.
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.what);
    const auto before = data();
    EXPECT_EQ(import(refusal.log, refusal.naming), refusal.status);
    std::string message = refusal.message;
    // Only a LOG at the very start is replaced, so "LOG has 0 position lines" becomes the log's
    // full path followed by the rest.
    if (message.rfind("LOG", 0) == 0) message.replace(0, 3, (folder / "coordinates.txt").string());
    // Only the first line is compared, which leaves room for more text after the reason.
    const std::string firstLine = err.str().substr(0, err.str().find('\n'));
    // Status 1 promises that nothing changed; a wrong command line, status 2, gets no such ending.
    const std::string ending = refusal.status == 1 ? "; nothing changed" : "";
    EXPECT_EQ(firstLine, "trovelyn-survey: " + message + ending);
    // Items must not be reported as surveyed before a refusal.
    EXPECT_EQ(out.str(), "");
    // Compares file names as well as bytes, so a leftover temporary file fails here too.
    EXPECT_EQ(data(), before);
  }
}

// A command line that is no import at all: the reason, then the usage.
TEST_F(SurveyImport, AWrongCommandLineGetsItsReasonAndTheUsage) {
  const std::string usage =
      "usage: trovelyn-survey import LOG (--item NAME)... [--data DIR]\n"
      "       trovelyn-survey import LOG --category TITLE --numbers N,N,... [--data DIR]\n"
      "Line k of LOG (blank lines aside) gives the k-th item its position and heading\n"
      "and marks it surveyed. DIR defaults to src/catalogue/data.\n";
  // These cases call runSurvey directly because import() supplies the command and the log path
  // itself. In the last one --item stands where the log should be, and it must not be read as a
  // file name.
  const struct {
    std::vector<std::string> args;
    const char* why;
  } cases[] = {
      {{}, "expected the command import"},
      {{"export", "coordinates.txt", "--item", "Peyote 1"}, "expected the command import"},
      {{"import"}, "expected the log file after import"},
      {{"import", "--item", "Peyote 1"}, "expected the log file after import"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // import() would do this clearing; without it the text of one case would run into the next.
    out.str("");
    err.str("");
    EXPECT_EQ(runSurvey(c.args, out, err), 2);
    EXPECT_EQ(err.str(), std::string("trovelyn-survey: ") + c.why + "\n" + usage);
    EXPECT_EQ(out.str(), "");
  }
}

TEST_F(SurveyImport, AMissingLogOrDataFolderIsNamed) {
  // Built by hand, since import() would create the log. The data folder comes last so that the
  // steps below can swap it through args.back().
  std::vector<std::string> args = {"import", (folder / "none.txt").string(), "--item", "Peyote 1",
                                   "--data", (folder / "data").string()};
  EXPECT_EQ(runSurvey(args, out, err), 1);
  EXPECT_EQ(err.str(), "trovelyn-survey: " + (folder / "none.txt").string() +
                           ": cannot be read; nothing changed\n");
  err.str("");
  // The log is still missing here, yet the message names the data folder: the folder must be
  // checked before the log is read.
  args.back() = (folder / "nowhere").string();
  EXPECT_EQ(runSurvey(args, out, err), 1);
  EXPECT_EQ(err.str(), "trovelyn-survey: " + (folder / "nowhere").string() +
                           ": not a folder of catalogue data; nothing changed\n");
  err.str("");
  // This folder exists, so it passes the check above and is refused for holding no data files.
  fs::create_directories(folder / "empty");
  args.back() = (folder / "empty").string();
  EXPECT_EQ(runSurvey(args, out, err), 1);
  EXPECT_EQ(err.str(), "trovelyn-survey: " + (folder / "empty").string() +
                           ": no .csv files; nothing changed\n");
}

// A data file to overwrite, the text to put in it, and the message expected without its prefix and
// its "; nothing changed" ending.
struct BadData {
  const char* file;
  const char* content;
  const char* message;
};

const BadData kBadData[] = {
    {"peyotes.csv", "name,x,y,z,heading\nPeyote 1,1,2,3,4\n",
     "peyotes.csv line 1: expected the header name,x,y,z,heading,surveyed"},
    {"peyotes.csv", "name,x,y,z,heading,surveyed\nPeyote 1,1,2,3,4\n",
     "peyotes.csv line 2: expected 6 fields, found 5"},
    {"peyotes.csv", "name,x,y,z,heading,surveyed\nPeyote 1,1,2,3,4,true,x\n",
     "peyotes.csv line 2: expected 6 fields, found 7"},
    {"peyotes.csv", "name,x,y,z,heading,surveyed\nPeyote 1,1,2,3,4,true\n\nPeyote 2,1,2,3,5,true\n",
     "peyotes.csv line 3: expected 6 fields, found 1"},
    {"peyotes.csv", "name,x,y,z,heading,surveyed\nPeyote 1,1,2f,3,4,true\n",
     "peyotes.csv line 2: \"2f\" is not a number"},
    {"peyotes.csv", "name,x,y,z,heading,surveyed\nPeyote 1,1,2,3,4,yes\n",
     "peyotes.csv line 2: surveyed must be true or false"},
    {"peyotes.csv", "name,x,y,z,heading,surveyed\n,1,2,3,4,true\n",
     "peyotes.csv line 2: the name is empty"},
    {"peyotes.csv", "name,x,y,z,heading,surveyed\n", "peyotes.csv: no rows"},
};

TEST_F(SurveyImport, AMalformedDataFileIsNamedWithItsLine) {
  for (const BadData& bad : kBadData) {
    SCOPED_TRACE(bad.message);
    // Each case overwrites peyotes.csv, so nothing needs restoring in between;
    // epsilon_vehicles.csv stays well formed throughout.
    write(std::string("data/") + bad.file, bad.content);
    const auto before = data();
    // The item named lives in the other file, so the refusal shows that a data file is checked
    // even when the import would not change it.
    EXPECT_EQ(import(kOneLine, {"--item", "Pegassi Vacca"}), 1);
    // The whole error text is compared here, so no usage may follow the message.
    EXPECT_EQ(err.str(), std::string("trovelyn-survey: ") + bad.message + "; nothing changed\n");
    EXPECT_EQ(data(), before);
  }
}

}  // namespace
