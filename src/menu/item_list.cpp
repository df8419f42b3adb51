#include "menu/item_list.h"

#include <algorithm>

#include "menu/cycle.h"
#include "menu/layout.h"
#include "movement/teleport.h"
#include "platform/native.h"
#include "screen/text.h"

namespace {

constexpr std::uint32_t kFirstDelayMs = 100;
constexpr std::int32_t kRowsOffScreen = 11;  // screen rows taken by the title and margins

// The list that is open. Lists never nest, so one will do.
struct OpenList {
  const ItemRecord* records;
  std::int32_t count;
  const char* title;
  std::int32_t visibleRows;  // fixed on entry
  std::int32_t first;        // first row drawn
  std::int32_t end;          // one past the last row the window allows
};
OpenList list;

std::int32_t visibleRowsForScreen() {
  std::int32_t width = 0;
  std::int32_t height = 0;
  readScreenResolution(width, height);
  return height / kRowPitch - kRowsOffScreen;
}

// Moves the window only when the selection has left it: up past the top
// makes the selection the top row, down past the bottom the bottom row.
void followSelection(std::int32_t selection) {
  if (selection < list.first) {
    list.first = selection;
    list.end = std::min(selection + list.visibleRows, list.count);
  }
  if (selection >= list.end) {
    list.end = selection + 1;
    list.first = std::max(list.end - list.visibleRows, 0);
  }
}

void drawList(std::int32_t selection) {
  drawMenuTitle(list.title);
  for (std::int32_t i = list.first; i < list.end && i < list.count; ++i)
    drawMenuRow(list.records[i].name, rowY(i - list.first), i == selection);
}

bool teleportToItem(std::int32_t selection) {
  const ItemRecord& item = list.records[selection];
  teleportPlayer({item.x, 0, item.y, 0, item.z, 0}, false, item.heading);
  return false;
}

}  // namespace

bool runItemList(const ItemRecord* records, std::int32_t count, const char* title,
                 std::int32_t& selection) {
  list = {records, count, title, visibleRowsForScreen(), 0, 0};
  list.end = list.visibleRows;
  followSelection(selection);
  return runMenuCycle(
      {count, kFirstDelayMs, &selection, drawList, teleportToItem, followSelection});
}
