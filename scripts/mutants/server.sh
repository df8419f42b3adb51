# Mutants of the play page's server past its HTTP side (play/server: the
# game supervisor, the tabs' WebSockets, the API routes, the state changes,
# the settings check and save, the log; play/protocol's key events;
# play/session; the game process the replay drives): sourced by
# scripts/mutate.sh, which defines m and eq. Subsystem server: built alone,
# seen by the web. and replay. tests.

# key_events: a key's message and its tick.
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

# game: the supervised child, its queue, deaths and restarts, the frames.
m web-game-answer-time server play/server/game.cpp \
  'constexpr auto kAnswerTime = std::chrono::seconds(2);' 'constexpr auto kAnswerTime = std::chrono::seconds(20);' \
  'a game that stops answering holds every request for 20 s before it is killed, not 2'
m web-game-end-time server play/server/game.cpp \
  'constexpr auto kEndTime = std::chrono::milliseconds(1500);' 'constexpr auto kEndTime = std::chrono::milliseconds(15000);' \
  'a save whose old game does not end is held 15 s before it is killed'
m web-game-give-up-three server play/server/game.cpp \
  'constexpr std::size_t kDeathsToGiveUp = 3;' 'constexpr std::size_t kDeathsToGiveUp = 4;' \
  'a game that died three times within a minute is started a fourth time'
m web-game-paused-field server play/server/game.cpp \
  '(paused ? "true" : "false")' '(paused ? "false" : "true")' \
  'the state says paused while the game runs, and running while it is paused'
m web-game-host server play/server/game.cpp \
  '(options.wine ? "wine" : "linux") +' '(options.wine ? "linux" : "wine") +' \
  'the state names the wrong host: the page on Linux says Wine'
m web-game-stepped-field server play/server/game.cpp \
  '(options.stepped ? "true" : "false")' '(options.stepped ? "false" : "true")' \
  'the state says stepped in real time, and real time when stepped'
m web-game-number-field server play/server/game.cpp \
  '",\"game\":" + std::to_string(gameNumber)' '",\"game\":" + std::to_string(1)' \
  'the state says game 1 after a restart: the page cannot tell the new game from the old'
m web-game-unpublished server play/server/game.cpp \
  $'  lastState = line;\n  publish();' '  lastState = line;' \
  'a frame'"'"'s state is never published: the tabs and /api/state keep the first one'
m web-game-gone-status server play/server/game.cpp \
  'return {503, why.empty()' 'return {500, why.empty()' \
  'a request the game could not answer gets 500, as if the server had failed'
m web-game-fail-inflight server play/server/game.cpp \
  '  if (inFlight) failed.push_front(std::move(*inFlight));' '' \
  'the request whose line was with the game when it died is never answered'
m web-game-down-queue server play/server/game.cpp \
  'if (phase == Phase::Down || phase == Phase::Stopping) return next.done' 'if (phase == Phase::Stopping) return next.done' \
  'with the game given up on, a request waits for ever instead of 503 with the reason'
m web-game-note-world server play/server/game.cpp \
  '             if (answered) lastWorld = answer;' '             if (answered && answer.empty()) lastWorld = answer;' \
  'a game that died is started again at the start, not where it was'
m web-game-timer-kept server play/server/game.cpp \
  $'                           answerTimer->cancel();\n' '' \
  'a game left idle for 2 s after its last answer is killed as if it had hung'
m web-game-line-end server play/server/game.cpp \
  'begin + static_cast<std::ptrdiff_t>(length - 1)' 'begin + static_cast<std::ptrdiff_t>(length)' \
  'each answer keeps its line end: the world handed to a new game reaches it cut in two'
m web-game-consume server play/server/game.cpp \
  $'                           from->received.consume(length);\n' '' \
  'every answer after the first is read as the game'"'"'s first line again'
m web-game-gone-ignored server play/server/game.cpp \
  'if (next.gone && *next.gone) continue;' 'if (false && next.gone && *next.gone) continue;' \
  'a request whose client has gone is still delivered, late'
m web-game-retiring-sent server play/server/game.cpp \
  'while (!inFlight && child && !child->retiring && !queue.empty())' 'while (!inFlight && child && !queue.empty())' \
  'a request queued during a save goes to the game being ended: the new game then gets nothing'
m web-game-start-time server play/server/game.cpp \
  'if (!inFlight->line) return expectAnswer(to, kStartTime);' 'if (!inFlight->line) return expectAnswer(to, kAnswerTime);' \
  'a game slow to start (Wine in a new prefix) is killed after 2 s'
m web-game-signal-number server play/server/game.cpp \
  'return "signal " + std::to_string(WTERMSIG(status));' 'return "signal " + std::to_string(WEXITSTATUS(status));' \
  'a game killed by signal 9 is said to have stopped by signal 0'
