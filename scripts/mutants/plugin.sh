# Mutants of the plugin (src/): sourced by scripts/mutate.sh, which defines m and eq.

# ---- Host: entry point and main loop.
m host-no-settings host src/host/script.cpp \
  '  loadSettings();' '' \
  'settings never read: every binding 0, the menus never open'
m host-idle-status host src/host/script.cpp \
  '    drawStatusLine();' '' \
  'idle loop stops drawing a live status line once the menus close'
m host-idle-log host src/host/script.cpp \
  '    logPositionOnHotKey();' '' \
  'position log key ignored while no menu is open'
m host-open-unconsumed host src/host/script.cpp \
  '      clearKeySlot(settings.openKey);' '' \
  'the tap that opened the menus is left in its slot'
eq host-open-unconsumed 'the root menu reads the keys 150 ms after entry and a tap is seen for 100 ms, so the tap left behind has always expired before anyone asks'
m host-wait-nonzero host src/host/script.cpp \
  '    scriptWait(0);' '    scriptWait(1);' \
  'idle loop asks for a 1 ms wait instead of yielding one frame'
m entry-thread-detach host src/host/entry.cpp \
  '} else if (reason == DLL_PROCESS_DETACH) {' '} else {' \
  'thread notifications withdraw the script and handler'
m entry-register-order host src/host/entry.cpp \
  $'    scriptRegister(module, runScript);\n    keyboardHandlerRegister(handleKeyboardEvent);' \
  $'    keyboardHandlerRegister(handleKeyboardEvent);\n    scriptRegister(module, runScript);' \
  'keyboard handler registered before the script'
m entry-detach-keeps-handler host src/host/entry.cpp \
  '    keyboardHandlerUnregister(handleKeyboardEvent);' '' \
  'unload leaves the keyboard handler registered'

# ---- Input: key tracker, key names, settings file.
m kb-window-inclusive input src/input/keyboard.cpp \
  'return GetTickCount() - stamp < window;' 'return GetTickCount() - stamp <= window;' \
  'held and tapped last one tick too long'
m kb-held-ignores-release input src/input/keyboard.cpp \
  '  if ((released != 0) != wantReleased) return false;' '  if (wantReleased && released == 0) return false;' \
  'a released key still counts as held'
m kb-stores-wasdown input src/input/keyboard.cpp \
  $'  slot.wasDown.store(wasDownBefore, kRelaxed);\n  slot.released.store(isUpNow, kRelaxed);' \
  $'  slot.wasDown.store(isUpNow, kRelaxed);\n  slot.released.store(wasDownBefore, kRelaxed);' \
  'handler arguments swapped: key-up judged by the previous-state flag'
m kb-clear-keeps-time input src/input/keyboard.cpp \
  '  slot.lastEventTime.store(0, kRelaxed);' '' \
  'cleared slot keeps its time and reads as held'
m names-row-code input src/input/key_names.cpp \
  '{"VK_SCROLL", 0x91},' '{"VK_SCROLL", 0x92},' \
  'one row of the key name table binds the wrong code'
m names-prefix input src/input/key_names.cpp \
  'if (std::strcmp(row.name, name) == 0) return row.code;' \
  'if (std::strncmp(row.name, name, std::strlen(name)) == 0) return row.code;' \
  'a prefix of a key name binds the first row it starts'
m settings-bare-path input src/input/settings.cpp \
  'constexpr const char* kSettingsPath = ".\\trovelyn.ini";' 'constexpr const char* kSettingsPath = "trovelyn.ini";' \
  'a bare file name: Windows reads it from its own folder, not the game'"'"'s'
m settings-buffer input src/input/settings.cpp \
  'constexpr DWORD kKeyNameBufferSize = 32;' 'constexpr DWORD kKeyNameBufferSize = 64;' \
  'key name values cut at 63 characters instead of 31'
