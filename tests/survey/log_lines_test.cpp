// Reading the position log's lines and their numbers as the plugin writes them.
#include "log_lines.h"

#include <gtest/gtest.h>

#include "number_text.h"

namespace {

struct NumberCase {
  const char* text;
  bool accepted;
};

// A point needs digits on both sides and an exponent needs digits after its sign. The largest
// float is about 3.4028e+38, so 3.4e+038 fits and 3.5e+038 is refused. Forms that strtof would
// take, such as inf, 0x10 or a leading blank, are refused as well.
const NumberCase kNumbers[] = {
    {"30", true},   {"-0.5", true}, {"1234.57", true},  {"1.5e+007", true},  {"-2.5e-007", true},
    {"0", true},    {"-0", true},   {"", false},        {"-", false},        {"5.", false},
    {".5", false},  {"+1", false},  {"inf", false},     {"nan", false},      {"1e", false},
    {"1e+", false}, {"1,5", false}, {"3.4e+038", true}, {"3.5e+038", false}, {"0x10", false},
    {" 1", false},  {"1 ", false},
};

TEST(NumberText, AcceptsWhatTheLogWritesAndNothingElse) {
  for (const NumberCase& c : kNumbers) {
    float value = 0;
    EXPECT_EQ(parseNumberText(c.text, value), c.accepted) << '"' << c.text << '"';
  }
}

// The comparison is exact, so a result one float away from the literal fails.
TEST(NumberText, ReadsTheNearestFloatAsTheCompilerDoes) {
  float value = 0;
  ASSERT_TRUE(parseNumberText("-1215.87", value));
  EXPECT_EQ(value, -1215.87f);
  ASSERT_TRUE(parseNumberText("1.234e-005", value));
  EXPECT_EQ(value, 1.234e-005f);
}

TEST(LogLines, ReadsLfAndCrLfLinesWithAnyRunningNumbers) {
  // Numbering restarts at each load of the plugin; blank lines, spaces and
  // tabs only too, are skipped.
  const char* log =
      "7, -1215.87f, -3496.03f, 13.9402f, 95.717f\r\n"
      " \t \r\n"
      "1, 30f, -7f, 1.5e+007f, 1.234e-005f\n"
      "1, 1f, 2f, 3f, 4f";
  // Three positions come out of four lines. fileLine still counts the blank one, which gives 1, 3
  // and 4, and the last line is read although it has no line end.
  std::vector<LoggedPosition> lines;
  std::string error;
  ASSERT_TRUE(parseLog(log, lines, error)) << error;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].fileLine, 1);
  EXPECT_EQ(lines[1].fileLine, 3);
  EXPECT_EQ(lines[2].fileLine, 4);
  // text holds the digits without their f and value the float read from them; both run x, y, z,
  // heading, so index 3 is the heading.
  EXPECT_EQ(lines[0].text[3], "95.717");
  EXPECT_EQ(lines[0].value[0], -1215.87f);
  EXPECT_EQ(lines[1].text[0], "30");
  EXPECT_EQ(lines[1].text[2], "1.5e+007");
  EXPECT_EQ(lines[1].value[3], 1.234e-005f);
}

struct MalformedCase {
  const char* line;
  const char* why;
};

// One CR before the line feed belongs to the line end, so in the case with two the first is left
// over as text after the heading. A missing f is reported as a bad number on x but as a missing
// "f" on the heading.
const MalformedCase kMalformed[] = {
    {"-1, 1f, 2f, 3f, 4f", "it does not start with a line number"},
    {"1 1f, 2f, 3f, 4f", "expected \", \" before x"},
    {"1, 1f, 2f, 3f", "expected \", \" before the heading"},
    {"1,1f, 2f, 3f, 4f", "expected \", \" before x"},
    {"1, 1, 2f, 3f, 4f", "x is not a number"},
    {"1, 1f, 2f, 3f, 4", "expected \"f\" after the heading"},
    {"1, 1f, zf, 3f, 4f", "y is not a number"},
    {"1, 1f, 2f, 3f, 4f 5", "text after the heading"},
    {"1, 1f, 2f, 3f, 4f\r\r", "text after the heading"},
    {"1, 1f, 2f, nanf, 4f", "z is not a number"},
};

TEST(LogLines, AMalformedLineIsNamedWithItsNumberAndWhy) {
  for (const MalformedCase& c : kMalformed) {
    std::vector<LoggedPosition> lines;
    std::string error;
    // A good line and a blank one come first, so the bad line is number 3 only if blank lines are
    // counted.
    const std::string log = std::string("1, 5f, 6f, 7f, 8f\n\n") + c.line + "\n";
    EXPECT_FALSE(parseLog(log, lines, error)) << c.line;
    EXPECT_EQ(error,
              std::string("line 3: malformed (") + c.why + "); expected \"N, Xf, Yf, Zf, Hf\"")
        << c.line;
  }
}

}  // namespace
