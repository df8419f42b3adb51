# Mutants of the play page's server, the game process and the replay: sourced
# by scripts/mutate.sh, which defines m and eq.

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

