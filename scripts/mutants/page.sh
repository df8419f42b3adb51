# Mutants of the play page's scripts: sourced by scripts/mutate.sh, which
# defines m and eq.

# ---- The play page's scripts (play/page): seen by the page's unit
# tests (tests/web/unit) and the journeys in headless Chromium (Linux
# build only).
m page-map-grid-step page play/page/map.js \
  'const GRID_STEP = 1000;' 'const GRID_STEP = 100;' \
  'the grid drawn every 100 m, its labels crowded'
m page-map-grid-label-y page play/page/map.js \
  "'font-size': u * 10 }, [String(y)]));" "'font-size': u * 10 }, [String(-y)]));" \
  'the grid'"'"'s northings labelled with the wrong sign'
m page-map-whole-north page play/page/map.js \
  '    const full = { x: bounds.minX, y: -bounds.maxY,' '    const full = { x: bounds.minX, y: -bounds.minY,' \
  'the whole map shows the south, off the catalogue'
m page-map-max-zoom page play/page/map.js \
  '    const w = Math.min(full.w, Math.max(full.w / MAX_ZOOM, next.w));' '    const w = Math.min(full.w, next.w);' \
  'zooming in never stops'
m page-map-clamp-west page play/page/map.js \
  '    const x = Math.min(full.x + full.w - w, Math.max(full.x, next.x));' '    const x = Math.min(full.x + full.w - w, next.x);' \
  'the map pans west past its edge'
m page-map-items-y page play/page/map.js \
  "class: 'map-item', cx: item.x, cy: -item.y," "class: 'map-item', cx: item.x, cy: item.y," \
  'the catalogue items drawn mirrored north to south'
m page-map-marker-redraw page play/page/map.js \
  '    if (keys.marker !== shownKeys.marker) drawMarker();' '' \
  'a marker set or removed is not drawn until the map is redrawn'
m page-map-jump-from page play/page/map.js \
  ') showJump(before, next.player);' ') showJump(next.player, before);' \
  'a teleport'"'"'s trail starts where the player is now, and the map looks at where they were'
m page-map-centre-y page play/page/map.js \
  '    setView({ x: at.x - view.w / 2, y: -at.y - view.h / 2, w: view.w });' '    setView({ x: at.x - view.w / 2, y: at.y - view.h / 2, w: view.w });' \
  'Find me and a teleport look at the mirrored place'
m page-map-drag-sign page play/page/map.js \
  '    setView({ x: drag.view.x - dx / scale,' '    setView({ x: drag.view.x + dx / scale,' \
  'dragging the map moves it the wrong way'
m page-map-cancel-click page play/page/map.js \
  "    else if (event.type === 'pointerup') {" '    else {' \
  'a press cut short by the browser (pointercancel) sets the marker'
m page-map-right-press page play/page/map.js \
  "  svg.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;" "  svg.addEventListener('pointerdown', (event) => {" \
  'a right click on the map sets the marker'
m page-map-wheel page play/page/map.js \
  '    zoomAbout(point, event.deltaY < 0 ? 1 / ZOOM_STEP : ZOOM_STEP);' '    zoomAbout(point, event.deltaY < 0 ? ZOOM_STEP : 1 / ZOOM_STEP);' \
  'the wheel zooms the wrong way'
m page-map-owns-target page play/page/map.js \
  '  const ownsKey = (event) => event.target === svg && actionFor(event) !== null;' '  const ownsKey = (event) => actionFor(event) !== null;' \
  'the arrows and Enter never reach the game: the map takes them wherever the focus is'
m page-map-spread-push page play/page/map.js \
  '        at[a].x -= dx * push; at[a].y -= dy * push;' '        at[a].x += dx * push; at[a].y += dy * push;' \
  'blips on top of each other are never parted'
m page-set-order page play/page/settings.js \
  '  bindings.sort(([a], [b]) => rank(a) - rank(b));' '  bindings.sort(([a], [b]) => rank(b) - rank(a));' \
  'the keys in effect listed in reverse of trovelyn.ini'"'"'s order'
