#include "game_client.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "game_process.h"
#include "log_file.h"
#include "session.h"

namespace web {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Game thread only, once started.
GameOptions options;
std::vector<std::string> command;
std::string dir;
GameProcess process;
bool alive = false;
bool paused = false;
KeySpacing keySpacing;  // the page's spacing of the keys so far
std::uint64_t steppedFrames = 0;
std::string lastState;  // the child's latest state, as it sent it
std::uint32_t lastTick = 0;
Clock::time_point lastFrameWall;
Clock::time_point nextDeadline;
Session session;
std::string catalogue;

// Shared with the HTTP threads.
std::mutex queueMutex;
std::condition_variable queueChanged;
std::deque<std::function<void()>*> queue;
bool stopping = false;
std::thread gameThread;

std::mutex stateMutex;
std::condition_variable stateChanged;
std::string published;
std::uint64_t stateVersion = 0;
std::uint64_t restartCount = 0;

constexpr auto kFrame = std::chrono::microseconds(1000000 / 60);
constexpr int kMaxLateFrames = 2;
constexpr std::uint32_t kMaxRealFrameMs = 250;  // after a stall the clock jumps at most this far

std::uint32_t msSince(Clock::time_point from) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
  return static_cast<std::uint32_t>(ms < 0 ? 0 : ms > kMaxRealFrameMs ? kMaxRealFrameMs : ms);
}

std::uint32_t gameTick() { return lastTick; }

std::string readText(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The game's state with what only the server knows put in front.
void publish() {
  std::string text = std::string("{\"host\":\"") + (options.wine ? "wine" : "linux") + "\",\"paused\":" +
                     (paused ? "true" : "false") + ",\"stepped\":" + (options.stepped ? "true" : "false") +
                     "," + lastState.substr(1);
  std::lock_guard<std::mutex> lock(stateMutex);
  published = std::move(text);
  ++stateVersion;
  stateChanged.notify_all();
}

// The child's answer to one command; false (and the game marked gone) once it has ended.
bool askText(const json& line, std::string& answer) {
  alive = alive && askGame(process, line.dump(), answer);
  return alive;
}

bool ask(const json& line, json& answer) {
  std::string text;
  if (!askText(line, text)) return false;
  answer = json::parse(text, nullptr, false);
  return true;
}

// A state from the game becomes the latest; observable is its part past the frame and tick.
bool takeState(const std::string& line, std::string& observable) {
  std::uint64_t frame = 0;
  if (!splitState(line, frame, lastTick, observable)) return false;
  lastState = line;
  publish();
  return true;
}

bool takeState(const std::string& line) {
  std::string observable;
  return takeState(line, observable);
}

bool runFrame(std::uint32_t ms) {
  std::string state, observable;
  if (!askText({{"do", "frame"}, {"ms", ms}}, state) || !takeState(state, observable)) return false;
  recordFrame(session, ms, observable);
  return true;
}

// Stepped frames keep to 60 a second on the virtual clock: 16 or 17 ms, 1000 ms in 60 frames.
bool runSteppedFrame() {
  const auto at = [](std::uint64_t k) { return static_cast<std::uint32_t>(k * 1000 / 60); };
  const std::uint32_t ms = at(steppedFrames + 1) - at(steppedFrames);
  ++steppedFrames;
  return runFrame(ms);
}

// The part of a millisecond not yet counted carries over, so the clock keeps
// to the wall clock; after a stall it jumps at most kMaxRealFrameMs.
void runRealFrame() {
  std::uint32_t ms = msSince(lastFrameWall);
  if (ms == kMaxRealFrameMs)
    lastFrameWall = Clock::now();
  else
    lastFrameWall += std::chrono::milliseconds(ms);
  if (ms == 0) ms = 1;
  runFrame(ms);
}

// The tick a key arriving now is given: the moment between two frames at which it came.
std::uint32_t tickForKeyArrivingNow() {
  if (options.stepped || paused) return gameTick();
  return gameTick() + msSince(lastFrameWall);
}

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
  lastFrameWall = Clock::now();
  nextDeadline = lastFrameWall + kFrame;
  std::unique_lock<std::mutex> lock(queueMutex);
  while (!stopping) {
    const bool realTime = alive && !options.stepped && !paused;
    if (realTime)
      queueChanged.wait_until(lock, nextDeadline, [] { return stopping || !queue.empty(); });
    else
      queueChanged.wait(lock, [] { return stopping || !queue.empty(); });
    runQueued(lock);
    if (stopping || !alive || options.stepped || paused || Clock::now() < nextDeadline) continue;
    lock.unlock();
    runRealFrame();
    lock.lock();
    // A frame or two late (a busy machine) keeps the beat; further behind, no catching up.
    nextDeadline += kFrame;
    if (nextDeadline + kMaxLateFrames * kFrame < Clock::now()) nextDeadline = Clock::now() + kFrame;
  }
}

