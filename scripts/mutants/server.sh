# Mutants of the play page's server above its HTTP layer (play/server:
# the routes, the game client and process, the session, the settings check and
# save, key events, state changes, the log): sourced by scripts/mutate.sh,
# which defines m and eq. Subsystem server: built alone, seen by the web. and
# replay. tests.

m web-key-repeat-up server play/protocol/key_events.cpp \
  'message = {vk, event.up, event.up || event.repeat, event.alt};' 'message = {vk, event.up || event.repeat, event.up || event.repeat, event.alt};' \
  'a key-down with the repeat flag reaches the plugin as a key-up'
m web-key-wasdown server play/protocol/key_events.cpp \
  'message = {vk, event.up, event.up || event.repeat, event.alt};' 'message = {vk, event.up, event.repeat, event.alt};' \
  'a key-up reaches the plugin as a key that was not down'
m web-key-f24 server play/protocol/key_events.cpp \
  'n >= 1 && n <= 24 &&' 'n >= 1 && n < 24 &&' \
  'F24 is an unknown key code'
m web-key-numpad-offset server play/protocol/key_events.cpp \
  'numberAfter(code, "Numpad", n)) return 0x60 + n;' 'numberAfter(code, "Numpad", n)) return 0x61 + n;' \
  'keypad digits arrive one key too high (Numpad8 as VK_NUMPAD9)'
m web-key-spacing-cap server play/protocol/key_events.cpp \
  'gap > kMaxKeptSpacingMs ? kMaxKeptSpacingMs : gap;' 'gap;' \
  'a long pause on the page is kept whole between two keys'
m web-delta-skips server play/server/state_delta.cpp \
  'if (was == before.end() || *was != field.value()) delta[field.key()] = field.value();' \
  'if (was != before.end() && *was != field.value()) delta[field.key()] = field.value();' \
  'a field new in the state is left out of the delta'
m web-delta-no-tick server play/server/state_delta.cpp \
  '  for (const char* field : {"frame", "tick"})' '  for (const char* field : {"frame"})' \
  'a delta carries no tick'
m web-delta-calls-kept server play/server/state_delta.cpp \
  '  if (!stream.withCalls) next.erase("calls");' '' \
  'a tab that did not ask for native calls gets them'
m web-session-field server play/session/session.cpp \
  '"logLast", "screen", "ground", "bindings", "logEnabled"};' '"logLast", "screen", "ground", "bindings"};' \
  'a session records no change of the position log switch'
m web-session-frame-number server play/session/session.cpp \
  '  changed["n"] = session.frameCount;' '  changed["n"] = session.frameCount - 1;' \
  'a recorded frame is numbered one frame early'
m web-session-restart server play/session/session.cpp \
  '  session.steps.push_back({{"do", "restart"}, {"settings", settings}});' '  session.steps.push_back({{"do", "restart"}, {"text", settings}});' \
  'a restart'"'"'s settings recorded under a name the replay does not read: it replays with none'
m web-session-extra server play/session/session.cpp \
  '      if (!expected.contains(key)) return' '      if (false) return' \
  'a replay does not notice a field the recording never had'
m web-log-crlf server play/server/log_file.cpp \
  "    if (!line.empty() && line.back() == '\\r') line.pop_back();" '' \
  'the position log'"'"'s lines shown with their CR'
m web-routes-realtime-step server play/server/routes.cpp \
  'if (answer == GameAnswer::RealTime) fail(res, 409,' 'if (answer == GameAnswer::RealTime) fail(res, 503,' \
  'Step in real time answers 503 as if the game had stopped'
m web-routes-allow server play/server/routes.cpp \
  '      res.set_header("Allow", api.methods);' '' \
  'a 405 answer says nothing of the methods the path takes'
m web-routes-restart-event server play/server/routes.cpp \
  '      http::broadcastEvent("event: restart\ndata: {}\n\n", -1);' '' \
  'a save sends the tabs no restart event'
m web-routes-calls-param server play/server/routes.cpp \
  'return params.find("&calls=1&") != std::string::npos;' 'return params.find("calls=1") != std::string::npos;' \
  'a stream asked with nocalls=1 gets the native calls'
