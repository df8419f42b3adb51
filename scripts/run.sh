#!/usr/bin/env bash
# Runs Trovelyn in the testbed. With no argument: the play page, the plugin
# behind a local web server (`--port N` picks the port); Ctrl-C stops it.
# --wine plays the shipped trovelyn.asi under Wine on the same page.
# With --journey: a scripted journey through the menus, printed frame by
# frame; --journey --wine drives the real trovelyn.asi under Wine.
#
# The first start installs what is missing and builds, and says so as it goes;
# later starts print nothing of their own before the server's first line.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-steps.sh
log=build/run-build.log
if [ "${1:-}" = "--journey" ]; then
  shift
  bash scripts/setup.sh
  if [ "${1:-}" = "--wine" ]; then
    source scripts/wine-env.sh
    configure_preset windows "$log"
    build_preset windows "$log" trovelyn trovelyn-journey
    wine_ready
    exec cmake/wine-run.sh build/windows/trovelyn-journey.exe
  fi
  configure_preset linux "$log"
  build_preset linux "$log" trovelyn-journey
  exec build/linux/testbed/trovelyn-journey
fi
if [ "${1:-}" = "--wine" ]; then
  shift
  bash scripts/setup.sh
  source scripts/wine-env.sh
  configure_preset windows "$log"
  build_preset windows "$log" trovelyn trovelyn-game
  wine_ready
  set -- --wine "$@"
else
  bash scripts/setup.sh page
fi
configure_preset linux "$log"
build_preset linux "$log" trovelyn-web
exec build/linux/play/trovelyn-web "$@"
