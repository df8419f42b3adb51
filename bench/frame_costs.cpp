// What one frame of the plugin costs in one state: its native calls, counted
// from the trace, and under callgrind two kinds of measured stretch, each
// ended by a dump named for it: "plugin", the plugin's own frames, and
// "loop", a tight loop that makes the same host calls with the same
// arguments and none of the plugin's logic. scripts/bench.sh runs this for
// every state and splits the dumps into the plugin's, the testbed's and the
// runtime's instructions.
//
//   frame_costs STATE [FRAMES]    STATE: closed root teleport blips list720 list1080 log
#include <valgrind/callgrind.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/internal.h"
#include "core/natives.h"
#include "platform/host.h"
#include "support/menu_driver.h"

namespace fs = std::filesystem;

// Heap allocations on the script's side, while counting: malloc, calloc and
// realloc (operator new and the C library's own buffers go through them).
// The testbed allocates nothing there once its trace is off.
namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<long> scriptAllocations{0};

void noteAllocation() {
  if (countingAllocations.load(std::memory_order_relaxed) && tb::detail::onScriptSide())
    scriptAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);

void* malloc(std::size_t size) noexcept {
  noteAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  noteAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) noexcept {
  noteAllocation();
  return __libc_realloc(memory, size);
}
}  // extern "C"

namespace {

constexpr int kWarmUpFrames = 50;
constexpr int kLogRepeats = 10;       // the log frame is one frame per tap
constexpr int kLogSettleFrames = 20;  // lets the tap's key-up age out before the next tap

// The tight loop replays the recorded frame as steps, each a run of calls
// made straight through: a text line (its ten or nine calls), any other
// native on its own, or the frame's scriptWait. The hashes and arguments
// come from one flat table: per call the hash, then its arguments.
using StepFn = void (*)(const UINT64* data);
struct ReplayStep {
  StepFn run;
  std::size_t at;  // where its calls start in replayData
};
std::vector<ReplayStep> replay;
std::vector<UINT64> replayData;
std::vector<std::string> replayTexts;  // reserved up front, so the pointers stay put
std::int32_t replayScratch[8];         // where the natives that answer through pointers write
const UINT64* replayBase = nullptr;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "frame_costs: %s\n", message.c_str());
  std::_Exit(1);  // the script thread is still parked
}

template <std::size_t N>
const UINT64* callOne(const UINT64* data) {
  nativeInit(data[0]);
  for (std::size_t k = 1; k <= N; ++k) nativePush64(data[k]);
  nativeCall();
  return data + 1 + N;
}

template <std::size_t... N>
void callRun(const UINT64* data) {
  ((data = callOne<N>(data)), ...);
}

void waitStep(const UINT64*) { scriptWait(0); }

// The calls of a text line after the optional resolution read, with their
// argument counts, and the step that makes them.
constexpr const char* kTextLine[] = {"setTextFont",    "setTextScale",      "setTextColour",
                                     "setTextCentre",  "setTextDropShadow", "setTextEdge",
                                     "beginTextEntry", "addTextString",     "drawTextEntry"};
constexpr std::size_t kTextLineCalls = std::size(kTextLine);
constexpr StepFn kTextLineStep = callRun<1, 2, 4, 1, 5, 5, 1, 1, 2>;
constexpr StepFn kResolutionTextLineStep = callRun<2, 1, 2, 4, 1, 5, 5, 1, 1, 2>;
constexpr StepFn kSingleCall[] = {callRun<0>, callRun<1>, callRun<2>, callRun<3>,
                                  callRun<4>, callRun<5>, callRun<6>, callRun<7>};

void replayLoop() {
  for (;;)
    for (const ReplayStep& step : replay) step.run(replayBase + step.at);
}

const tb::detail::NativeInfo* nativeInfo(UINT64 hash) {
  for (const auto& info : tb::detail::worldNatives())
    if (info.hash == hash) return &info;
  return nullptr;
}

bool isPointer(char kind) { return kind == 'p' || kind == 'r' || kind == 's'; }

std::vector<tb::Call> callsOfFrame(std::uint64_t frame) {
  std::vector<tb::Call> found;
  for (const auto& call : tb::trace())
    if (call.frame == frame) found.push_back(call);
  return found;
}

