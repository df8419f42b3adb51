/*
 * Runs the testbed game on a thread of its own and gives other threads two ways in: work queued
 * through runOnGame, and a JSON snapshot behind its own mutex. The game thread alternates between
 * draining the queue and, in real time, running about 60 frames a second; in stepped mode frames
 * come from stepGame. publishState rebuilds the snapshot and raises its version, which wakes
 * readers in waitForState. stepGame, pauseGame and publishState touch unguarded game state, so
 * they belong on the game thread.
 */
#include "game_thread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "input/settings.h"
#include "state_json.h"

namespace web {
namespace {

using Clock = std::chrono::steady_clock;

// Game thread only.
bool stepped = false;
bool paused = false;
std::uint64_t steppedFrames = 0;
Clock::time_point lastFrameWall;
Clock::time_point nextDeadline;
std::vector<tb::Call> frameCalls;  // the latest frame's, kept until the next frame
std::vector<std::string> logLines;
std::filesystem::file_time_type logWritten;
std::uintmax_t logSize = 0;

// Shared with the HTTP threads.
std::mutex queueMutex;
std::condition_variable queueChanged;
// Pointers to copies on the waiting callers' stacks. An entry stays queued until its work has run,
// since its disappearance is what lets the caller return.
std::deque<std::function<void()>*> queue;
bool stopping = false;
std::thread gameThread;

std::mutex stateMutex;
std::condition_variable stateChanged;
std::string state;
std::uint64_t stateVersion = 0;
bool restarting = false;

constexpr auto kFrame = std::chrono::microseconds(1000000 / 60);
constexpr std::uint32_t kMaxRealFrameMs = 250;  // after a stall the clock jumps at most this far

std::uint32_t msSince(Clock::time_point from) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
  return static_cast<std::uint32_t>(ms < 0 ? 0 : ms > kMaxRealFrameMs ? kMaxRealFrameMs : ms);
}

// Read again only when the plugin has written to it.
void refreshLog() {
  std::error_code failed;
  const auto size = std::filesystem::file_size("coordinates.txt", failed);
  if (failed) {
    logLines.clear();
    logSize = 0;
    return;
  }
  const auto written = std::filesystem::last_write_time("coordinates.txt", failed);
  if (size == logSize && written == logWritten) return;
  logSize = size;
  logWritten = written;
  logLines.clear();
  std::ifstream file("coordinates.txt", std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    logLines.push_back(line);
  }
}

// The trace keeps only the latest frame's calls, so it does not grow while the game runs.
void runFrame() {
  tb::runFrames(1);
  frameCalls = tb::trace();
  tb::clearTrace();
}

// Stepped frames keep to 60 a second on the virtual clock: 16 or 17 ms, 1000 ms in 60 frames.
void runSteppedFrame() {
  // For k = 0, 1, 2, 3 this gives 0, 16, 33, 50, so the first steps are 16, 17 and 17 ms;
  // differences of rounded totals keep the error from adding up.
  const auto at = [](std::uint64_t k) { return static_cast<std::uint32_t>(k * 1000 / 60); };
  tb::setFrameStep(at(steppedFrames + 1) - at(steppedFrames));
  ++steppedFrames;
  runFrame();
}

// The part of a millisecond not yet counted carries over, so the clock keeps
// to the wall clock; after a stall it jumps at most kMaxRealFrameMs.
void runRealFrame() {
  const std::uint32_t ms = msSince(lastFrameWall);
  // An elapsed 16.7 ms counts as 16 and leaves 0.7 ms for the next frame. At the cap the remainder
  // is dropped by starting afresh from now.
  if (ms == kMaxRealFrameMs)
    lastFrameWall = Clock::now();
  else
    lastFrameWall += std::chrono::milliseconds(ms);
  tb::setFrameStep(ms);
  runFrame();
}

// Enters and leaves with the lock held but releases it while work runs, so others can queue
// meanwhile. Work must not call runOnGame: the game thread would wait for itself.
void runQueued(std::unique_lock<std::mutex>& lock) {
  while (!queue.empty()) {
    std::function<void()>* work = queue.front();
    lock.unlock();
    (*work)();
    lock.lock();
    queue.pop_front();
    queueChanged.notify_all();
  }
}

void gameMain() {
  tb::loadPlugin();
  frameCalls = tb::trace();
  tb::clearTrace();
  publishState();
  lastFrameWall = Clock::now();
  nextDeadline = lastFrameWall + kFrame;
  std::unique_lock<std::mutex> lock(queueMutex);
  while (!stopping) {
    const bool realTime = !stepped && !paused;
    if (realTime)
      queueChanged.wait_until(lock, nextDeadline, [] { return stopping || !queue.empty(); });
    else
      queueChanged.wait(lock, [] { return stopping || !queue.empty(); });
    runQueued(lock);
    // The wait may have ended early for queued work, and that work may have paused the game, so
    // both are checked again before a frame runs.
    if (stopping || stepped || paused || Clock::now() < nextDeadline) continue;
    lock.unlock();
    runRealFrame();
    publishState();
    lock.lock();
    nextDeadline += kFrame;
    if (nextDeadline < Clock::now()) nextDeadline = Clock::now() + kFrame;  // fell behind: no catching up
  }
}

}  // namespace

