#!/usr/bin/env bash
# A session edited to expect what a changed plugin would draw fails its
# replay, naming the frame and both texts; one of an unknown format version
# is refused with exit 2, as is a file that is no session and a command line
# the replay does not take; a game that stops mid-replay is named, with exit 2
# (refuses_bad_sessions.sh has the sessions that are not). Each replay leaves
# no game folder behind.
# REPLAY SESSION (one that opens the root menu, with no position log).
set -u
replay=$1 session=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
mkdir "$work/tmp"
export TMPDIR=$work/tmp

check() {  # name, wanted exit status, wanted output (a fixed string), arguments...
  local out status
  out=$("$replay" "${@:4}" 2>&1)
  status=$?
  if [ "$status" -ne "$2" ] || [[ "$out" != *"$3"* ]]; then
    echo "FAIL $1: exit $status, output: $out"
    failed=1
  else
    echo "ok $1: $out"
  fi
}

# A game that died was followed by one given the world it last reported: the
# replay's new game is given that world too, so the player stands there after.
node -e '
const fs = require("fs");
const session = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
const place = { heading: 90, placed: true, placedAt: 0, x: 1234.5, y: -567.25, z: 30 };
session.steps.push({ do: "restart", settings: session.settings, why: "stopped",
  world: { ground: 1, height: 720, inVehicle: false, mapBlips: [], ped: place, tick: 5000,
           vehicle: { ...place, placed: false }, width: 1280 } }, 16);
session.frameCount += 1;
session.frames.push({ n: session.frameCount, player: { heading: 90, inVehicle: false, x: 1234.5, y: -567.25, z: 30 } });
fs.writeFileSync(process.argv[2], JSON.stringify(session));
' "$session" "$work/died.json"
check "a restart after the game died, in the world it was given" 0 'identical:' "$work/died.json"
sed '0,/"text":"Teleport Menu"/s//"text":"Teleport menu"/' "$session" >"$work/changed.json"
check "a row drawn in other words" 1 'lines[1].text: expected "Teleport menu", found "Teleport Menu"' "$work/changed.json"
sed '0,/"open":{"code":116,"name":"VK_F5"}/s//"open":{"code":117,"name":"VK_F6"}/' "$session" >"$work/bound.json"
check "another key read for OPEN" 1 'bindings.open.code: expected 117, found 116' "$work/bound.json"
# The menu's first frame recorded a frame late: the frame that showed it
# first is compared too, though nothing was recorded for it.
sed 's/"n":10}/"n":11}/' "$session" >"$work/late.json"
check "a change recorded a frame late" 1 'frame 10 differs: ' "$work/late.json"
sed 's/"version":[0-9]*\([,}]\)/"version":3\1/' "$session" >"$work/version.json"
check "an unknown version" 2 'session version 3 is unknown (this replay reads versions 1 to 2)' "$work/version.json"
sed 's/"version":[0-9]*\([,}]\)/"version":0\1/' "$session" >"$work/version0.json"
check "version 0" 2 'session version 0 is unknown' "$work/version0.json"
printf '{"format":"trovelyn-session"' >"$work/cut.json"
check "a file cut short" 2 'not a session: the file is not JSON' "$work/cut.json"
printf '{"format":"trovelyn-settings","version":1}' >"$work/other.json"
check "a JSON file of another kind" 2 'not a session: no "format": "trovelyn-session"' "$work/other.json"
printf '{"format":5,"version":1}' >"$work/numberformat.json"
check "a format that is a number" 2 'not a session: no "format": "trovelyn-session"' "$work/numberformat.json"
printf '{"format":"trovelyn-session","version":1,"settings":"","log":[],"steps":[16]}' >"$work/noframes.json"
check "a session without its frames" 2 'the session lacks its settings, log, steps or frames' "$work/noframes.json"
printf '{"format":"trovelyn-session","version":1,"settings":"","log":[1],"steps":[16],"frames":[]}' >"$work/numberlog.json"
check "a log line that is a number" 2 'not a session: log line 0 is not a string' "$work/numberlog.json"
check "a file that is not there" 2 "$work/none.json: cannot be read" "$work/none.json"
check "--game with no program" 2 'usage: trovelyn-replay' "$session" --game
check "two files" 2 'usage: trovelyn-replay' "$session" "$work/cut.json"

# A recorded command the game does not take now.
sed 's/"steps":\[/"steps":[{"do":"dance"},/' "$session" >"$work/dance.json"
check "a command the game refuses" 1 'after frame 0 the game refused {"do":"dance"}: {"error":"unknown command \"dance\""}' "$work/dance.json"
# A game that stops at its first frame.
cat >"$work/stops.sh" <<'GAME'
#!/bin/sh
echo '{"frame":0,"tick":1000}'
while read -r line; do
  case $line in *'"do":"frame"'*) exit 0 ;; esac
  echo '{"scheduled":true}'
done
GAME
chmod +x "$work/stops.sh"
check "a game that stops" 2 'the game stopped at frame 1' --game "$work/stops.sh" "$session"
# One that has stopped reading before the replay writes its first frame.
printf '#!/bin/sh\nexec 0<&-\necho %s\n' "'{\"frame\":0,\"tick\":1000}'" >"$work/ends.sh"
chmod +x "$work/ends.sh"
check "a game that ends at once" 2 'the game stopped at frame 1' --game "$work/ends.sh" "$session"
# The position log the session started with is the game's again.
sed -e 's/"log":\[\]/"log":["1, 10f, 20f, 30f, 0f","2, -5f, 6f, 0f, 90f"]/' \
    -e '0,/"logCount":0,"logEnabled":0,"logLast":null/s//"logCount":2,"logEnabled":0,"logLast":"2, -5f, 6f, 0f, 90f"/' \
    "$session" >"$work/logged.json"
check "a session that starts with a position log" 0 'identical: ' "$work/logged.json"
check "the session as recorded" 0 'identical: ' "$session"

left=$(ls -A "$work/tmp")
if [ -n "$left" ]; then
  echo "FAIL the replays left behind: $left"
  failed=1
fi
exit $failed
