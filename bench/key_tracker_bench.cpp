// The keyboard handler and the key queries: constant work, no lock, no allocation.
#include <benchmark/benchmark.h>

#include "core/testbed.h"
#include "input/keyboard.h"

namespace {

void handlerMessage(benchmark::State& state) {
  tb::setTime(1000);
  std::uint32_t code = 0;
  for (auto _ : state) {
    handleKeyboardEvent(code, 1, 0, 0, 0, 0, code & 1);
    code = (code + 1) % 300;  // a few out of range, as the host may send
  }
}
BENCHMARK(handlerMessage);

void heldAndTappedQueries(benchmark::State& state) {
  tb::setTime(1000);
  handleKeyboardEvent(0x65, 1, 0, 0, 0, 0, 0);
  handleKeyboardEvent(0x74, 1, 0, 0, 0, 1, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(keyHeld(0x65));
    benchmark::DoNotOptimize(keyTapped(0x74));
  }
}
BENCHMARK(heldAndTappedQueries);

}  // namespace
