#!/usr/bin/env bash
# Mutation check: plants one hand-written fault at a time in a scratch copy of
# the tree, builds it, runs the tests and reports which faults no test catches.
# Not part of CI's run (it takes a while); run it after changing tests or code.
#
#   bash scripts/mutate.sh                  every mutant, Linux build
#   bash scripts/mutate.sh ID...            only these mutants
#   bash scripts/mutate.sh --preset asan    each mutant also under asan; repeat
#                                           for more (linux asan tsan windows)
#   bash scripts/mutate.sh --check          only check that every entry applies
#
# The scratch copy lives in build/mutate/tree and is built once; each mutant
# then recompiles only its own file. The report goes to build/mutate/report.md.
# An entry whose original text is not found exactly once stops the run: the
# table has to follow the code.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=$root/build/mutate
tree=$work/tree

ids=() subsystems=() files=() froms=() tos=() breaks=()
declare -A equivalent=()

# m ID SUBSYSTEM FILE ORIGINAL REPLACEMENT WHAT-IT-BREAKS
m() { ids+=("$1"); subsystems+=("$2"); files+=("$3"); froms+=("$4"); tos+=("$5"); breaks+=("$6"); }
# eq ID WHY: the mutant is known to behave exactly as the original does, as far
# as a player or the host can tell; it is still run, and a kill is flagged.
eq() { equivalent[$1]=$2; }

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

# ---- Tools: trovelyn-check (tools/check). Each tools mutant rebuilds and runs
# only the tools' own programs and tests (see testsOf below).
m chk-main-bare-name check tools/check/main.cpp \
  '  if (name.find_first_of("/\\") != std::string::npos) return name;' '  return name;' \
  'a bare file name is looked up in the Windows folder and reads as defaults'
m chk-main-two-files-status check tools/check/main.cpp \
  $'    std::fputs(kUsage, stdout);\n    return kExitUnreadable;\n  }\n  const std::string argument' \
  $'    std::fputs(kUsage, stdout);\n    return kExitClean;\n  }\n  const std::string argument' \
  'two files on the command line exit 0'
m chk-main-help-status check tools/check/main.cpp \
  $'    std::fputs(kUsage, stdout);\n    return kExitClean;\n  }\n  if (argument == "--version")' \
  $'    std::fputs(kUsage, stdout);\n    return kExitWarnings;\n  }\n  if (argument == "--version")' \
  '--help exits 1 as after warnings'
m chk-bytes-device check tools/check/file_bytes.cpp \
  $'  if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status))\n    return {false, "it is a device, not a settings file", {}, false};\n' '' \
  'a device is refused without saying it is a device'
m chk-bytes-size-limit check tools/check/file_bytes.cpp \
  '  if (std::filesystem::file_size(path, error) > kMostFileBytes && !error)' \
  '  if (std::filesystem::file_size(path, error) >= kMostFileBytes && !error)' \
  'a file of exactly 1 MiB is refused as too large'
m chk-bytes-pipe-limit check tools/check/file_bytes.cpp \
  '    if (result.bytes.size() > kMostFileBytes) {' '    if (result.bytes.size() > 2 * kMostFileBytes) {' \
  'a pipe of 2 MiB is read and checked'
m chk-bytes-fifo-wait check tools/check/file_bytes.cpp \
  '    if (ready == 0) {' '    if (ready == 0 && false) {' \
  'a FIFO that nobody writes to is waited on for ever'
m chk-bytes-lone-cr-line check tools/check/file_bytes.cpp \
  "    if (bytes[k] == '\\n') ++line;" '' \
  'the lone CR warning names line 1 wherever the CR is'
m chk-bytes-utf16-mark check tools/check/file_bytes.cpp \
  '      bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;' \
  '      bytes.compare(0, 2, "\xFE\xFF") == 0;' \
  'a little-endian UTF-16 file with its mark is warned about as one without'
m chk-label-numpad check tools/check/key_labels.cpp \
  '  if (code >= 0x60 && code <= 0x69) return "Numpad " + std::to_string(code - 0x60);' \
  '  if (code >= 0x60 && code <= 0x69) return "Numpad " + std::to_string(code - 0x5F);' \
  'keypad digits labelled one too high'