eq settings-buffer 'no key name is longer than 13 characters, so a value cut at 31 or at 63 characters matches no row either way'
m settings-default-back2 input src/input/settings.cpp \
  '{"BACK2", "VK_BACK", &Settings::backKey2}' '{"BACK2", "VK_ESCAPE", &Settings::backKey2}' \
  'wrong default for the second back key'
m settings-wrong-field input src/input/settings.cpp \
  '{"UP", "VK_NUMPAD8", &Settings::upKey}' '{"UP", "VK_NUMPAD8", &Settings::downKey}' \
  'UP stored in the down binding'
m settings-colour-default input src/input/settings.cpp \
  '{"PEYOTES", 51}' '{"PEYOTES", 15}' \
  'wrong default colour for one category'

# ---- Menu: the input cycle, the item list, the three menus.
m cycle-back-wins-select menu src/menu/cycle.cpp \
  '    if (select) {' '    if (select && !back) {' \
  'back held with select leaves instead of selecting'
m cycle-open-before-back menu src/menu/cycle.cpp \
  '    if (back) return false;' '    if (back && !keyTapped(settings.openKey)) return false;' \
  'the open key tapped while back is held closes every menu'
m cycle-open-unconsumed menu src/menu/cycle.cpp \
  $'      clearKeySlot(settings.openKey);\n      return true;' '      return true;' \
  'the tap that closed the menus reopens them from the main loop'
m cycle-up-no-wrap menu src/menu/cycle.cpp \
  'selection = selection == 0 ? last : selection - 1;' 'selection = selection == 0 ? 0 : selection - 1;' \
  'up on the first row stays there'
m cycle-down-bound menu src/menu/cycle.cpp \
  'selection = selection == last ? 0 : selection + 1;' 'selection = selection == menu.rowCount ? 0 : selection + 1;' \
  'down wraps one row too late, onto a row that does not exist'
m cycle-down-wins menu src/menu/cycle.cpp \
  '    if (up) {' '    if (up && !down) {' \
  'down wins over up'
m cycle-select-no-wait menu src/menu/cycle.cpp \
  '      delayMs = kAfterSelectDelayMs;' '      delayMs = 0;' \
  'a held select repeats every frame'
m cycle-no-read-status menu src/menu/cycle.cpp \
  $'    // The frame\'s own work once more before the keys are read, without a yield.\n    drawStatusLine();' \
  '    // The frame'"'"'s own work once more before the keys are read, without a yield.' \
  'the frame that reads the keys draws the status line only once'
m cycle-wait-inclusive menu src/menu/cycle.cpp \
  '  } while (GetTickCount() - start < delayMs);' '  } while (GetTickCount() - start <= delayMs);' \
  'every wait period one tick too long'
m cycle-no-window-update menu src/menu/cycle.cpp \
  '    if (menu.selectionMoved) menu.selectionMoved(selection);' '' \
  'the item list window never follows the selection'
m cycle-move-wait menu src/menu/cycle.h \
  'constexpr std::uint32_t kAfterMoveDelayMs = 150;' 'constexpr std::uint32_t kAfterMoveDelayMs = 100;' \
  'a held up or down moves every 100 ms'
m list-first-wait menu src/menu/item_list.cpp \
  'constexpr std::uint32_t kFirstDelayMs = 100;' 'constexpr std::uint32_t kFirstDelayMs = 150;' \
  'an item list reads the keys first 150 ms after entry'
m list-entry-window menu src/menu/item_list.cpp \
  $'  followSelection(selection);\n  return runMenuCycle(' '  return runMenuCycle(' \
  'a reopened list shows its first screenful until the first key reading'
m list-visible-rows menu src/menu/item_list.cpp \
  'return height / kRowPitch - kRowsOffScreen;' 'return height / kRowPitch - kRowsOffScreen + 1;' \
  'one visible row too many'
m list-window-bound menu src/menu/item_list.cpp \
  'for (std::int32_t i = list.first; i < list.end && i < list.count; ++i)' \
  'for (std::int32_t i = list.first; i <= list.end && i < list.count; ++i)' \
  'the window draws one row past its end'
