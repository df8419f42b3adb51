// The script's context on Linux: a thread of its own with a strict hand-off,
// so exactly one side runs at a time and the sanitizers see every hand-over.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/internal.h"

namespace tb::detail {
namespace {

// Thrown out of scriptWait to unwind a script that is being torn down.
struct ScriptTornDown {};

std::mutex handOff;
std::condition_variable turnChanged;
bool scriptsTurn = false;
bool stopping = false;
bool finished = false;  // the script returned or was torn down
std::thread scriptThread;
std::thread::id scriptThreadId;

void runUntilScriptYields(std::unique_lock<std::mutex>& lock) {
  if (finished) return;
  scriptsTurn = true;
  turnChanged.notify_all();
  turnChanged.wait(lock, [] { return !scriptsTurn; });
}

void scriptMain(ScriptFn script) {
  {
    std::unique_lock<std::mutex> lock(handOff);
    turnChanged.wait(lock, [] { return scriptsTurn; });
  }
  try {
    script();
    reportError("the script returned");
  } catch (const ScriptTornDown&) {
  }
  std::lock_guard<std::mutex> lock(handOff);
  finished = true;
  scriptsTurn = false;
  turnChanged.notify_all();
}

}  // namespace

void startScript(ScriptFn script) {
  std::unique_lock<std::mutex> lock(handOff);
  stopping = false;
  finished = false;
  scriptThread = std::thread(scriptMain, script);
  scriptThreadId = scriptThread.get_id();
  runUntilScriptYields(lock);
}

void resumeScript() {
  std::unique_lock<std::mutex> lock(handOff);
  runUntilScriptYields(lock);
}

void yieldToHost() {
  std::unique_lock<std::mutex> lock(handOff);
  scriptsTurn = false;
  turnChanged.notify_all();
  turnChanged.wait(lock, [] { return scriptsTurn; });
  if (stopping) throw ScriptTornDown{};
}

void stopScript() {
  {
    std::unique_lock<std::mutex> lock(handOff);
    stopping = true;
    runUntilScriptYields(lock);
  }
  if (scriptThread.joinable()) scriptThread.join();
  scriptThreadId = {};
}

bool onScriptSide() { return std::this_thread::get_id() == scriptThreadId; }

}  // namespace tb::detail