m chk-label-f16 check tools/check/key_labels.cpp \
  '  if (code >= 0x70 && code <= 0x7F)' '  if (code >= 0x70 && code < 0x7F)' \
  'F16 has no label'
m chk-label-backspace check tools/check/key_labels.cpp \
  '    {0x08, "Backspace"},' '    {0x08, "Back"},' \
  'Backspace shown by another name than the key says'
m chk-near-fold check tools/check/nearest.cpp \
  '(folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1)' '(folded(a[i - 1]) == b[j - 1] ? 0 : 1)' \
  'a misspelling in lower case (opne=, [control]) gets no "did you mean"'
m chk-near-three check tools/check/nearest.cpp \
  'constexpr std::size_t kMostSuggestions = 3;' 'constexpr std::size_t kMostSuggestions = 2;' \
  'only two of three equally near names suggested'
m chk-near-reset check tools/check/nearest.cpp \
  $'      best = distance;\n      nearest.clear();' $'      best = distance;' \
  'farther names stay among the suggestions once a nearer one is found'
m chk-near-cutoff check tools/check/nearest.cpp \
  '    if (*std::min_element(row.begin(), row.end()) > limit) return limit + 1;' \
  '    if (*std::min_element(row.begin(), row.end()) >= limit) return limit + 1;' \
  'names as near as the nearest one are cut off: VK_F17 gets only VK_F1'
m chk-near-or check tools/check/nearest.cpp \
  '    if (k > 0) text += k + 1 == names.size() ? " or " : ", ";' '    if (k > 0) text += ", ";' \
  'suggestions listed without "or" before the last'
m chk-report-slash-hint check tools/check/report.cpp \
  "    if (!key.empty() && (key[0] == '#' || key[0] == '/'))" "    if (!key.empty() && key[0] == '#')" \
  'a // UP= line loses the hint that only ; starts a comment'
m chk-report-switch-two check tools/check/report.cpp \
  '  if (inFile && value != 1 && text != "0")' '  if (inFile && value == 0 && text != "0")' \
  'WRITE_COORDS=2 is no longer warned about'
m chk-report-repeat-case check tools/check/report.cpp \
  '    if (!seen.insert(folded(key)).second) {' '    if (!seen.insert(key).second) {' \
  'open= after OPEN= is not reported as read never'
m chk-report-exit check tools/check/report.cpp \
  '  return w.warnings == 0 ? kExitClean : kExitWarnings;' '  return kExitClean;' \
  'exit 0 after warnings'
m chk-report-pipe-copy check tools/check/report.cpp \
  '  const int status = checkBytes(path, copy.empty() ? path : copy, file.bytes, out);' \
  '  const int status = checkBytes(path, path, file.bytes, out);' \
  'a pipe is judged as clean defaults'
m chk-report-colour-rest check tools/check/report.cpp \
  '  if (length < number.size())' '  if (length + 1 < number.size())' \
  'a colour with one stray character after its number is not warned about'
m chk-parts-shown-del check tools/check/report_parts.cpp \
  '    if (byte >= 0x20 && byte < 0x7F) {' '    if (byte >= 0x20 && byte <= 0x7F) {' \
  'a DEL byte is printed raw instead of as \x7F'
m chk-parts-trim-tab check tools/check/report_parts.cpp \
  '  const std::size_t begin = text.find_first_not_of(" \t");' \
  '  const std::size_t begin = text.find_first_not_of(" ");' \
  'a tab before a colour number reads as no number'
m chk-parts-key-equals check tools/check/report_parts.cpp \
  '  return (key.empty() ? "(no name)" : shown(key)) + "=";' \
  '  return key.empty() ? "(no name)" : shown(key);' \
  'keys shown without their ='
m chk-bind-label-fold check tools/check/bindings_report.cpp \
  '    if (sameName(keyLabel(kKeyNames[k].code), label)) return kKeyNames[k].name;' \
  '    if (keyLabel(kKeyNames[k].code) == label) return kKeyNames[k].name;' \
  'BACK=backspace loses its reason and is told "did you mean VK_SPACE?"'
