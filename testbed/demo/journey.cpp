// A player's journey through Trovelyn, run in the testbed: every key press,
// and every frame whose screen changed with the lines drawn and where the
// player stands. Run it to watch the plugin work without the game.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/testbed.h"

namespace {

namespace fs = std::filesystem;

// The codes serve both as the keys tapped and as the cases of keyName, so a new key needs an entry
// in each or it prints as "?".
constexpr std::uint32_t kF5 = 0x74, kF7 = 0x76, kNumpad0 = 0x60, kNumpad2 = 0x62, kNumpad5 = 0x65,
                        kNumpad8 = 0x68;

const char* keyName(std::uint32_t code) {
  switch (code) {
    case kF5:
      return "F5 (open)";
    case kF7:
      return "F7 (write position)";
    case kNumpad0:
      return "Numpad 0 (back)";
    case kNumpad2:
      return "Numpad 2 (down)";
    case kNumpad5:
      return "Numpad 5 (select)";
    case kNumpad8:
      return "Numpad 8 (up)";
    default:
      return "?";
  }
}

std::vector<tb::TextLine> lastScreen;
tb::Vec3 lastPosition{};

// Only text, y, red and green are compared, so a change in x alone does not count as a new screen.
// The sizes must match before the loop, as one index walks both lists.
bool sameScreen(const std::vector<tb::TextLine>& a, const std::vector<tb::TextLine>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].text != b[k].text || a[k].y != b[k].y || a[k].r != b[k].r || a[k].g != b[k].g)
      return false;
  return true;
}

// Both remembered values start empty and at zero, so the first frame prints as soon as the player
// stands anywhere but the origin, even with nothing drawn. The heading is printed but not
// compared: a turn on the spot prints nothing.
void showFrame() {
  const auto& lines = tb::screen();
  const tb::Vec3 at = tb::playerPosition();
  const bool moved = at.x != lastPosition.x || at.y != lastPosition.y || at.z != lastPosition.z;
  if (sameScreen(lines, lastScreen) && !moved) return;
  lastScreen = lines;
  lastPosition = at;
  std::printf("  frame %llu, %u ms: player at (%g, %g, %g) heading %g\n",
              static_cast<unsigned long long>(tb::frameNumber()), tb::now(),
              static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
              static_cast<double>(tb::world().inVehicle ? tb::world().vehicle.heading
                                                        : tb::world().ped.heading));
  if (lines.empty()) std::printf("    (nothing drawn)\n");
  for (const auto& line : lines) {
    const bool highlighted = line.r == 246 && line.g == 156;
    // Back to pixels of the world's screen, as the plugin laid them out.
    std::printf("    %s %-28s at pixel (%.0f, %.0f)\n", highlighted ? ">" : " ", line.text.c_str(),
                static_cast<double>(line.x) * tb::world().screenWidth,
                static_cast<double>(line.y) * tb::world().screenHeight);
  }
}

// Steps one frame at a time so that showFrame sees each of them. The last frame may carry the
// clock past ms, and the unsigned difference stays right when the tick count wraps.
void run(std::uint32_t ms) {
  const std::uint32_t start = tb::now();
  while (tb::now() - start < ms) {
    tb::runFrames(1);
    showFrame();
  }
}

void say(const char* text) { std::printf("\n== %s\n", text); }

// Down for 60 ms, then a pause so the menu is reading keys again.
void press(std::uint32_t code, std::uint32_t pauseMs = 300) {
  std::printf("  [key] %s\n", keyName(code));
  tb::tap(code, 0, 60);
  run(60 + pauseMs);
}

// Each press takes 60 ms down plus 200 ms of pause, so nine of them run for at least 2340 ms.
void pressTimes(std::uint32_t code, int times) {
  for (int k = 0; k < times; ++k) press(code, 200);
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / "trovelyn-journey";
  // Starts from an empty folder, so the coordinates.txt printed at the end holds nothing from an
  // earlier run.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The ini file and coordinates.txt are named relative to the working directory, so this comes
  // before either is touched.
  fs::current_path(folder);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // loadPlugin.
  std::ofstream("trovelyn.ini") << "[SETTINGS]\nWRITE_COORDS=1\n";
  tb::world().ped.position = {-75.0f, -818.0f, 326.0f};
  tb::world().ground = {tb::GroundKind::Collision, 31.5f, 50.0f, 30};

  say("Load the plugin (settings: position log on)");
  tb::loadPlugin();
  run(100);

  say("Open the menus");
  press(kF5);
  say("Teleport Menu");
  press(kNumpad5);
  say("Down to Spaceship Parts and into its list");
  pressTimes(kNumpad2, 9);
  press(kNumpad5);
  say("Up from the first row wraps to Spaceship Part 50; select teleports there");
  press(kNumpad8);
  press(kNumpad5);
  say("Write the position log from inside the list");
  press(kF7);
  say("Back out one menu at a time");
  press(kNumpad0);
  press(kNumpad0);
  say("Blip menu: switch Epsilon Tracts on, then off");
  press(kNumpad2);
  press(kNumpad5);
  press(kNumpad5);
  std::printf("  plugin blips on the map: %zu\n", tb::shownPluginBlips().size());
  press(kNumpad5);
  std::printf("  plugin blips on the map: %zu\n", tb::shownPluginBlips().size());
  press(kNumpad0);
  say("Set a marker on the map and teleport to it");
  tb::setMarker({1200.0f, -1300.0f, 0.0f});
  press(kNumpad8);
  press(kNumpad5);
  // Nine presses up retrace the nine down from earlier, as the single press up before them
  // retraces the one down to the blip menu.
  pressTimes(kNumpad8, 9);
  press(kNumpad5, 1500);
  say("Close every menu with the open key");
  press(kF5);
  run(200);

  std::ifstream log("coordinates.txt");
  std::printf("\n== coordinates.txt\n%s",
              std::string(std::istreambuf_iterator<char>(log), {}).c_str());
  tb::unloadPlugin();
  // Read after unloading, so that problems reported while the plugin detaches also reach the
  // output and the exit code.
  for (const auto& problem : tb::errors()) std::printf("testbed problem: %s\n", problem.c_str());
  return tb::errors().empty() ? 0 : 1;
}
