#!/usr/bin/env bash
# Builds Trovelyn for Linux (plain and with sanitizers) and for Windows, and
# runs every test: unit and behaviour tests on Linux, the same under the
# address, undefined-behaviour and thread sanitizers, and the Windows tests on
# the real trovelyn.asi under Wine.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
source scripts/wine-env.sh

presets=(linux asan tsan windows)
[ $# -gt 0 ] && presets=("$@")

passed=0
failed=0
status=0
for preset in "${presets[@]}"; do
  echo "=== $preset: build"
  if ! cmake --preset "$preset" >"build-$preset.log" 2>&1 || ! cmake --build --preset "$preset" >>"build-$preset.log" 2>&1; then
    tail -40 "build-$preset.log"
    echo "=== $preset: build failed"
    status=1
    continue
  fi
  rm -f "build-$preset.log"
  [ "$preset" = windows ] && wine_ready
  echo "=== $preset: test"
  out=$(ctest --preset "$preset" 2>&1)
  code=$?
  printf '%s\n' "$out" | grep -vE '^\s*(Start +[0-9]+:|[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed)' || true
  summary=$(printf '%s\n' "$out" | sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' | tail -1)
  if [ -n "$summary" ]; then
    read -r f total <<< "$summary"
    failed=$((failed + f))
    passed=$((passed + total - f))
  fi
  [ $code -eq 0 ] || status=1
done

echo
echo "$passed passed, $failed failed"
exit $status
