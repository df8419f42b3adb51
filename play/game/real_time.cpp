/*
 * Measures frame lengths by moving one mark, counted, along the wall clock; startRealTime has to
 * set it before the first frame.
 */
#include "real_time.h"

namespace game {

void startRealTime(RealTime& clock, WallClock::time_point now) { clock.counted = now; }

void pauseRealTime(RealTime& clock, bool pause, WallClock::time_point now) {
  if (clock.paused && !pause) clock.counted = now;  // the clock stood still while paused
  clock.paused = pause;
}

std::uint32_t msNotCounted(const RealTime& clock, WallClock::time_point now) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - clock.counted).count();
  return static_cast<std::uint32_t>(ms < 0 ? 0 : ms > kMaxRealFrameMs ? kMaxRealFrameMs : ms);
}

std::uint32_t takeFrameMs(RealTime& clock, WallClock::time_point now) {
  if (clock.paused) return 0;
  const std::uint32_t ms = msNotCounted(clock, now);
  // A stall's excess is dropped; otherwise only whole milliseconds are used up, so 16.7 ms gives
  // 16 and leaves 0.7 for the next frame.
  if (ms == kMaxRealFrameMs)
    clock.counted = now;
  else
    clock.counted += std::chrono::milliseconds(ms);
  return ms == 0 ? 1 : ms;
}

}  // namespace game