m web-routes-marker-y server play/server/routes.cpp \
  '{"do", "marker"}, {"x", position.x}, {"y", position.y}' '{"do", "marker"}, {"x", position.x}, {"y", -position.y}' \
  'the marker set on the map lands mirrored north to south'
m web-routes-save-status server play/server/routes.cpp \
  '    return fail(res, 500, "trovelyn.ini was not changed: " + error);' '    return fail(res, 400, "trovelyn.ini was not changed: " + error);' \
  'a save the disk refused answers 400 as if the text were wrong'
m web-routes-sample server play/server/routes.cpp \
  '    answer["sample"] = true;' '' \
  'a folder without trovelyn.ini does not say the editor shows the sample'
m web-routes-sample-text server play/server/routes.cpp \
  '    answer["text"] = readFile(TROVELYN_SOURCE_INI);' '' \
  'a folder without trovelyn.ini starts the editor empty instead of from the sample'
m web-routes-world-ground server play/server/routes.cpp \
  '  if (change.setGround) command["ground"] = groundName(change.ground);' '' \
  'the ground chosen on the page is never applied'
m web-routes-font-bound server play/server/routes.cpp \
  'number[0] - '"'"'0'"'"' >= static_cast<int>(std::size(kFonts))' 'number[0] - '"'"'0'"'"' > static_cast<int>(std::size(kFonts))' \
  'a font number one past the table reads past its end'
m web-routes-put-unchecked server play/server/routes.cpp \
  $'  if (!checkSettingsText(req.body, error)) return fail(res, 400, error);\n  if (!saveSettingsFile' '  if (!saveSettingsFile' \
  'a settings text with NUL bytes in it is saved'
m web-game-paused-field server play/server/game_client.cpp \
  '(paused ? "true" : "false")' '(paused ? "false" : "true")' \
  'the state says paused while the game runs, and running while it is paused'
m web-game-frame-ms server play/server/game_client.cpp \
  '  const std::uint32_t ms = at(steppedFrames + 1) - at(steppedFrames);' '  const std::uint32_t ms = at(1) - at(0);' \
  'every stepped frame 16 ms: the game clock falls behind 60 frames a second'
m web-game-step-frames server play/server/game_client.cpp \
  '      for (std::uint32_t k = 0; k < step.frames; ++k)' '      for (std::uint32_t k = 0; k <= step.frames; ++k)' \
  'a step of n frames runs n + 1'
m web-game-step-paused server play/server/game_client.cpp \
  '    if (!options.stepped && !paused) return GameAnswer::RealTime;' '    if (!options.stepped) return GameAnswer::RealTime;' \
  'Step while paused in real time answers 409'
m web-game-no-record-key server play/server/game_client.cpp \
  '    recordInput(session, key);' '' \
  'a session records no keys'
m web-game-restart-count server play/server/game_client.cpp \
  '      ++restartCount;' '' \
  'a save restarts the game but the tabs are never told'
m web-game-step-ms server play/server/game_client.cpp \
  'while (gameTick() - start < step.ms)' 'while (gameTick() - start <= step.ms)' \
  'a step of n ms runs one frame past n'
m web-game-record-change server play/server/game_client.cpp \
  $'    recordInput(session, change);\n    takeState(state);' '    takeState(state);' \
  'a session leaves out the marker and world changes, so its replay differs'
m web-game-record-restart server play/server/game_client.cpp \
  '    recordRestart(session, readText("trovelyn.ini"));' '' \
  'a session leaves out a save: its replay goes on with the old settings'
m web-game-paused-key-tick server play/server/game_client.cpp \
  'if (options.stepped || paused) return gameTick();' 'if (options.stepped) return gameTick();' \
  'a key typed while paused is stamped past the game clock, by the time since the last frame'
m web-proc-crlf server play/game/game_process.cpp \
  "      if (!line.empty() && line.back() == '\\r') line.pop_back();" '' \
  'a game answering in CR LF (the Windows build) leaves a CR on each state'