m web-game-retire-input server play/server/game.cpp \
  $'  ending->commands->close();\n' '' \
  'a save never tells the old game to end: it is killed 1.5 s later, its plugin never unloaded'
m web-game-ended-twice server play/server/game.cpp \
  $'  if (ended != child) return;\n  child.reset();' '  child.reset();' \
  'a game noticed dead twice (its pidfd and the end of its output) takes the new game down with it'
m web-game-hung-not-killed server play/server/game.cpp \
  $'    ::kill(ended->pid, SIGKILL);\n' '' \
  'a game that stops answering is waited for, not killed: the server hangs with it'
m web-game-cause-lost server play/server/game.cpp \
  'const std::string reason = cause.empty() ? exitReason(status) : cause;' 'const std::string reason = exitReason(status);' \
  'a game killed for not answering is said to have stopped by signal 9, not that it did not answer'
m web-game-stop-done server play/server/game.cpp \
  $'    if (whenStopped) whenStopped();\n' '' \
  'Ctrl-C with a tab open leaves the server running'
m web-game-never-started server play/server/game.cpp \
  'if (gameNumber == 1 && catalogue.empty()) {' 'if (false) {' \
  'a game that ends before its first frame is started again, and the server never says it could not start'
m web-game-deaths-uncounted server play/server/game.cpp \
  $'  deaths.push_back(now);\n' '' \
  'deaths are never counted: a game that keeps dying is started again for ever'
m web-game-death-window server play/server/game.cpp \
  'now - deaths.front() > kDeathWindow' 'now - deaths.front() < kDeathWindow' \
  'deaths within the minute are forgotten: a game that keeps dying is started again for ever'
m web-game-give-up-edge server play/server/game.cpp \
  'if (deaths.size() >= kDeathsToGiveUp) {' 'if (deaths.size() > kDeathsToGiveUp) {' \
  'a game is started a fourth time after three deaths within a minute'
m web-game-down-untold server play/server/game.cpp \
  $'    if (listener.down)\n      listener.down("The game stopped three times' $'    if (false)\n      listener.down("The game stopped three times' \
  'the tabs are never told that the game is down for good'
m web-game-down-stderr server play/server/game.cpp \
  $'to try again";\n    std::fprintf' $'to try again";\n    if (false) std::fprintf' \
  'a game given up on says nothing on stderr'
m web-game-death-fails-none server play/server/game.cpp \
  '  failAll(restarting);' '  (void)restarting;' \
  'requests that waited on a game that died are kept for the new one, whose queue then never moves'
m web-game-restart-stderr server play/server/game.cpp \
  'std::fprintf(stderr, "trovelyn-web: the game stopped (%s)' 'if (false) std::fprintf(stderr, "trovelyn-web: the game stopped (%s)' \
  'a game that died and was started again says nothing on stderr'
m web-game-number-kept server play/server/game.cpp \
  $'  ++gameNumber;\n' '' \
  'a new game is numbered as the old one, and a death restarts it at the start without telling the tabs'
m web-game-record-world server play/server/game.cpp \
  'save || lastWorld.empty() ? json() : json::parse(lastWorld, nullptr, false)' 'json()' \
  'a restart after a death is recorded without its world: the replay starts the new game elsewhere'
m web-game-record-restart server play/server/game.cpp \
  '    recordRestart(session, files::wholeFile("trovelyn.ini"), save ? "save" : "stopped",' \
  '    if (false) recordRestart(session, files::wholeFile("trovelyn.ini"), save ? "save" : "stopped",' \
  'a session leaves out a restart: its replay goes on with the old settings and game'
m web-game-record-why server play/server/game.cpp \
  'recordRestart(session, files::wholeFile("trovelyn.ini"), save ? "save" : "stopped",' 'recordRestart(session, files::wholeFile("trovelyn.ini"), "save",' \
  'a restart after a death is recorded as a save'
m web-game-restart-untold server play/server/game.cpp \
  '    if (listener.restart) listener.restart(gameNumber, save ? "save" : "stopped", message);' '    (void)message;' \
  'the tabs are never told of a restart: their deltas go on against the old game'
m web-game-restart-why server play/server/game.cpp \
  'listener.restart(gameNumber, save ? "save" : "stopped", message)' 'listener.restart(gameNumber, "save", message)' \
  'a tab is told that a game that died was restarted for a save'
m web-game-first-unrestored server play/server/game.cpp \
  'if (!restart) takeState(first, observable, frame);' 'takeState(first, observable, frame);' \
  'after a restart the tabs first see the new game at the start, then where it was'
m web-game-restore-skipped server play/server/game.cpp \
  'R"({"do":"restore","world":)" + lastWorld' 'R"({"do":"state","world":)" + lastWorld' \
  'a new game starts at the start, not where the old one was'
