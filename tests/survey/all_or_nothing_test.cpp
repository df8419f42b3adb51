// trovelyn-survey import writes its CSV files all or none: a fault at each
// write, flush and rename in turn, links planted at temporary names, and
// imports run side by side.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "replace_files.h"
#include "support/failing_calls.h"
#include "survey_fixture.h"

extern char** environ;

namespace {

using namespace survey_test;

// Two items in two files: two writes, two flushes, two renames.
const char* const kTwoItems = "1, 10f, 20f, 30f, 40f\n2, 11f, 21f, 31f, 41f\n";
const std::vector<std::string> kTwoNames = {"--item", "Pegassi Vacca", "--item", "Peyote 1"};
const char* const kVehiclesAfter =
    "name,x,y,z,heading,surveyed\n"
    "Pegassi Vacca,10,20,30,40,true\n"
    "Dinka Double T,-1325.32,262.019,62.5209,269.879,true\n";
const char* const kPeyotesAfter =
    "name,x,y,z,heading,surveyed\n"
    "Peyote 1,11,21,31,41,true\n"
    "Peyote 2,50.5863,5375.46,551.937,28.3544,false\n"
    "Peyote 3,-563.917,-2483.11,-16.8584,346.833,false\n";

TEST_F(SurveyImport, EachFailingCallLeavesTheDataAsItWas) {
  const std::string full = "No space left on device; nothing changed\n";
  int failAt = 1;
  for (;; ++failAt) {
    write("data/peyotes.csv", kPeyotes);
    write("data/epsilon_vehicles.csv", kVehicles);
    const auto before = data();
    testing_support::FailingCalls faults(failAt);
    const int status = import(kTwoItems, kTwoNames);
    if (!faults.fired()) {
      EXPECT_EQ(status, 0) << err.str();
      EXPECT_EQ(read("data/epsilon_vehicles.csv"), kVehiclesAfter);
      EXPECT_EQ(read("data/peyotes.csv"), kPeyotesAfter);
      EXPECT_EQ(data().size(), 2u) << "a temporary file was left";
      break;
    }
    SCOPED_TRACE("call " + std::to_string(failAt));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(), "");
    ASSERT_GE(err.str().size(), full.size()) << err.str();
    EXPECT_EQ(err.str().substr(err.str().size() - full.size()), full) << err.str();
    EXPECT_EQ(data(), before) << "the files changed, or a temporary was left";
  }
  EXPECT_EQ(failAt - 1, 6) << "two writes, two flushes and two renames";
}

// The second rename fails and so does every call after it, putting the first
// file back among them: the message names the file that changed and where its
// old bytes are, and never says that nothing changed.
TEST_F(SurveyImport, AFileThatCannotBePutBackIsNamed) {
  const auto before = data();
  testing_support::FailingCalls faults(6, true);
  EXPECT_EQ(import(kTwoItems, kTwoNames), 1);
  const auto after = data();
  ASSERT_EQ(after.size(), 3u) << "the two files and the first one's old bytes";
  auto old = after.begin();  // ".epsilon_vehicles.csv.XXXXXX.old" sorts first
  EXPECT_EQ(old->second, kVehicles);
  const std::string dir = (folder / "data").string();
  EXPECT_EQ(err.str(), "trovelyn-survey: " + dir +
                           "/peyotes.csv: cannot be replaced: No space left on device; putting it "
                           "back failed too (" +
                           dir +
                           "/epsilon_vehicles.csv: cannot be replaced: No space left on "
                           "device); these files now hold new bytes: " +
                           dir + "/epsilon_vehicles.csv (its old bytes are in " + dir + "/" +
                           old->first + ")\n");
  EXPECT_EQ(read("data/epsilon_vehicles.csv"), kVehiclesAfter);
  EXPECT_EQ(read("data/peyotes.csv"), before.at("peyotes.csv"));
}

TEST_F(SurveyImport, LinksPlantedAtTemporaryNamesAreNeverFollowed) {
  write("victim.txt", "keep me");
  // The old fixed name, and guesses at the pattern of the new and old names.
  for (const char* name : {"peyotes.csv.new", ".peyotes.csv.AAAAAA.tmp", ".peyotes.csv.AAAAAA.old"})
    fs::create_symlink(folder / "victim.txt", folder / "data" / name);
  ASSERT_EQ(import(kTwoItems, kTwoNames), 0) << err.str();
  EXPECT_EQ(read("victim.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(folder / "data" / "peyotes.csv"));
  EXPECT_EQ(read("data/peyotes.csv"), kPeyotesAfter);
  EXPECT_EQ(data().size(), 5u) << "the two files and the three links, nothing more";
}

TEST_F(SurveyImport, AnImportWaitsForTheOneHoldingTheFolderAndThenRefuses) {
  std::string error;
  const int held = files::lockFolder(folder / "data", 0, error);
  ASSERT_GE(held, 0) << error;
  const int saved = surveyLockWaitMilliseconds;
  surveyLockWaitMilliseconds = 100;
  const auto before = data();
  EXPECT_EQ(import(kTwoItems, kTwoNames), 1);
  surveyLockWaitMilliseconds = saved;
  files::unlockFolder(held);
  EXPECT_EQ(err.str(), "trovelyn-survey: " + (folder / "data").string() +
                           ": locked by another import for too long; try again when it is done; "
                           "nothing changed\n");
  EXPECT_EQ(data(), before);
  EXPECT_EQ(import(kTwoItems, kTwoNames), 0) << "the lock goes with its holder";
}

// A lock held for a moment is waited for, not refused.
TEST_F(SurveyImport, AnImportWaitsForALockReleasedSoon) {
  std::string error;
  const int held = files::lockFolder(folder / "data", 0, error);
  ASSERT_GE(held, 0) << error;
  std::thread holder([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    files::unlockFolder(held);
  });
  const int status = import(kTwoItems, kTwoNames);
  holder.join();
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(read("data/peyotes.csv"), kPeyotesAfter);
  EXPECT_EQ(read("data/epsilon_vehicles.csv"), kVehiclesAfter);
}

pid_t startSurvey(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(TROVELYN_SURVEY)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, TROVELYN_SURVEY, nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

int exitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Two programs at once on items of the same file: each must find the other's
// update in place, none lost. Twenty rounds give an interleaving a chance.
TEST_F(SurveyImport, ImportsSideBySideLoseNoUpdate) {
  write("one.txt", "1, 10f, 20f, 30f, 40f\n");
  write("two.txt", "1, 11f, 21f, 31f, 41f\n");
  const std::string dir = (folder / "data").string();
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    write("data/peyotes.csv", kPeyotes);
    const pid_t first =
        startSurvey({"import", (folder / "one.txt").string(), "--item", "Peyote 2", "--data", dir});
    const pid_t second =
        startSurvey({"import", (folder / "two.txt").string(), "--item", "Peyote 3", "--data", dir});
    EXPECT_EQ(exitStatus(first), 0);
    EXPECT_EQ(exitStatus(second), 0);
    EXPECT_EQ(read("data/peyotes.csv"),
              "name,x,y,z,heading,surveyed\n"
              "Peyote 1,1330.54,-608.583,74.5081,41.5166,true\n"
              "Peyote 2,10,20,30,40,true\n"
              "Peyote 3,11,21,31,41,true\n");
    EXPECT_EQ(data().size(), 2u);
  }
}

}  // namespace
