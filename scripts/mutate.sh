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
# MUTATE_WORK: another scratch folder, so that two runs (say the page's
# mutants and the server's) can go side by side.
work=${MUTATE_WORK:-$root/build/mutate}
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

# ---- The play page's server (testbed/web/server), the game process
# (testbed/game) and the replay (tools/replay): built alone, seen by the
# web. and replay. tests.
m web-key-repeat-up server testbed/web/server/key_events.cpp \
  'message = {vk, event.up, event.up || event.repeat, event.alt};' 'message = {vk, event.up || event.repeat, event.up || event.repeat, event.alt};' \
  'a key-down with the repeat flag reaches the plugin as a key-up'
m web-key-wasdown server testbed/web/server/key_events.cpp \
  'message = {vk, event.up, event.up || event.repeat, event.alt};' 'message = {vk, event.up, event.repeat, event.alt};' \
  'a key-up reaches the plugin as a key that was not down'
m web-key-f24 server testbed/web/server/key_events.cpp \
  'n >= 1 && n <= 24 &&' 'n >= 1 && n < 24 &&' \
  'F24 is an unknown key code'
m web-key-numpad-offset server testbed/web/server/key_events.cpp \
  'numberAfter(code, "Numpad", n)) return 0x60 + n;' 'numberAfter(code, "Numpad", n)) return 0x61 + n;' \
  'keypad digits arrive one key too high (Numpad8 as VK_NUMPAD9)'
m web-key-spacing-cap server testbed/web/server/key_events.cpp \
  'gap > kMaxKeptSpacingMs ? kMaxKeptSpacingMs : gap;' 'gap;' \
  'a long pause on the page is kept whole between two keys'
m web-delta-skips server testbed/web/server/state_delta.cpp \
  'if (was == before.end() || *was != field.value()) delta[field.key()] = field.value();' \
  'if (was != before.end() && *was != field.value()) delta[field.key()] = field.value();' \
  'a field new in the state is left out of the delta'
m web-delta-no-tick server testbed/web/server/state_delta.cpp \
  '  for (const char* field : {"frame", "tick"})' '  for (const char* field : {"frame"})' \
  'a delta carries no tick'
m web-delta-calls-kept server testbed/web/server/state_delta.cpp \
  '  if (!stream.withCalls) next.erase("calls");' '' \
  'a tab that did not ask for native calls gets them'
m web-guard-origin server testbed/web/server/request_guard.cpp \
  '(head.origin.substr(0, 7) != "http://" || !isOwnHost(head.origin.substr(7), portText))' \
  'head.origin.substr(0, 7) != "http://"' \
  'a change from another site'"'"'s page is taken'
m web-guard-delete server testbed/web/server/request_guard.cpp \
  'return method == "POST" || method == "PUT" || method == "DELETE";' 'return method == "POST" || method == "PUT";' \
  'a DELETE is taken without checking where it came from'
m web-guard-host-status server testbed/web/server/request_guard.cpp \
  '    return {403, "this server answers only at 127.0.0.1:"' '    return {400, "this server answers only at 127.0.0.1:"' \
  'a foreign Host header answers 400 instead of 403'
m web-guard-media-case server testbed/web/server/request_guard.cpp \
  "if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != type[k]) return false;" \
  'if (c != type[k]) return false;' \
  'Content-Type: Application/JSON is refused'
m web-http-reason server testbed/web/server/http_message.cpp \
  '{409, "Conflict"},' '{409, "Gone"},' \
  'a 409 answer carries the wrong reason phrase'
m web-http-pct-end server testbed/web/server/http_message.cpp \
  '    if (k + 2 >= raw.size()) return false;' '    if (k + 2 > raw.size()) return false;' \
  'a path ending in %4 reads one byte past its end'
eq web-http-pct-end 'the byte past the decoded path is always the space before the version or the ?, never a hex digit, so a path ending in %4 is still refused'
m web-http-version server testbed/web/server/http_message.cpp \
  '    return fail(status, error, 505, "this server speaks HTTP/1.1");' '    return fail(status, error, 400, "this server speaks HTTP/1.1");' \
  'HTTP/2.0 answers 400 instead of 505'
m web-http-body-limit server testbed/web/server/http_message.cpp \
  '  if (framing.length > kMaxBodyBytes) return fail' '  if (framing.length >= kMaxBodyBytes) return fail' \
  'a body of exactly the largest size is refused'
m web-http-two-lengths server testbed/web/server/http_message.cpp \
  '  if (lengths + codings > 1) return fail' '  if (lengths > 1) return fail' \
  'Content-Length with Transfer-Encoding is taken (request smuggling)'
m web-http-crlf server testbed/web/server/http_message.cpp \
  'head += name + ": " + value + "\r\n";' 'head += name + ": " + value + "\n";' \
  'answer headers end in LF, not CR LF'
m web-session-field server testbed/web/server/session.cpp \
  '"logLast", "screen", "ground", "bindings", "logEnabled"};' '"logLast", "screen", "ground", "bindings"};' \
  'a session records no change of the position log switch'
m web-session-frame-number server testbed/web/server/session.cpp \
  '  changed["n"] = session.frameCount;' '  changed["n"] = session.frameCount - 1;' \
  'a recorded frame is numbered one frame early'
