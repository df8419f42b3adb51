// What GET /api/session costs the play page's server at 8 hours of play: the
// session is written out on the server's one thread, so while it is the
// frames wait.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "session.h"

namespace {

constexpr std::uint64_t kEightHoursOfFrames = 8ull * 60 * 60 * 60;

// Frames of 16 and 17 ms with a list of 16 rows open, as stepped time gives
// them; every 600th frame the highlight moves, so the frames' record grows too.
const web::Session& eightHours() {
  static const web::Session session = [] {
    std::string shown[16];
    for (int highlight = 0; highlight < 16; ++highlight) {
      std::string lines;
      for (int k = 0; k < 16; ++k)
        lines += std::string(k ? "," : "") + R"({"text":"Row )" + std::to_string(k) +
                 R"(","x":0.5,"y":0.5,"r":)" +
                 (k == highlight ? "246,\"g\":156,\"b\":8" : "255,\"g\":255,\"b\":255") + "}";
      shown[highlight] = R"({"lines":[)" + lines + "]}";
    }
    web::Session made;
    web::beginSession(made, "linux", "; trovelyn.ini\r\n", {});
    for (std::uint64_t frame = 1; frame <= kEightHoursOfFrames; ++frame)
      web::recordFrame(made, frame % 3 == 0 ? 16 : 17, shown[frame / 600 % 16]);
    return made;
  }();
  return session;
}

void BM_SessionDownloadAtEightHours(benchmark::State& state) {
  const web::Session& session = eightHours();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string whole = web::sessionJson(session);
    bytes = whole.size();
    benchmark::DoNotOptimize(whole.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SessionDownloadAtEightHours)->Unit(benchmark::kMillisecond);

}  // namespace
