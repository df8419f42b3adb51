# Mutants of the game process (play/game) and the replay (play/replay):
# sourced by scripts/mutate.sh, which defines m and eq. Subsystem server:
# built alone, seen by the web. and replay. tests.

m game-frame-limit server play/game/game_main.cpp \
  'ms < 1 || ms > web::kMaxFrameMs) return error' 'ms < 1 || ms >= web::kMaxFrameMs) return error' \
  'a frame of exactly 1000 ms is refused'
m game-marker-kept server play/game/game_main.cpp \
  '    removeMarker();  // a second marker moves it' '' \
  'a second marker on the map adds one instead of moving it'
m game-vehicle-position server play/game/game_main.cpp \
  '    to.position = from.position;' '' \
  'getting in the vehicle moves the player to where the vehicle was left'
m game-input-crlf server play/game/game_main.cpp \
  "    if (!line.empty() && line.back() == '\\r') line.pop_back();
    if (line.empty()) continue;" '    if (line.empty()) continue;' \
  'a blank line ending in CR LF gets an answer, and every answer after it belongs to the command before'
m game-log-crlf server play/game/game_main.cpp \
  "    if (!line.empty() && line.back() == '\\r') line.pop_back();
    logLines.push_back(line);" '    logLines.push_back(line);' \
  'the position log'"'"'s lines reach the page with their CR'
m game-unmark-kept server play/game/game_main.cpp \
  $'  if (what == "unmark") {\n    removeMarker();' '  if (what == "unmark") {' \
  'removing the marker on the page leaves it on the map'
m game-clock-ignored server play/game/game_main.cpp \
  $'readClockCommand(command.dump(), tb::now(), tick, problem)) return error(problem);\n    tb::setTime(tick);' \
  'readClockCommand(command.dump(), tb::now(), tick, problem)) return error(problem);' \
  'the clock-wrap button leaves the clock where it was'
m game-screen-ignored server play/game/game_main.cpp \
  '  if (change.setScreen) tb::setResolution(change.width, change.height);' '' \
  'the screen size chosen on the page is never applied'
m game-json-binding-order server play/game/state_json.cpp \
  '{"open", "select", "back", "back2", "up", "down", "log"};' '{"open", "select", "back2", "back", "up", "down", "log"};' \
  'the two back keys swapped in the state'"'"'s bindings'
m game-json-py server play/game/state_json.cpp \
  '{"py", static_cast<double>(line.y) * world.screenHeight},' '{"py", static_cast<double>(line.y) * world.screenWidth},' \
  'a text line'"'"'s pixel y scaled by the screen width'
m game-json-removed-blip server play/game/state_json.cpp \
  '    if (blip.removed) continue;' '' \
  'hidden blips still shown on the map'
m game-json-old-calls server play/game/state_json.cpp \
  '    if (call.frame == view.frame) calls.push_back' '    calls.push_back' \
  'the native calls of earlier frames listed with this frame'"'"'s'
m game-json-restore-vehicle server play/game/state_json.cpp \
  '  next.inVehicle = saved.value("inVehicle", false);' '' \
  'a save puts the player in the vehicle out of it'
m game-json-restore-marker server play/game/state_json.cpp \
  '    if (blip.value("type", 0) == 4)' '    if (blip.value("type", 0) == 8)' \
  'a save loses the marker'
m replay-exit-differs server play/replay/main.cpp \
  $'        std::printf("frame %llu differs: %s\\n", static_cast<unsigned long long>(frame), differs.c_str());\n        return kDiffers;' \
  $'        std::printf("frame %llu differs: %s\\n", static_cast<unsigned long long>(frame), differs.c_str());\n        return kIdentical;' \
  'a replay that differs exits 0'
m replay-version server play/replay/main.cpp \
  '  if (!wholeIn(version, web::kOldestSessionVersion, web::kSessionVersion))' '  if (false)' \
  'a session of an unknown version is replayed'
m replay-version-one server play/replay/main.cpp \
  '  if (!wholeIn(version, web::kOldestSessionVersion, web::kSessionVersion))' \
  '  if (!wholeIn(version, web::kSessionVersion, web::kSessionVersion))' \
  'a session recorded in version 1 is refused as unknown'
