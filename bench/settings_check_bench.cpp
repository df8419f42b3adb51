// The play page's settings check on the largest text it takes (the 1 MiB
// body limit): one key given over and over, and a file of every kind of slip.
#include <benchmark/benchmark.h>

#include <string>

#include "settings_check.h"

namespace {

constexpr std::size_t kMostBytes = 1024 * 1024;

// Whole copies of line, as many as fit in bytes.
std::string repeated(const std::string& line, std::size_t bytes) {
  std::string text;
  while (text.size() + line.size() <= bytes) text += line;
  return text;
}

// A quarter each: keys before any section, unknown and repeated keys in
// [CONTROLS], the same in [COLOURS], and sections never read between
// headings given again. Every name is new: nearly every line is a warning
// of its own.
std::string assorted(std::size_t bytes) {
  std::string text;
  int k = 0;
  while (text.size() < bytes / 4) text += "STRAY" + std::to_string(k++) + "=1\n";
  text += "[CONTROLS]\nUP=up\n";
  while (text.size() < bytes / 2)
    text += "KEY" + std::to_string(k++) + "=1\nOPNE=VK_F6\n# ENTER=VK_F10\n";
  text += "[COLOURS]\nPEYOTES=99\n";
  while (text.size() < bytes / 4 * 3) text += "SHADE" + std::to_string(k++) + "=red\nPEYOTE=5\n";
  while (text.size() < bytes) text += "[TEST" + std::to_string(k++) + "]\nK=1\n[controls]\n";
  return text.substr(0, text.rfind('\n', bytes - 1) + 1);
}

void check(benchmark::State& state, const std::string& text) {
  std::size_t answer = 0;
  for (auto _ : state) answer = web::settingsCheckJson(text).size();
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["answer_bytes"] = static_cast<double>(answer);
}

void BM_CheckAKeyGiven6000Times(benchmark::State& state) {
  check(state, "[CONTROLS]\n" + repeated("OPEN=VK_F5\n", 6000 * 11));
}
BENCHMARK(BM_CheckAKeyGiven6000Times)->Unit(benchmark::kMillisecond);

void BM_CheckTheLargestTextOfOneKey(benchmark::State& state) {
  check(state, "[CONTROLS]\n" + repeated("OPEN=VK_F5\n", kMostBytes - 11));
}
BENCHMARK(BM_CheckTheLargestTextOfOneKey)->Unit(benchmark::kMillisecond);

void BM_CheckTheLargestAssortedText(benchmark::State& state) { check(state, assorted(kMostBytes)); }
BENCHMARK(BM_CheckTheLargestAssortedText)->Unit(benchmark::kMillisecond);

}  // namespace
