#!/usr/bin/env bash
# Runs Trovelyn in the testbed. With no argument: the play page, the plugin
# behind a local web server (`--port N` picks the port); Ctrl-C stops it.
# --wine plays the shipped trovelyn.asi under Wine on the same page.
# With --journey: a scripted journey through the menus, printed frame by
# frame; --journey --wine drives the real trovelyn.asi under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--journey" ]; then
  shift
  bash scripts/setup.sh
  if [ "${1:-}" = "--wine" ]; then
    source scripts/wine-env.sh
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target trovelyn trovelyn-journey >/dev/null
    wine_ready
    exec cmake/wine-run.sh build/windows/trovelyn-journey.exe
  fi
  cmake --preset linux >/dev/null
  cmake --build --preset linux --target trovelyn-journey >/dev/null
  exec build/linux/testbed/trovelyn-journey
fi
if [ "${1:-}" = "--wine" ]; then
  shift
  bash scripts/setup.sh
  source scripts/wine-env.sh
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target trovelyn trovelyn-game >/dev/null
  wine_ready
  set -- --wine "$@"
else
  bash scripts/setup.sh page
fi
cmake --preset linux >/dev/null
cmake --build --preset linux --target trovelyn-web >/dev/null
exec build/linux/play/trovelyn-web "$@"
