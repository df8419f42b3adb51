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

// Keys before any section, then sections the plugin reads given again and
// again, each with misspelt, repeated and unknown keys, and sections it
// never reads: every name new, so each is a warning of its own.
std::string assorted(std::size_t bytes) {
  std::string text = "OPEN=VK_F5\nSTRAY=1\n";
  for (int k = 0; text.size() < bytes; ++k) {
    const std::string n = std::to_string(k);
    text += (k % 2 == 0 ? "[CONTROLS]\n" : "[controls]\n");
    text += "OPEN=VK_F" + std::to_string(k % 12 + 1) + "\nOPNE=VK_F6\nUP=up\nKEY" + n + "=1\n# ENTER=VK_F10\n";
    text += "[COLOURS]\nPEYOTES=" + n + "\nPEYOTE=5\nSHADE" + n + "=red\n";
    text += "[SETTINGS]\nWRITE_COORDS=" + n + "\n[TEST" + n + "]\nK=1\n";
  }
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
