#!/usr/bin/env bash
# A session that cannot be replayed as recorded is refused whole, before any
# game starts, with exit 2 and one sentence naming what is wrong: a file
# nested too deep, a step that is no frame or no command the game takes, a
# frame record out of place, a log line that is no line. A restart is read
# for its settings alone, whatever else it says. The game itself refuses a
# key, clock or frame it would otherwise take for some other number.
# Each refusal holds for both versions of the format: the one laid out one
# step a line (2) and the one on a single line (1).
# REPLAY GAME SESSION (one that opens the root menu, 90 frames, its records
# at frames 1, 10, 28 and 52) RESTARTS (one with a settings restart)
# OLD (SESSION's recording in version 1).
set -u
replay=$1 game=$2 session=$3 restarts=$4 old=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
mkdir "$work/tmp" "$work/game"
export TMPDIR=$work/tmp

# A stand-in for the game that only notes it was started.
cat >"$work/noted.sh" <<GAME
#!/bin/sh
: >"$work/started"
echo '{"frame":0,"tick":1000}'
GAME
chmod +x "$work/noted.sh"

fail() {
  echo "FAIL $1"
  failed=1
}

refused() {  # name, the reason after "not a session: ", the file
  local out status
  rm -f "$work/started"
  out=$("$replay" --game "$work/noted.sh" "$3" 2>&1)
  status=$?
  if [ "$status" -ne 2 ] || [ "$out" != "trovelyn-replay: $3: not a session: $2" ]; then
    fail "$1 (version $version): exit $status, output: $out"
  elif [ -e "$work/started" ]; then
    fail "$1 (version $version): refused, but only after starting a game"
  else
    echo "ok $1 (version $version): $out"
  fi
}

edited() {  # sed expression: the session so edited, in a file whose name is echoed
  # -z: the file is one text, so that an expression reads across the lines
  # of version 2 as it does across the single line of version 1.
  sed -z "$1" "$recorded" >"$work/edited.json"
  echo "$work/edited.json"
}

# The session with one more step, as its third (steps[2]).
step_refused() {  # name, the step (JSON), the reason
  local step
  step=$(printf '%s' "$2" | sed 's/[&|\\]/\\&/g')
  refused "$1" "step 2: $3" "$(edited "s|\"steps\":\\[|\"steps\":[16,17,$step,|")"
}

nest() {  # levels: that many [ then as many ]
  head -c "$1" /dev/zero | tr '\0' '['
  head -c "$1" /dev/zero | tr '\0' ']'
}

