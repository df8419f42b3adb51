#!/usr/bin/env bash
# Replays a session on the real trovelyn.asi under Wine with the Linux
# build's trovelyn-replay: REPLAY GAME_EXE SESSION.
set -u
replay=$1 game=$2 session=$3
if [ ! -x "$replay" ]; then
  echo "no $replay: build the linux preset first (cmake --build --preset linux --target trovelyn-replay)"
  exit 1
fi
exec "$replay" --wine --game "$game" "$session"
