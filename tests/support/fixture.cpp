/*
 * Gives each plugin test its own working folder and fails the test if the testbed reported a
 * problem. SetUp only creates and enters the folder, so a test can write its files before it calls
 * start; TearDown unloads the plugin, checks the errors, then leaves and deletes the folder.
 */
#include "support/fixture.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Every test program runs one test per process, so this catches a problem
// the plugin caused in any test, also in those without the fixture.
class TestbedProblems : public ::testing::Environment {
 public:
  void TearDown() override {
    EXPECT_TRUE(tb::errors().empty()) << "the testbed reported " << tb::errors().size()
                                      << " problem(s), the first: " << tb::errors().front();
  }
};

// Registered during static initialisation, before the tests run; GoogleTest owns the object and
// deletes it.
[[maybe_unused]] const auto* const testbedProblems =
    ::testing::AddGlobalTestEnvironment(new TestbedProblems);

}  // namespace

void PluginTest::SetUp() {
  std::random_device seed;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder = fs::temp_directory_path() /
           ("trovelyn-" + std::string(info->name()) + "-" + std::to_string(seed()));
  fs::create_directories(folder);
  previousFolder = fs::current_path();
  fs::current_path(folder);
}

void PluginTest::TearDown() {
  // The plugin goes before the errors are read, so that problems from its shutdown count too.
  tb::endScript();
  tb::unloadPlugin();
  EXPECT_TRUE(tb::errors().empty()) << "the testbed reported " << tb::errors().size()
                                    << " problem(s), the first: " << tb::errors().front();
  fs::current_path(previousFolder);
  std::error_code ignored;
  // Without owner rights on the folder, remove_all could not empty it.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(folder, ignored);
}

void PluginTest::start() {
  tb::loadPlugin();
  tb::runFrames(1);
}

void PluginTest::writeFile(const std::string& name, const std::string& content) {
  std::ofstream out(folder / name, std::ios::binary);
  out << content;
}

std::string PluginTest::readFile(const std::string& name) {
  // A missing file gives "", just as an empty one does; fileExists tells them apart.
  std::ifstream in(folder / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool PluginTest::fileExists(const std::string& name) { return fs::exists(folder / name); }
