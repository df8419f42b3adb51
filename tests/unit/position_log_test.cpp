// The position log's line format and its switch and key handling. What lands
// in the file is shown by the behaviour tests, on the real DLL too.
#include "movement/position_log.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <ostream>
#include <string>

#include "core/testbed.h"
#include "input/keyboard.h"
#include "input/settings.h"
#include "movement/log_line.h"
#include "support/fixture.h"

namespace {

std::string lineFor(std::uint32_t n, float x, float y, float z, float heading) {
  char line[kLogLineCapacity];
  const std::size_t length = formatLogLine(line, n, x, y, z, heading);
  return std::string(line, length);
}

struct Value {
  float value;
  const char* text;
};

void PrintTo(const Value& value, std::ostream* out) { *out << value.text; }

// %g with six significant digits, and three exponent digits whatever the
// C runtime would print.
const Value kValues[] = {
    {-1215.87f, "-1215.87"},
    {95.717f, "95.717"},
    {30.0f, "30"},
    {0.0f, "0"},
    {-0.0f, "-0"},
    {0.1f, "0.1"},  // widened to 0.100000001490116...
    {-0.5f, "-0.5"},
    {1234.5678f, "1234.57"},  // rounded to six digits
    {-3496.0349f, "-3496.03"},
    {123456.7f, "123457"},
    {999999.0f, "999999"},
    {999999.5f, "1e+006"},  // rounding carries it to the exponent form
    {1500000.0f, "1.5e+006"},
    {15000000.0f, "1.5e+007"},
    {-98765432.0f, "-9.87654e+007"},
    {FLT_MAX, "3.40282e+038"},
    {0.0001f, "0.0001"},  // just below 1e-4 as a float, 1e-4 once rounded
    {0.00012345678f, "0.000123457"},
    {0.00001234f, "1.234e-005"},
    {-2.5e-7f, "-2.5e-007"},
    {FLT_MIN, "1.17549e-038"},
    {1e-40f, "9.99995e-041"},  // a denormal
};

class LogValue : public ::testing::TestWithParam<Value> {};

TEST_P(LogValue, PrintsInGeneralNotationWithSixDigits) {
  const Value& value = GetParam();
  const std::string text = value.text;
  EXPECT_EQ(lineFor(7, value.value, 0.0f, 0.0f, 0.0f), "7, " + text + "f, 0f, 0f, 0f\n");
  EXPECT_EQ(lineFor(7, 1.0f, 2.0f, 3.0f, value.value), "7, 1f, 2f, 3f, " + text + "f\n");
}

INSTANTIATE_TEST_SUITE_P(Values, LogValue, ::testing::ValuesIn(kValues));

TEST(LogLine, PiecesInOrder) {
  EXPECT_EQ(lineFor(1, -1215.87f, -3496.03f, 13.9402f, 95.717f),
            "1, -1215.87f, -3496.03f, 13.9402f, 95.717f\n");
  EXPECT_EQ(lineFor(4294967295u, -9.87654e+37f, -9.87654e+37f, -9.87654e+37f, -1.17549e-38f),
            "4294967295, -9.87654e+037f, -9.87654e+037f, -9.87654e+037f, -1.17549e-038f\n");
}

// Calls the log directly: it never yields.
class LogSwitch : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    settings.logKey = kLogKey;
    tb::setTime(10000);
    tb::world().ped.position = {1.0f, 2.0f, 3.0f};
  }
  static void tapLogKey() {
    handleKeyboardEvent(kLogKey, 1, 0x41, 0, 0, 0, 0);
    handleKeyboardEvent(kLogKey, 1, 0x41, 0, 0, 1, 1);
  }
  static constexpr std::uint32_t kLogKey = 0x76;
};

TEST_F(LogSwitch, AnythingButOneWritesNothingAndLeavesTheTapForOthers) {
  for (std::int32_t value : {0, 2, -1, 0x101}) {
    settings.logEnabled = value;
    tapLogKey();
    tb::clearTrace();
    logPositionOnHotKey();
    EXPECT_TRUE(tb::trace().empty()) << value;
    EXPECT_TRUE(keyTapped(kLogKey)) << value;
    EXPECT_EQ(keySlots[kLogKey].lastEventTime.load(), 10000u) << value;
    EXPECT_FALSE(fileExists("coordinates.txt")) << value;
  }
}

TEST_F(LogSwitch, OneTapIsConsumedByTheFirstPoll) {
  settings.logEnabled = 1;
  tapLogKey();
  logPositionOnHotKey();
  EXPECT_EQ(keySlots[kLogKey].lastEventTime.load(), 0u);
  EXPECT_EQ(keySlots[kLogKey].released.load(), 0);
  logPositionOnHotKey();  // the same frame's second poll
  tb::setTime(10050);
  logPositionOnHotKey();
  EXPECT_EQ(readFile("coordinates.txt"), "1, 1f, 2f, 3f, 0f\n");
}

TEST_F(LogSwitch, WithoutATapNothingIsAsked) {
  settings.logEnabled = 1;
  handleKeyboardEvent(kLogKey, 1, 0x41, 0, 0, 0, 0);  // down, not yet up
  logPositionOnHotKey();
  tapLogKey();
  tb::setTime(10100);  // the tap has lapsed
  tb::clearTrace();
  logPositionOnHotKey();
  EXPECT_TRUE(tb::trace().empty());
  EXPECT_FALSE(fileExists("coordinates.txt"));
}

TEST_F(LogSwitch, AsksForThePedsOwnPlaceAndHeading) {
  settings.logEnabled = 1;
  tapLogKey();
  tb::clearTrace();
  logPositionOnHotKey();
  EXPECT_EQ(tb::describeTrace(), (std::vector<std::string>{"playerPed()", "getEntityPosition(1, 1)",
                                                           "getEntityHeading(1)"}));
}

}  // namespace