bool textLineAt(const std::vector<tb::Call>& calls, std::size_t n) {
  if (n + kTextLineCalls > calls.size()) return false;
  for (std::size_t k = 0; k < kTextLineCalls; ++k)
    if (calls[n + k].name != kTextLine[k]) return false;
  return true;
}

void addToTable(const tb::Call& call) {
  const auto* info = nativeInfo(call.hash);
  replayData.push_back(call.hash);
  for (std::size_t k = 0; k < call.args.size(); ++k) {
    const char kind = info->argKinds[k];
    if (kind == 's') {
      replayTexts.push_back(call.strings[k]);
      replayData.push_back(reinterpret_cast<std::uintptr_t>(replayTexts.back().c_str()));
    } else if (isPointer(kind)) {
      replayData.push_back(reinterpret_cast<std::uintptr_t>(&replayScratch[k]));
    } else {
      replayData.push_back(call.args[k]);
    }
  }
}

void recordReplay(const std::vector<tb::Call>& calls) {
  replayTexts.reserve(calls.size());
  for (std::size_t n = 0; n < calls.size();) {
    const tb::Call& call = calls[n];
    const std::size_t at = replayData.size();
    if (call.hash == 0) {
      if (call.name != "scriptWait" || call.u(0) != 0)
        fail("unexpected host call " + call.describe());
      replay.push_back({waitStep, at});
      ++n;
      continue;
    }
    const bool resolution = call.name == "getScreenResolution" && textLineAt(calls, n + 1);
    if (resolution || textLineAt(calls, n)) {
      const std::size_t count = kTextLineCalls + (resolution ? 1 : 0);
      for (std::size_t k = 0; k < count; ++k) addToTable(calls[n + k]);
      replay.push_back({resolution ? kResolutionTextLineStep : kTextLineStep, at});
      n += count;
      continue;
    }
    if (call.args.size() >= std::size(kSingleCall)) fail("too many arguments: " + call.describe());
    addToTable(call);
    replay.push_back({kSingleCall[call.args.size()], at});
    ++n;
  }
  replayBase = replayData.data();
}

// The loop must make exactly the plugin's calls: same natives in the same
// order, same values, same texts; only the addresses it hands out differ.
void checkSameCalls(const std::vector<tb::Call>& plugin, const std::vector<tb::Call>& loop) {
  if (plugin.size() != loop.size())
    fail("the loop made " + std::to_string(loop.size()) + " calls, the plugin " +
         std::to_string(plugin.size()));
  for (std::size_t n = 0; n < plugin.size(); ++n) {
    const tb::Call& a = plugin[n];
    const tb::Call& b = loop[n];
    bool same = a.name == b.name && a.hash == b.hash && a.args.size() == b.args.size();
    const auto* info = a.hash ? nativeInfo(a.hash) : nullptr;
    for (std::size_t k = 0; same && k < a.args.size(); ++k) {
      const char kind = info ? info->argKinds[k] : 'u';
      same = kind == 's' ? a.strings[k] == b.strings[k] : isPointer(kind) || a.args[k] == b.args[k];
    }
    if (!same)
      fail("call " + std::to_string(n) + ": plugin " + a.describe() + ", loop " + b.describe());
  }
}

// Teleport menu row of the category with the most items, the first of them.
int largestCategoryRow() {
  std::size_t best = 0;
  for (std::size_t k = 1; k < kCategoryCount; ++k)
    if (categories[k].count > categories[best].count) best = k;
  return static_cast<int>(best) + 1;
}

void enterState(const std::string& state) {
  if (state == "closed" || state == "log") return;
  if (state == "root") return menu::openRoot();
  if (state == "teleport") return menu::openTeleportMenu();
  if (state == "blips") return menu::openBlipMenu();
  if (state == "list720" || state == "list1080") return menu::openItemList(largestCategoryRow());
  fail("unknown state " + state);
}

std::size_t countNatives(const std::vector<tb::Call>& calls) {
  std::size_t natives = 0;
  for (const auto& call : calls) natives += call.hash != 0;
  return natives;
}