m chk-bind-vk-prefix check tools/check/bindings_report.cpp \
  '  } else if (!exactKeyName("VK_" + name).empty()) {' '  } else if (!exactKeyName(name).empty()) {' \
  'OPEN=F6 is not told that key names start with VK_'
m chk-bind-back-other check tools/check/bindings_report.cpp \
  '      if (boundCode(other) == 0) return "Only the open key leaves a menu.";' \
  '      if (boundCode(other) != 0) return "Only the open key leaves a menu.";' \
  'a missing back key says the other one does not work either'
m chk-bind-winner check tools/check/bindings_report.cpp \
  '      if (winner == kBindingCount || menuPriority(s) < menuPriority(winner)) winner = s;' \
  '      if (winner == kBindingCount || menuPriority(s) > menuPriority(winner)) winner = s;' \
  'two actions on one key: the wrong one said to win'
m chk-bind-default check tools/check/bindings_report.cpp \
  '    if (!listed(keys, binding.key)) entry += " (default)";' '' \
  'a binding not in the file is not marked (default)'

# ---- Tools: trovelyn-survey (tools/survey).
m sur-stem-blank survey tools/survey/item_data.cpp \
  "    c = c == ' ' ? '_' :" "    c = c == '\\t' ? '_' :" \
  '--category "Epsilon Vehicles" (a title with a blank) is unknown'
m sur-data-header survey tools/survey/item_data.cpp \
  '      if (line == kHeader) continue;' '      if (line.rfind("name,", 0) == 0) continue;' \
  'a CSV file with the wrong header is read'
m sur-data-no-rows survey tools/survey/item_data.cpp \
  $'  if (file.rows.empty()) {\n    error = file.path.filename().string() + ": no rows";\n    return false;\n  }' '' \
  'a CSV file of only its header is taken'
m sur-data-heading-column survey tools/survey/item_data.cpp \
  '"," + row.text[3] +' '"," + row.text[2] +' \
  'each written row carries z where its heading goes'
m sur-log-blank-spaces survey tools/survey/log_lines.cpp \
  '    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;' \
  '    if (line.empty()) continue;' \
  'a log line of only spaces or tabs is called malformed instead of skipped'
m sur-log-crlf survey tools/survey/log_lines.cpp \
  "    if (!line.empty() && line.back() == '\\r') line.remove_suffix(1);" '' \
  'CR LF log lines (as the plugin writes them) are malformed'
m sur-log-value-names survey tools/survey/log_lines.cpp \
  'const char* const kValueNames[4] = {"x", "y", "z", "the heading"};' \
  'const char* const kValueNames[4] = {"x", "z", "y", "the heading"};' \
  'a malformed y is called z'
m sur-log-trailing survey tools/survey/log_lines.cpp \
  '  if (at != line.size()) return "text after the heading";' '' \
  'text after the heading is taken'
m sur-num-exponent-sign survey tools/survey/number_text.cpp \
  "    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;" \
  "    if (at < text.size() && text[at] == '+') ++at;" \
  'a negative exponent (2.5e-007) is not a number'
m sur-num-plus survey tools/survey/number_text.cpp \
  "  std::size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;" \
  "  std::size_t at = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;" \
  'a number with a plus sign, which the log never writes, is taken'
eq sur-num-plus 'from_chars refuses a leading plus by itself, so "+1" stays no number; the grammar check only keeps out what from_chars would take ("inf", "5.")'
m sur-num-fraction survey tools/survey/number_text.cpp \
  $'    end = skipDigits(text, at);\n    if (end == at) return false;\n  }\n  if (end < text.size() && (text[end] == \'e\'' \
  $'    end = skipDigits(text, at);\n  }\n  if (end < text.size() && (text[end] == \'e\'' \
  'a number ending in a point ("5.") is taken'
m sur-numbers-last survey tools/survey/survey.cpp \
  '    if (n < 1 || n > file->rows.size())' '    if (n < 1 || n >= file->rows.size())' \
  'the last item of a category cannot be named by its number'
m sur-claim-adjacent survey tools/survey/survey.cpp \
  '    for (std::size_t j = 0; j < k; ++j)' '    for (std::size_t j = 0; j + 1 < k; ++j)' \
  'two lines in a row for one item are both taken'
