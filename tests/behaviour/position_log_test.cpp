// The position log as a player meets it: switched on in trovelyn.ini, a tap
// of the log key appends the ped's place and heading to coordinates.txt.
#include <filesystem>
#include <string>

#include "support/fixture.h"

namespace {

#ifdef _WIN32
constexpr const char* kEol = "\r\n";  // the file is written in text mode
#else
constexpr const char* kEol = "\n";
#endif

class PositionLog : public PluginTest {
 protected:
  // The ini has to be written before start(), because the settings are read as the script starts
  // and a later write would change nothing.
  void startWithSettings(const std::string& ini) {
    writeFile("trovelyn.ini", ini);
    start();
  }
  void startLogging() { startWithSettings("[SETTINGS]\nWRITE_COORDS=1\n"); }

  // Places the simulated ped only; no vehicle field is touched, so a test can set the two apart.
  static void standAt(float x, float y, float z, float heading) {
    tb::world().ped.position = {x, y, z};
    tb::world().ped.heading = heading;
  }
  // A tap of the log key, and time for the loop to see it.
  static void tapLogKey(std::uint32_t key = vk::kF7) {
    tb::tap(key);
    tb::runFor(300);
  }
  static std::string line(const std::string& text) { return text + kEol; }
};

TEST_F(PositionLog, FirstTapCreatesTheFileWithLineOne) {
  startLogging();
  standAt(-1215.87f, -3496.03f, 13.9402f, 95.717f);
  tapLogKey();
  EXPECT_EQ(readFile("coordinates.txt"), line("1, -1215.87f, -3496.03f, 13.9402f, 95.717f"));
}

TEST_F(PositionLog, EachTapAddsOneNumberedLine) {
  startLogging();
  standAt(30.0f, -0.5f, 1234.5678f, 0.0f);
  tapLogKey();
  // Numbers keep six significant digits: -98765.4321 becomes -98765.4 and 123456.7 becomes 123457.
  // The nearest float to 359.99999 is already 360.
  standAt(-98765.4321f, 123456.7f, -7.0f, 359.99999f);
  tapLogKey();
  EXPECT_EQ(readFile("coordinates.txt"),
            line("1, 30f, -0.5f, 1234.57f, 0f") + line("2, -98765.4f, 123457f, -7f, 360f"));
}

// The C runtimes differ here; the file must not.
TEST_F(PositionLog, ExponentFormsHaveThreeDigitsAndASign) {
  startLogging();
  // 999999.5 needs seven digits, so rounding to six carries it to 1e+006.
  standAt(15000000.0f, -2.5e-7f, 0.00001234f, 999999.5f);
  tapLogKey();
  EXPECT_EQ(readFile("coordinates.txt"), line("1, 1.5e+007f, -2.5e-007f, 1.234e-005f, 1e+006f"));
}

TEST_F(PositionLog, InAVehicleThePedsOwnPlaceIsLogged) {
  startLogging();
  tb::world().inVehicle = true;
  tb::world().vehicle.position = {500.0f, 600.0f, 70.0f};
  tb::world().vehicle.heading = 180.0f;
  // Each number differs from the vehicle's, so a value taken from the wrong one shows.
  standAt(501.5f, 599.0f, 71.25f, 182.5f);
  tapLogKey();
  EXPECT_EQ(readFile("coordinates.txt"), line("1, 501.5f, 599f, 71.25f, 182.5f"));
}

TEST_F(PositionLog, AnExistingFileKeepsItsLines) {
  const std::string earlier = line("1, 1f, 2f, 3f, 4f") + line("2, 5f, 6f, 7f, 8f");
  writeFile("coordinates.txt", earlier);
  startLogging();
  standAt(10.0f, 20.0f, 30.0f, 40.0f);
  tapLogKey();
  EXPECT_EQ(readFile("coordinates.txt"), earlier + line("1, 10f, 20f, 30f, 40f"));
}

TEST_F(PositionLog, AFailedOpenWritesNothingAndUsesUpItsNumber) {
  startLogging();
  standAt(10.0f, 20.0f, 30.0f, 40.0f);
  // A folder of that name makes opening the file fail; it stays empty, so remove() can clear it
  // before the second tap, which gets number 2.
  std::filesystem::create_directory(folder / "coordinates.txt");
  tapLogKey();
  EXPECT_TRUE(std::filesystem::is_empty(folder / "coordinates.txt"));
  std::filesystem::remove(folder / "coordinates.txt");
  tapLogKey();
  EXPECT_EQ(readFile("coordinates.txt"), line("2, 10f, 20f, 30f, 40f"));
}

TEST_F(PositionLog, TheLogKeyCanBeRebound) {
  // The same name serves in both sections: under CONTROLS it picks the key, under SETTINGS it
  // switches the log on.
  startWithSettings("[CONTROLS]\nWRITE_COORDS=VK_F8\n[SETTINGS]\nWRITE_COORDS=1\n");
  tapLogKey(vk::kF7);
  EXPECT_FALSE(fileExists("coordinates.txt"));
  tapLogKey(vk::kF8);
  EXPECT_EQ(readFile("coordinates.txt"), line("1, 0f, 0f, 0f, 0f"));
}

TEST_F(PositionLog, OffUnlessTheSwitchIsExactlyOne) {
  // The last text puts the 1 under CONTROLS, which must not count as the switch.
  for (const char* ini : {"", "[SETTINGS]\nWRITE_COORDS=0\n", "[SETTINGS]\nWRITE_COORDS=2\n",
                          "[SETTINGS]\nWRITE_COORDS=-1\n", "[CONTROLS]\nWRITE_COORDS=1\n"}) {
    startWithSettings(ini);
    tapLogKey();
    EXPECT_FALSE(fileExists("coordinates.txt")) << ini;
    // Each pass needs a fresh load, as the settings are read only at a start.
    tb::unloadPlugin();
  }
}

}  // namespace