eq web-proc-crlf 'both games answer in LF alone: the Windows one sets its standard streams to binary first (seen under Wine: no CR in its output), so there is never a CR to take off'
m web-proc-restore server play/game/game_process.cpp \
  'if (askGame(process, R"({"do":"restore","world":)" + world + "}", state)) return true;' \
  'if (askGame(process, R"({"do":"frame","ms":0})", state)) return true;' \
  'a save restarts the game without the world it had'
m web-proc-first-line server play/game/game_process.cpp \
  $'  if (!readLine(process.answers, first)) {\n    error = command.back() + " ended before its first frame";\n    stopGameProcess(process);\n    return false;\n  }' \
  '  readLine(process.answers, first);' \
  'a game that ends before its first frame is not reported'
m web-proc-partial-line server play/game/game_process.cpp \
  '    line += chunk;' '    line = chunk;' \
  'a state longer than one read keeps only its tail'
m web-settings-save-lock server play/server/settings_file.cpp \
  '  std::lock_guard<std::mutex> lock(saving);' '' \
  'two saves at once are not taken one at a time'
eq web-settings-save-lock 'each save writes a temporary of its own and renames it over the file, so two at once still leave one whole text, the later rename'"'"'s; the restarts that follow run one at a time on the game thread'
m web-chk-colour-limit server play/server/settings_check.cpp \
  'if (colour < 0 || colour > kLastBlipColour)' 'if (colour < 0 || colour >= kLastBlipColour)' \
  'the last blip colour (85) is said to show no colour'
m web-chk-section-case server play/server/settings_check.cpp \
  '      if (key.empty() && current == lower(section)) found.push_back(number);' '      if (key.empty() && current == section) found.push_back(number);' \
  'a note about a [control] heading in lower case points at no line'
m web-chk-repeats server play/server/settings_check.cpp \
  '  if (!lines.empty()) lines.erase(lines.begin());' '' \
  'a key that appears again is marked on its first line too'
m web-chk-comment server play/server/settings_check.cpp \
  '    if (key.empty() || equals == std::string::npos || startsWith(t, ";")) continue;' \
  '    if (key.empty() || equals == std::string::npos) continue;' \
  'a note points at a commented-out ;OPEN= line as well'
eq web-chk-comment 'the name on a commented-out line starts with ";" (after the blanks are trimmed), and no name a note asks for ever does, so such a line never matches either way'
m web-chk-restore server play/server/settings_check.cpp \
  '  settings = savedSettings;' '  (void)savedSettings;' \
  'checking a text in the editor changes the bindings the game process reports'

# More faults in each file, in the order of the files.
m web-routes-gone-status server play/server/routes.cpp \
  '  else fail(res, 503, "the game has stopped; restart trovelyn-web");' '  else fail(res, 500, "the game has stopped; restart trovelyn-web");' \
  'a game that has ended answers 500, as if the server had failed'
m web-routes-allow-marker server play/server/routes.cpp \
  '{"/api/marker", "POST, DELETE"}' '{"/api/marker", "POST"}' \
  'a 405 on /api/marker leaves DELETE out of the methods it takes'
m web-routes-page-get-only server play/server/routes.cpp \
  'if (req.method == "GET" && req.path.rfind("/api/", 0) != 0' 'if (req.path.rfind("/api/", 0) != 0' \
  'a POST to a page file is answered with the file'
m web-routes-event-channel server play/server/routes.cpp \
  '  res.eventChannel = first.withCalls ? 1 : 0;' '  res.eventChannel = 0;' \
  'a tab that asked for the native calls gets its changes without them'
m web-routes-restart-whole server play/server/routes.cpp \
  $'      for (DeltaStream& stream : streams) stream.started = false;\n      lastSent = now;' '      lastSent = now;' \
  'after a restart the tabs get the new game as changes to the old one, never whole'
m web-routes-key-wasdown server play/server/routes.cpp \
  '{"wasDown", message.wasDown},' '{"wasDown", message.up},' \
  'the answer to a repeated key-down says the key was not down'
m web-routes-key-tick server play/server/routes.cpp \
  '                       {"tick", tick}}' '                       {"tick", 0u}}' \
  'the answer to a key does not say the tick it was given'