m web-session-restart server testbed/web/server/session.cpp \
  '  session.steps.push_back({{"do", "restart"}, {"settings", settings}});' '  session.steps.push_back({{"do", "restart"}, {"text", settings}});' \
  'a restart'"'"'s settings recorded under a name the replay does not read: it replays with none'
m web-session-extra server testbed/web/server/session.cpp \
  '      if (!expected.contains(key)) return' '      if (false) return' \
  'a replay does not notice a field the recording never had'
m web-log-crlf server testbed/web/server/log_file.cpp \
  "    if (!line.empty() && line.back() == '\\r') line.pop_back();" '' \
  'the position log'"'"'s lines shown with their CR'
m web-page-traversal server testbed/web/server/page_files.cpp \
  'if (inside.size() <= pageFolder.size() + 1 || inside.substr(0, pageFolder.size()) != pageFolder ||' \
  'if (inside.size() <= pageFolder.size() + 1 ||' \
  'a path that leaves the page folder is served'
m web-page-index server testbed/web/server/page_files.cpp \
  '(path.back() == '"'"'/'"'"' ? path + "index.html" : path)' 'path' \
  'the page'"'"'s own address answers 404'
m web-page-type server testbed/web/server/page_files.cpp \
  '{".js", "text/javascript; charset=utf-8"},' '{".js", "text/plain; charset=utf-8"},' \
  'the page'"'"'s scripts served as plain text: the browser runs none'
m web-routes-realtime-step server testbed/web/server/routes.cpp \
  'if (answer == GameAnswer::RealTime) fail(res, 409,' 'if (answer == GameAnswer::RealTime) fail(res, 503,' \
  'Step in real time answers 503 as if the game had stopped'
m web-routes-allow server testbed/web/server/routes.cpp \
  '      res.set_header("Allow", api.methods);' '' \
  'a 405 answer says nothing of the methods the path takes'
m web-routes-restart-event server testbed/web/server/routes.cpp \
  '      http::broadcastEvent("event: restart\ndata: {}\n\n", -1);' '' \
  'a save sends the tabs no restart event'
m web-routes-calls-param server testbed/web/server/routes.cpp \
  'return params.find("&calls=1&") != std::string::npos;' 'return params.find("calls=1") != std::string::npos;' \
  'a stream asked with nocalls=1 gets the native calls'
m web-routes-marker-y server testbed/web/server/routes.cpp \
  '{"do", "marker"}, {"x", position.x}, {"y", position.y}' '{"do", "marker"}, {"x", position.x}, {"y", -position.y}' \
  'the marker set on the map lands mirrored north to south'
m web-routes-save-status server testbed/web/server/routes.cpp \
  '    return fail(res, 500, "trovelyn.ini was not changed: " + error);' '    return fail(res, 400, "trovelyn.ini was not changed: " + error);' \
  'a save the disk refused answers 400 as if the text were wrong'
m web-routes-sample server testbed/web/server/routes.cpp \
  '    answer["sample"] = true;' '' \
  'a folder without trovelyn.ini does not say the editor shows the sample'
m web-routes-sample-text server testbed/web/server/routes.cpp \
  '    answer["text"] = readFile(TROVELYN_SOURCE_INI);' '' \
  'a folder without trovelyn.ini starts the editor empty instead of from the sample'
m web-routes-world-ground server testbed/web/server/routes.cpp \
  '  if (change.setGround) command["ground"] = groundName(change.ground);' '' \
  'the ground chosen on the page is never applied'
m web-routes-font-bound server testbed/web/server/routes.cpp \
  'number[0] - '"'"'0'"'"' >= static_cast<int>(std::size(kFonts))' 'number[0] - '"'"'0'"'"' > static_cast<int>(std::size(kFonts))' \
  'a font number one past the table reads past its end'
m web-routes-put-unchecked server testbed/web/server/routes.cpp \
  $'  if (!checkSettingsText(req.body, error)) return fail(res, 400, error);\n  if (!saveSettingsFile' '  if (!saveSettingsFile' \
  'a settings text with NUL bytes in it is saved'
m web-req-step-limit server testbed/web/server/requests.cpp \
  'number.get<std::int64_t>() > limit) {' 'number.get<std::int64_t>() >= limit) {' \
  'a step of exactly the most frames is refused'
m web-req-step-zero server testbed/web/server/requests.cpp \
  'if (!number.is_number_integer() || number.get<std::int64_t>() < 1 ||' 'if (!number.is_number_integer() || number.get<std::int64_t>() < 0 ||' \
  'a step of 0 frames is taken'
m web-req-pause-missing server testbed/web/server/requests.cpp \
  $'  if (!object.contains("paused")) {\n    error = "\\"paused\\" must be true or false";\n    return false;\n  }\n' '' \
  'a pause without "paused" resumes the game'
m web-req-settings-limit server testbed/web/server/requests.cpp \
  '  if (body.size() > kMaxSettingsBytes) {' '  if (body.size() > 2 * kMaxSettingsBytes) {' \
  'a settings file of 100 KiB is saved'
m web-req-utf8-surrogate server testbed/web/server/requests.cpp \
  ' || (point >= 0xD800 && point <= 0xDFFF))' ')' \
  'a settings file with an encoded surrogate is taken as text'