m web-game-effective server play/server/game.cpp \
  $'{\n             if (answered) effective = json::parse(answer, nullptr, false).value("effective", json::object());' \
  $'{\n             if (answered) effective = json::parse(answer, nullptr, false);' \
  'the editor gets the effective settings wrapped in the game'"'"'s answer: it shows none'
m web-game-settings-first-frame server play/server/game.cpp \
  'if (frame == 1) refreshSettings();' 'if (frame == 0) refreshSettings();' \
  'the settings in effect stay those from before the plugin read its file: the page shows the defaults'
m web-game-save-unanswered server play/server/game.cpp \
  $'                     answerRestarts({});\n                     phase = Phase::Running;' '                     phase = Phase::Running;' \
  'a save is never answered'
m web-game-reply-after-frame server play/server/game.cpp \
  $'                     answerRestarts({});\n                     phase = Phase::Running;\n                     unavailable.clear();\n                     lastFrameWall = Clock::now();\n                     nextDeadline = lastFrameWall + kFrame;\n                     std::uint64_t frame = 0;\n                     std::string observable;\n                     takeState(state, observable, frame);' \
  $'                     phase = Phase::Running;\n                     unavailable.clear();\n                     lastFrameWall = Clock::now();\n                     nextDeadline = lastFrameWall + kFrame;\n                     std::uint64_t frame = 0;\n                     std::string observable;\n                     takeState(state, observable, frame);\n                     answerRestarts({});' \
  'the saving tab gets the new game'"'"'s first frame before the answer to its save'
m web-game-never-running server play/server/game.cpp \
  $'                     phase = Phase::Running;\n                     unavailable.clear();' '                     unavailable.clear();' \
  'in real time no frame ever runs'
m web-game-unavailable-kept server play/server/game.cpp \
  $'                     unavailable.clear();\n' '' \
  'after a save brings back a game given up on, /api/state and every request still answer 503'
m web-game-start-behind server play/server/game.cpp \
  'for (auto at = start.rbegin(); at != start.rend(); ++at) queue.push_front(std::move(*at));' \
  'for (auto at = start.begin(); at != start.end(); ++at) queue.push_back(std::move(*at));' \
  'a new game gets the requests that waited before its world: their answers are read out of turn'
m web-game-record-frame server play/server/game.cpp \
  $'               recordFrame(session, *ms, observable);\n' '' \
  'a session records no frames: its replay has nothing to compare'
m web-game-frame-world server play/server/game.cpp \
  $'               recordFrame(session, *ms, observable);\n               noteWorld();' '               recordFrame(session, *ms, observable);' \
  'a game that died is started again where it was at the last change, not at its last frame'
m web-game-clock-drift server play/server/game.cpp \
  '    lastFrameWall += std::chrono::milliseconds(ms);' '    lastFrameWall = Clock::now();' \
  'in real time the game clock drops the part of a millisecond each frame: it runs 4 % slow'
m web-game-pause-ignored server play/server/game.cpp \
  'if (phase == Phase::Running && !paused && !frameWaiting) {' 'if (phase == Phase::Running && !frameWaiting) {' \
  'paused, the game still runs frames in real time'
m web-game-beat server play/server/game.cpp \
  $'  nextDeadline += kFrame;\n  if (nextDeadline' '  if (nextDeadline' \
  'in real time the game runs frames as fast as it can, not 60 a second'
m web-game-paused-key-tick server play/server/game.cpp \
  'if (options.stepped || paused) return lastTick;' 'if (options.stepped) return lastTick;' \
  'a key typed while paused is stamped past the game clock, by the time since the last frame'
m web-game-session-settings server play/server/game.cpp \
  'beginSession(session, options.wine ? "wine" : "linux", files::wholeFile("trovelyn.ini"),' \
  'beginSession(session, options.wine ? "wine" : "linux", std::string(),' \
  'a session leaves out the settings the game started with: its replay runs with none'
m web-game-session-log server play/server/game.cpp \
  'readLogLines("coordinates.txt"));' 'std::vector<std::string>());' \
  'a session leaves out the position log the game started with: its replay starts with none'
m web-game-stepped-beats server play/server/game.cpp \
  $'  if (!options.stepped) {\n    beat =' $'  if (true) {\n    beat =' \
  'with --stepped the clock runs on its own as in real time'
m web-game-key-clock server play/server/game.cpp \
  'paused ? KeyClock::Paused : KeyClock::Running;' 'KeyClock::Running;' \
  'keys typed while paused are held to their arrival: a tap'"'"'s down and up land on one tick and the menu never sees it'
m web-game-key-up server play/server/game.cpp \
  '{"vk", message.vk}, {"up", message.up},' '{"vk", message.vk}, {"up", false},' \
  'a key-up never reaches the plugin: every key stays held'
m web-game-key-alt server play/server/game.cpp \
  '{"wasDown", message.wasDown}, {"alt", message.alt}};' '{"wasDown", message.wasDown}, {"alt", false}};' \
  'Alt held with a key never reaches the plugin'
