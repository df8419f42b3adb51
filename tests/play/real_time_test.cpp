// The game's clock in real time against a wall clock that the test moves:
// the frames' lengths, run on the testbed's clock as the game process runs
// them, keep the game's tick to the wall clock, and a pause adds nothing.
#include "real_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "core/testbed.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// The game as the server and the game process run it in real time: the
// server asks the clock for each frame's length, the game runs the frame on
// the testbed's clock.

struct Game {
  game::RealTime clock;
  game::WallClock::time_point wall{};  // the test's wall clock
  std::int64_t beats = 0;              // of the wall clock's beat, since the last jump
  game::WallClock::time_point beatFrom{};
  std::uint32_t firstTick = 1000;

  Game() {
    tb::setTime(firstTick);
    game::startRealTime(clock, wall);
  }

  // The wall clock moves to its next beat of hz a second (16.666... ms at
  // 60, to the nanosecond, with no rounding that adds up), then the server
  // runs the frame it asks for; 0 when it asks for none.
  std::uint32_t frameAtBeat(std::int64_t hz = 60) {
    ++beats;
    wall = beatFrom + nanoseconds(beats * 1000000000 / hz);
    return runFrame();
  }
  std::uint32_t frameAfter(nanoseconds step) {
    wall += step;
    beatFrom = wall;
    beats = 0;
    return runFrame();
  }
  std::uint32_t runFrame() {
    const std::uint32_t ms = game::takeFrameMs(clock, wall);
    if (ms == 0) return 0;
    tb::setFrameStep(ms);
    tb::runFrames(1);
    return ms;
  }

  std::int64_t ticksRun() const { return tb::now() - firstTick; }
  std::int64_t wallMs() const {
    return std::chrono::duration_cast<milliseconds>(wall.time_since_epoch()).count();
  }
};

// At every frame the tick is where the wall clock is, to the whole millisecond.
TEST(RealTime, SixHundredFramesAdvanceTheTickAsFarAsTheWallClock) {
  const struct {
    std::int64_t hz;
    std::int64_t ms;  // 600 frames' worth
  } beats[] = {{60, 10000}, {144, 4166}, {30, 20000}, {59, 10169}};
  for (const auto& beat : beats) {
    Game game;
    for (int frame = 1; frame <= 600; ++frame) {
      game.frameAtBeat(beat.hz);
      ASSERT_EQ(game.ticksRun(), game.wallMs()) << beat.hz << " Hz, frame " << frame;
    }
    EXPECT_EQ(game.ticksRun(), beat.ms) << beat.hz << " Hz";
  }
}

TEST(RealTime, APauseAndAResumeAddNothing) {
  Game game;
  for (int frame = 0; frame < 300; ++frame) game.frameAtBeat();
  EXPECT_EQ(game.ticksRun(), 5000);

  game::pauseRealTime(game.clock, true, game.wall);
  for (int frame = 0; frame < 600; ++frame) EXPECT_EQ(game.frameAtBeat(), 0u);
  game.beatFrom += std::chrono::seconds(7);  // a long pause, past the stall's limit
  game.wall += std::chrono::seconds(7);
  EXPECT_EQ(game::msNotCounted(game.clock, game.wall), game::kMaxRealFrameMs);
  game::pauseRealTime(game.clock, false, game.wall);
  EXPECT_EQ(game::msNotCounted(game.clock, game.wall), 0u) << "a key just after the resume";

  EXPECT_EQ(game.frameAtBeat(), 16u) << "the first frame after the resume";
  for (int frame = 1; frame < 300; ++frame) game.frameAtBeat();
  EXPECT_EQ(game.ticksRun(), 10000);

  // Pausing twice, or resuming a clock that runs, moves nothing either.
  game::pauseRealTime(game.clock, false, game.wall + milliseconds(5));
  game::pauseRealTime(game.clock, true, game.wall);
  game::pauseRealTime(game.clock, true, game.wall + milliseconds(40));
  game.beatFrom += milliseconds(40);
  game.wall += milliseconds(40);
  game::pauseRealTime(game.clock, false, game.wall);
  for (int frame = 0; frame < 60; ++frame) game.frameAtBeat();
  EXPECT_EQ(game.ticksRun(), 11000);
}

TEST(RealTime, AStallJumpsAtMostTheLimitAndTheClockGoesOnFromThere) {
  Game game;
  game.frameAtBeat();
  EXPECT_EQ(game.frameAfter(std::chrono::seconds(3)), game::kMaxRealFrameMs);
  EXPECT_EQ(game.frameAtBeat(), 16u);
  EXPECT_EQ(game.ticksRun(), 16 + std::int64_t{game::kMaxRealFrameMs} + 16);
  // A key between two frames falls where the wall clock is, to the millisecond.
  game.wall += microseconds(9700);
  EXPECT_EQ(game::msNotCounted(game.clock, game.wall), 10u);  // 0.67 ms carried over, then 9.7
}

}  // namespace