m web-routes-step-409-lost server play/server/routes.cpp \
  '  if (gameAnswered(stepGame(step), res)) answerState(res);' $'  stepGame(step);\n  answerState(res);' \
  'Step in real time answers 200 with the state, as if it had stepped'
m web-routes-pause-inverted server play/server/routes.cpp \
  'if (gameAnswered(pauseGame(paused), res))' 'if (gameAnswered(pauseGame(!paused), res))' \
  'Pause runs the game and Run pauses it'
m web-routes-vehicle server play/server/routes.cpp \
  'command["inVehicle"] = change.inVehicle;' 'command["inVehicle"] = true;' \
  'the player can never leave the vehicle from the page'
m web-routes-screen-swap server play/server/routes.cpp \
  'resolutionName(change.width, change.height)' 'resolutionName(change.height, change.width)' \
  'a screen chosen on the page is never applied: the game is told "other"'
m web-routes-clock server play/server/routes.cpp \
  '{{"do", "clock"}, {"tick", tick}}' '{{"do", "clock"}, {"tick", tick + 1}}' \
  'the clock set from the page lands one tick late'
m web-routes-settings-utf8 server play/server/routes.cpp \
  "  res.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace), kJson);" '  res.set_content(answer.dump(), kJson);' \
  'a trovelyn.ini that is not UTF-8 (a Latin-1 comment) keeps the settings editor from loading'
m web-routes-check-body-type server play/server/routes.cpp \
  '!body.contains("text") || !body["text"].is_string())' '!body.contains("text"))' \
  'a check of {"text": 5} is not answered 400 with what the body must be'
m web-routes-check-text server play/server/routes.cpp \
  $'  if (!checkSettingsText(text, error)) return fail(res, 400, error);\n  // The checker' '  // The checker' \
  'a check of a text with NUL bytes in it is answered as if it were text'
m web-routes-session-name server play/server/routes.cpp \
  'attachment; filename=\"trovelyn-session.json\"' 'attachment' \
  'a downloaded session is not named trovelyn-session.json'
m web-routes-font-size server play/server/routes.cpp \
  'if (number.size() != 1 || number[0]' 'if (number[0]' \
  '/fonts/10.ttf serves the title font instead of 404'
m web-routes-font-pick server play/server/routes.cpp \
  "const Font& font = kFonts[number[0] - '0'];" 'const Font& font = kFonts[0];' \
  'the title font shows as the plain one'
m web-routes-refused-goes-on server play/server/routes.cpp \
  $'  fail(res, verdict.status, verdict.message);\n  return true;' $'  fail(res, verdict.status, verdict.message);\n  return false;' \
  'a request from another site is routed anyway: its key reaches the game'
m web-routes-flush server play/server/routes.cpp \
  $'  std::fflush(stdout);\n  std::thread(pumpEvents)' '  std::thread(pumpEvents)' \
  'the line that names the address stays in the buffer when the output is a pipe: whoever waits for it waits on'
m web-routes-bind-reason server play/server/routes.cpp \
  $'    std::fprintf(stderr, "trovelyn-web: %s\\n", error.c_str());\n    return false;' '    return false;' \
  'a server that cannot take its port exits without saying why'
m web-routes-catalogue server play/server/routes.cpp \
  '  catalogue = gameCatalogue();' '' \
  'the catalogue answers empty: the page lists no items'
m web-routes-restarting server play/server/routes.cpp \
  'json{{"restarting", true}}' 'json{{"restarting", false}}' \
  'a save answers that the game is not restarting'
m web-game-host server play/server/game_client.cpp \
  '(options.wine ? "wine" : "linux") +' '(options.wine ? "linux" : "wine") +' \
  'the state names the wrong host: the page on Linux says Wine'
m web-game-stepped-field server play/server/game_client.cpp \
  '(options.stepped ? "true" : "false")' '(options.stepped ? "false" : "true")' \
  'the state says stepped in real time, and real time when stepped'
m web-game-record-frame server play/server/game_client.cpp \
  '  recordFrame(session, ms, observable);' '' \
  'a session records no frames: its replay has nothing to compare'