refusals() {  # of the session "$recorded", version "$version"
  # Nested deeper than a replay can copy, compare or write: refused as read.
  deep="it nests more than 512 levels deep"
  small=$(printf '{"format":"trovelyn-session","version":%s,"settings":"","log":[],"frames":[],' "$version")
  { printf '%s"steps":' "$small"; nest 75000; printf '}'; } >"$work/deep-steps.json"
  refused "75,000 arrays deep in the steps" "$deep" "$work/deep-steps.json"
  { printf '%s"steps":[],"host":' "$small"; yes '{"a":' | head -n 75000 | tr -d '\n'; printf 1
    head -c 75000 /dev/zero | tr '\0' '}'; printf '}'; } >"$work/deep-host.json"
  refused "75,000 objects deep in the host" "$deep" "$work/deep-host.json"
  { printf '{"format":"trovelyn-session","version":%s,"settings":"","log":[],"steps":[16],"frames":[{"n":1,"lines":' "$version"
    nest 75000; printf '}]}'; } >"$work/deep-record.json"
  refused "75,000 deep in a frame record" "$deep" "$work/deep-record.json"
  # 512 levels are read (the session, its steps and 510 arrays in a step); 513 are not.
  step_refused "512 levels deep" "$(nest 510)" "a step is a frame's ms or a command, not an array"
  refused "513 levels deep" "$deep" "$(edited "s/\"steps\":\\[/\"steps\":[$(nest 511),/")"

  # Frames: a whole number of ms the game runs, 1 to 1000.
  frame="a frame lasts a whole number of ms from 1 to 1000, not"
  step_refused "a frame of 0 ms" '0' "$frame 0"
  step_refused "a frame of -16 ms" '-16' "$frame -16"
  step_refused "a frame of 16.5 ms" '16.5' "$frame 16.5"
  step_refused "a frame of 1001 ms" '1001' "$frame 1001"
  step_refused "a frame of 4294967312 ms" '4294967312' "$frame 4294967312"
  step_refused "a null step" 'null' "a step is a frame's ms or a command, not null"
  step_refused "a string step" '"x"' "a step is a frame's ms or a command, not a string"
  step_refused "a true step" 'true' "a step is a frame's ms or a command, not true"
  step_refused "a list step" '[16]' "a step is a frame's ms or a command, not an array"
  step_refused "a command without \"do\"" '{"vk":116}' 'a command needs "do", a string'
  step_refused "a command whose \"do\" is a number" '{"do":5}' 'a command needs "do", a string'

  # Keys as the game reads them: vk 1 to 255, a 32-bit tick, true or false.
  vk='"vk" must be a virtual-key code, a whole number from 1 to 255'
  tick='"tick" must be a whole number from 0 to 4294967295'
  key() { printf '{"do":"key","tick":%s,"vk":%s,"up":%s,"wasDown":false,"alt":false}' "$1" "$2" "${3:-false}"; }
  step_refused "a key of vk 4294967412" "$(key 1000 4294967412)" "$vk"
  step_refused "a key of vk -140" "$(key 1000 -140)" "$vk"
  step_refused "a key of vk 0" "$(key 1000 0)" "$vk"
  step_refused "a key of vk 256" "$(key 1000 256)" "$vk"
  step_refused "a key of vk 116.5" "$(key 1000 116.5)" "$vk"
  step_refused "a key of vk \"116\"" "$(key 1000 '"116"')" "$vk"
  step_refused "a key without vk" '{"do":"key","tick":1000}' "$vk"
  step_refused "a key at tick -5" "$(key -5 116)" "$tick"
  step_refused "a key at tick -5 of vk -140" "$(key -5 -140)" "$tick"
  step_refused "a key at tick 4294967296" "$(key 4294967296 116)" "$tick"
  step_refused "a key at tick true" "$(key true 116)" "$tick"
  step_refused "a key up \"yes\"" "$(key 1000 116 '"yes"')" '"up" must be true or false'
  step_refused "a key wasDown 1" '{"do":"key","tick":1000,"vk":116,"wasDown":1}' '"wasDown" must be true or false'
  step_refused "a key alt null" '{"do":"key","tick":1000,"vk":116,"alt":null}' '"alt" must be true or false'
  # The other commands the server records, as the game reads them.
  step_refused "a clock at tick -5" '{"do":"clock","tick":-5}' "$tick"
  step_refused "a marker at x \"a\"" '{"do":"marker","x":"a","y":0}' '"x" must be a number between -1000000 and 1000000'
  step_refused "a world change of nothing" '{"do":"world"}' 'give "inVehicle", "resolution" or "ground"'

  # A restart needs the settings it restarted with, and nothing else.
  restart='a restart needs "settings", the text of trovelyn.ini'
  step_refused "a restart without settings" '{"do":"restart","why":"stopped","message":"the game stopped"}' "$restart"
  step_refused "a restart whose settings are a number" '{"do":"restart","settings":5}' "$restart"
  step_refused "a restart whose settings are null" '{"do":"restart","settings":null}' "$restart"

  # Frame records: each names a frame the steps run, after the one before.
  refused "a record that is no object" "frame record 0 is 7, not an object" "$(edited 's/"frames":\[/"frames":[7,/')"
  refused "a record out of order" "frame record 1: \"n\" is 1, not after the record before's 1" \
    "$(edited 's/"n":10\([,}]\)/"n":1\1/')"
  refused "a record past the last frame" 'frame record 3: "n" must be a frame of the steps, 1 to 90' \
    "$(edited 's/"n":52\([,}]\)/"n":91\1/')"
  refused "a record whose n is a string" 'frame record 1: "n" must be a frame of the steps, 1 to 90' \
    "$(edited 's/"n":10\([,}]\)/"n":"10"\1/')"
  refused "a record without n" 'frame record 1: "n" must be a frame of the steps, 1 to 90' \
    "$(edited 's/"n":10\([,}]\)/"m":10\1/')"
  refused "a record of a session without frames" "frame record 0: the steps run no frames" \
    "$(edited 's/"steps":\[[^]]*\]/"steps":[]/')"
  refused "a log line with a line break" "log line 1 holds a line break" "$(edited 's/"log":\[\]/"log":["1","2\\n3"]/')"
  refused "a log line that is a list" "log line 0 is not a string" "$(edited 's/"log":\[\]/"log":[["1"]]/')"
}
for recorded in "$session" "$old"; do
  version=$(grep -o -m 1 '"version":[0-9]*' "$recorded" | cut -d: -f2)
  refusals
