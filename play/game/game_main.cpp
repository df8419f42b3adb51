// trovelyn-game: the plugin on the testbed, driven through its standard
// streams. Each line in is one JSON command; each command is answered by
// exactly one line out. Frames run only when asked for, so whoever drives the
// game owns its clock, and the same lines give the same frames again.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/testbed.h"
#include "platform.h"
#include "requests.h"
#include "state_json.h"

namespace {

using nlohmann::json;

std::vector<tb::Call> frameCalls;  // the latest frame's, kept until the next frame
std::vector<std::string> logLines;
std::filesystem::file_time_type logWritten;
std::uintmax_t logSize = 0;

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

std::string state() {
  refreshLog();
  const web::FrameView view{
      tb::frameNumber(),        tb::now(), tb::world(), tb::screen(), frameCalls, logLines,
      game::effectiveSettings()};
  return web::stateJson(view);
}

// The trace keeps only the latest frame's calls, so it does not grow while the game runs.
void keepCalls() {
  frameCalls = tb::trace();
  tb::clearTrace();
}

std::string error(const std::string& message) { return json{{"error", message}}.dump(); }

void removeMarker() {
  auto& blips = tb::world().mapBlips;
  for (auto blip = blips.begin(); blip != blips.end();)
    blip = blip->type == 4 ? blips.erase(blip) : blip + 1;
}

std::string changeWorld(const json& command) {
  web::WorldChange change;
  std::string problem;
  if (!web::readWorld(command.dump(), change, problem)) return error(problem);
  tb::World& world = tb::world();
  if (change.setVehicle && change.inVehicle != world.inVehicle) {
    // The player gets in or out where they stand.
    tb::Entity& from = world.inVehicle ? world.vehicle : world.ped;
    tb::Entity& to = world.inVehicle ? world.ped : world.vehicle;
    to.position = from.position;
    to.heading = from.heading;
    world.inVehicle = change.inVehicle;
  }
  if (change.setScreen) tb::setResolution(change.width, change.height);
  if (change.setGround) world.ground.kind = change.ground;
  return state();
}

std::string run(const json& command) {
  const std::string what = command.is_object() ? command.value("do", "") : "";
  if (what == "frame") {
    // A whole number: 16.5 or true is not taken for 16 or 1.
    const json ms = command.value("ms", json());
    if (ms.is_string() || ms.is_boolean() || ms.is_structured())
      return error("a field of the command is of the wrong type");
    if (!ms.is_number_integer() || ms < 1 || ms > web::kMaxFrameMs)
      return error("a frame lasts 1 to 1000 ms");
    tb::setFrameStep(ms.get<std::uint32_t>());
    tb::runFrames(1);
    keepCalls();
    return state();
  }
  if (what == "key") {
    tb::KeyMessage key{};
    std::string problem;
    if (!web::readKeyCommand(command.dump(), tb::now(), key, problem)) return error(problem);
    tb::scheduleKey(key);
    return json{{"scheduled", true}}.dump();
  }
  if (what == "marker") {
    tb::Vec3 position{};
    std::string problem;
    if (!web::readMarker(command.dump(), position, problem)) return error(problem);
    removeMarker();  // a second marker moves it
    tb::setMarker(position);
    return state();
  }
  if (what == "unmark") {
    removeMarker();
    return state();
  }
  if (what == "world") return changeWorld(command);
  if (what == "clock") {
    std::uint32_t tick = 0;
    std::string problem;
    if (!web::readClockCommand(command.dump(), tb::now(), tick, problem)) return error(problem);
    tb::setTime(tick);
    return state();
  }
  if (what == "state") return state();
  if (what == "settings") return web::settingsJson("", game::effectiveSettings());
  if (what == "catalogue") return web::catalogueJson();
  if (what == "save") return web::worldJson(tb::world(), tb::now());
  if (what == "restore") {
    std::uint32_t tick = 0;
    if (!web::restoreWorld(command.value("world", json()).dump(), tick))
      return error("not a saved world");
    tb::setTime(tick);
    return state();
  }
  return error("unknown command \"" + what + "\"");
}

}  // namespace

int main() {
  game::useBinaryStreams();
  std::ios::sync_with_stdio(false);
  tb::loadPlugin();
  keepCalls();
  std::cout << state() << '\n' << std::flush;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::string answer;
    try {
      answer = run(json::parse(line, nullptr, false));
    } catch (const json::exception&) {  // {"ms": "many"}: the value asked for cannot be read as one
      answer = error("a field of the command is of the wrong type");
    }
    std::cout << answer << '\n' << std::flush;
  }
  tb::unloadPlugin();
  return 0;
}