m web-game-no-record-key server play/server/game.cpp \
  $'             recordInput(session, *key);\n' '' \
  'a session records no keys'
m web-game-key-tick server play/server/game.cpp \
  '             done({}, *tick);' '             done({}, 0);' \
  'the answer to a key says tick 0, not the one it was given'
m web-game-step-ms server play/server/game.cpp \
  'lastTick - start >= left->ms' 'lastTick - start > left->ms' \
  'a step of n ms runs one frame past n'
m web-game-frame-ms server play/server/game.cpp \
  'return at(steppedFrames) - at(steppedFrames - 1);' 'return at(1) - at(0);' \
  'every stepped frame 16 ms: the game clock falls behind 60 frames a second'
m web-game-step-frames server play/server/game.cpp \
  '--left->frames == 0' 'left->frames-- == 0' \
  'a step of n frames runs n + 1'
m web-game-step-death-ok server play/server/game.cpp \
  '        if (!ok) return done(gone(why));' '        if (!ok && why.empty()) return done(gone(why));' \
  'a step during which the game died goes on in the new game and answers 200'
m web-game-realtime-409 server play/server/game.cpp \
  'return done({409, "the game runs in real time' 'return done({503, "the game runs in real time' \
  'Step in real time answers 503 as if the game had stopped'
m web-game-step-paused server play/server/game.cpp \
  'if (!options.stepped && !paused) return done({409,' 'if (!options.stepped) return done({409,' \
  'Step while paused in real time answers 409'
m web-game-resume-jump server play/server/game.cpp \
  '    lastFrameWall = Clock::now();  // the clock stood still while paused' '    // the clock stood still while paused' \
  'resuming after a pause jumps the clock a quarter of a second at once'
m web-game-pause-publish server play/server/game.cpp \
  $'             paused = pause;\n             return std::string(R"({"do":"state"})");' $'             return std::string(R"({"do":"state"})");' \
  'the answer to Pause still says the game runs'
m web-game-record-change server play/server/game.cpp \
  $'             recordInput(session, change);\n' '' \
  'a session leaves out the marker and world changes, so its replay differs'
m web-game-change-state server play/server/game.cpp \
  $'             takeState(state, observable, frame);\n             noteWorld();' $'             (void)frame;\n             noteWorld();' \
  'a marker or world change answers with the state from before it'
m web-game-change-world server play/server/game.cpp \
  $'             noteWorld();\n             done({});\n           }});\n}\n\nvoid restartGame' $'             done({});\n           }});\n}\n\nvoid restartGame' \
  'a game that dies right after a marker is set is started again without the marker'
m web-game-save-deaths-kept server play/server/game.cpp \
  $'    deaths.clear();\n' '' \
  'after a save brings back a game given up on, its next death gives up on it again'
m web-game-reply-before-restart server play/server/game.cpp \
  '             restartReplies.push_back(std::move(*reply));' '             (*reply)({});' \
  'a save is answered before the new game has started: the reply comes before the restart, with the old game'"'"'s state'

# tabs: a WebSocket per tab, its backlog, restarts and replies.
m web-tab-backlog-limit server play/server/tabs.cpp \
  'kMaxBacklogBytes = 256 * 1024;' 'kMaxBacklogBytes = 256 * 1024 * 1024;' \
  'a tab that stops reading is sent every frame, held in memory without bound'
m web-tab-reply-dropped server play/server/tabs.cpp \
  'if (isFrame && backlog_ > kMaxBacklogBytes) {' 'if (backlog_ > kMaxBacklogBytes) {' \
  'a tab that fell behind loses its replies, the restart and the down too'
m web-tab-erase-writing server play/server/tabs.cpp \
  'out_.begin() + (writing_ ? 1 : 0)' 'out_.begin()' \
  'a tab that fell behind has the message being written freed under the write'
m web-tab-backlog-kept server play/server/tabs.cpp \
  $'        backlog_ -= at->text.size();\n' '' \
  'a tab that fell behind once stays behind: it never gets another frame'
m web-tab-behind-whole server play/server/tabs.cpp \
  $'    stream_.started = false;\n    return;' '    return;' \
  'a tab that fell behind and missed frames is then sent changes to a state it lacks'
m web-tab-backlog-written server play/server/tabs.cpp \
  $'    self->backlog_ -= self->out_.front().text.size();\n' '' \
  'what a tab was sent still counts as waiting: after 256 KiB of frames it gets no more'
m web-tab-binary server play/server/tabs.cpp \
  'ws_.text(true);' 'ws_.binary(true);' \
  'messages go down as binary: the page reads a Blob, not JSON'
m web-tab-join-state server play/server/tabs.cpp \
  '    if (!latest.empty()) self->frame(' '    if (false) self->frame(' \
  'a tab that joins gets no state until the next frame: in stepped time, none at all'
