# Mutants of the play page's scripts: sourced by scripts/mutate.sh, which
# defines m and eq.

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