m web-req-screen server testbed/web/server/requests.cpp \
  '{"1080p", 1920, 1080}' '{"1080p", 1920, 1200}' \
  'the 1080p screen is 1920 by 1200'
m web-req-marker-z server testbed/web/server/requests.cpp \
  'readCoordinate(object, "z", false, position.z, error);' 'readCoordinate(object, "z", true, position.z, error);' \
  'a marker without z is refused'
m web-game-paused-field server testbed/web/server/game_client.cpp \
  '(paused ? "true" : "false")' '(paused ? "false" : "true")' \
  'the state says paused while the game runs, and running while it is paused'
m web-game-frame-ms server testbed/web/server/game_client.cpp \
  '  const std::uint32_t ms = at(steppedFrames + 1) - at(steppedFrames);' '  const std::uint32_t ms = at(1) - at(0);' \
  'every stepped frame 16 ms: the game clock falls behind 60 frames a second'
m web-game-step-frames server testbed/web/server/game_client.cpp \
  '      for (std::uint32_t k = 0; k < step.frames; ++k)' '      for (std::uint32_t k = 0; k <= step.frames; ++k)' \
  'a step of n frames runs n + 1'
m web-game-step-paused server testbed/web/server/game_client.cpp \
  '    if (!options.stepped && !paused) return GameAnswer::RealTime;' '    if (!options.stepped) return GameAnswer::RealTime;' \
  'Step while paused in real time answers 409'
m web-game-no-record-key server testbed/web/server/game_client.cpp \
  '    recordInput(session, key);' '' \
  'a session records no keys'
m web-game-restart-count server testbed/web/server/game_client.cpp \
  '      ++restartCount;' '' \
  'a save restarts the game but the tabs are never told'
m web-game-step-ms server testbed/web/server/game_client.cpp \
  'while (gameTick() - start < step.ms)' 'while (gameTick() - start <= step.ms)' \
  'a step of n ms runs one frame past n'
m web-game-record-change server testbed/web/server/game_client.cpp \
  $'    recordInput(session, change);\n    takeState(state);' '    takeState(state);' \
  'a session leaves out the marker and world changes, so its replay differs'
m web-game-record-restart server testbed/web/server/game_client.cpp \
  '    recordRestart(session, readText("trovelyn.ini"));' '' \
  'a session leaves out a save: its replay goes on with the old settings'
m web-game-paused-key-tick server testbed/web/server/game_client.cpp \
  'if (options.stepped || paused) return gameTick();' 'if (options.stepped) return gameTick();' \
  'a key typed while paused is stamped past the game clock, by the time since the last frame'
m web-proc-crlf server testbed/web/server/game_process.cpp \
  "      if (!line.empty() && line.back() == '\\r') line.pop_back();" '' \
  'a game answering in CR LF (the Windows build) leaves a CR on each state'
eq web-proc-crlf 'both games answer in LF alone: the Windows one sets its standard streams to binary first (seen under Wine: no CR in its output), so there is never a CR to take off'
m web-proc-restore server testbed/web/server/game_process.cpp \
  'if (askGame(process, R"({"do":"restore","world":)" + world + "}", state)) return true;' \
  'if (askGame(process, R"({"do":"frame","ms":0})", state)) return true;' \
  'a save restarts the game without the world it had'
m web-proc-first-line server testbed/web/server/game_process.cpp \
  $'  if (!readLine(process.answers, first)) {\n    error = command.back() + " ended before its first frame";\n    stopGameProcess(process);\n    return false;\n  }' \
  '  readLine(process.answers, first);' \
  'a game that ends before its first frame is not reported'
m web-proc-partial-line server testbed/web/server/game_process.cpp \
  '    line += chunk;' '    line = chunk;' \
  'a state longer than one read keeps only its tail'
m web-main-port-limit server testbed/web/server/main.cpp \
  'value < 0 || value > 65535) return false;' 'value < 0 || value > 65536) return false;' \
  '--port 65536 is taken'
m web-main-bad-option server testbed/web/server/main.cpp \
  $'      usage();\n      return 2;' $'      usage();\n      continue;' \
  'an unknown option is warned about but the server starts'
m web-main-sample-ini server testbed/web/server/main.cpp \
  '  if (ownDir && !fs::exists(dir / "trovelyn.ini"))' '  if (ownDir || !fs::exists(dir / "trovelyn.ini"))' \
  'a game folder named with --dir gets the sample trovelyn.ini written into it'
m web-srv-head-body server testbed/web/server/http_server.cpp \
  '  if (!c.headOnly) c.out += response.body;' '  c.out += response.body;' \
  'a HEAD request is answered with the body too'
m web-srv-http10-close server testbed/web/server/http_server.cpp \
  '  c.close = c.request.http10 || c.request.header("connection") == "close";' '  c.close = c.request.header("connection") == "close";' \
  'an HTTP/1.0 request'"'"'s connection is kept open after the answer'
m web-srv-continue server testbed/web/server/http_server.cpp \
  'c.request.header("expect") == "100-continue"' 'c.request.header("expect") == "100-Continue"' \
  'a client that asks for 100 Continue waits for ever'
m web-srv-chunk-too-large server testbed/web/server/http_server.cpp \
  '    case Chunks::TooLarge: return refuse(c, 413, "the body is too large");' '    case Chunks::TooLarge: return refuse(c, 400, "the body is too large");' \
  'a chunked body too large answers 400 instead of 413'