m list-end-uncapped menu src/menu/item_list.cpp \
  '    list.end = std::min(selection + list.visibleRows, list.count);' '    list.end = selection + list.visibleRows;' \
  'window end not capped at the item count after scrolling up'
eq list-end-uncapped 'the rows drawn stop at the count anyway, and a selection below the count is below an end past it exactly as below the count'
m list-first-negative menu src/menu/item_list.cpp \
  '    list.first = std::max(list.end - list.visibleRows, 0);' '    list.first = list.end - list.visibleRows;' \
  'the window may start before row 0'
eq list-first-negative 'the window'"'"'s end is the visible row count or more whenever the selection passes it, so end minus the visible rows is never negative'
m list-teleport-xy menu src/menu/item_list.cpp \
  'teleportPlayer({item.x, 0, item.y, 0, item.z, 0}, false, item.heading);' \
  'teleportPlayer({item.y, 0, item.x, 0, item.z, 0}, false, item.heading);' \
  'item teleport swaps x and y'
m menus-first-wait menu src/menu/menus.cpp \
  'constexpr std::uint32_t kFirstDelayMs = 150;' 'constexpr std::uint32_t kFirstDelayMs = 100;' \
  'root, teleport and blip menus read the keys first 100 ms after entry'
m menus-gap-row menu src/menu/menus.cpp \
  'constexpr std::int32_t kCategoryGapRows = 1;' 'constexpr std::int32_t kCategoryGapRows = 0;' \
  'no empty row between the marker row and the categories'
m menus-wrong-row menu src/menu/menus.cpp \
  '{"Blip menu", runBlipMenu},' '{"Blip menu", runTeleportMenu},' \
  'the blip row opens the teleport menu'
m menus-root-stays menu src/menu/menus.cpp \
  'bool selectRoot(std::int32_t selection) { return rootEntries[selection].action(); }' \
  'bool selectRoot(std::int32_t selection) { rootEntries[selection].action(); return false; }' \
  'the root menu stays open when a submenu asks every menu to close'
m menus-blip-closes menu src/menu/menus.cpp \
  $'  entry.shown = entry.toggle();\n  return false;' $'  entry.shown = entry.toggle();\n  return entry.shown;' \
  'showing a category'"'"'s blips closes every menu'
m layout-highlight menu src/menu/layout.cpp \
  'selected ? kHighlight : kWhite' 'selected ? kWhite : kHighlight' \
  'highlight on every row but the selected one'

# ---- Screen: text drawing and the status line.
m text-status-life screen src/screen/text.cpp \
  'constexpr std::uint32_t kStatusLifeMs = 2500;' 'constexpr std::uint32_t kStatusLifeMs = 2000;' \
  'status line gone after 2000 ms'
m text-status-expiry screen src/screen/text.cpp \
  '  if (GetTickCount() - statusShownAt >= kStatusLifeMs) {' '  if (GetTickCount() - statusShownAt > kStatusLifeMs) {' \
  'status line lives one tick too long'
m text-y-by-width screen src/screen/text.cpp \
  'const float fy = static_cast<float>(y) / static_cast<float>(height);' \
  'const float fy = static_cast<float>(y) / static_cast<float>(width);' \
  'menu text y scaled by the screen width'
m text-status-place screen src/screen/text.cpp \
  'constexpr float kStatusY = 0.85f;' 'constexpr float kStatusY = 0.8f;' \
  'status line drawn too high'

# ---- Catalogue: the tables, blips. Rows of item data are marked "data":
# they point at the item tables and move with them if the tables move.
m data-surveyed-row catalogue src/catalogue/data/peyotes.csv \
  'Peyote 27,3337.58,-275.5,5.01382,67.6833,true' 'Peyote 27,3337.58,-257.5,5.01382,67.6833,true' \
  'data: digits swapped in a surveyed position'