// Calls of the host's functions: per native its init, pushes and call.
std::size_t countHostCalls(const std::vector<tb::Call>& calls) {
  std::size_t count = 0;
  for (const auto& call : calls) count += call.hash != 0 ? 2 + call.args.size() : 1;
  return count;
}

std::size_t linesInFile(const char* name) {
  std::ifstream in(name);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) fail("usage: frame_costs STATE [FRAMES]");
  const std::string state = argv[1];
  const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
  const bool logFrame = state == "log";

  const fs::path folder = fs::temp_directory_path() / ("trovelyn-bench-" + state);
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::current_path(folder);
  // The log switched on in every state, so each frame's poll goes as far as the key test.
  std::ofstream("trovelyn.ini") << "[SETTINGS]\nWRITE_COORDS=1\n";
  if (state == "list1080") tb::setResolution(1920, 1080);

  tb::loadPlugin();
  tb::runFrames(1);
  enterState(state);
  tb::runFrames(kWarmUpFrames);

  // The native calls, and the frame to replay: a steady frame, or the one
  // that writes the log line (some frames after the tap).
  tb::setTracing(true);
  tb::clearTrace();
  std::uint64_t frame = 0;
  std::uint64_t framesAfterTap = 0;
  std::size_t natives = 0;
  if (logFrame) {
    const std::uint64_t tapped = tb::frameNumber();
    tb::tap(vk::kF7);
    tb::runFrames(kLogSettleFrames);
    for (const auto& call : tb::trace())
      if (call.name == "getEntityPosition") frame = call.frame;
    if (frame == 0) fail("no log line written");
    framesAfterTap = frame - tapped;
    natives = countNatives(callsOfFrame(frame));
  } else {
    tb::runFrames(frames);
    frame = tb::frameNumber();
    natives = countNatives(tb::trace());
  }
  const std::vector<tb::Call> pluginFrame = callsOfFrame(frame);
  const std::size_t linesDrawn = tb::screen().size();
  recordReplay(pluginFrame);
  tb::setTracing(false);

  CALLGRIND_START_INSTRUMENTATION;
  tb::runFrames(kWarmUpFrames);
  if (logFrame) {
    for (int n = 0; n < kLogRepeats; ++n) {
      tb::tap(vk::kF7);
      tb::runFrames(static_cast<int>(framesAfterTap) - 1);
      CALLGRIND_ZERO_STATS;
      countingAllocations = true;
      tb::runFrames(1);
      countingAllocations = false;
      CALLGRIND_DUMP_STATS_AT("plugin");
      tb::runFrames(kLogSettleFrames);
    }
    if (linesInFile("coordinates.txt") != 1 + kLogRepeats) fail("a log frame wrote no line");
  } else {
    CALLGRIND_ZERO_STATS;
    countingAllocations = true;
    tb::runFrames(frames);
    countingAllocations = false;
    CALLGRIND_DUMP_STATS_AT("plugin");
  }
  if (tb::screen().size() != linesDrawn) fail("the frames drew a different screen");

  tb::unloadPlugin();
  tb::runAsScript(replayLoop);
  tb::runFrames(kWarmUpFrames);
  tb::setTracing(true);
  tb::clearTrace();
  tb::runFrames(1);
  checkSameCalls(pluginFrame, callsOfFrame(tb::frameNumber()));
  tb::setTracing(false);
  CALLGRIND_ZERO_STATS;
  tb::runFrames(frames);
  CALLGRIND_DUMP_STATS_AT("loop");
  CALLGRIND_STOP_INSTRUMENTATION;
  tb::endScript();

  if (!tb::errors().empty()) fail("the testbed reported: " + tb::errors().front());
  // Frames measured in all: the log frame once per tap, others in one stretch.
  const int pluginFrames = logFrame ? kLogRepeats : frames;
  std::printf(
      "state %s\nnatives_per_frame %zu\nlines %zu\nplugin_frames %d\nloop_frames %d\n"
      "host_calls_per_frame %zu\nallocations %ld\n",
      state.c_str(), natives / (logFrame ? 1 : static_cast<std::size_t>(frames)), linesDrawn,
      pluginFrames, frames, countHostCalls(pluginFrame), scriptAllocations.load());
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder);
  return 0;
}
