#include "host/script.h"

#include "input/keyboard.h"
#include "input/settings.h"
#include "menu/menus.h"
#include "movement/position_log.h"
#include "platform/host.h"
#include "screen/text.h"

void runScript() {
  loadSettings();
  for (;;) {
    if (keyTapped(settings.openKey)) {
      // Consumed first, so the menus do not close on the tap that opened them.
      clearKeySlot(settings.openKey);
      runRootMenu();
    }
    drawStatusLine();
    logPositionOnHotKey();
    scriptWait(0);
  }
}
