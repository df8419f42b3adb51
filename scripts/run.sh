#!/usr/bin/env bash
# Runs Trovelyn in the testbed: a scripted journey through the menus, printed
# frame by frame.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target trovelyn-journey >/dev/null
exec build/linux/testbed/trovelyn-journey
