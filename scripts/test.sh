#!/usr/bin/env bash
# Builds Trovelyn for Linux (plain and with sanitizers) and for Windows, and
# runs every test: unit and behaviour tests on Linux, the same under the
# address, undefined-behaviour and thread sanitizers, and the Windows tests on
# the real trovelyn.asi under Wine, the play page's journeys in headless
# Chromium against the linux build's trovelyn-web (some of them also on the
# page that plays the real trovelyn.asi under Wine), the format and naming
# rule (scripts/style.sh), and a minute of fuzzing
# for each libFuzzer target (scripts/fuzz.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
source scripts/wine-env.sh
source scripts/build-steps.sh

presets=(linux style asan tsan windows web fuzz)
[ $# -gt 0 ] && presets=("$@")

passed=0
failed=0
status=0
# The play page's journeys (tests/web), one server and browser each, and the page's own logic.
run_web() {
  if ! configure_preset linux build-web.log || ! build_preset linux build-web.log trovelyn-web; then
    status=1
    return
  fi
  rm -f build-web.log
  echo "=== web: test"
  local out code
  out=$(cd tests/web && node --test --test-concurrency=1 --test-timeout=180000 --test-reporter=tap journeys/*.test.js unit/*.test.js 2>&1)
  code=$?
  printf '%s\n' "$out"
  count_tap "$out" $code
  # The open-the-menu and teleport journeys once more, on the page that plays
  # the shipped trovelyn.asi under Wine.
  if ! configure_preset windows build-web.log || ! build_preset windows build-web.log trovelyn trovelyn-game; then
    status=1
    return
  fi
  rm -f build-web.log
  wine_ready
  echo "=== web: test under Wine"
  out=$(cd tests/web && TROVELYN_WEB_WINE=1 node --test --test-concurrency=1 --test-timeout=180000 --test-reporter=tap journeys/open-menu.test.js journeys/teleport-to-item.test.js journeys/teleport-to-marker.test.js 2>&1)
  code=$?
  printf '%s\n' "$out"
  count_tap "$out" $code
}

# Adds a TAP run's closing counts to the totals: OUTPUT EXIT_CODE.
count_tap() {
  local p f
  p=$(printf '%s\n' "$1" | sed -n 's/^# pass \([0-9]*\)$/\1/p' | tail -1)
  f=$(printf '%s\n' "$1" | sed -n 's/^# fail \([0-9]*\)$/\1/p' | tail -1)
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-0}))
  [ "$2" -eq 0 ] && [ -n "$p" ] || status=1
}

# Each fuzz target for a minute, its kept crashes replayed first; one result
# each, shown as they come (the build's progress too).
run_fuzz() {
  echo "=== fuzz: build and run"
  local out
  mkdir -p build
  bash scripts/fuzz.sh 60 2>&1 | tee build/fuzz-run.log
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  out=$(cat build/fuzz-run.log)
  passed=$((passed + $(printf '%s\n' "$out" | grep -c ': passed (')))
  failed=$((failed + $(printf '%s\n' "$out" | grep -cE 'FAILED|build failed')))
}

# The format of the C++ and the page's JavaScript and the naming rule
# (scripts/style.sh), on the linux preset's compile commands.
run_style() {
  echo "=== style: check"
  configure_preset linux build-style.log || { status=1; return; }
  rm -f build-style.log
  local out
  out=$(bash scripts/style.sh 2>&1)
  [ $? -eq 0 ] || status=1
  printf '%s\n' "$out"
  passed=$((passed + $(printf '%s\n' "$out" | grep -c '^style: .*: passed$')))
  failed=$((failed + $(printf '%s\n' "$out" | grep -c '^style: .*: FAILED')))
}

for preset in "${presets[@]}"; do
  if [ "$preset" = style ]; then
    run_style
    continue
  fi
  if [ "$preset" = web ]; then
    run_web
    continue
  fi
  if [ "$preset" = fuzz ]; then
    run_fuzz
    continue
  fi
  if ! configure_preset "$preset" "build-$preset.log" || ! build_preset "$preset" "build-$preset.log"; then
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