m web-srv-channel server testbed/web/server/http_server.cpp \
  '      if (c.stage != Stage::Stream || (event.channel >= 0 && event.channel != c.channel)) continue;' \
  '      if (c.stage != Stage::Stream) continue;' \
  'each tab gets both kinds of changes, with and without the calls'
m web-srv-timeout-status server testbed/web/server/http_server.cpp \
  '    refuse(c, 408, "the request took too long to arrive");' '    refuse(c, 400, "the request took too long to arrive");' \
  'a request that trickles in answers 400 instead of 408'
m web-srv-pipelined server testbed/web/server/http_server.cpp \
  '  if (!c.in.empty()) takeHead(id, c, check);' '' \
  'a request sent right behind another on one connection waits for ever'
m web-srv-chunk-decimal server testbed/web/server/http_server.cpp \
  'std::snprintf(size, sizeof size, "%zx\r\n", text.size());' 'std::snprintf(size, sizeof size, "%zu\r\n", text.size());' \
  'event stream chunks sized in decimal: every tab'"'"'s stream breaks'
m web-srv-listen-any server testbed/web/server/http_server.cpp \
  'address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);' 'address.sin_addr.s_addr = htonl(INADDR_ANY);' \
  'the server listens on every network, not only on this machine'
m web-srv-backlog-whole server testbed/web/server/http_server.cpp \
  $'        ++streamChanges;\n        continue;' '        continue;' \
  'a tab that fell behind and missed frames is then sent changes to a state it lacks'
m web-srv-drain-reset server testbed/web/server/http_server.cpp \
  $'  ::shutdown(c.fd, SHUT_WR);\n  c.stage = Stage::Drain;\n  c.deadline = Clock::now() + kDrainTime;\n  return true;' '  return false;' \
  'a refused request is closed at once, its answer lost to a reset while the client still sends'
m web-settings-save-lock server testbed/web/server/settings_file.cpp \
  '  std::lock_guard<std::mutex> lock(saving);' '' \
  'two saves at once are not taken one at a time'
eq web-settings-save-lock 'each save writes a temporary of its own and renames it over the file, so two at once still leave one whole text, the later rename'"'"'s; the restarts that follow run one at a time on the game thread'
m web-chk-colour-limit server testbed/web/server/settings_check.cpp \
  'if (colour < 0 || colour > kLastBlipColour)' 'if (colour < 0 || colour >= kLastBlipColour)' \
  'the last blip colour (85) is said to show no colour'
m web-chk-section-case server testbed/web/server/settings_check.cpp \
  '      if (key.empty() && current == lower(section)) found.push_back(number);' '      if (key.empty() && current == section) found.push_back(number);' \
  'a note about a [control] heading in lower case points at no line'
m web-chk-repeats server testbed/web/server/settings_check.cpp \
  '  if (!lines.empty()) lines.erase(lines.begin());' '' \
  'a key that appears again is marked on its first line too'
m web-chk-comment server testbed/web/server/settings_check.cpp \
  '    if (key.empty() || equals == std::string::npos || startsWith(t, ";")) continue;' \
  '    if (key.empty() || equals == std::string::npos) continue;' \
  'a note points at a commented-out ;OPEN= line as well'
eq web-chk-comment 'the name on a commented-out line starts with ";" (after the blanks are trimmed), and no name a note asks for ever does, so such a line never matches either way'
m web-chk-restore server testbed/web/server/settings_check.cpp \
  '  settings = savedSettings;' '  (void)savedSettings;' \
  'checking a text in the editor changes the bindings the game process reports'
m game-frame-limit server testbed/game/game_main.cpp \
  '    if (ms < 1 || ms > kMaxFrameMs) return error' '    if (ms < 1 || ms >= kMaxFrameMs) return error' \
  'a frame of exactly 1000 ms is refused'
eq game-frame-limit 'nothing asks for a frame of 1000 ms: the server runs real-time frames of at most 250 ms and stepped ones of 16 or 17, and a replay runs the frames recorded'
m game-marker-kept server testbed/game/game_main.cpp \
  '    removeMarker();  // a second marker moves it' '' \
  'a second marker on the map adds one instead of moving it'
m game-vehicle-position server testbed/game/game_main.cpp \
  '    to.position = from.position;' '' \
  'getting in the vehicle moves the player to where the vehicle was left'
m game-input-crlf server testbed/game/game_main.cpp \
  "    if (!line.empty() && line.back() == '\\r') line.pop_back();
    if (line.empty()) continue;" '    if (line.empty()) continue;' \
  'a command line ending in CR LF is not JSON'
m game-log-crlf server testbed/game/game_main.cpp \
  "    if (!line.empty() && line.back() == '\\r') line.pop_back();
    logLines.push_back(line);" '    logLines.push_back(line);' \
  'the position log'"'"'s lines reach the page with their CR'
m game-unmark-kept server testbed/game/game_main.cpp \
  $'  if (what == "unmark") {\n    removeMarker();' '  if (what == "unmark") {' \
  'removing the marker on the page leaves it on the map'
m game-clock-ignored server testbed/game/game_main.cpp \
  '    tb::setTime(command.value("tick", tb::now()));' '' \
  'the clock-wrap button leaves the clock where it was'