done

recorded=$session
identical() {  # name, the file
  local out status
  out=$("$replay" "$2" 2>&1)
  status=$?
  if [ "$status" -ne 0 ] || [[ "$out" != "identical: "* ]]; then
    fail "$1: exit $status, output: $out"
  else
    echo "ok $1: $out"
  fi
}
# Why the game restarted, or anything else a restart says, changes nothing.
sed 's/{"do":"restart",/{"do":"restart","why":"stopped","message":"the game stopped (signal 9)","later":{"a":[1]},/' \
  "$restarts" >"$work/stopped.json"
grep -q '"why":"stopped"' "$work/stopped.json" || fail "the restarts session has no restart to edit"
identical "a restart after the game stopped" "$work/stopped.json"
identical "a host 512 levels deep" "$(edited "s/\"host\":\"linux\"/\"host\":$(nest 511)/")"

# The game refuses what it would otherwise truncate, and runs on.
answers=$(cd "$work/game" && printf '%s\n' \
  "$(key 1000 116)" "$(key 1000 4294967412)" "$(key 1000 -140)" "$(key -5 116)" "$(key 1000 116 '"no"')" \
  '{"do":"key","vk":116}' '{"do":"clock","tick":-5}' '{"do":"clock","tick":4294967296}' \
  '{"do":"frame","ms":16.5}' '{"do":"frame","ms":true}' '{"do":"frame","ms":1001}' '{"do":"frame","ms":16}' |
  "$game" | tail -n +2 | sed 's/^\({"frame":[0-9]*,"tick":[0-9]*\),.*/\1,...}/')
expected='{"scheduled":true}
{"error":"\"vk\" must be a virtual-key code, a whole number from 1 to 255"}
{"error":"\"vk\" must be a virtual-key code, a whole number from 1 to 255"}
{"error":"\"tick\" must be a whole number from 0 to 4294967295"}
{"error":"\"up\" must be true or false"}
{"scheduled":true}
{"error":"\"tick\" must be a whole number from 0 to 4294967295"}
{"error":"\"tick\" must be a whole number from 0 to 4294967295"}
{"error":"a frame lasts 1 to 1000 ms"}
{"error":"a field of the command is of the wrong type"}
{"error":"a frame lasts 1 to 1000 ms"}
{"frame":1,"tick":1016,...}'
if [ "$answers" != "$expected" ]; then
  fail "the game's answers: $answers"
else
  echo "ok the game refuses a key, clock or frame out of range"
fi

left=$(ls -A "$work/tmp")
[ -n "$left" ] && fail "the replays left behind: $left"
exit $failed
