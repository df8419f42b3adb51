#!/usr/bin/env bash
# trovelyn-check.exe started by a double-click has a console window of its
# own, which would close with the report the moment it exits: it waits for
# Enter. From a command prompt (a console shared) or with its input from a
# pipe it does not wait, and the Linux build never does.
#
# Under Wine a terminal of its own (a pseudo-terminal from script(1)) gives
# the program a console that no other process shares, as a double-click does;
# "cmd /c" in that terminal shares the console, as a command prompt does.
# Each run's keyboard is a FIFO held open here, so a run that waits for a key
# is seen waiting, not ended by the end of its input.
#   double_click.sh CHECKER EMULATOR WORK FILES
set -u
checker=$1 emulator=$2 work=$3 files=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$files/names.ini" trovelyn.ini  # its report ends in warnings: exit 1
cp "$checker" .                     # cmd /c runs it from the current folder
program=./$(basename "$checker")
failures=0
fail() {
  echo "FAIL $1"
  [ -f "$2.screen" ] && screen "$2" | tail -4
  failures=$((failures + 1))
}

# What the run NAME put on its terminal: without the escape sequences, and a
# step of the cursor to the right as a space.
screen() { sed 's/\x1b\[[0-9]*C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g' "$1.screen" | tr -d '\r'; }
shows() { screen "$1" | grep -qF "$2"; }

# Waits up to SECONDS for the test to hold.
within() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 4))); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}

# run NAME COMMAND: COMMAND in a terminal of its own, in the background; its
# exit status goes to NAME.status once it is over, and fd 3 is its keyboard.
run() {
  local name=$1
  shift
  printf '%s\necho $? > %s.status\n' "$*" "$name" > "$name.sh"
  mkfifo "$name.keys"
  timeout 120 script -qec "bash $name.sh" /dev/null < "$name.keys" > "$name.screen" 2>&1 &
  exec 3> "$name.keys"
}
ended() { [ -s "$1.status" ]; }
# finish NAME: closes the keyboard and waits for the run to be over.
finish() {
  exec 3>&-
  wait
}

if [ -n "$emulator" ]; then
  # As by a double-click: the report, then the question, and a wait until Enter.
  run alone "'$emulator' $program"
  if ! within 60 shows alone "Press Enter to close this window."; then
    fail "alone in its console: no \"Press Enter\" after the report" alone
  else
    sleep 2
    ended alone && fail "alone in its console: ended without waiting for Enter" alone
    screen alone | grep -A1 -F "6 warnings." | grep -qF "Press Enter" ||
      fail "alone in its console: the question does not follow the report" alone
    printf '\r' >&3
    within 30 ended alone || fail "alone in its console: still waiting after Enter" alone
    [ "$(cat alone.status 2>/dev/null)" = 1 ] ||
      fail "alone in its console: exit $(cat alone.status 2>/dev/null), not the report's 1" alone
  fi
  finish

  # From a command prompt: the console is cmd's too.
  run prompt "'$emulator' cmd /c $(basename "$checker")"
  within 60 ended prompt || fail "from a command prompt: waits" prompt
  shows prompt "Press Enter" && fail "from a command prompt: asks for Enter" prompt
  shows prompt "6 warnings." || fail "from a command prompt: no report" prompt
  [ "$(cat prompt.status 2>/dev/null)" = 1 ] || fail "from a command prompt: exit is not 1" prompt
  finish

  # Input from a pipe that stays open: nobody is there to press Enter.
  run piped "'$emulator' $program < <(sleep 100)"
  within 60 ended piped || fail "input from a pipe: waits" piped
  shows piped "Press Enter" && fail "input from a pipe: asks for Enter" piped
  finish
else
  run alone "$program"
  within 30 ended alone || fail "the Linux build on a terminal: waits" alone
  shows alone "Press Enter" && fail "the Linux build on a terminal: asks for Enter" alone
  [ "$(cat alone.status 2>/dev/null)" = 1 ] || fail "the Linux build on a terminal: exit is not 1" alone
  finish
fi

[ $failures -eq 0 ] && echo "waits for Enter only in a console of its own"
exit $((failures > 0))