m page-set-binding-row page play/page/settings.js \
  '`${keyLabel(value.name)} (${value.name}, ${value.code})`' '`${keyLabel(value.name)} (${value.code}, ${value.name})`' \
  'a key in effect shown with its code where its name goes'
m page-set-category-name page play/page/settings.js \
  ": word.charAt(0).toUpperCase() + word.slice(1)))" ": word))" \
  'the blip colours named in lower case (under the bridges)'
m page-set-note-where page play/page/settings.js \
  "const where = note.lines.length ? \`Line \${note.lines.join(', ')}\` : 'The whole file';" \
  "const where = \`Line \${note.lines.join(', ')}\`;" \
  'a note on the whole file is headed "Line :"'
m page-set-check-again page play/page/settings.js \
  '      checkAgain = false;
      check();' '      checkAgain = false;' \
  'text typed while a check runs is never checked: the notes are of older text'
m page-set-keep-line-end page play/page/settings.js \
  '      lineEnd = lineEndOf(answer.data.text);' '' \
  'a CR LF trovelyn.ini saved from the editor gets LF line ends'
m page-set-save-error page play/page/settings.js \
  '      say('"''"');
      fail(answer.error);' '      say('"''"');
      fail('"''"');' \
  'a failed save says nothing of why'
m page-set-discard page play/page/settings.js \
  "reload.addEventListener('click', () => { dirty = false; fail(''); say(''); load(false); });" \
  "reload.addEventListener('click', () => { fail(''); say(''); load(true); });" \
  'Discard edits keeps the edits'
m page-set-laptop-save page play/page/settings.js \
  '    check();
    save();' '    check();' \
  'the laptop keys are put in the editor but never saved'
m page-set-first-heading page play/page/settings.js \
  "      if (section === 'CONTROLS' && heading < 0) heading = k;" "      if (section === 'CONTROLS') heading = k;" \
  'the laptop keys added under a second [CONTROLS] heading, not the first'
m page-set-splice page play/page/settings.js \
  '  if (missing.length && heading >= 0) lines.splice(heading + 1, 0, ...missing);' \
  '  if (missing.length && heading >= 0) lines.splice(heading, 0, ...missing);' \
  'the laptop keys added above the [CONTROLS] heading, in the section before it'
m page-set-key-case page play/page/settings.js \
  '.find((name) => name === set[1].trim().toUpperCase());' '.find((name) => name === set[1].trim());' \
  'a lower-case open= line is kept and a second OPEN= added'
m page-screen-align page play/page/screen.js \
  "  ctx.textAlign = line.centre ? 'center' : 'left';" "  ctx.textAlign = line.centre ? 'left' : 'center';" \
  'centred lines drawn from their left edge, and the others centred'
m page-screen-x page play/page/screen.js \
  '  const x = line.x * width;' '  const x = line.x * height;' \
  'lines drawn too far left on a wide screen'
m page-screen-no-shadow page play/page/screen.js \
  '  if (shadowDistance > 0) {' '  if (shadowDistance >= 0) {' \
  'lines the game draws without a shadow get one'
m page-screen-shadow-scale page play/page/screen.js \
  'Math.max(1, shadowDistance * SHADOW_PX_PER_DISTANCE * unit);' 'Math.max(1, shadowDistance * SHADOW_PX_PER_DISTANCE);' \
  'the drop shadow keeps its 720-line size on a bigger screen'
m page-screen-alpha page play/page/screen.js \
  '  return `rgba(${r}, ${g}, ${b}, ${a / 255})`;' '  return `rgba(${r}, ${g}, ${b}, ${a})`;' \
  'half-transparent text drawn opaque'
m page-screen-clear page play/page/screen.js \
  '  ctx.clearRect(0, 0, canvas.width, canvas.height);' '' \
  'the last frame'"'"'s text stays on the canvas under the new'
m page-screen-announce page play/page/screen.js \
  '      announcer.textContent = highlighted;' '' \
  'the highlighted row is never read out'
m page-main-hint-started page play/page/main.js \
  "  if (!open || current.frame === 0) hint.append(" "  if (!open) hint.append(" \
  'before the plugin starts the hint says no key opens the menu'
