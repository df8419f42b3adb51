# Mutants of the game process (testbed/game) and the replay (tools/replay):
# sourced by scripts/mutate.sh, which defines m and eq. Subsystem server:
# built alone, seen by the web. and replay. tests.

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
