// Replacing a kept file whole or not at all, with every write, flush and
// rename failing in turn.
#include "replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "replace_files.h"
#include "support/failing_calls.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("replace-file-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    target = folder / "trovelyn.ini";
  }
  void TearDown() override { fs::remove_all(folder); }

  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
  }

  fs::path folder, target;
};

TEST_F(ReplaceFile, EachFailingCallLeavesTheOldFileAndNoTemporary) {
  const std::string old = "[CONTROLS]\nOPEN=VK_F5\n";
  const std::string fresh = "[CONTROLS]\r\nOPEN=VK_F6\r\n";
  // What each failing call says, after the name of the file it failed on.
  const std::string said[] = {": cannot be written: No space left on device",
                              ": cannot be flushed to disk: No space left on device",
                              target.string() + ": cannot be replaced: No space left on device"};
  int failAt = 1;
  for (;; ++failAt) {
    writeAll(target, old);
    testing_support::FailingCalls faults(failAt);
    std::string error;
    const bool done = files::replaceFile(target, fresh, error);
    if (!faults.fired()) {
      EXPECT_TRUE(done) << error;
      EXPECT_EQ(readAll(target), fresh);
      EXPECT_EQ(entries(), 1u);
      break;
    }
    EXPECT_FALSE(done) << "call " << failAt;
    ASSERT_LE(failAt, 3) << error;
    const std::string& want = said[failAt - 1];
    EXPECT_TRUE(error.size() >= want.size() &&
                error.compare(error.size() - want.size(), want.size(), want) == 0)
        << error;
    EXPECT_EQ(readAll(target), old) << "call " << failAt;
    EXPECT_EQ(entries(), 1u) << "a temporary file was left by call " << failAt;
  }
  EXPECT_EQ(failAt - 1, 3) << "one write, one flush and one rename";
}

// A write cut short by a signal, then one that takes only part of the bytes:
// both are carried on until every byte is in the file.
int writeCalls = 0;
ssize_t interruptedThenShort(int fd, const void* data, std::size_t size) {
  ++writeCalls;
  if (writeCalls == 1) {
    errno = EINTR;
    return -1;
  }
  return ::write(fd, data, writeCalls == 2 && size > 3 ? 3 : size);
}

TEST_F(ReplaceFile, AnInterruptedOrShortWriteIsCarriedOn) {
  writeAll(target, "old");
  files::SystemCalls& calls = files::systemCalls();
  const files::SystemCalls saved = calls;
  calls.write = interruptedThenShort;
  writeCalls = 0;
  std::string error;
  const bool done = files::replaceFile(target, "[CONTROLS]\nOPEN=VK_F6\n", error);
  calls = saved;
  EXPECT_TRUE(done) << error;
  EXPECT_EQ(readAll(target), "[CONTROLS]\nOPEN=VK_F6\n");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFile, PlantedLinkAtATemporaryNameIsNeverFollowed) {
  const fs::path victim = folder / "victim.txt";
  writeAll(victim, "keep me");
  writeAll(target, "old");
  // Every name the pattern could pick can't be planted; a link at the old
  // fixed name and at a guess of the pattern shows that neither is opened.
  fs::create_symlink(victim, folder / "trovelyn.ini.new");
  fs::create_symlink(victim, folder / ".trovelyn.ini.AAAAAA.tmp");
  std::string error;
  ASSERT_TRUE(files::replaceFile(target, "new", error)) << error;
  EXPECT_EQ(readAll(victim), "keep me");
  EXPECT_EQ(readAll(target), "new");
  EXPECT_FALSE(fs::is_symlink(target));
}

TEST_F(ReplaceFile, KeepsTheOldFilesPermissionsAndMakesMissingFiles) {
  std::string error;
  for (const mode_t mode : {0600u, 0664u}) {
    writeAll(target, "old");
    ::chmod(target.c_str(), mode);
    ASSERT_TRUE(files::replaceFile(target, "new", error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode);
  }

  const fs::path fresh = folder / "coordinates.txt";
  ASSERT_TRUE(files::replaceFile(fresh, "1, 2f, 3f, 4f, 5f\r\n", error)) << error;
  EXPECT_EQ(readAll(fresh), "1, 2f, 3f, 4f, 5f\r\n");
}

TEST_F(ReplaceFile, AFolderThatCannotTakeFilesIsReported) {
  std::string error;
  EXPECT_FALSE(files::replaceFile(folder / "missing" / "trovelyn.ini", "x", error));
  EXPECT_NE(error.find("cannot create a temporary file"), std::string::npos) << error;
}

// A file that did not exist before is removed again when a later rename
// fails; the one that did exist keeps its old bytes.
TEST_F(ReplaceFile, ANewFileIsRemovedWhenALaterRenameFails) {
  const fs::path fresh = folder / "a.csv";
  writeAll(target, "old");
  const std::vector<files::Replacement> both = {{fresh, "new a"}, {target, "new"}};
  {
    testing_support::FailingCalls faults(6);  // two writes, two flushes, then the second rename
    std::string error;
    EXPECT_EQ(files::replaceFiles(both, error), files::Outcome::Unchanged);
    ASSERT_TRUE(faults.fired());
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(entries(), 1u);
  }
  std::string error;
  ASSERT_EQ(files::replaceFiles(both, error), files::Outcome::Replaced) << error;
  EXPECT_EQ(readAll(fresh), "new a");
  EXPECT_EQ(readAll(target), "new");
  EXPECT_EQ(entries(), 2u);
}

}  // namespace
