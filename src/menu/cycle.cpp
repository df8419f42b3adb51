#include "menu/cycle.h"

#include "input/keyboard.h"
#include "input/settings.h"
#include "movement/position_log.h"
#include "platform/host.h"
#include "platform/win32.h"
#include "screen/text.h"

namespace {

// Draws and yields every frame until delayMs have passed, at least once. The
// wait is judged by its age, so a period that spans the tick wrap still lasts
// delayMs.
void waitDrawing(const MenuCycle& menu, std::uint32_t delayMs) {
  const std::uint32_t start = GetTickCount();
  do {
    menu.draw(*menu.selection);
    drawStatusLine();
    logPositionOnHotKey();
    scriptWait(0);
  } while (GetTickCount() - start < delayMs);
}

}  // namespace

bool runMenuCycle(const MenuCycle& menu) {
  std::int32_t& selection = *menu.selection;
  const std::int32_t last = menu.rowCount - 1;
  std::uint32_t delayMs = menu.firstDelayMs;
  for (;;) {
    waitDrawing(menu, delayMs);
    delayMs = 0;
    // The frame's own work once more before the keys are read, without a yield.
    drawStatusLine();
    logPositionOnHotKey();

    const bool select = keyHeld(settings.selectKey);
    const bool back = keyHeld(settings.backKey) || keyHeld(settings.backKey2);
    const bool up = keyHeld(settings.upKey);
    const bool down = keyHeld(settings.downKey);

    if (select) {
      if (menu.select(selection)) return true;
      delayMs = kAfterSelectDelayMs;
      continue;  // the selection has not moved
    }
    if (back) return false;
    if (keyTapped(settings.openKey)) {
      // Consumed here, so that no enclosing menu or the main loop sees it again.
      clearKeySlot(settings.openKey);
      return true;
    }
    if (up) {
      selection = selection == 0 ? last : selection - 1;
      delayMs = kAfterMoveDelayMs;
    } else if (down) {
      selection = selection == last ? 0 : selection + 1;
      delayMs = kAfterMoveDelayMs;
    }
    if (menu.selectionMoved) menu.selectionMoved(selection);
  }
}