m sur-heading-360 survey tools/survey/survey.cpp \
  '    if (!(heading >= 0.0f && heading < 360.0f))' '    if (!(heading >= 0.0f && heading <= 360.0f))' \
  'a heading of 360 is taken'
m sur-own-position survey tools/survey/survey.cpp \
  '        if (&other != targets[k].row && samePosition(other, *targets[k].row))' \
  '        if (samePosition(other, *targets[k].row))' \
  'an item surveyed again where it stands is refused as equal to itself'
m sur-nothing-changed survey tools/survey/survey.cpp \
  '  err << "trovelyn-survey: " << why << (changed ? "\n" : "; nothing changed\n");' \
  '  err << "trovelyn-survey: " << why << "; nothing changed\n";' \
  'says "nothing changed" after files did change'
m sur-report-heading survey tools/survey/survey.cpp \
  '<< ", heading " << row.text[3]' '<< ", " << row.text[3]' \
  'what was imported is printed without saying which number is the heading'
m sur-main-args survey tools/survey/main.cpp \
  'std::vector<std::string>(argv + 1, argv + argc)' 'std::vector<std::string>(argv, argv + argc)' \
  'the program name read as the command'

# ---- Tools: kept files replaced whole (tools/files).
m fil-no-fsync files tools/files/replace_file.cpp \
  '  if (calls.fsync(temp.fd) != 0) {' '  if (false) {' \
  'new bytes renamed into place before they are on the disk'
m fil-mode files tools/files/replace_file.cpp \
  '(void)::fchmod(fd, old.st_mode & 07777);' '(void)::fchmod(fd, 0644);' \
  'a replaced file of 0600 becomes readable by everyone'
m fil-discard files tools/files/replace_file.cpp \
  '  if (!temp.path.empty()) ::unlink(temp.path.c_str());' '' \
  'a failed write leaves its temporary file'
m fil-new-file-left files tools/files/replace_files.cpp \
  '  if (file.old.empty() ? ::unlink(target.c_str()) == 0 : renameOver(file.old, target, why)) {' \
  '  if (file.old.empty() || renameOver(file.old, target, why)) {' \
  'a file that was new stays when a later rename fails, and nothing is said'
m fil-no-lock files tools/files/replace_files.cpp \
  '    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) return lock;' '    return lock;' \
  'two imports at once: one update lost'
m fil-no-put-back files tools/files/replace_files.cpp \
  '      if (!putBack(pending[j], error))' '      if (j > k && !putBack(pending[j], error))' \
  'a failed second rename leaves the first file replaced and says nothing changed'
m fil-old-name files tools/files/replace_files.cpp \
  '  old.replace_extension(".old");' '  old.replace_extension(".tmp");' \
  'the old bytes are linked at the new file'"'"'s own name: every import refused'
m fil-old-left files tools/files/replace_files.cpp \
  '    if (!file.old.empty()) ::unlink(file.old.c_str());' '' \
  'every import leaves a .old link to the old bytes'
m fil-mixed-named files tools/files/replace_files.cpp \
  '    error += "; these files now hold new bytes: ";' '    error += "; ";' \
  'files that could not be put back are listed without saying they changed'

# ---------------------------------------------------------------------------

presets=()
only=()
check_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --preset) presets+=("$2"); shift 2 ;;
    --check) check_only=1; shift ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) only+=("$1"); shift ;;
  esac
done
[ ${#presets[@]} -eq 0 ] && presets=(linux)
case " ${presets[*]} " in *" linux "*) ;; *) presets=(linux "${presets[@]}") ;; esac

