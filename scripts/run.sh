#!/usr/bin/env bash
# Runs Trovelyn in the testbed: a scripted journey through the menus, printed
# frame by frame. With --wine it drives the real trovelyn.asi under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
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
