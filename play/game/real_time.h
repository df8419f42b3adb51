// The game's clock in real time: each frame lasts as long as the wall clock
// says since the last one, in whole milliseconds, the part of a millisecond
// not yet counted carrying over to the next frame, so that the game's tick
// keeps to the wall clock; after a stall it jumps at most kMaxRealFrameMs. A
// pause stops it, and a resume starts it again from that moment. The wall
// clock's moments are given by the caller (the server: steady_clock; the
// tests: a clock they move).
#pragma once

#include <chrono>
#include <cstdint>

namespace game {

using WallClock = std::chrono::steady_clock;

constexpr std::uint32_t kMaxRealFrameMs = 250;

struct RealTime {
  WallClock::time_point counted{};  // the moment the frames so far add up to
  bool paused = false;
};

// A new game: its frames are counted from now.
void startRealTime(RealTime& clock, WallClock::time_point now);
void pauseRealTime(RealTime& clock, bool pause, WallClock::time_point now);
// The length of the frame that runs now, at least 1 ms; 0 while paused (no frame).
std::uint32_t takeFrameMs(RealTime& clock, WallClock::time_point now);
// How far the game's clock is behind the wall clock now: where a key
// arriving now falls between two frames.
std::uint32_t msNotCounted(const RealTime& clock, WallClock::time_point now);

}  // namespace game
