// Text drawing: the native sequence of one line of menu text, and the status
// line's fixed look and its 2500 ms life, across the tick counter's wrap too.
#include "screen/text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/testbed.h"

namespace {

// Checks text drawing by comparing the testbed's trace, turned into strings here, with the
// expected native calls. Menu text and the status line share styleAndDraw(); menu text adds a
// resolution query in front, while the status line must not make one. The status tests move the
// clock by hand through statusDrawnAt(), which also draws, so the order of their checks is part of
// what they test. Each life test is repeated from several starting ticks, some of which make the
// counter wrap during the message's life.
std::vector<std::string> described() {
  std::vector<std::string> lines;
  for (const auto& call : tb::trace()) lines.push_back(call.describe());
  return lines;
}

// Everything from the font on: the same for menu text and the status line.
std::vector<std::string> styleAndDraw(const std::string& font, const std::string& scale,
                                      const std::string& colour, const std::string& text,
                                      const std::string& position) {
  // The order is part of the check: the string has to be added after the entry begins and before
  // it is drawn. Numbers are passed as text, already in the trace's six-digit form.
  return {"setTextFont(" + font + ")",        "setTextScale(0, " + scale + ")",
          "setTextColour(" + colour + ")",    "setTextCentre(0)",
          "setTextDropShadow(5, 5, 5, 5, 5)", "setTextEdge(0, 0, 0, 0, 0)",
          "beginTextEntry(\"STRING\")",       "addTextString(\"" + text + "\")",
          "drawTextEntry(" + position + ")"};
}

// Takes its own copy of the list, so the caller's sequence stays as it was.
std::vector<std::string> withResolutionQuery(std::vector<std::string> calls) {
  calls.insert(calls.begin(), "getScreenResolution(&, &)");
  return calls;
}

TEST(MenuText, ReadsTheResolutionAtEveryCallAndDrawsAtThePixelPosition) {
  tb::setResolution(1920, 1080);
  drawMenuText("Trovelyn", 40, 20, 0.6f, 1, kWhite);
  // 40 / 1920 gives 0.0208333 and 20 / 1080 gives 0.0185185.
  EXPECT_EQ(described(), withResolutionQuery(styleAndDraw("1", "0.6", "255, 255, 255, 255",
                                                          "Trovelyn", "0.0208333, 0.0185185")));
  const tb::Call draw = tb::trace().back();
  // The described text is rounded to six digits, so the raw arguments are compared as well,
  // exactly.
  EXPECT_EQ(draw.f(0), 40.0f / 1920.0f);
  EXPECT_EQ(draw.f(1), 20.0f / 1080.0f);

  // Nothing is cached: the next line is placed on the new resolution.
  tb::clearTrace();
  tb::setResolution(1280, 720);
  drawMenuText("Teleporter Menu", 60, 80, 0.45f, 0, kHighlight);
  EXPECT_EQ(described(),
            withResolutionQuery(styleAndDraw("0", "0.45", "246, 156, 8, 255", "Teleporter Menu",
                                             "0.046875, 0.111111")));
  EXPECT_EQ(tb::trace().back().f(0), 60.0f / 1280.0f);
  EXPECT_EQ(tb::trace().back().f(1), 80.0f / 720.0f);
}

TEST(MenuText, ColourChannelsAreCutTowardZero) {
  // 246.99 tells cutting from rounding, which would give 247, and -1.5 tells it from rounding
  // down, which would give -2.
  drawMenuText("row", 60, 40, 0.45f, 0, {246.99f, 0.99f, 155.5f, -1.5f});
  const auto colours = tb::callsNamed("setTextColour");
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours[0].describe(), "setTextColour(246, 0, 155, -1)");
}

TEST(MenuText, EmptyTextStillIssuesTheWholeSequence) {
  tb::setResolution(800, 600);
  // An empty string must not cut the call short: the query, the styling and the draw are still
  // expected.
  drawMenuText("", 0, 0, 0.5f, 0, kWhite);
  EXPECT_EQ(described(),
            withResolutionQuery(styleAndDraw("0", "0.5", "255, 255, 255, 255", "", "0, 0")));
}

// What one drawStatusLine call draws: its text, or "" when it draws nothing.
std::string statusDrawnAt(std::uint32_t tick) {
  tb::setTime(tick);
  // Drops the calls of earlier draws, so that an empty trace means this draw made no native call
  // at all.
  tb::clearTrace();
  drawStatusLine();
  if (tb::trace().empty()) return "";
  const auto texts = tb::callsNamed("addTextString");
  EXPECT_EQ(texts.size(), 1u);
  // Natives without a text give "?", so a half-drawn line cannot pass for silence.
  return texts.empty() ? "?" : texts[0].s(0);
}