# Occurrences of $2 in $1.
occurrences() {
  local stripped=${1//"$2"/}
  echo $(( (${#1} - ${#stripped}) / ${#2} ))
}

readFile() { IFS= read -r -d '' "$1" < "$2" || true; }

# Every entry must apply to the tree as it is: the file there, the text once.
bad=0
declare -A known=()
for k in "${!ids[@]}"; do
  id=${ids[$k]} file=${files[$k]}
  [ -n "${known[$id]:-}" ] && { echo "mutate: $id: the id is used twice" >&2; bad=1; }
  known[$id]=1
  if [ ! -f "$file" ]; then
    echo "mutate: $id: $file is gone" >&2; bad=1; continue
  fi
  readFile text "$file"
  n=$(occurrences "$text" "${froms[$k]}")
  if [ "$n" -ne 1 ]; then
    echo "mutate: $id: the original text is found $n times in $file, not once:" >&2
    printf '    %s\n' "${froms[$k]}" >&2
    bad=1
  fi
done
for id in "${!equivalent[@]}"; do
  [ -n "${known[$id]:-}" ] || { echo "mutate: equivalent entry $id has no mutant" >&2; bad=1; }
done
for id in "${only[@]}"; do
  [ -n "${known[$id]:-}" ] || { echo "mutate: no mutant $id" >&2; bad=1; }
done
if [ $bad -ne 0 ]; then
  echo "mutate: the table no longer matches the code; fix the entries above" >&2
  exit 2
fi
echo "mutate: ${#ids[@]} mutants, every one applies"
[ $check_only -eq 1 ] && exit 0

bash scripts/setup.sh >/dev/null || exit 1
source scripts/wine-env.sh

# The scratch copy: the tree's files (committed or not, untracked too), copied
# only when they differ so that the scratch builds stay warm.
mkdir -p "$tree"
mapfile -t tracked < <(git ls-files --cached --others --exclude-standard)
for f in "${tracked[@]}"; do
  [ -f "$f" ] || continue
  if ! cmp -s "$f" "$tree/$f"; then
    mkdir -p "$tree/$(dirname "$f")"
    cp "$f" "$tree/$f"
  fi
done
declare -A inTree=()
for f in "${tracked[@]}"; do inTree[$f]=1; done
while IFS= read -r -d '' f; do
  f=${f#"$tree/"}
  [ -n "${inTree[$f]:-}" ] || rm -f "$tree/$f"
done < <(find "$tree" -path "$tree/build" -prune -o -type f -print0)

# The tools (subsystems check, survey, files) are seen by their own tests
# only: their mutants build and run just those. Other mutants build
# everything, so that every test that ctest knows of has its program.
declare -A testsOf=(
  [check]='^check\.|^KeyLabels\.'
  [survey]='^Survey|^LogLines\.|^NumberText\.'
  [files]='^ReplaceFile\.|^SurveyImport\.'
)
declare -A targetsOf=(
  [check]='trovelyn-check check_tests'
  [survey]='trovelyn-survey survey_tests'
  [files]='files_tests trovelyn-survey survey_tests'
)
buildTargets=all testPattern=''
scope() {  # SUBSYSTEM...: the targets and tests that see them all
  buildTargets='' testPattern=''
  local subsystem
  local -A seen=()
  for subsystem in "$@"; do
    if [ -z "${testsOf[$subsystem]:-}" ]; then buildTargets=all testPattern=''; return; fi
    [ -n "${seen[$subsystem]:-}" ] && continue
    seen[$subsystem]=1
    buildTargets+=" ${targetsOf[$subsystem]}"
    testPattern+="${testPattern:+|}${testsOf[$subsystem]}"
  done
}

build() {  # preset log
  local targets=$buildTargets
  [ "$1" = windows ] && targets=all  # the tools' test programs are Linux ones
  # shellcheck disable=SC2086
  (cd "$tree" && { [ -f "build/$1/build.ninja" ] || cmake --preset "$1"; } &&
    cmake --build "build/$1" --target $targets) >"$2" 2>&1
}

# Runs the tests; prints the first failing test, or nothing when all pass.
runTests() {  # preset log
  ctest --test-dir "$tree/build/$1" -j2 --timeout 60 --stop-on-failure --no-tests=error \
    ${testPattern:+-R "$testPattern"} >"$2" 2>&1
  local code=$?
  [ $code -eq 0 ] && return 0
  local first
  first=$(sed -n '/The following tests FAILED/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$2" | sed 's/  # GetParam.*//' | head -1)
  echo "${first:-ctest failed (see $2)}"
}

# The baseline builds and runs what the chosen mutants will.
chosen=()
for k in "${!ids[@]}"; do
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" ${ids[$k]} "* ]]; then continue; fi
  chosen+=("${subsystems[$k]}")
done
scope "${chosen[@]}"

mkdir -p "$work/logs"
for preset in "${presets[@]}"; do
  echo "mutate: $preset: building the unchanged copy"
  if ! build "$preset" "$work/logs/baseline-$preset.log"; then
    tail -30 "$work/logs/baseline-$preset.log"
    echo "mutate: $preset: the unchanged copy does not build" >&2
    exit 1
  fi
  [ "$preset" = windows ] && wine_ready
  failing=$(runTests "$preset" "$work/logs/baseline-$preset-test.log")
  if [ -n "$failing" ]; then
    echo "mutate: $preset: the unchanged copy fails $failing; fix that first" >&2
    exit 1
  fi
done

# Each mutant's last result is kept, so a run of a few ids updates the report
# of the whole table; a run of them all is the one to trust.
results=$work/results
mkdir -p "$results"
run=0 failedRun=0
started=$(date +%s)
for k in "${!ids[@]}"; do
  id=${ids[$k]} file=${files[$k]}
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $id "* ]]; then continue; fi
  run=$((run + 1))
  scope "${subsystems[$k]}"
  readFile original "$tree/$file"
  printf '%s' "${original/"${froms[$k]}"/"${tos[$k]}"}" > "$tree/$file"
  result=survived by=""
  for preset in "${presets[@]}"; do
    log=$work/logs/$id-$preset.log
    if ! build "$preset" "$work/logs/$id-$preset-build.log"; then
      result=broken by="does not build under $preset (see logs/$id-$preset-build.log)"
      break
    fi
    failing=$(runTests "$preset" "$log")
    if [ -n "$failing" ]; then
      result=killed by="$failing"
      [ "$preset" != linux ] && by="$by ($preset)"
      break
    fi
  done
  printf '%s' "$original" > "$tree/$file"
  note=${equivalent[$id]:-}
  if [ $result = killed ] && [ -n "$note" ]; then
    result=flagged by="$by: killed, yet marked equivalent; fix the table"
  elif [ $result = survived ] && [ -n "$note" ]; then
    result=equivalent by=$note
  fi
  [ $result = killed ] || [ $result = equivalent ] || failedRun=$((failedRun + 1))
  printf 'mutate: %-26s %-10s %s\n' "$id" "$result" "$by"
  printf '%s\x1f%s\n' "$result" "$by" > "$results/$id"
done
minutes=$(( ($(date +%s) - started + 59) / 60 ))

declare -A tally=([killed]=0 [equivalent]=0 [survived]=0 [broken]=0 [flagged]=0 [not-run]=0)
rows=()
for k in "${!ids[@]}"; do
  id=${ids[$k]}
  result=not-run by=""
  [ -f "$results/$id" ] && IFS=$'\x1f' read -r result by < "$results/$id"
  tally[$result]=$((${tally[$result]} + 1))
  rows+=("| $id | ${subsystems[$k]} | \`${files[$k]}\` | ${breaks[$k]} | $result | $by |")
done
summary="${#ids[@]} mutants: ${tally[killed]} killed, ${tally[equivalent]} equivalent, ${tally[survived]} survived"
[ ${tally[broken]} -gt 0 ] && summary+=", ${tally[broken]} did not build"
[ ${tally[flagged]} -gt 0 ] && summary+=", ${tally[flagged]} killed though marked equivalent"
[ ${tally[not-run]} -gt 0 ] && summary+=", ${tally[not-run]} not run"

report=$work/report.md
{
  echo "# Mutation check"
  echo
  echo "Last run $(date -u '+%Y-%m-%d %H:%M UTC'): $run mutants in $minutes min, builds ${presets[*]}."
  echo
  echo "$summary."
  echo
  echo "| id | subsystem | file | fault | result | killed by / why equivalent |"
  echo "|---|---|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
} > "$report"

echo
echo "mutate: this run: $run mutants in $minutes min, $failedRun not killed"
echo "mutate: table: $summary"
echo "mutate: report in ${report#"$root/"}"
[ $failedRun -eq 0 ]
