// Clock, frames and the script scheduler.
#include <atomic>
#include <cstdio>

#include "internal.h"

namespace tb {
namespace {

// Atomic because a test may drive the keyboard handler (which reads the
// tick) from a thread of its own while frames run.
std::atomic<std::uint32_t> clockTick{1000};
std::uint32_t frameStep = 10;
std::uint64_t frames = 0;

ScriptFn registeredScript = nullptr;
void* registeredModule = nullptr;
bool scriptStarted = false;
std::uint32_t waitStart = 0;
std::uint32_t waitMs = 0;
KeyboardHandlerFn registeredHandler = nullptr;
bool loaded = false;
void* loadedModule = nullptr;

// Unsigned subtraction holds across the wrap: a wait begun at 0xFFFFFFF8 with the clock now at 2
// has lasted 10 ms.
bool waitOver() { return waitMs == 0 || now() - waitStart >= waitMs; }

void advanceClockTo(std::uint32_t tick) {
  // Keys go first, because delivering them moves the clock to each message's own time; the store
  // then brings it to the frame's end.
  detail::deliverKeysUntil(tick);
  clockTick.store(tick, std::memory_order_relaxed);
}

}  // namespace

std::uint32_t now() { return clockTick.load(std::memory_order_relaxed); }
void setTime(std::uint32_t tick) { clockTick.store(tick, std::memory_order_relaxed); }
// A step of 0 would freeze the clock and leave runFor looping for ever, so it becomes 1.
void setFrameStep(std::uint32_t ms) { frameStep = ms == 0 ? 1 : ms; }
std::uint64_t frameNumber() { return frames; }

void loadPlugin() {
  if (loaded) return;
  loadedModule = detail::attachPlugin();
  loaded = true;
  if (registeredModule != loadedModule && registeredScript)
    reportError("scriptRegister was given a module handle other than the plugin's own");
}

void unloadPlugin() {
  if (!loaded) return;
  detail::detachPlugin();
  loaded = false;
}

bool scriptRegistered() { return registeredScript != nullptr; }
bool keyboardHandlerRegistered() { return registeredHandler != nullptr; }
KeyboardHandlerFn keyboardHandler() { return registeredHandler; }

namespace {
void (*scriptBody)() = nullptr;
void testScript() {
  scriptBody();
  // The script does not return once body is done; it stays parked in scriptWait until it is torn
  // down.
  for (;;) host::scriptWait(0);
}
}  // namespace

void runAsScript(void (*body)()) {
  scriptBody = body;
  host::scriptRegister(nullptr, testScript);
}

void endScript() {
  if (registeredScript == testScript) host::scriptUnregister(testScript);
}

void runFrames(int count) {
  for (int k = 0; k < count; ++k) {
    advanceClockTo(now() + frameStep);
    ++frames;
    detail::frameStarted();
    // A newly registered script starts without regard to waitMs; only later frames ask waitOver.
    // Both startScript and resumeScript come back when the script yields, so the frame ends with
    // it parked.
    if (registeredScript && !scriptStarted) {
      scriptStarted = true;
      detail::startScript(registeredScript);
    } else if (registeredScript && waitOver()) {
      detail::resumeScript();
    }
    detail::frameEnded();
  }
}

// Runs whole frames, so it can overshoot: with a 10 ms step, 25 ms takes three frames and moves
// the clock by 30.
void runFor(std::uint32_t ms) {
  const std::uint32_t start = now();
  while (now() - start < ms) runFrames(1);
}

namespace host {

// Only notes the script; it first runs in the next frame that runFrames starts.
void scriptRegister(void* module, ScriptFn script) {
  detail::recordHostCall("scriptRegister", reinterpret_cast<std::uintptr_t>(module),
                         reinterpret_cast<std::uintptr_t>(script), 2);
  registeredModule = module;
  registeredScript = script;
  scriptStarted = false;
}

void scriptUnregister(ScriptFn script) {
  detail::recordHostCall("scriptUnregister", reinterpret_cast<std::uintptr_t>(script), 0, 1);
  if (script != registeredScript) {
    reportError("scriptUnregister was given a script that is not registered");
    return;
  }
  // A script dropped before its first frame was never started, so there is no parked context to
  // tear down.
  if (scriptStarted) detail::stopScript();
  registeredScript = nullptr;
  scriptStarted = false;
  waitMs = 0;
}

void keyboardHandlerRegister(KeyboardHandlerFn handler) {
  detail::recordHostCall("keyboardHandlerRegister", reinterpret_cast<std::uintptr_t>(handler), 0,
                         1);
  registeredHandler = handler;
}

void keyboardHandlerUnregister(KeyboardHandlerFn handler) {
  detail::recordHostCall("keyboardHandlerUnregister", reinterpret_cast<std::uintptr_t>(handler), 0,
                         1);
  if (handler != registeredHandler) {
    reportError("keyboardHandlerUnregister was given a handler that is not registered");
    return;
  }
  registeredHandler = nullptr;
}

void scriptWait(std::uint32_t ms) {
  detail::recordHostCall("scriptWait", ms, 0, 1);
  if (!detail::onScriptSide()) {
    reportError("scriptWait called outside the script");
    return;
  }
  // Set before the yield, since waitOver reads both on the host's side. With 10 ms frames,
  // scriptWait(25) resumes in the third frame after this one and scriptWait(0) in the next.
  waitStart = now();
  waitMs = ms;
  detail::yieldToHost();
}

}  // namespace host
}  // namespace tb
