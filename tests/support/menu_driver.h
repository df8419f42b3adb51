// Driving the menus as a player would, and reading them back off the screen.
// Observes only through the testbed, so it serves the tests on the real DLL.
//
// Most helpers expect the open menu to be idle: reading the keys every frame,
// as it does once its wait period has passed with no key held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/testbed.h"
#include "support/fixture.h"

namespace menu {

constexpr std::uint32_t kMoveMs = 150;    // a held up or down key moves one row per 150 ms
constexpr std::uint32_t kSettleMs = 300;  // longer than any wait period of the menus

constexpr float kTitleScale = 0.9f;
constexpr float kRowScale = 0.45f;
constexpr std::int32_t kTitleFont = 1;

// The title drawn in the last frame, or "" when no menu drew.
inline std::string title() {
  for (const auto& line : tb::screen())
    if (line.font == kTitleFont && line.scale == kTitleScale) return line.text;
  return "";
}

inline bool open() { return !title().empty(); }

// The menu rows drawn in the last frame, top to bottom.
inline std::vector<tb::TextLine> rowLines() {
  std::vector<tb::TextLine> rows;
  for (const auto& line : tb::screen())
    if (line.font == 0 && line.scale == kRowScale) rows.push_back(line);
  return rows;
}

inline std::vector<std::string> rows() {
  std::vector<std::string> texts;
  for (const auto& line : rowLines()) texts.push_back(line.text);
  return texts;
}

inline bool highlighted(const tb::TextLine& line) {
  return line.r == 246 && line.g == 156 && line.b == 8 && line.a == 255;
}

// The row drawn in the highlight colour in the last frame, or null.
inline const tb::TextLine* selectedLine() {
  for (const auto& line : tb::screen())
    if (line.font == 0 && line.scale == kRowScale && highlighted(line)) return &line;
  return nullptr;
}

inline std::string selected() {
  const tb::TextLine* line = selectedLine();
  return line ? line->text : "";
}

// Where the plugin puts pixel (x, y) on the screen that the world reports now.
inline float screenX(std::int32_t x) {
  return static_cast<float>(x) / static_cast<float>(tb::world().screenWidth);
}
inline float screenY(std::int32_t y) {
  return static_cast<float>(y) / static_cast<float>(tb::world().screenHeight);
}

// Presses code for 30 ms and runs until the menu is idle again.
inline void press(std::uint32_t code) {
  tb::tap(code, 0, 30);
  tb::runFor(kSettleMs);
}

// Holds up or down for exactly n key readings (n moves), then lets the menu
// settle. The key goes down now and is read in the next frame; it is let go
// half-way between the n-th reading and the one after.
inline void move(std::uint32_t code, int n) {
  if (n <= 0) return;
  tb::keyDown(code);
  tb::runFrames(1);
  const std::uint32_t span = kMoveMs * static_cast<std::uint32_t>(n - 1) + kMoveMs / 2;
  // Renewed now and then, as key repeat would, so the hold never lapses.
  for (std::uint32_t t = 1000; t < span; t += 1000) tb::keyDown(code, t);
  tb::keyUp(code, span);
  tb::runFor(span + kSettleMs);
}

inline void down(int n = 1) { move(vk::kNumpad2, n); }
inline void up(int n = 1) { move(vk::kNumpad8, n); }
inline void select() { press(vk::kNumpad5); }
inline void back() { press(vk::kNumpad0); }

// From no menu open: taps the open key and waits until the root menu is idle.
inline void openRoot() { press(vk::kF5); }

// Teleport menu rows: 0 the marker, 1 to 12 the categories in menu order.
inline void openTeleportMenu() {
  openRoot();
  select();
}

inline void openBlipMenu() {
  openRoot();
  down();
  select();
}

// Opens the item list of teleport row `row` (1 to 12), from no menu open and
// all selections at their first row.
inline void openItemList(int row) {
  openTeleportMenu();
  down(row);
  select();
}

// Names the cases of a parameterised test after their `name` field.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& test) const {
    return test.param.name;
  }
};

}  // namespace menu