TEST(StatusLine, DrawsTheTextInItsFixedPlaceWithoutAskingTheResolution) {
  tb::setTime(5000);
  showStatus("No marker set.");
  // Cleared between showing and drawing, so the list below holds the calls of the draw alone.
  tb::clearTrace();
  drawStatusLine();
  EXPECT_EQ(described(),
            styleAndDraw("0", "0.5", "255, 255, 255, 255", "No marker set.", "0.4, 0.85"));
  EXPECT_EQ(tb::trace().back().f(0), 0.4f);
  EXPECT_EQ(tb::trace().back().f(1), 0.85f);
}

TEST(StatusLine, NothingBeforeTheFirstMessage) {
  // At ticks 0 to 2499 a start time left at 0 would look like a message still alive, so elapsed
  // time alone is not enough to decide.
  for (std::uint32_t tick : {0u, 1u, 1000u, 2499u, 0x80000000u, 0xFFFFFFFFu})
    EXPECT_EQ(statusDrawnAt(tick), "") << "tick " << tick;
}

struct Start {
  const char* what;
  std::uint32_t tick;  // of the showStatus call
};

// The second start reaches tick 0 at age 1000, so ages 999, 1000 and 1001 fall on both sides of
// the wrap. From the last tick the wrap comes at age 1.
const Start kStarts[] = {
    {"ordinary", 123456},
    {"1000 ms before the wrap", 0xFFFFFFFFu - 999},
    {"on the last tick", 0xFFFFFFFFu},
    {"at tick 0", 0},
};

void PrintTo(const Start& start, std::ostream* out) { *out << start.what; }

class StatusLife : public ::testing::TestWithParam<Start> {};

TEST_P(StatusLife, LiveFor2500MillisecondsThenGoneForGood) {
  const std::uint32_t t = GetParam().tick;
  tb::setTime(t);
  showStatus("No marker set.");
  // t + age wraps around as unsigned arithmetic does, just like the tick counter.
  for (std::uint32_t age : {0u, 1u, 999u, 1000u, 1001u, 2000u, 2499u})
    EXPECT_EQ(statusDrawnAt(t + age), "No marker set.") << "age " << age;
  // These draws must come before the loop below: there the ticks are again less than 2500 after
  // the start, and only the expiry already seen keeps the line away.
  for (std::uint32_t age : {2500u, 2501u, 5000u})
    EXPECT_EQ(statusDrawnAt(t + age), "") << "age " << age;
  // It does not come back when the counter comes round to the same ticks.
  for (std::uint32_t age : {0xFFFFFFFFu, 0u, 1u, 2499u})
    EXPECT_EQ(statusDrawnAt(t + age), "") << "age " << age << " after a full turn";
}

TEST_P(StatusLife, ASecondMessageReplacesTheFirstAndRestartsTheTime) {
  const std::uint32_t t = GetParam().tick;
  tb::setTime(t);
  showStatus("first");
  EXPECT_EQ(statusDrawnAt(t + 999), "first");
  tb::setTime(t + 1000);
  showStatus("second");
  // Ages count from the first message. The second began at 1000, so 2500 is past the first one's
  // end and 3499 is the second's last visible millisecond, 2499 after its start.
  for (std::uint32_t age : {1000u, 2500u, 3499u})
    EXPECT_EQ(statusDrawnAt(t + age), "second") << "age " << age;
  EXPECT_EQ(statusDrawnAt(t + 3500), "");
}

TEST_P(StatusLife, AMessageAfterAnExpiredOneIsShownAgain) {
  const std::uint32_t t = GetParam().tick;
  tb::setTime(t);
  showStatus("first");
  // Draws once after the end, so the next message has to revive a line already expired.
  EXPECT_EQ(statusDrawnAt(t + 2600), "");
  tb::setTime(t + 3000);
  showStatus("again");
  EXPECT_EQ(statusDrawnAt(t + 3000), "again");
  EXPECT_EQ(statusDrawnAt(t + 5499), "again");
  EXPECT_EQ(statusDrawnAt(t + 5500), "");
}

// Named by index, start0 and so on, because the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(Starts, StatusLife, ::testing::ValuesIn(kStarts),
                         [](const auto& param) { return "start" + std::to_string(param.index); });

}  // namespace