m web-game-beat server play/server/game_client.cpp \
  '    nextDeadline += kFrame;' '' \
  'in real time the game runs frames as fast as it can, not 60 a second'
m web-game-key-up server play/server/game_client.cpp \
  '{"vk", message.vk}, {"up", message.up},' '{"vk", message.vk}, {"up", false},' \
  'a key-up never reaches the plugin: every key stays held'
m web-game-key-alt server play/server/game_client.cpp \
  '{"wasDown", message.wasDown}, {"alt", message.alt}};' '{"wasDown", message.wasDown}, {"alt", false}};' \
  'Alt held with a key never reaches the plugin'
m web-game-pause-publish server play/server/game_client.cpp \
  $'    paused = pause;\n    publish();' '    paused = pause;' \
  'the answer to Pause still says the game runs'
m web-game-effective server play/server/game_client.cpp \
  'effective = answer.value("effective", json::object());' 'effective = answer;' \
  'the editor gets the effective settings wrapped in the game'"'"'s answer: it shows none'
m web-game-restart-forever server play/server/game_client.cpp \
  '    restarts = restartCount;' '' \
  'after one save the tabs get restart events over and over, and never a frame'
m web-game-session-log server play/server/game_client.cpp \
  '               readLogLines("coordinates.txt"));' '               {});' \
  'a session leaves out the position log the game started with: its replay starts with none'
m web-game-restart-gone server play/server/game_client.cpp \
  $'      return GameAnswer::Gone;\n    }\n    recordRestart' $'    }\n    recordRestart' \
  'a save whose new game did not start answers 200, restarting, and the page waits for frames that never come'
m web-proc-game-arg server play/game/game_process.cpp \
  'return {game.empty() ? TROVELYN_GAME : game};' 'return {TROVELYN_GAME};' \
  '--game names a game that is never run'
m web-proc-eof server play/game/game_process.cpp \
  $'  close(in[0]);\n  close(out[1]);' '  close(in[0]);' \
  'a game that ends is never noticed: the server waits on it for ever'
m web-proc-fclose server play/game/game_process.cpp \
  '  if (process.answers) std::fclose(process.answers);' '' \
  'each save leaves the old game'"'"'s answers open: after enough saves the server runs out of files'
m web-proc-close-commands server play/game/game_process.cpp \
  $'  close(process.commands);\n  if (process.answers)' '  if (process.answers)' \
  'the old game is never told to end: each save waits 5 s to kill it, and leaves a pipe open'
m web-session-last-kept server play/session/session.cpp \
  'for (auto& [field, value] : changed.items()) session.last[field] = value;' '' \
  'each frame that shows anything new records every field again'
m web-session-first-frame server play/session/session.cpp \
  'if (!previous.contains(field) || previous[field] != now)' 'if (previous.contains(field) && previous[field] != now)' \
  'the first frame records nothing: the replay checks nothing'
m web-session-log server play/session/session.cpp \
  '                      {"log", session.log},' '                      {"log", json::array()},' \
  'a session file has no log: its replay starts with an empty position log'
m web-session-extra-path server play/session/session.cpp \
  'return (path.empty() ? key : path + "." + key) + ": not expected, found "' 'return key + ": not expected, found "' \
  'a replay names an extra field without saying where it is'
m web-session-index server play/session/session.cpp \
  'path + "[" + std::to_string(k) + "]"' 'path + "[" + std::to_string(k + 1) + "]"' \
  'a replay names the entry after the one that differs'
m web-session-settings server play/session/session.cpp \
  '  session.settings = settings;' '  (void)settings;' \
  'a session keeps no settings: its replay runs with none'
m web-chk-trim server play/server/settings_check.cpp \
  'text.find_last_not_of(" \t\r") - begin + 1)' 'text.find_last_not_of(" \t\r") - begin)' \
  'a line'"'"'s last character is cut: notes point at no line'
m web-chk-and server play/server/settings_check.cpp \
  'from = next + (next == comma ? 2 : 5);' 'from = next + (next == comma ? 2 : 4);' \
  'two actions on one key: the note marks only the first one'"'"'s line'
m web-chk-are-all server play/server/settings_check.cpp \
  '  if (are == std::string::npos) are = message.find(" are all ");' '' \
  'three actions on one key: the note marks none of their lines'