m data-surveyed-flag catalogue src/catalogue/data/peyotes.csv \
  'Peyote 1,1330.54,-608.583,74.5081,41.5166,true' 'Peyote 1,1330.54,-608.583,74.5081,41.5166,false' \
  'data: a surveyed row marked as an estimate'
m catalogue-title catalogue src/catalogue/catalogue.cpp \
  'category("Peyotes", kPeyotesRecords, peyoteBlips),' 'category("Peyote", kPeyotesRecords, peyoteBlips),' \
  'wrong category title'
m blips-number catalogue src/catalogue/blips.cpp \
  'invoke(kShowBlipNumber, blipHandles[i], i + 1);' 'invoke(kShowBlipNumber, blipHandles[i], i);' \
  'blips numbered from 0'
m blips-remove-first catalogue src/catalogue/blips.cpp \
  'for (std::int32_t i = 0; i < count; ++i) invoke(kRemoveBlip, &blipHandles[i]);' \
  'for (std::int32_t i = 0; i < count; ++i) invoke(kRemoveBlip, &blipHandles[0]);' \
  'hiding removes the first blip over and over'

# ---- Movement: teleport, marker, position log.
m teleport-probe-order movement src/movement/teleport.cpp \
  'constexpr float kFixedProbeHeights[] = {100.0f, 150.0f, 50.0f,' 'constexpr float kFixedProbeHeights[] = {150.0f, 100.0f, 50.0f,' \
  'probe heights tried in the wrong order'
m teleport-no-probe-wait movement src/movement/teleport.cpp \
  'constexpr DWORD kProbeWaitMs = 50;' 'constexpr DWORD kProbeWaitMs = 0;' \
  'ground asked before the area has loaded'
m teleport-vehicle-test movement src/movement/teleport.cpp \
  'invoke<std::int32_t>(kIsPedInAnyVehicle, ped, 0) != 0' 'invoke<std::int32_t>(kIsPedInAnyVehicle, ped, 0) == 0' \
  'moves the vehicle when on foot and the ped when in one'
m teleport-no-final-yield movement src/movement/teleport.cpp \
  $'  invoke(kSetEntityHeading, entity, heading);\n  scriptWait(0);' '  invoke(kSetEntityHeading, entity, heading);' \
  'no frame yielded after a teleport'
m waypoint-marker-type movement src/movement/waypoint.cpp \
  'constexpr std::int32_t kMarkerBlipType = 4;' 'constexpr std::int32_t kMarkerBlipType = 8;' \
  'the wrong blip type taken for the marker'
m waypoint-closes movement src/movement/waypoint.cpp \
  $'      teleportPlayer(invoke<NativeVector3>(kBlipCoordinates, blip), true, 0.0f);\n      return false;' \
  $'      teleportPlayer(invoke<NativeVector3>(kBlipCoordinates, blip), true, 0.0f);\n      return true;' \
  'landing on the marker closes every menu'
m log-switch movement src/movement/position_log.cpp \
  'if (settings.logEnabled != 1) return;' 'if (settings.logEnabled == 0) return;' \
  'any nonzero switch turns the position log on'
m log-unconsumed movement src/movement/position_log.cpp \
  '  clearKeySlot(settings.logKey);' '' \
  'one tap logs on every pass for 100 ms'
m log-numbering movement src/movement/position_log.cpp \
  'const std::uint32_t n = logLineNumber++;' 'const std::uint32_t n = ++logLineNumber;' \
  'log lines numbered from 2'
m logline-exponent movement src/movement/log_line.cpp \
  'constexpr std::size_t kExponentDigits = 3;' 'constexpr std::size_t kExponentDigits = 2;' \
  'exponent left at the C runtime'"'"'s width'

# ---- Platform: the typed native call.
m native-sign-extend platform src/platform/native.h \
  'inline UINT64 toSlot(std::int32_t value) { return static_cast<std::uint32_t>(value); }' \
  'inline UINT64 toSlot(std::int32_t value) { return static_cast<UINT64>(static_cast<std::int64_t>(value)); }' \
  'negative 32-bit arguments fill the upper half of their slot'