// Runs work on the game thread between two frames and waits for it.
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

// Work that needs the child: Gone when it has ended.
GameAnswer withGame(const std::function<GameAnswer()>& work) {
  GameAnswer answer = GameAnswer::Gone;
  runOnGame([&] {
    if (alive) answer = work();
  });
  return answer;
}

}  // namespace

bool startGame(const GameOptions& chosen, std::string& error) {
  options = chosen;
  command = gameCommand(options.wine, options.game);
  dir = std::filesystem::current_path().string();
  std::string first;
  if (!startGameProcess(process, command, dir, first, error)) return false;
  alive = true;
  json answer;
  std::string observable;
  if (!takeState(first, observable) || !ask({{"do", "catalogue"}}, answer)) {
    error = "the game's first answers were not what it should send";
    stopGameProcess(process);
    return false;
  }
  catalogue = answer.dump();
  beginSession(session, options.wine ? "wine" : "linux", readText("trovelyn.ini"),
               readLogLines("coordinates.txt"));
  gameThread = std::thread(gameMain);
  return true;
}

void stopGame() {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    stopping = true;
    queueChanged.notify_all();
  }
  if (gameThread.joinable()) gameThread.join();
  stopGameProcess(process);
}

GameAnswer sendKey(const KeyEvent& event, const KeyMessageParts& message, std::uint32_t& tick) {
  return withGame([&] {
    const KeyClock clock = options.stepped ? KeyClock::Stepped : paused ? KeyClock::Paused : KeyClock::Running;
    tick = keyEventTick(keySpacing, event, clock, gameTick(), tickForKeyArrivingNow());
    const json key = {{"do", "key"}, {"tick", tick}, {"vk", message.vk}, {"up", message.up},
                      {"wasDown", message.wasDown}, {"alt", message.alt}};
    json answer;
    if (!ask(key, answer)) return GameAnswer::Gone;
    recordInput(session, key);
    return GameAnswer::Done;
  });
}

GameAnswer stepGame(const StepRequest& step) {
  return withGame([&] {
    if (!options.stepped && !paused) return GameAnswer::RealTime;
    const std::uint32_t start = gameTick();
    if (step.frames > 0) {
      for (std::uint32_t k = 0; k < step.frames; ++k)
        if (!runSteppedFrame()) return GameAnswer::Gone;
    } else {
      while (gameTick() - start < step.ms)
        if (!runSteppedFrame()) return GameAnswer::Gone;
    }
    return GameAnswer::Done;
  });
}

GameAnswer pauseGame(bool pause) {
  return withGame([pause] {
    if (paused && !pause) {
      lastFrameWall = Clock::now();  // the clock stood still while paused
      nextDeadline = lastFrameWall + kFrame;
    }
    paused = pause;
    publish();
    return GameAnswer::Done;
  });
}

GameAnswer changeGame(const json& change) {
  return withGame([&] {
    std::string state;
    if (!askText(change, state)) return GameAnswer::Gone;
    recordInput(session, change);
    takeState(state);
    return GameAnswer::Done;
  });
}

GameAnswer effectiveSettings(json& effective) {
  return withGame([&] {
    json answer;
    if (!ask({{"do", "settings"}}, answer)) return GameAnswer::Gone;
    effective = answer.value("effective", json::object());
    return GameAnswer::Done;
  });
}

GameAnswer restartGame() {
  return withGame([] {
    {
      std::lock_guard<std::mutex> lock(stateMutex);
      ++restartCount;
      stateChanged.notify_all();
    }
    std::string state, error;
    alive = restartGameProcess(process, command, dir, state, error);
    if (!alive) {
      std::fprintf(stderr, "trovelyn-web: the game did not restart: %s\n", error.c_str());
      return GameAnswer::Gone;
    }
    recordRestart(session, readText("trovelyn.ini"));
    takeState(state);
    return GameAnswer::Done;
  });
}

std::string gameCatalogue() { return catalogue; }

std::string sessionText() {
  std::string text;
  runOnGame([&text] { text = sessionJson(session); });
  return text;
}

std::string latestState() {
  std::lock_guard<std::mutex> lock(stateMutex);
  return published;
}

std::uint64_t restartsSoFar() {
  std::lock_guard<std::mutex> lock(stateMutex);
  return restartCount;
}

GameEvent waitForEvent(std::uint64_t& version, std::uint64_t& restarts, std::string& state, int timeoutMs) {
  std::unique_lock<std::mutex> lock(stateMutex);
  stateChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                        [&] { return restartCount > restarts || stateVersion > version; });
  if (restartCount > restarts) {
    restarts = restartCount;
    return GameEvent::Restart;
  }
  if (stateVersion <= version) return GameEvent::Quiet;
  version = stateVersion;
  state = published;
  return GameEvent::Frame;
}

}  // namespace web