m web-chk-section-name server play/server/settings_check.cpp \
  'section = line.substr(1, line.size() - 2);' 'section = line.substr(1, line.size() - 1);' \
  'the notes of every section point at no line'
m web-chk-heading-again server play/server/settings_check.cpp \
  'message.find("appears again") != std::string::npos ? repeats(headings) : headings;' 'headings;' \
  'a heading that appears again is marked on its first line too'
m web-chk-before-section server play/server/settings_check.cpp \
  'note.lines = linesOf(text, "", leadingName(message));' 'note.lines = linesOf(text, section, leadingName(message));' \
  'a key before any section is not marked'
m web-chk-first-line server play/server/settings_check.cpp \
  ': std::vector<int>{lines.front()};' ': lines;' \
  'a warning about one of two same keys marks both lines'
m web-chk-entry-key server play/server/settings_check.cpp \
  'named.empty() ? linesOf(text, section, entryKey) : named;' 'named;' \
  'a warning that starts with the value, not the key, marks no line'
m web-chk-colours-restore server play/server/settings_check.cpp \
  'for (std::size_t k = 0; k < kCategoryCount; ++k) categories[k].blipColour = savedColours[k];' '(void)savedColours;' \
  'checking a text in the editor changes the blip colours of the game'
m web-key-number-cap server play/protocol/key_events.cpp \
  "if (code[k] < '0' || code[k] > '9' || number > 100) return false;" "if (code[k] < '0' || code[k] > '9') return false;" \
  'F4294967301 is taken for F5'
m web-key-clock-floor server play/protocol/key_events.cpp \
  '    if (after(now, tick)) tick = now;' '    (void)now;' \
  'a late key-up is placed before frames that already ran with the key down'
m web-key-same-clock server play/protocol/key_events.cpp \
  '&& spacing.known && spacing.clock == clock)' '&& spacing.known)' \
  'the first key after a pause is placed by the page'"'"'s time since the key before it'
m web-key-round server play/protocol/key_events.cpp \
  'static_cast<std::uint32_t>(kept + 0.5)' 'static_cast<std::uint32_t>(kept)' \
  'the page'"'"'s spacing of 70.6 ms is kept as 70, not 71'
m web-delta-frame-always server play/server/state_delta.cpp \
  '    if (alwaysNew(field.key())) continue;' '    if (false && alwaysNew(field.key())) continue;' \
  'a frame that changes nothing still goes to every tab'
m web-delta-heartbeat-edge server play/server/state_delta.cpp \
  'nowMs - stream.sentMs >= kHeartbeatMs' 'nowMs - stream.sentMs > kHeartbeatMs' \
  'the clock'"'"'s heartbeat waits past its second'
m web-delta-sent-time server play/server/state_delta.cpp \
  $'  stream.shown = std::move(next);\n  stream.sentMs = nowMs;' '  stream.shown = std::move(next);' \
  'after a change the heartbeat comes early, every frame once a second has gone by'
m web-game-key-clock server play/server/game_client.cpp \
  'paused ? KeyClock::Paused : KeyClock::Running;' 'KeyClock::Running;' \
  'keys typed while paused are held to their arrival: a tap'"'"'s down and up land on one tick and the menu never sees it'
m web-game-restart-state server play/server/game_client.cpp \
  $'    recordRestart(session, readText("trovelyn.ini"));\n    takeState(state);' '    recordRestart(session, readText("trovelyn.ini"));' \
  'after a save the state is still the old game'"'"'s last frame until the next one runs'
m web-game-change-state server play/server/game_client.cpp \
  $'    recordInput(session, change);\n    takeState(state);\n    return GameAnswer::Done;' $'    recordInput(session, change);\n    return GameAnswer::Done;' \
  'a marker or world change answers with the state from before it'
m web-proc-newline server play/game/game_process.cpp \
  $'      line.pop_back();\n      if (!line.empty() && line.back() == \'\\r\')' $'      if (!line.empty() && line.back() == \'\\r\')' \
  'each answer keeps its line end: the world saved before a restart reaches the new game cut in two'