m web-tab-not-listed server play/server/tabs.cpp \
  $'    tabs.insert(self);\n' '' \
  'an open tab is never sent a frame, a restart or a down'
m web-tab-id-unchecked server play/server/tabs.cpp \
  'if (!id.is_number_integer() || !request.value("method", json()).is_string() ||' 'if (!request.value("method", json()).is_string() ||' \
  'a request without an id is run, and its reply has none'
m web-tab-body-string server play/server/tabs.cpp \
  'call.body = body.is_string() ? body.get<std::string>() : body.is_null() ? "" : dump(body);' \
  'call.body = body.is_null() ? "" : dump(body);' \
  'a settings save from a tab writes the text in quotes, its line breaks as \n'
m web-tab-calls-unset server play/server/tabs.cpp \
  '    stream_.withCalls = withCalls;' '    (void)withCalls;' \
  'a tab that asked for the native calls never gets them'
m web-tab-gone-flag server play/server/tabs.cpp \
  $'  *gone_ = true;\n' '' \
  'a closed tab'"'"'s waiting requests are still delivered, late'
m web-tab-kept-open server play/server/tabs.cpp \
  $'  tabs.erase(shared_from_this());\n' '' \
  'a closed tab still counts as open: after 128 tabs the server refuses every connection'
m web-tab-caught-up server play/server/tabs.cpp \
  'if (self->out_.empty() && !self->stream_.started && !latest.empty())' 'if (false)' \
  'a tab that fell behind while the game is stepped or paused gets no state until the next frame'
m web-tab-restart-latest server play/server/tabs.cpp \
  $'  latest.clear();  // the old game\'s last state goes to no tab after this\n' '' \
  'a tab that joins while the game restarts is shown the old game'"'"'s last frame'
m web-tab-restart-whole server play/server/tabs.cpp \
  'void restart() { stream_.started = false; }' 'void restart() {}' \
  'after a restart the tabs get the new game as changes to the old one, never whole'
m web-tab-down-latest server play/server/tabs.cpp \
  $'  latest.clear();\n' '' \
  'a tab that joins after the game was given up on is shown its last frame as if it ran'

# api: the routes, shared by HTTP and the tabs.
m web-api-state-down server play/server/api.cpp \
  $'  if (!gameUnavailable().empty()) return errorAnswer(503, gameUnavailable());\n' '' \
  'with no game, /api/state answers the last state as if it ran'
m web-api-failure-as-state server play/server/api.cpp \
  'reply(result.done() ? stateAnswer() : errorAnswer(result.status, result.error));' \
  'reply(result.status > 0 ? stateAnswer() : errorAnswer(result.status, result.error));' \
  'Step in real time, and a request the game could not answer, answer 200 with the state'
m web-api-key-wasdown server play/server/api.cpp \
  '{"wasDown", message.wasDown},' '{"wasDown", message.up},' \
  'the answer to a repeated key-down says the key was not down'
m web-api-key-tick server play/server/api.cpp \
  '{"alt", message.alt}, {"tick", tick}}' '{"alt", message.alt}, {"tick", tick + 1}}' \
  'the answer to a key names the tick after the one it was given'
m web-api-pause-inverted server play/server/api.cpp \
  'pauseGame(paused, thenState(reply));' 'pauseGame(!paused, thenState(reply));' \
  'Pause runs the game and Run pauses it'
m web-api-marker-y server play/server/api.cpp \
  '{"y", position.y}' '{"y", -position.y}' \
  'the marker set on the map lands mirrored north to south'
m web-api-vehicle server play/server/api.cpp \
  'command["inVehicle"] = change.inVehicle;' 'command["inVehicle"] = true;' \
  'the player can never leave the vehicle from the page'
m web-api-screen-swap server play/server/api.cpp \
  'resolutionName(change.width, change.height)' 'resolutionName(change.height, change.width)' \
  'a screen chosen on the page is never applied: the game is told "other"'
m web-api-world-ground server play/server/api.cpp \
  $'  if (change.setGround) command["ground"] = groundName(change.ground);\n' '' \
  'the ground chosen on the page is never applied'
m web-api-clock server play/server/api.cpp \
  '{{"do", "clock"}, {"tick", tick}}' '{{"do", "clock"}, {"tick", tick + 1}}' \
  'the clock set from the page lands one tick late'
m web-api-sample server play/server/api.cpp \
  $'    answer["sample"] = true;\n' '' \
  'a folder without trovelyn.ini does not say the editor shows the sample'
m web-api-sample-text server play/server/api.cpp \
  $'    answer["text"] = files::wholeFile(setup.sourceIni);\n' '' \
  'a folder without trovelyn.ini starts the editor empty instead of from the sample'
