#!/usr/bin/env bash
# Makes sure this Debian machine has what building and testing Trovelyn needs.
# As root it installs what is missing with apt-get; otherwise it says what to install.
# It names what it installs (and apt-get and npm show their own progress); when
# everything is there it prints nothing.
# `setup.sh page` checks only what the play page needs (no Wine, no mingw).
set -euo pipefail
page_only=false
[ "${1:-}" = page ] && page_only=true

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_file() { [ -e "$1" ]; }

have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
if ! $page_only; then
  have_cmd x86_64-w64-mingw32-g++-win32 || need+=(mingw-w64)
  have_cmd zip || need+=(zip)  # the release zip, made the same way every time
  have_file /usr/lib/wine/wine64 || have_cmd wine64 || need+=(wine64)
  have_file /usr/src/googletest/CMakeLists.txt || need+=(googletest)
fi
have_file /usr/lib/x86_64-linux-gnu/libgtest.a || need+=(libgtest-dev)
have_file /usr/include/benchmark/benchmark.h || need+=(libbenchmark-dev)
# The benchmarks are built with the tests; frame_costs uses callgrind's client
# requests, and scripts/bench.sh runs it under valgrind.
if ! $page_only; then
  have_file /usr/include/valgrind/callgrind.h || need+=(valgrind)
fi
# The fuzz preset: clang with libFuzzer and its sanitizer runtimes.
if ! $page_only; then
  have_cmd clang++ || need+=(clang)
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null ||
    need+=(libclang-rt-14-dev)
fi
# The tree's format and naming rule (scripts/style.sh), pinned to Debian's version 14.
have_cmd clang-format-14 || need+=(clang-format-14)
have_cmd clang-tidy-14 || need+=(clang-tidy-14)
# The play page's server (Boost.Beast and Asio, header-only) and its fonts (game fonts 0 and 1).
have_file /usr/include/boost/beast.hpp || need+=(libboost1.81-dev)
have_file /usr/include/nlohmann/json.hpp || need+=(nlohmann-json3-dev)
have_file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf || need+=(fonts-dejavu-core)
have_file /usr/share/fonts/opentype/lobster/lobster.otf || need+=(fonts-lobster)
# The play page's browser tests: Debian's Chromium, driven from Node.js.
if ! $page_only; then
  have_cmd chromium || need+=(chromium)
  have_cmd node || need+=(nodejs)
  have_cmd npm || need+=(npm)
fi

# The browser tests' npm packages (playwright-core, axe-core; happy-dom for the page's unit tests),
# pinned by tests/web/package-lock.json;
# Playwright's own browser download is never used.
web_packages() {
  local dir="$(dirname "$0")/../tests/web"
  [ -f "$dir/node_modules/.package-lock.json" ] && [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] && return 0
  local names
  names=$(sed -n 's/^ *"\([a-z-]*\)": "\([0-9.]*\)",\{0,1\}$/\1 \2/p' "$dir/package.json" | paste -sd, | sed 's/,/, /g')
  echo "setup: installing with npm ci in tests/web: $names"
  (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

if [ ${#need[@]} -eq 0 ]; then
  $page_only || web_packages
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Trovelyn needs these Debian packages: ${need[*]}" >&2
  echo "Install them with: sudo apt-get install ${need[*]}" >&2
  exit 1
fi

echo "setup: installing with apt-get: ${need[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q "${need[@]}"
echo "setup: installed ${need[*]}"
$page_only || web_packages