void startGame(bool steppedMode) {
  stepped = steppedMode;
  gameThread = std::thread(gameMain);
}

void stopGame() {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    stopping = true;
    queueChanged.notify_all();
  }
  if (gameThread.joinable()) gameThread.join();
}

// Blocks until the game thread has run the work; a call made once stopping is set returns without
// running it.
void runOnGame(const std::function<void()>& work) {
  std::function<void()> copy = work;
  std::unique_lock<std::mutex> lock(queueMutex);
  if (stopping) return;
  queue.push_back(&copy);
  queueChanged.notify_all();
  queueChanged.wait(lock, [&copy] {
    for (const auto* queued : queue)
      if (queued == &copy) return false;
    return true;
  });
}

// A frame count takes precedence over a duration, which is rounded up to whole frames: with steps
// of 16, 17 and 17 ms, a request for 40 ms runs three and covers 50.
void stepGame(const StepRequest& step) {
  const std::uint32_t start = tb::now();
  if (step.frames > 0) {
    for (std::uint32_t k = 0; k < step.frames; ++k) runSteppedFrame();
  } else {
    while (tb::now() - start < step.ms) runSteppedFrame();
  }
  publishState();
}

void pauseGame(bool pause) {
  if (paused && !pause) {
    lastFrameWall = Clock::now();  // the clock stood still while paused
    nextDeadline = lastFrameWall + kFrame;
  }
  paused = pause;
  publishState();
}

bool gamePaused() { return paused; }
bool gameStepped() { return stepped; }

// In real time the wall time since the last counted frame is added, so a key pressed between
// frames gets its own tick, at most 250 ms ahead.
std::uint32_t keyTick() {
  if (stepped || paused) return tb::now();
  return tb::now() + msSince(lastFrameWall);
}

void publishState() {
  refreshLog();
  const FrameView view{tb::frameNumber(), tb::now(), paused, stepped, tb::world(), tb::screen(),
                       frameCalls, logLines, settings};
  std::string text = stateJson(view);
  std::lock_guard<std::mutex> lock(stateMutex);
  state = std::move(text);
  ++stateVersion;
  stateChanged.notify_all();
}

std::string latestState() {
  std::lock_guard<std::mutex> lock(stateMutex);
  return state;
}

// Returns false on timeout or restart, leaving both arguments as they were. Success hands out the
// newest snapshot, so a slow reader skips those in between.
bool waitForState(std::uint64_t& version, std::string& latest, int timeoutMs) {
  std::unique_lock<std::mutex> lock(stateMutex);
  const bool newer = stateChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                           [&version] { return restarting || stateVersion > version; });
  if (!newer || restarting) return false;
  version = stateVersion;
  latest = state;
  return true;
}

void announceRestart() {
  std::lock_guard<std::mutex> lock(stateMutex);
  restarting = true;
  stateChanged.notify_all();
}

bool restartAnnounced() {
  std::lock_guard<std::mutex> lock(stateMutex);
  return restarting;
}

}  // namespace web
