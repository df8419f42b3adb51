#!/usr/bin/env bash
# A session edited to expect what a changed plugin would draw fails its
# replay, naming the frame and both texts; one of an unknown format version
# is refused with exit 2. REPLAY SESSION (one that opens the root menu).
set -u
replay=$1 session=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

check() {  # name, wanted exit status, wanted output (a fixed string), file
  local out status
  out=$("$replay" "$4" 2>&1)
  status=$?
  if [ "$status" -ne "$2" ] || [[ "$out" != *"$3"* ]]; then
    echo "FAIL $1: exit $status, output: $out"
    failed=1
  else
    echo "ok $1: $out"
  fi
}

sed '0,/"text":"Teleport Menu"/s//"text":"Teleport menu"/' "$session" >"$work/changed.json"
check "a row drawn in other words" 1 'lines[1].text: expected "Teleport menu", found "Teleport Menu"' "$work/changed.json"
sed '0,/"open":{"code":116,"name":"VK_F5"}/s//"open":{"code":117,"name":"VK_F6"}/' "$session" >"$work/bound.json"
check "another key read for OPEN" 1 'bindings.open.code: expected 117, found 116' "$work/bound.json"
sed 's/"version":1\([,}]\)/"version":2\1/' "$session" >"$work/version.json"
check "an unknown version" 2 'session version 2 is unknown' "$work/version.json"
printf '{"format":"trovelyn-session"' >"$work/cut.json"
check "a file cut short" 2 'not a session: the file is not JSON' "$work/cut.json"
check "the session as recorded" 0 'identical: ' "$session"
exit $failed
