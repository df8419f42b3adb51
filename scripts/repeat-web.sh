#!/usr/bin/env bash
# Runs every test of the play page ROUNDS times in a row (20 unless given) to
# find the ones that fail now and then: the server's and the replay's tests
# (ctest, Linux build), the journeys and the page's unit tests as the test run
# has them, and the journeys that also run on the page that plays the shipped
# trovelyn.asi under Wine. Prints, for each test, how many rounds it passed.
# Not part of CI's run: on two cores one round takes about five minutes.
#
#   bash scripts/repeat-web.sh [ROUNDS] [--no-wine]
set -uo pipefail
cd "$(dirname "$0")/.."
rounds=20 wine=1
for arg in "$@"; do
  case $arg in
    --no-wine) wine=0 ;;
    *[!0-9]* | '') echo "usage: bash scripts/repeat-web.sh [ROUNDS] [--no-wine]" >&2; exit 2 ;;
    *) rounds=$arg ;;
  esac
done
bash scripts/setup.sh >/dev/null || exit 1
source scripts/wine-env.sh
work=build/repeat-web
rm -rf "$work"
mkdir -p "$work"

{ cmake --preset linux && cmake --build --preset linux; } >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log"; echo "repeat-web: the linux build failed" >&2; exit 1; }
if [ $wine -eq 1 ]; then
  { cmake --preset windows && cmake --build --preset windows --target trovelyn trovelyn-game; } >>"$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log"; echo "repeat-web: the windows build failed" >&2; exit 1; }
  wine_ready
fi

# One line per test and round: "pass NAME" or "fail NAME".
tally=$work/tally
: >"$tally"
tap() {  # log: the TAP results of one node run into the tally
  sed -n -e 's/^ok [0-9]* - \(.*\)$/pass \1/p' -e 's/^not ok [0-9]* - \(.*\)$/fail \1/p' "$1" >>"$tally"
}
started=$(date +%s)
for round in $(seq 1 "$rounds"); do
  ctest --test-dir build/linux -R '^web\.|^replay\.' -j2 --timeout 120 --no-tests=error \
    >"$work/ctest-$round.log" 2>&1
  awk '/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
         for (k = 1; k <= NF; ++k) if ($k ~ /^#[0-9]+:$/) { name = $(k + 1); break }
         print (/ Passed / ? "pass " : "fail ") name
       }' "$work/ctest-$round.log" >>"$tally"
  (cd tests/web && node --test --test-concurrency=1 --test-timeout=180000 --test-reporter=tap \
    journeys/*.test.js unit/*.test.js) >"$work/page-$round.log" 2>&1
  tap "$work/page-$round.log"
  if [ $wine -eq 1 ]; then
    (cd tests/web && TROVELYN_WEB_WINE=1 node --test --test-concurrency=1 --test-timeout=180000 --test-reporter=tap \
      journeys/open-menu.test.js journeys/teleport-to-item.test.js journeys/teleport-to-marker.test.js) \
      >"$work/wine-$round.log" 2>&1
    sed -n -e 's/^ok [0-9]* - \(.*\)$/pass (Wine) \1/p' -e 's/^not ok [0-9]* - \(.*\)$/fail (Wine) \1/p' \
      "$work/wine-$round.log" >>"$tally"
  fi
  echo "repeat-web: round $round of $rounds: $(grep -c '^fail ' "$tally") failures so far"
done
minutes=$(( ($(date +%s) - started + 59) / 60 ))

# Each test's count of passed rounds; a test that ran fewer rounds than asked
# (its file failed to load, say) shows that too.
echo
awk -v rounds="$rounds" '
  { verdict = $1; $1 = ""; name = substr($0, 2); runs[name]++; if (verdict == "pass") passes[name]++ }
  END {
    for (name in runs) {
      p = passes[name] + 0
      printf "%s %d of %d rounds passed: %s\n", (p == rounds && runs[name] == rounds) ? "   " : "!! ", p, rounds, name
    }
  }' "$tally" | sort -k2,2n -k1,1r >"$work/summary"
cat "$work/summary"
tests=$(wc -l <"$work/summary")
bad=$(grep -c '^!!' "$work/summary")
echo
echo "repeat-web: $tests tests, $rounds rounds, $minutes min: $bad not passed every round (logs in $work)"
[ "$bad" -eq 0 ] && [ "$tests" -gt 0 ]
