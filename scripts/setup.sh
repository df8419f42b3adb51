#!/usr/bin/env bash
# Makes sure this Debian machine has what building and testing Trovelyn needs.
# As root it installs what is missing with apt-get; otherwise it says what to install.
# `setup.sh bench` also wants what scripts/bench.sh measures with (valgrind).
set -euo pipefail

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_file() { [ -e "$1" ]; }

have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
have_cmd x86_64-w64-mingw32-g++-posix || need+=(mingw-w64)
have_file /usr/lib/wine/wine64 || have_cmd wine64 || need+=(wine64)
have_file /usr/src/googletest/CMakeLists.txt || need+=(googletest)
have_file /usr/lib/x86_64-linux-gnu/libgtest.a || need+=(libgtest-dev)
have_file /usr/include/benchmark/benchmark.h || need+=(libbenchmark-dev)
if [ "${1:-}" = bench ]; then
  have_file /usr/include/valgrind/callgrind.h || need+=(valgrind)
fi

if [ ${#need[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Trovelyn needs these Debian packages: ${need[*]}" >&2
  echo "Install them with: sudo apt-get install ${need[*]}" >&2
  exit 1
fi

echo "Installing: ${need[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q "${need[@]}"