m game-screen-ignored server testbed/game/game_main.cpp \
  '  if (change.setScreen) tb::setResolution(change.width, change.height);' '' \
  'the screen size chosen on the page is never applied'
m game-json-binding-order server testbed/game/state_json.cpp \
  '{"open", "select", "back", "back2", "up", "down", "log"};' '{"open", "select", "back2", "back", "up", "down", "log"};' \
  'the two back keys swapped in the state'"'"'s bindings'
m game-json-py server testbed/game/state_json.cpp \
  '{"py", static_cast<double>(line.y) * world.screenHeight},' '{"py", static_cast<double>(line.y) * world.screenWidth},' \
  'a text line'"'"'s pixel y scaled by the screen width'
m game-json-removed-blip server testbed/game/state_json.cpp \
  '    if (blip.removed) continue;' '' \
  'hidden blips still shown on the map'
m game-json-old-calls server testbed/game/state_json.cpp \
  '    if (call.frame == view.frame) calls.push_back' '    calls.push_back' \
  'the native calls of earlier frames listed with this frame'"'"'s'
m game-json-restore-vehicle server testbed/game/state_json.cpp \
  '  next.inVehicle = saved.value("inVehicle", false);' '' \
  'a save puts the player in the vehicle out of it'
m game-json-restore-marker server testbed/game/state_json.cpp \
  '    if (blip.value("type", 0) == 4)' '    if (blip.value("type", 0) == 8)' \
  'a save loses the marker'
m replay-exit-differs server tools/replay/main.cpp \
  $'        std::printf("frame %llu differs: %s\\n", static_cast<unsigned long long>(frame), differs.c_str());\n        return kDiffers;' \
  $'        std::printf("frame %llu differs: %s\\n", static_cast<unsigned long long>(frame), differs.c_str());\n        return kIdentical;' \
  'a replay that differs exits 0'
m replay-version server tools/replay/main.cpp \
  '  if (version != web::kSessionVersion)' '  if (false)' \
  'a session of an unknown version is replayed'
m replay-refused server tools/replay/main.cpp \
  $'    } else if (!step.is_object() || !web::askGame(run.game, step.dump(), answer) ||\n               json::parse(answer, nullptr, false).contains("error")) {' \
  '    } else if (!step.is_object() || !web::askGame(run.game, step.dump(), answer)) {' \
  'a recorded input the game now refuses goes unnoticed'
m replay-skip-unchanged server tools/replay/main.cpp \
  '      const bool changed = recorded || !split || observable != previous;' '      const bool changed = recorded || !split;' \
  'a frame that changes with no record of it is not compared'

# ---- The play page's scripts (testbed/web/page): seen by the page's unit
# tests and the journeys in headless Chromium (Linux build only).
m page-api-error page testbed/web/page/api.js \
  "const error = data && typeof data.error === 'string' ? data.error : \`\${method} \${path} failed (\${response.status}).\`;" \
  "const error = \`\${method} \${path} failed (\${response.status}).\`;" \
  'the server'"'"'s own error sentence is never shown, only a status number'
m page-api-offline page testbed/web/page/api.js \
  "    return { ok: false, error: 'The game\\'s server does not answer.' };" "    return { ok: true, data: null };" \
  'a request to a server that is gone counts as answered'
m page-api-text-type page testbed/web/page/api.js \
  "export const putText = (path, text) => request('PUT', path, text, 'text/plain; charset=utf-8');" \
  "export const putText = (path, text) => request('PUT', path, text, 'application/json');" \
  'a save sends the settings as JSON: the server refuses it (415)'
m page-ctl-step-enabled page testbed/web/page/controls.js \
  '    enable(step, paused || stepped);' '    enable(step, true);' \
  'Step is left enabled while the game runs in real time'
m page-ctl-pause-toggle page testbed/web/page/controls.js \
  "postJson('/api/pause', { paused: !paused })" "postJson('/api/pause', { paused: true })" \
  'Pause never resumes the game'
m page-ctl-marker-remove page testbed/web/page/controls.js \
  '    enable(markerRemove, hasMarker);' '    enable(markerRemove, true);' \
  'Remove marker enabled when there is no marker'
m page-ctl-pending-vehicle page testbed/web/page/controls.js \
  '    if (!pending.has(vehicle)) vehicle.checked = state.player.inVehicle;' '' \
  'the vehicle box never follows the game'
m page-keys-f-offset page testbed/web/page/keys.js \
  'if ((match = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code))) return 0x6f + Number(match[1]);' \
  'if ((match = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code))) return 0x70 + Number(match[1]);' \
  'the page thinks F5 is F6: a bound F-key scrolls or acts in the browser'
m page-keys-release-typing page testbed/web/page/keys.js \
  '    return down.delete(code);' '    down.delete(code);
    return !typing;' \
  'a key pressed in the game and let go in the editor stays held'
m page-keys-typing-input page testbed/web/page/keys.js \
  "  return target.tagName === 'INPUT' && !['checkbox', 'radio', 'button', 'submit', 'reset', 'range'].includes(target.type);" \
  "  return false;" \
  'keys typed into a text field (the marker'"'"'s x) also play the game'
m page-keys-repeat page testbed/web/page/keys.js \
  'repeat: Boolean(extra.repeat), altKey' 'repeat: false, altKey' \
  'a held key'"'"'s repeats reach the server as new presses'