m web-api-settings-utf8 server play/server/api.cpp \
  '  reply(jsonAnswer(dump(answer)));' '  reply(jsonAnswer(answer.dump()));' \
  'a trovelyn.ini that is not UTF-8 (a Latin-1 comment) stops the server when the editor loads it'
m web-api-check-body-type server play/server/api.cpp \
  '!body.contains("text") || !body["text"].is_string())' '!body.contains("text"))' \
  'a check of {"text": 5} stops the server, not 400 with what the body must be'
m web-api-check-nul server play/server/api.cpp \
  'if (text->find('"'"'\0'"'"') != std::string::npos || !isUtf8(*text))' 'if (!isUtf8(*text))' \
  'a check of a text with NUL bytes in it is answered as if it were text'
m web-api-put-unchecked server play/server/api.cpp \
  $'  if (!checkSettingsText(call.body, error)) return reply(errorAnswer(400, error));\n' '' \
  'a settings text with NUL bytes in it, or over 64 KiB, is saved'
m web-api-save-status server play/server/api.cpp \
  'errorAnswer(500, "trovelyn.ini was not changed: "' 'errorAnswer(400, "trovelyn.ini was not changed: "' \
  'a save the disk refused answers 400 as if the text were wrong'
m web-api-restarting server play/server/api.cpp \
  'R"({"restarting":true})"' 'R"({"restarting":false})"' \
  'a save answers that the game is not restarting'
m web-api-restart-gone server play/server/api.cpp \
  'reply(result.done() ? jsonAnswer(R"({"restarting":true})")' 'reply(result.status > 0 ? jsonAnswer(R"({"restarting":true})")' \
  'a save whose new game did not start answers 200, restarting, and the page waits for frames that never come'
m web-api-session-name server play/server/api.cpp \
  'attachment; filename=\"trovelyn-session.json\"' 'attachment' \
  'a downloaded session is not named trovelyn-session.json'
m web-api-catalogue server play/server/api.cpp \
  'reply(jsonAnswer(gameCatalogue()));' 'reply(jsonAnswer("{}"));' \
  'the catalogue answers empty: the page lists no items'
m web-api-font-size server play/server/api.cpp \
  'if (number.size() != 1 || static_cast<std::size_t>' 'if (static_cast<std::size_t>' \
  '/fonts/10.ttf serves the title font instead of 404'
m web-api-font-bound server play/server/api.cpp \
  ">= std::size(kFonts)) {" "> std::size(kFonts)) {" \
  'a font number one past the table reads past its end'
m web-api-font-pick server play/server/api.cpp \
  "const Font& font = kFonts[digit - '0'];" 'const Font& font = kFonts[0];' \
  'the title font shows as the plain one'
m web-api-font-type server play/server/api.cpp \
  $'  answer.type = font.type;\n' '' \
  'the fonts are served as JSON: a browser that heeds nosniff loads neither'
m web-api-delete-route server play/server/api.cpp \
  '{"DELETE", "/api/marker", deleteMarker},' '{"PUT", "/api/marker", deleteMarker},' \
  'removing the marker answers 405'
m web-api-allow-all server play/server/api.cpp \
  'methods += (methods.empty() ? "" : ", ") + std::string(route.method);' 'methods = route.method;' \
  'a 405 on /api/marker names only one of the two methods it takes'
m web-api-head-as-get server play/server/api.cpp \
  'const std::string method = call.method == "HEAD" ? "GET" : call.method;' 'const std::string method = call.method;' \
  'HEAD /api/state answers 405'
m web-api-allow server play/server/api.cpp \
  $'  refused.headers.emplace_back("Allow", methods);\n' '' \
  'a 405 answer says nothing of the methods the path takes'
m web-api-error-field server play/server/api.cpp \
  'json{{"error", message}}' 'json{{"message", message}}' \
  'error answers carry no "error": the page shows no reason'

# state_delta: a tab's frames as changes.
m web-delta-skips server play/server/state_delta.cpp \
  'if (was == before.end() || *was != field.value()) delta[field.key()] = field.value();' \
  'if (was != before.end() && *was != field.value()) delta[field.key()] = field.value();' \
  'a field new in the state is left out of the delta'
m web-delta-no-tick server play/server/state_delta.cpp \
  $'  for (const char* field : kAlwaysSent)\n    if (next.contains(field)) delta[field] = next[field];\n' '' \
  'a delta carries no frame, tick or game unless they changed: after a change the page'"'"'s clock stands still'
m web-delta-calls-kept server play/server/state_delta.cpp \
  '  if (!stream.withCalls) next.erase("calls");' '' \
  'a tab that did not ask for native calls gets them'
m web-delta-frame-always server play/server/state_delta.cpp \
  '    if (alwaysSent(field.key())) continue;' '    if (false && alwaysSent(field.key())) continue;' \
  'a frame that changes nothing still goes to every tab'
m web-delta-game-always server play/server/state_delta.cpp \
  '{"frame", "tick", "game"}' '{"frame", "tick"}' \
  'a delta does not say which game it is of'