m page-main-hint-unbound page play/page/main.js \
  "  else if (!open.code) hint.append('No key opens the menu: set OPEN in the settings below.');" '' \
  'with OPEN unset the hint says to press "none"'
m page-main-hint-hidden page play/page/main.js \
  '  if (hintHidden || !current) return;' '  if (!current) return;' \
  'the first-run hint stays over a drawn menu'
m page-main-offline-first page play/page/main.js \
  '      setOffline(offline || retryDelay > 250);' '      setOffline(offline || retryDelay >= 250);' \
  'one dropped connection already dims the page as if the server were gone'
m page-main-retry-reset page play/page/main.js \
  '    onOpen: () => {
      retryDelay = 250;' '    onOpen: () => {' \
  'once the server has been away, every later blip dims the page at once'
m page-main-online-again page play/page/main.js \
  '      showGameDown(null);
      if (!catalogueLoaded) loadCatalogue();' '      if (!catalogueLoaded) loadCatalogue();' \
  'the page stays dimmed, its buttons disabled, after the server is back'
m page-main-error-clears page play/page/main.js \
  '  else errors.delete(source);' '' \
  'an error stays in the alert after the same action has gone through'
m page-main-restart-quiet page play/page/main.js \
  '  if (text && restart) return; // the game is expected' '  if (false) return; // the game is expected' \
  'keys pressed while the plugin restarts raise an alarm'
m page-main-catalogue-once page play/page/main.js \
  '    catalogueLoaded = true;' '' \
  'the catalogue is fetched again at every reconnect, and the map'"'"'s view reset'
m page-main-fs-bound page play/page/main.js \
  "  if (typingInto(event.target) || isBound('KeyF', boundCodes)) return;" "  if (typingInto(event.target)) return;" \
  'F bound to a game action also toggles full screen'
m page-main-fs-typing page play/page/main.js \
  "  if (typingInto(event.target) || isBound('KeyF', boundCodes)) return;" "  if (isBound('KeyF', boundCodes)) return;" \
  'typing an f into the settings editor goes full screen'
eq page-set-comment 'a commented-out line'"'"'s name keeps its ";", so it matches no key name either way'
m page-panels-log-follow page play/page/panels.js \
  '    if (follow) list.scrollTop = list.scrollHeight;' '' \
  'the position log does not scroll to the line just written'
m page-panels-log-slice page play/page/panels.js \
  'list.append(...lines.slice(shown.length).map(' 'list.append(...lines.slice(shown.length - 1).map(' \
  'each new position log line shows the one before it again'
m page-pad-legend page play/page/pad.js \
  '    onKey(bindings[button.dataset.action].code, true);' '' \
  'a pad press does not light its key in the legend'
m page-ctl-busy page play/page/controls.js \
  '    if (pending.has(control)) return;' '' \
  'Pause clicked twice while the server answers toggles twice'
m page-keys-typing-held page play/page/keys.js \
  '      if (typing) return null;' '' \
  'a key typed in the editor and let go outside it reaches the game as a release'
m page-keys-error-400 page play/page/keys.js \
  "    onError(!answer.ok && answer.status !== 400 ? answer.error : '');" "    onError(!answer.ok ? answer.error : '');" \
  'a key the host has no name for puts an error in the alert'
m page-keys-own page play/page/keys.js \
  '    if (ownKeys(event)) return;' '' \
  'the arrows that pan the map also move the menu in the game'
m page-api-status page play/page/api.js \
  '  return { ok: false, error, status };' '  return { ok: false, error };' \
  'a key the host has no name for puts an error in the alert'
m page-mirror-no-title page play/page/mirror.js \
  '.filter((line) => line.scale === rowScale && titles.length > 0)' '.filter((line) => line.scale === rowScale)' \
  'with no menu open the status message is read out as row 1'
m page-ctl-choice page play/page/controls.js \
  '    if (![...select.options].some((option) => option.value === value)) select.add(new Option(value, value));' '' \
  'a screen size the select does not name shows as none'
m page-api-error page play/page/api.js \
  "const error = data && typeof data.error === 'string' ? data.error : \`\${method} \${path} failed (\${status}).\`;" \
  "const error = \`\${method} \${path} failed (\${status}).\`;" \
  'the server'"'"'s own error sentence is never shown, only a status number'
m page-api-offline page play/page/api.js \
  '      else resolve({ ok: false, error: NO_SERVER });' '      else resolve({ ok: true, data: null });' \
  'a key or a control sent while there is no socket counts as answered'
m page-ctl-step-enabled page play/page/controls.js \
  '    enable(step, paused || stepped);' '    enable(step, true);' \
  'Step is left enabled while the game runs in real time'
m page-ctl-pause-toggle page play/page/controls.js \
  "postJson('/api/pause', { paused: !paused })" "postJson('/api/pause', { paused: true })" \
  'Pause never resumes the game'
m page-ctl-marker-remove page play/page/controls.js \
  '    enable(markerRemove, hasMarker);' '    enable(markerRemove, true);' \
  'Remove marker enabled when there is no marker'
m page-ctl-pending-vehicle page play/page/controls.js \
  '    if (!pending.has(vehicle)) vehicle.checked = state.player.inVehicle;' '' \
  'the vehicle box never follows the game'
m page-keys-f-offset page play/page/keys.js \
  'if ((match = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code))) return 0x6f + Number(match[1]);' \
  'if ((match = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code))) return 0x70 + Number(match[1]);' \
  'the page thinks F5 is F6: a bound F-key scrolls or acts in the browser'
m page-keys-release-typing page play/page/keys.js \
  '    const sent = down.get(code) ?? null;' '    const sent = typing ? null : code;' \
  'a key pressed in the game and let go in the editor stays held'
m page-keys-typing-input page play/page/keys.js \
  "  return target.tagName === 'INPUT' && !['checkbox', 'radio', 'button', 'submit', 'reset', 'range'].includes(target.type);" \
  "  return false;" \
  'keys typed into a text field (the marker'"'"'s x) also play the game'
m page-keys-repeat page play/page/keys.js \
  'repeat: Boolean(extra.repeat), altKey' 'repeat: false, altKey' \
  'a held key'"'"'s repeats reach the server as new presses'
m page-keys-generic page play/page/keys.js \
  'return vk !== 0 && (boundCodes.has(vk) || boundCodes.has(GENERIC[vk]));' 'return vk !== 0 && boundCodes.has(vk);' \
  'a VK_SHIFT binding does not keep the Shift keys from the browser'
m page-keys-label-numpad page play/page/keys.js \
  'if ((match = /^VK_NUMPAD([0-9])$/.exec(name))) return `Num ${match[1]}`;' '' \
  'keypad keys labelled Numpad8 instead of Num 8'
m page-keys-release-all page play/page/keys.js \
  '  window.addEventListener('"'"'blur'"'"', releaseAll);' '' \
  'a key held while the window loses the focus stays held in the game'
m page-keys-numlock-off page play/page/keys.js \
  "  return numLockOf(code, key) === 'off' ? NUM_LOCK_OFF[key] : code;" '  return code;' \
  'the keypad with Num Lock off still sends its digits: the menu moves on the page and not in the game'
m page-keys-numlock-decimal page play/page/keys.js \
  'const KEYPAD = /^(Numpad[0-9]|NumpadDecimal)$/;' 'const KEYPAD = /^Numpad[0-9]$/;' \
  'the keypad'"'"'s point with Num Lock off still sends VK_DECIMAL, not VK_DELETE'
m page-keys-numlock-release page play/page/keys.js \
  '    const sent = down.get(code) ?? null;' '    const sent = down.has(code) ? sentCode(code, key) : null;' \
  'a keypad key let go after Num Lock changed lets go of another key: its press stays held in the game'
m page-keys-numlock-repeat page play/page/keys.js \
  '      if (!down.has(code)) down.set(code, sentCode(code, key));' '      down.set(code, sentCode(code, key));' \
  'a keypad key held while Num Lock changes goes on as another key, and the one pressed is never let go'
m page-keys-numlock-kept page play/page/keys.js \
  '    if ([event.code, sent].some((code) =>' '    if ([event.code].some((code) =>' \
  'the keypad with Num Lock off sends a bound arrow, and the browser scrolls or moves a control too'
m page-keys-numlock-release-all page play/page/keys.js \
  '      onKey(virtualKey(sent), false);' '      onKey(virtualKey(code), false);' \
  'a keypad key with Num Lock off let go as the window loses the focus stays lit in the legend'
m page-numlock-bindings page play/page/numlock.js \
  "  const show = () => { element.textContent = off && keypadBound ? NUM_LOCK_NOTE : ''; };" \
  "  const show = () => { element.textContent = off ? NUM_LOCK_NOTE : ''; };" \
  'the Num Lock note shows with the Laptop keys, which the keypad with Num Lock off plays'
m page-numlock-on page play/page/numlock.js \
  "    if (numLock) off = numLock === 'off';" "    if (numLock === 'off') off = true;" \
  'the Num Lock note stays once the keypad plays the menu again'
m page-numlock-key page play/page/numlock.js \
  "    if (code === 'NumLock') off = false;" '' \
  'the Num Lock note stays after the player has pressed Num Lock'
m page-main-numlock-typing page play/page/main.js \
  "  if (!typingInto(event.target)) numLockNote.key(event.code, event.key);" '  numLockNote.key(event.code, event.key);' \
  'the keypad typed into the settings editor with Num Lock off brings the note, though no key went to the game'
m page-mirror-rows page play/page/mirror.js \
  "    ...rows.map((line, k) => ({ line, kind: 'row', row: k + 1 }))," "    ...rows.map((line, k) => ({ line, kind: 'row', row: k }))," \
  'the text mirror numbers the rows from 0'
m page-mirror-once page play/page/mirror.js \
  'const once = lines.filter((line, k) => lines.findIndex((other) => sameLine(line, other)) === k);' 'const once = lines;' \
  'the status message drawn twice in a frame is read out twice'
m page-mirror-order page play/page/mirror.js \
  '.sort((a, b) => a.py - b.py);' '.sort((a, b) => b.py - a.py);' \
  'the menu'"'"'s rows read bottom to top'
m page-palette-last page play/page/palette.js \
  'number >= 0 && number < BLIP_COLOURS.length) return' 'number >= 0 && number < BLIP_COLOURS.length - 1) return' \
  'colour 85 drawn in a made-up hue'
m page-palette-negative page play/page/palette.js \
  'return `hsl(${(hue + 360) % 360}, 70%, 60%)`;' 'return `hsl(${hue}, 70%, 60%)`;' \
  'a negative colour number gives a negative hue'
m page-pad-tap page play/page/pad.js \
  'export const releaseAt = (downAt, upAt) => Math.max(upAt, downAt + TAP_MS);' 'export const releaseAt = (downAt, upAt) => upAt;' \
  'a quick click on a pad button is released before the plugin reads it'
m page-pad-unbound page play/page/pad.js \
  "      button.setAttribute('aria-disabled', String(!bound));" '' \
  'a pad button with no key bound is not marked disabled'
m page-pad-keyboard-click page play/page/pad.js \
  '      if (event.detail !== 0) return; // a pointer'"'"'s click: the press already went' \
  '      if (event.detail === 0) return;' \
  'Enter or Space on a focused pad button does nothing'
m page-pad-right-button page play/page/pad.js \
  '      if (event.button !== 0) return;
      button.setPointerCapture(event.pointerId);' '      button.setPointerCapture(event.pointerId);' \
  'a right click on a pad button presses the key'
m page-panels-log-append page play/page/panels.js \
  'if (lines.length === shown.length && lines[lines.length - 1] === shown[shown.length - 1]) return;' \
  'if (lines.length === shown.length) return;' \
  'a log rewritten to the same length shows its old lines'
m page-panels-log-off page play/page/panels.js \
  "      if (role === 'log' && !logEnabled) li.append(' (off in trovelyn.ini)');" '' \
  'the legend does not say the position log key is off'
m page-panels-legend-order page play/page/panels.js \
  "  ['up', 'Up'],
  ['down', 'Down'],"  "  ['up', 'Down'],
  ['down', 'Up'],"  \
  'the legend names the up key Down and the down key Up'
m page-panels-held page play/page/panels.js \
  "li.classList.toggle('held', down);" "li.classList.toggle('held', true);" \
  'a key let go stays lit in the legend'
m page-screen-glyph page play/page/screen.js \
  '  return scale * (screenHeight / REFERENCE_HEIGHT) * GLYPH_PX_PER_SCALE_AT_720;' '  return scale * GLYPH_PX_PER_SCALE_AT_720;' \
  'text keeps its 720-line size on every screen'
m page-screen-highlight page play/page/screen.js \
  "const HIGHLIGHT = '246,156,8';" "const HIGHLIGHT = '246,156,9';" \
  'the selected row is not marked current, nor announced'
m page-screen-empty page play/page/screen.js \
  '    empty.hidden = state.lines.length > 0;' '' \
  'the "nothing drawn" note stays under a drawn menu'
m page-screen-resize page play/page/screen.js \
  '  if (canvas.width !== screen.width || canvas.height !== screen.height) {' '  if (canvas.width !== screen.width) {' \
  'a change of screen height alone leaves the canvas at the old height'
m page-main-delta page play/page/main.js \
  '    showState({ ...current, ...message.state });' '    showState(message.state);' \
  'a delta replaces the whole state: the fields it leaves out are lost'
m page-main-offline-buttons page play/page/main.js \
  '    control.disabled = gone;' '' \
  'the buttons stay enabled while the server is gone'
m page-main-old-frame page play/page/main.js \
  '  return game > shownGame || (game === shownGame && state.frame >= latestFrame);' '  return game > shownGame || game === shownGame;' \
  'a late answer with an older frame is drawn over the newer one'
m page-main-calls-stream page play/page/main.js \
  "  channel.open(developer.open ? '/api/ws?calls=1' : '/api/ws', {" "  channel.open('/api/ws', {" \
  'opening the developer section never shows the native calls'
m page-main-log-count page play/page/main.js \
  '  if (state.logCount === logCount) return;' '  if (state.logCount === logCount || logCount >= 0) return;' \
  'the position log panel shows only the first lines it ever got'
m page-main-marker-form page play/page/main.js \
  "  controls.setMarker({ x: Number(\$('marker-x').value), y: Number(\$('marker-y').value) });" \
  "  controls.setMarker({ x: Number(\$('marker-y').value), y: Number(\$('marker-x').value) });" \
  'the marker typed into the form lands with x and y swapped'
m page-main-hint-key page play/page/main.js \
  '    key.textContent = keyLabel(open.name);' '    key.textContent = open.name;' \
  'the first-run hint names the open key by its settings name (VK_F5), not as the keyboard shows it'
m page-main-bindings-reload page play/page/main.js \
  '  if (shownBindings && bindings !== shownBindings) settings.load();' '' \
  'after a save the settings panel keeps showing the old bindings in effect'
m page-map-y-sign page play/page/map.js \
  "      transform: \`translate(\${p.x} \${-p.y})\`," "      transform: \`translate(\${p.x} \${p.y})\`," \
  'the player drawn mirrored north to south on the map'
m page-map-click-y page play/page/map.js \
  '    return { x: point.x, y: -point.y };' '    return { x: point.x, y: point.y };' \
  'a click on the map sets the marker mirrored north to south'
m page-map-enter-y page play/page/map.js \
  "Enter: () => { const at = centre(); onClick({ x: round(at.x), y: round(-at.y) }); }," \
  "Enter: () => { const at = centre(); onClick({ x: round(at.x), y: round(at.y) }); }," \
  'Enter on the map sets the marker mirrored north to south'
m page-map-jump page play/page/map.js \
  'const JUMP_METRES = 50;' 'const JUMP_METRES = 50000;' \
  'a teleport draws no trail and the map does not follow'
m page-map-margin page play/page/map.js \
  '  return { minX: minX - mx, maxX: maxX + mx, minY: minY - my, maxY: maxY + my };' \
  '  return { minX: minX - mx, maxX: maxX + mx, minY: minY + my, maxY: maxY + my };' \
  'the map'"'"'s southern edge cuts into the southernmost items'
m page-map-spread page play/page/map.js \
  '        if (d >= minDistance) continue;' '        if (d > minDistance) continue;' \
  'blips exactly far enough apart are pushed further'
m page-map-marker-y page play/page/map.js \
  "      transform: \`translate(\${marker.x} \${-marker.y})\`," "      transform: \`translate(\${marker.x} \${marker.y})\`," \
  'the marker'"'"'s pin drawn mirrored north to south'
m page-map-blip-y page play/page/map.js \
  "      transform: \`translate(\${blip.x} \${-blip.y})\`," "      transform: \`translate(\${blip.x} \${blip.y})\`," \
  'the blips drawn mirrored north to south'
m page-map-items-toggle page play/page/map.js \
  '    if (!itemsToggle.checked) {' '    if (itemsToggle.checked) {' \
  'the catalogue items show on the map exactly when their box is not ticked'
m page-set-crlf page play/page/settings.js \
  "export const lineEndOf = (text) => (/\\r\\n/.test(text) ? '\\r\\n' : '\\n');" "export const lineEndOf = () => '\\n';" \
  'a CR LF trovelyn.ini is saved with LF line ends'
m page-set-first-line page play/page/settings.js \
  '    if (key && !done.has(key)) {' '    if (key) {' \
  'the laptop keys change a second OPEN= line too, not only the one read'
m page-set-comment page play/page/settings.js \
  'const set = /^([^;=][^=]*)=/.exec(trimmed);' 'const set = /^([^=]+)=/.exec(trimmed);' \
  'a commented-out ;OPEN= line is taken for the key'
m page-set-laptop page play/page/settings.js \
  "  OPEN: 'M', ENTER: 'VK_RETURN', BACK: 'VK_BACK', BACK2: 'VK_LEFT', UP: 'VK_UP', DOWN: 'VK_DOWN', WRITE_COORDS: 'L'," \
  "  OPEN: 'M', ENTER: 'VK_RETURN', BACK: 'VK_BACK', BACK2: 'VK_LEFT', UP: 'VK_DOWN', DOWN: 'VK_UP', WRITE_COORDS: 'L'," \
  'the laptop keys bind up to the down arrow and down to the up arrow'
m page-set-dirty page play/page/settings.js \
  '    if (!(keepEdits && dirty)) {' '    if (true) {' \
  'a frame'"'"'s new bindings throw away what the player is typing'
m page-set-log-switch page play/page/settings.js \
  "effective.logEnabled === 1 ? '1: the position log is on'" "effective.logEnabled ? '1: the position log is on'" \
  'WRITE_COORDS=2 shown as on'


# ---- The tab's WebSocket (api.js) and what the page makes of its
# messages: replies by id, frames ordered by game, restarts, the game down.
m page-api-reply-id page play/page/api.js \
  '        const entry = pending.get(message.id);' '        const entry = pending.get(nextId);' \
  'a reply settles the latest request, not the one it answers: a refused marker reads as the save'"'"'s answer'
m page-api-close-settles page play/page/api.js \
  '      settleAll(made, { ok: false, error: CUT_OFF });' '' \
  'a request whose socket drops before its reply waits for ever: the save says Saving… until the page is reloaded'
m page-api-settle-own page play/page/api.js \
  '      if (entry.socket === which) {' '      {' \
  'the close of a socket given up on fails the requests already sent on the new one'
m page-api-waiting-sent page play/page/api.js \
  '      for (const entry of waiting.splice(0)) transmit(made, entry);' '' \
  'a key pressed while the socket connects never reaches the game'
m page-api-waiting-failed page play/page/api.js \
  '      for (const entry of waiting.splice(0)) entry.resolve({ ok: false, error: NO_SERVER });' '' \
  'a request made while a socket connects that never opens waits for ever'
m page-api-retire-owed page play/page/api.js \
  '    if (!owes()) old.close();' '    old.close();' \
  'a socket given up on closes under the replies it owes: a key sent as the developer section opens fails'
m page-api-old-frames page play/page/api.js \
  '      } else if (made === socket) {' '      } else {' \
  'a socket given up on still draws its frames, between the new one'"'"'s'
m page-api-old-close page play/page/api.js \
  '      if (made !== socket) return;
      socket = null;' '      socket = null;' \
  'the close of a socket given up on counts as a drop: the page says reconnecting and opens yet another'
m page-api-put-method page play/page/api.js \
  "export const putText = (path, text) => channel.request('PUT', path, text);" \
  "export const putText = (path, text) => channel.request('POST', path, text);" \
  'a save goes as a POST: the server refuses it (405) and nothing is saved'
m page-main-old-game page play/page/main.js \
  '  return game > shownGame || (game === shownGame && state.frame >= latestFrame);' \
  '  return game > shownGame || state.frame >= latestFrame;' \
  'a late frame of the game before a restart is drawn over the new game'"'"'s'
m page-main-new-game page play/page/main.js \
  '  return game > shownGame || (game === shownGame && state.frame >= latestFrame);' \
  '  return game === shownGame && state.frame >= latestFrame;' \
  'after a restart the new game'"'"'s frames (from 0 again) are not shown until it passes the old one'"'"'s count'
m page-main-restart-reply page play/page/main.js \
  '  if (restart && !restart.awaitingReply && shownGame > restart.from) endRestart();' \
  '  if (restart && shownGame > restart.from) endRestart();' \
  'the save says Saved on the new game'"'"'s frame, before the server has answered it'
m page-main-restart-game page play/page/main.js \
  '  if (restart && !restart.awaitingReply && shownGame > restart.from) endRestart();' \
  '  if (restart && !restart.awaitingReply) endRestart();' \
  'the save says Saved once it is answered, before the new game has drawn a frame'
m page-main-save-refused page play/page/main.js \
  '    else endRestart();' '' \
  'a save refused leaves the page saying restarting, its errors hidden'
m page-main-restart-keeps-save page play/page/main.js \
  '    restart ??= {' '    restart = {' \
  'the restart message forgets that this tab'"'"'s save is not answered yet: Saved before the reply'
m page-main-restart-from page play/page/main.js \
  'message.game - 1 : shownGame' 'message.game : shownGame' \
  'another tab'"'"'s save leaves the page saying restarting while the new game plays'
m page-main-restart-outlives page play/page/main.js \
  '      if (restart) restart.from = -1;' '' \
  'a restart whose socket dropped never ends when the server, started again, counts its games from 1 again'
m page-main-reconnect-frame page play/page/main.js \
  "      shownGame = -1;
      latestFrame = -1;
      connection = 'open';" "      connection = 'open';" \
  'after a reconnect to a server started again, its frames (a lower game or frame) are never shown'
m page-main-news-cleared page play/page/main.js \
  "  document.addEventListener(type, () => { if (\$('game-news').textContent) showNews(''); });" '' \
  'the news that the game stopped stays after the player has pressed a key'
m page-main-news-timeout page play/page/main.js \
  "  if (text) newsTimer = setTimeout(() => showNews(''), 20000);" '' \
  'the news that the game stopped stays for good while the player does nothing'
m page-main-down-dims page play/page/main.js \
  '  setOffline(Boolean(down));' '  setOffline(false);' \
  'a game the server gave up on leaves the page bright, its buttons live'
m page-main-down-same-game page play/page/main.js \
  '  if (gameDown && shownGame > gameDown.game) showGameDown(null);' '  if (gameDown) showGameDown(null);' \
  'a late frame of the game that stopped lifts the word that it is down'
m page-main-down-lifted page play/page/main.js \
  '  if (gameDown && shownGame > gameDown.game) showGameDown(null);' '' \
  'the page stays dimmed after a save has started a new game'
m page-set-saving page play/page/settings.js \
  '    onSaving();' '' \
  'a save in progress does not say restarting, nor Saved once the new game plays'
m page-set-refused-answered page play/page/settings.js \
  '      onSaveAnswered(false);' '' \
  'a save refused leaves the page saying restarting, its errors hidden'