m page-keys-generic page testbed/web/page/keys.js \
  'return vk !== 0 && (boundCodes.has(vk) || boundCodes.has(GENERIC[vk]));' 'return vk !== 0 && boundCodes.has(vk);' \
  'a VK_SHIFT binding does not keep the Shift keys from the browser'
m page-keys-label-numpad page testbed/web/page/keys.js \
  'if ((match = /^VK_NUMPAD([0-9])$/.exec(name))) return `Num ${match[1]}`;' '' \
  'keypad keys labelled Numpad8 instead of Num 8'
m page-keys-release-all page testbed/web/page/keys.js \
  '  window.addEventListener('"'"'blur'"'"', releaseAll);' '' \
  'a key held while the window loses the focus stays held in the game'
m page-mirror-rows page testbed/web/page/mirror.js \
  "    ...rows.map((line, k) => ({ line, kind: 'row', row: k + 1 }))," "    ...rows.map((line, k) => ({ line, kind: 'row', row: k }))," \
  'the text mirror numbers the rows from 0'
m page-mirror-once page testbed/web/page/mirror.js \
  'const once = lines.filter((line, k) => lines.findIndex((other) => sameLine(line, other)) === k);' 'const once = lines;' \
  'the status message drawn twice in a frame is read out twice'
m page-mirror-order page testbed/web/page/mirror.js \
  '.sort((a, b) => a.py - b.py);' '.sort((a, b) => b.py - a.py);' \
  'the menu'"'"'s rows read bottom to top'
m page-palette-last page testbed/web/page/palette.js \
  'number >= 0 && number < BLIP_COLOURS.length) return' 'number >= 0 && number < BLIP_COLOURS.length - 1) return' \
  'colour 85 drawn in a made-up hue'
m page-palette-negative page testbed/web/page/palette.js \
  'return `hsl(${(hue + 360) % 360}, 70%, 60%)`;' 'return `hsl(${hue}, 70%, 60%)`;' \
  'a negative colour number gives a negative hue'
m page-pad-tap page testbed/web/page/pad.js \
  'export const releaseAt = (downAt, upAt) => Math.max(upAt, downAt + TAP_MS);' 'export const releaseAt = (downAt, upAt) => upAt;' \
  'a quick click on a pad button is released before the plugin reads it'
m page-pad-unbound page testbed/web/page/pad.js \
  "      button.setAttribute('aria-disabled', String(!bound));" '' \
  'a pad button with no key bound is not marked disabled'
m page-pad-keyboard-click page testbed/web/page/pad.js \
  '      if (event.detail !== 0) return; // a pointer'"'"'s click: the press already went' \
  '      if (event.detail === 0) return;' \
  'Enter or Space on a focused pad button does nothing'
m page-pad-right-button page testbed/web/page/pad.js \
  '      if (event.button !== 0) return;
      button.setPointerCapture(event.pointerId);' '      button.setPointerCapture(event.pointerId);' \
  'a right click on a pad button presses the key'
m page-panels-log-append page testbed/web/page/panels.js \
  'if (lines.length === shown.length && lines[lines.length - 1] === shown[shown.length - 1]) return;' \
  'if (lines.length === shown.length) return;' \
  'a log rewritten to the same length shows its old lines'
m page-panels-log-off page testbed/web/page/panels.js \
  "      if (role === 'log' && !logEnabled) li.append(' (off in trovelyn.ini)');" '' \
  'the legend does not say the position log key is off'
m page-panels-legend-order page testbed/web/page/panels.js \
  "  ['up', 'Up'],
  ['down', 'Down'],"  "  ['up', 'Down'],
  ['down', 'Up'],"  \
  'the legend names the up key Down and the down key Up'
m page-panels-held page testbed/web/page/panels.js \
  "li.classList.toggle('held', down);" "li.classList.toggle('held', true);" \
  'a key let go stays lit in the legend'
m page-screen-glyph page testbed/web/page/screen.js \
  '  return scale * (screenHeight / REFERENCE_HEIGHT) * GLYPH_PX_PER_SCALE_AT_720;' '  return scale * GLYPH_PX_PER_SCALE_AT_720;' \
  'text keeps its 720-line size on every screen'
m page-screen-highlight page testbed/web/page/screen.js \
  "const HIGHLIGHT = '246,156,8';" "const HIGHLIGHT = '246,156,9';" \
  'the selected row is not marked current, nor announced'
m page-screen-empty page testbed/web/page/screen.js \
  '    empty.hidden = state.lines.length > 0;' '' \
  'the "nothing drawn" note stays under a drawn menu'
m page-screen-resize page testbed/web/page/screen.js \
  '  if (canvas.width !== screen.width || canvas.height !== screen.height) {' '  if (canvas.width !== screen.width) {' \
  'a change of screen height alone leaves the canvas at the old height'
m page-main-delta page testbed/web/page/main.js \
  '      showState({ ...current, ...JSON.parse(event.data) });' '      showState(JSON.parse(event.data));' \
  'a delta replaces the whole state: the fields it leaves out are lost'
m page-main-offline-buttons page testbed/web/page/main.js \
  '    control.disabled = gone;' '' \
  'the buttons stay enabled while the server is gone'
