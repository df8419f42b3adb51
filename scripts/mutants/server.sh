# Mutants of the play page's server above its HTTP layer (testbed/web/server:
# the routes, the game client and process, the session, the settings check and
# save, key events, state changes, the log): sourced by scripts/mutate.sh,
# which defines m and eq. Subsystem server: built alone, seen by the web. and
# replay. tests.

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