m replay-refused server play/replay/main.cpp \
  $'    } else if (!web::askGame(run.game, step.dump(), answer) ||\n               json::parse(answer, nullptr, false).contains("error")) {' \
  '    } else if (!web::askGame(run.game, step.dump(), answer)) {' \
  'a recorded input the game now refuses goes unnoticed'
m replay-skip-unchanged server play/replay/main.cpp \
  '      const bool changed = recorded || !split || observable != previous;' '      const bool changed = recorded || !split;' \
  'a frame that changes with no record of it is not compared'
m game-log-doubled server play/game/game_main.cpp \
  $'  logLines.clear();\n  std::ifstream file' '  std::ifstream file' \
  'each time the plugin writes to the position log its lines are listed again after the old ones'
m game-log-deleted server play/game/game_main.cpp \
  $'  if (failed) {\n    logLines.clear();' '  if (failed) {' \
  'a position log deleted while the game runs still shows its lines'
m game-frame-calls server play/game/game_main.cpp \
  $'    tb::runFrames(1);\n    keepCalls();' '    tb::runFrames(1);' \
  'no frame lists the native calls it made'
m game-frame-step server play/game/game_main.cpp \
  '    tb::setFrameStep(ms.get<std::uint32_t>());' '' \
  'every frame lasts the testbed'"'"'s own 10 ms, whatever was asked: the clock runs slow'
m game-vehicle-heading server play/game/game_main.cpp \
  '    to.heading = from.heading;' '' \
  'getting in or out of the vehicle turns the player to the way the other one faced'
m game-key-flags server play/protocol/requests.cpp \
  'readBool(object, "up", read.up, error) || !readBool(object, "wasDown", read.wasDown, error)' \
  'readBool(object, "up", read.wasDown, error) || !readBool(object, "wasDown", read.up, error)' \
  'a held key'"'"'s repeats reach the plugin as key-ups'
m game-restore-clock server play/game/game_main.cpp \
  $'return error("not a saved world");\n    tb::setTime(tick);' 'return error("not a saved world");' \
  'a settings save sets the clock back to the start'
m game-json-last-key server play/game/state_json.cpp \
  'for (std::size_t k = 0; k < kKeyNameCount; ++k)' 'for (std::size_t k = 0; k + 1 < kKeyNameCount; ++k)' \
  'a binding to the last key of the table (VK_RMENU) is shown as a key the plugin does not know'
m game-json-decimal-double server play/game/state_json.cpp \
  '    if (std::strtof(text, nullptr) == value)' '    if (std::strtod(text, nullptr) == value)' \
  'scales and positions sent as 0.8999999761581421 where the plugin drew 0.9'
m game-json-green server play/game/state_json.cpp \
  '{"g", line.g},' '{"g", line.b},' \
  'text drawn in the wrong colour: the highlighted row is not seen as highlighted'
m game-json-shadow-edge server play/game/state_json.cpp \
  '{"shadow", line.shadow},' '{"shadow", line.edge},' \
  'a line'"'"'s outline drawn as its drop shadow'
m game-json-player-swapped server play/game/state_json.cpp \
  'world.inVehicle ? world.vehicle : world.ped;' 'world.inVehicle ? world.ped : world.vehicle;' \
  'the map shows the vehicle where the player stands, and the player where the vehicle was left'
m game-json-blip-colour server play/game/state_json.cpp \
  '    shown["colour"] = blip.colour;' '    shown["colour"] = blip.number;' \
  'each blip on the map in the colour of its number, not its category'"'"'s'
m game-json-log-last server play/game/state_json.cpp \
  'json(view.log.back())' 'json(view.log.front())' \
  'the newest line of the position log shown as its first'
m game-json-settings-log server play/game/state_json.cpp \
  '  effective["logEnabled"] = settings.logEnabled;' '' \
  'the settings editor never says whether the position log is on'