m page-main-old-frame page testbed/web/page/main.js \
  '  if (!isState(state) || state.frame < latestFrame) return;' '  if (!isState(state)) return;' \
  'a late answer with an older frame is drawn over the newer one'
m page-main-calls-stream page testbed/web/page/main.js \
  "  events = new EventSource(developer.open ? '/api/events?calls=1' : '/api/events');" "  events = new EventSource('/api/events');" \
  'opening the developer section never shows the native calls'
m page-main-restart-frame page testbed/web/page/main.js \
  "    setConnection('restarting');
    latestFrame = -1;
  });" "    setConnection('restarting');
  });" \
  'after a restart the new game'"'"'s frames (from 0 again) are never shown'
m page-main-log-count page testbed/web/page/main.js \
  '  if (state.logCount === logCount) return;' '  if (state.logCount === logCount || logCount >= 0) return;' \
  'the position log panel shows only the first lines it ever got'
m page-main-marker-form page testbed/web/page/main.js \
  "  controls.setMarker({ x: Number(\$('marker-x').value), y: Number(\$('marker-y').value) });" \
  "  controls.setMarker({ x: Number(\$('marker-y').value), y: Number(\$('marker-x').value) });" \
  'the marker typed into the form lands with x and y swapped'
m page-main-hint-key page testbed/web/page/main.js \
  '    key.textContent = keyLabel(open.name);' '    key.textContent = open.name;' \
  'the first-run hint names the open key by its settings name (VK_F5), not as the keyboard shows it'
m page-main-bindings-reload page testbed/web/page/main.js \
  '  if (shownBindings && bindings !== shownBindings) settings.load();' '' \
  'after a save the settings panel keeps showing the old bindings in effect'
m page-map-y-sign page testbed/web/page/map.js \
  "      transform: \`translate(\${p.x} \${-p.y})\`," "      transform: \`translate(\${p.x} \${p.y})\`," \
  'the player drawn mirrored north to south on the map'
m page-map-click-y page testbed/web/page/map.js \
  '    return { x: point.x, y: -point.y };' '    return { x: point.x, y: point.y };' \
  'a click on the map sets the marker mirrored north to south'
m page-map-enter-y page testbed/web/page/map.js \
  "Enter: () => { const at = centre(); onClick({ x: round(at.x), y: round(-at.y) }); }," \
  "Enter: () => { const at = centre(); onClick({ x: round(at.x), y: round(at.y) }); }," \
  'Enter on the map sets the marker mirrored north to south'
m page-map-jump page testbed/web/page/map.js \
  'const JUMP_METRES = 50;' 'const JUMP_METRES = 50000;' \
  'a teleport draws no trail and the map does not follow'
m page-map-margin page testbed/web/page/map.js \
  '  return { minX: minX - mx, maxX: maxX + mx, minY: minY - my, maxY: maxY + my };' \
  '  return { minX: minX - mx, maxX: maxX + mx, minY: minY + my, maxY: maxY + my };' \
  'the map'"'"'s southern edge cuts into the southernmost items'
m page-map-spread page testbed/web/page/map.js \
  '        if (d >= minDistance) continue;' '        if (d > minDistance) continue;' \
  'blips exactly far enough apart are pushed further'
m page-map-marker-y page testbed/web/page/map.js \
  "      transform: \`translate(\${marker.x} \${-marker.y})\`," "      transform: \`translate(\${marker.x} \${marker.y})\`," \
  'the marker'"'"'s pin drawn mirrored north to south'
m page-map-blip-y page testbed/web/page/map.js \
  "      transform: \`translate(\${blip.x} \${-blip.y})\`," "      transform: \`translate(\${blip.x} \${blip.y})\`," \
  'the blips drawn mirrored north to south'
m page-map-items-toggle page testbed/web/page/map.js \
  '    if (!itemsToggle.checked) {' '    if (itemsToggle.checked) {' \
  'the catalogue items show on the map exactly when their box is not ticked'
m page-set-crlf page testbed/web/page/settings.js \
  "export const lineEndOf = (text) => (/\\r\\n/.test(text) ? '\\r\\n' : '\\n');" "export const lineEndOf = () => '\\n';" \
  'a CR LF trovelyn.ini is saved with LF line ends'
m page-set-first-line page testbed/web/page/settings.js \
  '    if (key && !done.has(key)) {' '    if (key) {' \
  'the laptop keys change a second OPEN= line too, not only the one read'
m page-set-comment page testbed/web/page/settings.js \
  'const set = /^([^;=][^=]*)=/.exec(trimmed);' 'const set = /^([^=]+)=/.exec(trimmed);' \
  'a commented-out ;OPEN= line is taken for the key'
m page-set-laptop page testbed/web/page/settings.js \
  "  OPEN: 'M', ENTER: 'VK_RETURN', BACK: 'VK_BACK', BACK2: 'VK_LEFT', UP: 'VK_UP', DOWN: 'VK_DOWN', WRITE_COORDS: 'L'," \
  "  OPEN: 'M', ENTER: 'VK_RETURN', BACK: 'VK_BACK', BACK2: 'VK_LEFT', UP: 'VK_DOWN', DOWN: 'VK_UP', WRITE_COORDS: 'L'," \
  'the laptop keys bind up to the down arrow and down to the up arrow'