m web-delta-heartbeat-never server play/server/state_delta.cpp \
  'const bool moved = next.value("frame", json()) != stream.shown.value("frame", json()) ||' 'const bool moved = false ||' \
  'while only the clock moves, the tabs are sent nothing: the page'"'"'s frame and clock stand still'
m web-delta-heartbeat-edge server play/server/state_delta.cpp \
  'nowMs - stream.sentMs >= kHeartbeatMs' 'nowMs - stream.sentMs > kHeartbeatMs' \
  'the clock'"'"'s heartbeat waits past its second'
m web-delta-sent-time server play/server/state_delta.cpp \
  $'  stream.shown = std::move(next);\n  stream.sentMs = nowMs;' '  stream.shown = std::move(next);' \
  'after a change the heartbeat comes early, every frame once a second has gone by'

# session: the recording, the frame records, the replay's comparison.
m web-session-field server play/session/session.cpp \
  '"logLast", "screen", "ground", "bindings", "logEnabled"};' '"logLast", "screen", "ground", "bindings"};' \
  'a session records no change of the position log switch'
m web-session-frame-number server play/session/session.cpp \
  '  changed["n"] = session.frameCount;' '  changed["n"] = session.frameCount - 1;' \
  'a recorded frame is numbered one frame early'
m web-session-restart server play/session/session.cpp \
  'json step = {{"do", "restart"}, {"settings", settings}};' 'json step = {{"do", "restart"}, {"text", settings}};' \
  'a restart'"'"'s settings recorded under a name the replay does not read: it refuses the session'
m web-session-restart-world server play/session/session.cpp \
  $'  if (!world.is_null()) step["world"] = world;\n' '' \
  'a restart after a death is recorded without its world: the replay starts the new game elsewhere'
m web-session-restart-why server play/session/session.cpp \
  $'  if (std::string(why) != "save") step["why"] = why;\n' '' \
  'a restart after a death is recorded as if it were a save'
m web-session-comma server play/session/session.cpp \
  $'  if (!list.empty()) list += \',\';\n' '' \
  'a session'"'"'s steps and frames are written without commas: the file is no JSON'
m web-session-one-line server play/session/session.cpp \
  $'  list += \'\\n\';\n' '' \
  'a session'"'"'s steps and frames are written on one line: each recording made again rewrites the whole file'
m web-session-brace server play/session/session.cpp \
  '  whole.pop_back();  // the closing brace' '  // the closing brace' \
  'a session file has a brace too many: it is no JSON'
m web-session-unchanged-text server play/session/session.cpp \
  $'  if (observable == session.lastText) return;  // most frames show what the one before showed\n' '' \
  'each frame'"'"'s fields are compared even when its text is the one before'"'"'s'
eq web-session-unchanged-text 'a frame whose text is the one before'"'"'s has no field that differs, so changedFields finds nothing and nothing is recorded either way; the check only saves the parse'
m web-session-extra server play/session/session.cpp \
  '      if (!expected.contains(key)) return' '      if (false) return' \
  'a replay does not notice a field the recording never had'
m web-session-last-kept server play/session/session.cpp \
  'for (auto& [field, value] : changed.items()) session.last[field] = value;' '' \
  'each frame that shows anything new records every field again'
m web-session-first-frame server play/session/session.cpp \
  'if (!previous.contains(field) || previous[field] != now)' 'if (previous.contains(field) && previous[field] != now)' \
  'the first frame records nothing: the replay checks nothing'
m web-session-log server play/session/session.cpp \
  '{"log", session.log},' '{"log", json::array()},' \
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

# settings_file.
m web-settings-save-lock server play/server/settings_file.cpp \
  '  std::lock_guard<std::mutex> lock(saving);' '' \
  'two saves at once are not taken one at a time'
eq web-settings-save-lock 'each save writes a temporary of its own and renames it over the file, so two at once still leave one whole text, the later rename'"'"'s; the restarts that follow run one at a time on the game thread'

# settings_check: the checker's findings as notes on the editor's lines; the
# lines each finding names (tools/check), which the editor's tests see.
m web-chk-mark server tools/check/file_lines.cpp \
  '"\xEF\xBB\xBF") == 0 ? 3 : 0;' '"\xEF\xBB\xBF") == 0 ? 0 : 0;' \
  'after a byte order mark the notes on [CONTROLS]'"'"' keys lose their lines'
m web-chk-section-case server tools/check/file_lines.cpp \
  '  return found(lines.headings, shownName(section));' '  return found(lines.headings, shown(section));' \
  'a note about a heading written with capitals ([Controls] again) points at no line'
m web-chk-repeats server tools/check/report.cpp \
  '    w.warn(alike.kind, section, key, someOf(lines, rank, 1), alike.show(name) + alike.one);' \
  '    w.warn(alike.kind, section, key, someOf(lines, rank - from, 1), alike.show(name) + alike.one);' \
  'a key or heading that appears again is marked on its first line, not on the repeat'