m game-json-catalogue-y server play/game/state_json.cpp \
  '{"y", decimal(item.y)},' '{"y", decimal(item.x)},' \
  'every item on the map at its x for its y'
m game-json-save-height server play/game/state_json.cpp \
  '                      {"height", world.screenHeight},' '                      {"height", world.screenWidth},' \
  'after a settings save the screen is as high as it is wide'
m game-json-save-marker-y server play/game/state_json.cpp \
  '{"y", blip.position.y}' '{"y", blip.position.x}' \
  'after a settings save the marker moves to another place'
m game-json-save-z server play/game/state_json.cpp \
  '{"z", entity.position.z}' '{"z", entity.position.y}' \
  'after a settings save the player is at another height'
m game-json-restore-placed server play/game/state_json.cpp \
  '  entity.placed = object.value("placed", false);' '' \
  'after a settings save the player counts as never placed: ground that was loading around them starts over'
m game-settings-none server play/game/platform_linux.cpp \
  'const Settings& effectiveSettings() { return settings; }' \
  'const Settings& effectiveSettings() { static const Settings none{}; return none; }' \
  'the page shows every binding as unknown, whatever the plugin read'
m game-wine-settings-unread server play/game/platform_windows.cpp \
  $'    loadSettings();\n' '' \
  'under Wine the page never shows the keys the plugin read'
m game-wine-settings-late server play/game/platform_windows.cpp \
  'tb::frameNumber() > 0' 'tb::frameNumber() > 1' \
  'under Wine the first frame shows the bindings unknown'
m replay-format server play/replay/main.cpp \
  'if (!session.is_object() || session.value("format", json()) != web::kSessionFormat)' \
  'if (!session.is_object())' \
  'any JSON object is taken for a session, and refused for its version instead'
m replay-lacks-frames server play/replay/main.cpp \
  ' || !session.value("frames", json()).is_array())' ')' \
  'a session without its frames stops the replay with a crash, not a reason'
m replay-exit-unreadable server play/replay/main.cpp \
  $'reason.c_str());\n  return kUnreadable;' $'reason.c_str());\n  return kDiffers;' \
  'a file that cannot be replayed exits 1, as if a frame differed'
m replay-log-joined server play/replay/main.cpp \
  'line.get<std::string>() + "\n"' 'line.get<std::string>()' \
  'a session'"'"'s position log is written back as one line'
m replay-stopped-frame server play/replay/main.cpp \
  '"the game stopped at frame " + std::to_string(frame + 1)' '"the game stopped at frame " + std::to_string(frame)' \
  'a game that stops is said to stop a frame earlier than it did'
m replay-game-last server play/replay/main.cpp \
  'arg == "--game" && k + 1 < argc' 'arg == "--game" && k < argc' \
  '--game given last crashes the replay instead of a usage message'
m replay-second-file server play/replay/main.cpp \
  'file.empty() && !arg.empty() && arg[0]' '!arg.empty() && arg[0]' \
  'a second file on the command line is replayed in place of the first, no usage message'
m replay-missing-file server play/replay/main.cpp \
  '  if (!files::readWholeFile(file, text)) return cannot(file, "cannot be read");' '  files::readWholeFile(file, text);' \
  'a file that is not there is said not to be JSON'
m replay-folder-left server play/replay/main.cpp \
  '  fs::remove_all(run.dir, ignored);' '' \
  'every replay leaves its game folder behind in the temporary folder'
m replay-restart-settings server play/replay/main.cpp \
  $'      if (!writeText(run.dir / "trovelyn.ini", step["settings"].get<std::string>()) ||\n          !web::restartGameProcess' \
  '      if (!web::restartGameProcess' \
  'a recorded settings save restarts the game with the old settings'
m game-wrong-type server play/game/game_main.cpp \
  '      answer = error("a field of the command is of the wrong type");' '      throw;' \
  'a command with a field of the wrong type ends the game'
m replay-wrong-type server play/replay/main.cpp \
  '    result = cannot(file, std::string("not a session: ") + wrong.what());' '    throw;' \
  'a session with a log line of the wrong type aborts the replay and leaves its game folder behind'
