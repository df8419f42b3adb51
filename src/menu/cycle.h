// The input cycle that every menu runs: draw for a wait period, then read the
// keys once and act on the first of select, back, open, up, down.
#pragma once

#include <cstddef>
#include <cstdint>

// A row's action, given its row's context (a category's index, where the rows
// are the categories); true: every open menu closes.
using MenuAction = bool (*)(std::size_t context);

struct MenuCycle {
  std::int32_t rowCount;
  std::uint32_t firstDelayMs;                      // wait before the first key reading
  std::int32_t* selection;                         // outlives the menu: owned by the caller
  void (*draw)(std::int32_t selection);            // title and rows, once per frame
  bool (*select)(std::int32_t selection);          // runs the row; true: leave, closing every menu
  void (*selectionMoved)(std::int32_t selection);  // after a reading without select; may be null
};

constexpr std::uint32_t kAfterSelectDelayMs = 200;
constexpr std::uint32_t kAfterMoveDelayMs = 150;

// Runs the menu until it is left. Returns false when left with a back key,
// true when left with the open key or when select asked to leave.
bool runMenuCycle(const MenuCycle& menu);