m web-chk-comment server tools/check/file_lines.cpp \
  'if (equals == std::string::npos || startsWith(t, ";")) continue;' 'if (equals == std::string::npos) continue;' \
  'a note points at a commented-out ;OPEN= line as well'
eq web-chk-comment 'the name on a commented-out line starts with ";" (after the blanks are trimmed), and no name a note asks for ever does, so such a line never matches either way'
m web-chk-trim server tools/check/file_lines.cpp \
  'text.find_last_not_of(" \t\r") - begin + 1)' 'text.find_last_not_of(" \t\r") - begin)' \
  'a line'"'"'s last character is cut: notes point at no line'
m web-chk-and server tools/check/bindings_report.cpp \
  '      for (const int line : lineRead(lines, kControlsSection, names.back())) at.push_back(line);' \
  '      for (const int line : lineRead(lines, kControlsSection, names.back())) if (at.empty()) at.push_back(line);' \
  'two actions on one key: the note marks only the first one'"'"'s line'
m web-chk-before-section server tools/check/report.cpp \
  'warnAlike(w, before, strayPositions.at(folded(stray[k])), 0, k, strayLines(lines, stray[k]));' \
  'warnAlike(w, before, strayPositions.at(folded(stray[k])), 0, k, keyLines(lines, "", stray[k]));' \
  'a key before any section is not marked'
m web-chk-first-line server tools/check/bindings_report.cpp \
  '    const std::vector<int> at = lineRead(lines, kControlsSection, binding.key);' \
  '    const std::vector<int> at = keyLines(lines, kControlsSection, binding.key);' \
  'a warning about a key given twice marks both its lines, not the one read'
m web-chk-most-lines server play/server/settings_check.cpp \
  'std::min(finding.lines.size(), kMostNoteLines);' 'finding.lines.size();' \
  'a section given a thousand times is noted beside every one of its headings'
m web-chk-notes-too server play/server/settings_check.cpp \
  '    if (finding.severity != Severity::kWarning) continue;' '' \
  'the keypad'"'"'s Num Lock note, no warning, is shown as one'

# game_process: the game as the replay drives it, and the command that runs it.
m web-proc-game-arg server play/game/game_process.cpp \
  'return {game.empty() ? TROVELYN_GAME : game};' 'return {TROVELYN_GAME};' \
  '--game names a game that is never run'
m web-proc-closefrom server play/game/game_process.cpp \
  $'    closefrom(3);\n' '' \
  'a game inherits the server'"'"'s sockets: a tab the server closes stays open in the game, and its client never sees the end'
m web-proc-crlf server play/game/game_process.cpp \
  "      if (!line.empty() && line.back() == '\\r') line.pop_back();" '' \
  'a game answering in CR LF (the Windows build) leaves a CR on each state'
eq web-proc-crlf 'both games answer in LF alone: the Windows one sets its standard streams to binary first (seen under Wine: no CR in its output), so there is never a CR to take off'
m web-proc-restore server play/game/game_process.cpp \
  'if (askGame(process, R"({"do":"restore","world":)" + world + "}", state)) return true;' \
  'if (askGame(process, R"({"do":"frame","ms":0})", state)) return true;' \
  'a replayed save restarts the game without the world it had'
m web-proc-first-line server play/game/game_process.cpp \
  $'  if (!readLine(process.answers, first)) {\n    error = command.back() + " ended before its first frame";\n    stopGameProcess(process);\n    return false;\n  }' \
  '  readLine(process.answers, first);' \
  'a replay whose game ends before its first frame is not told so'
m web-proc-partial-line server play/game/game_process.cpp \
  '    line += chunk;' '    line = chunk;' \
  'a state longer than one read keeps only its tail: the replay finds every frame different'
m web-proc-eof server play/game/game_process.cpp \
  $'  close(in[0]);\n  close(out[1]);' '  close(in[0]);' \
  'a game that ends mid-replay is never noticed: the replay waits on it for ever'
m web-proc-fclose server play/game/game_process.cpp \
  '  if (process.answers) std::fclose(process.answers);' '' \
  'each restart in a replay leaves the old game'"'"'s answers open: after enough restarts it runs out of files'
m web-proc-close-commands server play/game/game_process.cpp \
  $'  close(process.commands);\n  if (process.answers)' '  if (process.answers)' \
  'the old game is never told to end: each restart in a replay waits 5 s to kill it'
m web-proc-newline server play/game/game_process.cpp \
  $'      line.pop_back();\n      if (!line.empty() && line.back() == \'\\r\')' $'      if (!line.empty() && line.back() == \'\\r\')' \
  'each answer keeps its line end: in a replay the world saved before a restart reaches the new game cut in two'