m page-set-dirty page testbed/web/page/settings.js \
  '    if (!(keepEdits && dirty)) {' '    if (true) {' \
  'a frame'"'"'s new bindings throw away what the player is typing'
m page-set-log-switch page testbed/web/page/settings.js \
  "effective.logEnabled === 1 ? '1: the position log is on'" "effective.logEnabled ? '1: the position log is on'" \
  'WRITE_COORDS=2 shown as on'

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
done < <(find "$tree" \( -path "$tree/build" -o -path "$tree/tests/web/node_modules" \) -prune -o -type f -print0)
# The journeys' own packages, installed once in the scratch copy.
if [ ! -d "$tree/tests/web/node_modules/playwright-core" ]; then
  (cd "$tree/tests/web" && npm ci --no-audit --no-fund >/dev/null 2>&1) ||
    { echo "mutate: npm ci failed in the scratch copy's tests/web" >&2; exit 1; }
fi

# The tools (subsystems check, survey, files) are seen by their own tests
# only: their mutants build and run just those. Other mutants build
# everything, so that every test that ctest knows of has its program.
# The play page's server, game process and replay (subsystem server) are seen
# by the web. and replay. tests; the page's scripts (subsystem page) by the
# page's unit tests and the journeys, run by node (see runPageTests).
declare -A testsOf=(
  [server]='^web\.|^replay\.'
  [page]='node'
  [check]='^check\.|^KeyLabels\.'
  [survey]='^Survey|^LogLines\.|^NumberText\.'
  [files]='^ReplaceFile\.|^SurveyImport\.'
)
declare -A targetsOf=(
  [server]='trovelyn-web trovelyn-game trovelyn-replay web_server_tests web_server_smoke'
  [page]='trovelyn-web trovelyn-game'
  [check]='trovelyn-check check_tests'
  [survey]='trovelyn-survey survey_tests'
  [files]='files_tests trovelyn-survey survey_tests'
)
buildTargets=all testPattern='' withPage=0
scope() {  # SUBSYSTEM...: the targets and tests that see them all
  buildTargets='' testPattern='' withPage=0
  local subsystem
  local -A seen=()
  for subsystem in "$@"; do
    if [ -z "${testsOf[$subsystem]:-}" ]; then buildTargets=all testPattern=''; return; fi
    [ -n "${seen[$subsystem]:-}" ] && continue
    seen[$subsystem]=1
    if [ "$subsystem" = page ]; then
      withPage=1 buildTargets+=" ${targetsOf[page]}"
      continue
    fi
    buildTargets+=" ${targetsOf[$subsystem]}"
    testPattern+="${testPattern:+|}${testsOf[$subsystem]}"
  done
}

build() {  # preset log
  local targets=$buildTargets
  # A scratch build made for a tree at another path (a copied work folder)
  # would build that tree's files, not the mutant's: start it afresh.
  local cache=$tree/build/$1/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$tree" "$cache"; then
    rm -rf "${tree:?}/build/$1"
  fi
  [ "$1" = windows ] && targets=all  # the tools' test programs are Linux ones
  # shellcheck disable=SC2086
  (cd "$tree" && { [ -f "build/$1/build.ninja" ] || cmake --preset "$1"; } &&
    cmake --build "build/$1" --target $targets) >"$2" 2>&1
}

# The page's unit tests, then the journeys one file at a time against the
# scratch copy's server (Linux only); prints the first failing test. A mutant
# stops at its first failing file, so the file that caught it last time goes
# first, and the slowest journeys (a minute and more) go last.
slowJourneys=' keys-and-focus.test.js pad-alone.test.js '
runPageTests() {  # log [ID]
  local file code first last='' files=() rest=() slow=()
  : >"$1"
  if [ -n "${2:-}" ] && [ -f "$results/$2" ]; then
    last=$(sed -n 's/^killed\x1f.*(\([^()]*\.test\.js\))$/\1/p' "$results/$2")
  fi
  for file in "$tree"/testbed/web/page-tests/*.test.js "$tree"/tests/web/journeys/*.test.js; do
    if [ "$(basename "$file")" = "$last" ]; then files+=("$file")
    elif [[ "$slowJourneys" == *" $(basename "$file") "* ]]; then slow+=("$file")
    else rest+=("$file"); fi
  done
  files+=("${rest[@]}" "${slow[@]}")
  for file in "${files[@]}"; do
    (cd "$tree/tests/web" && TROVELYN_WEB="$tree/build/linux/testbed/trovelyn-web" \
      node --test --test-concurrency=1 --test-timeout=180000 --test-reporter=tap "$file") >>"$1" 2>&1
    code=$?
    [ $code -eq 0 ] && continue
    first=$(sed -n 's/^ *not ok [0-9]* - \(.*\)$/\1/p' "$1" | head -1)
    echo "${first:-$(basename "$file") failed} ($(basename "$file"))"
    return
  done
}

# Runs the tests; prints the first failing test, or nothing when all pass.
runTests() {  # preset log [ID]
  if [ $withPage -eq 1 ]; then
    if [ "$1" = linux ]; then
      local page
      page=$(runPageTests "$2.page" "${3:-}")
      [ -n "$page" ] && { echo "$page"; return; }
    fi
    [ -n "$testPattern" ] || return 0
  fi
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
    failing=$(runTests "$preset" "$log" "$id")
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
