// The play page's game in real time, for scripts/bench.sh: frames per
// wall-clock second with an item list open, and the time from a key's
// arrival at the server to the end of the frame in which the plugin reads
// it. Figures, not tests. Run in a game folder with trovelyn.ini:
//
//   page_game [--wine]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr std::uint32_t kOpen = 0x74, kSelect = 0x65, kUnbound = 0x41;  // F5, Numpad5, A
constexpr int kSamples = 300;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void tap(std::uint32_t vk) {
  std::uint32_t tick = 0;
  web::sendKey({vk, false, false, false}, tick);
  sleepMs(80);
  web::sendKey({vk, true, true, false}, tick);
  sleepMs(400);
}

json state() { return json::parse(web::latestState()); }

// The wall clock between the key's arrival and the state of the frame that
// delivered it (its tick at or past the key's).
double keyLatencyMs(std::uint32_t vk, bool up) {
  std::uint64_t version = 0, restarts = web::restartsSoFar();
  std::string latest;
  web::waitForEvent(version, restarts, latest, 1000);  // the current state: later ones are newer
  const auto arrived = Clock::now();
  std::uint32_t tick = 0;
  web::sendKey({vk, up, up, false}, tick);
  while (web::waitForEvent(version, restarts, latest, 1000) != web::GameEvent::Quiet)
    if (json::parse(latest)["tick"].get<std::uint32_t>() - tick < 0x80000000u) break;
  return std::chrono::duration<double, std::milli>(Clock::now() - arrived).count();
}

}  // namespace

int main(int argc, char** argv) {
  web::GameOptions options;
  options.wine = argc > 1 && std::string(argv[1]) == "--wine";
  std::string error;
  if (!web::startGame(options, error)) {
    std::fprintf(stderr, "page_game: %s\n", error.c_str());
    return 1;
  }
  sleepMs(300);
  tap(kOpen);    // the root menu
  tap(kSelect);  // the teleport menu's categories
  tap(kSelect);  // the first category's items
  const std::size_t lines = state()["lines"].size();

  const json before = state();
  const auto start = Clock::now();
  sleepMs(10000);
  const json after = state();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const auto frames = after["frame"].get<std::uint64_t>() - before["frame"].get<std::uint64_t>();

  std::vector<double> latencies;
  for (int k = 0; k < kSamples; ++k) {
    latencies.push_back(keyLatencyMs(kUnbound, k % 2 == 1));
    sleepMs(k % 17);  // arrivals spread over the frame
  }
  std::sort(latencies.begin(), latencies.end());
  web::stopGame();
  std::printf("lines %zu\nfps %.1f\nlatency_p50 %.1f\nlatency_p95 %.1f\nsamples %d\n", lines,
              static_cast<double>(frames) / seconds, latencies[latencies.size() / 2],
              latencies[latencies.size() * 95 / 100], kSamples);
  return 0;
}
