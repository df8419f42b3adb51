#!/usr/bin/env bash
# scripts/bench-parts.sh, with parts of its own instead of benchmarks: a part
# that fails keeps its old section of the file and fails the run, the others
# are renewed, a kept part stays as it was, a missing section gets a note.
#
#   sections_test.sh SOURCE_DIR
set -uo pipefail
source "$1/scripts/bench-parts.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # WHAT COMMAND...
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

old_file() {
  printf '%s\n' "# Benchmarks" "" "old top" "" "## Fails" "" "old figures" "### kept with it" "" \
    "## Kept" "" "old kept" "" "## History" "" "old history" >"$work/BENCHMARKS.md"
}
top() { printf '%s\n' "# Benchmarks" "" "new top" ""; }
# Writes most of its section, then one of its commands fails.
fails_midway() { printf '%s\n' "## Fails" "" "half the new figures"; false; echo "the rest"; }
wrong_heading() { printf '%s\n' "## Something else" "" "new"; }
history() { printf '%s\n' "## History" "" "new history"; }

set -e
old_file
bench_begin "$work/sections"
bench_part top "# Benchmarks" top
bench_part fails "## Fails" fails_midway 2>"$work/part-stderr"
bench_keep kept "## Kept"
bench_part history "## History" history
bench_merge "$work/BENCHMARKS.md"
set +e
bench_summary >"$work/summary" 2>"$work/stderr"
code=$?
expected=$(printf '%s\n' "# Benchmarks" "" "new top" "" "## Fails" "" "old figures" "### kept with it" "" \
  "## Kept" "" "old kept" "" "## History" "" "new history")
check "the failed part's old section and the kept one survive, the others are new" \
  [ "$(cat "$work/BENCHMARKS.md")" = "$expected" ]
check "the part's failure is named on stderr as it happens" grep -q 'fails FAILED' "$work/part-stderr"
check "the summary fails" [ "$code" -ne 0 ]
check "the summary names the failed part" grep -q '^  fails: FAILED' "$work/summary"
check "stderr names the failed part" grep -q 'failed: fails' "$work/stderr"
check "no temporary file is left" [ ! -e "$work/BENCHMARKS.md.new" ]

# A section that does not start with its heading fails its part; a part
# with no old section to keep gets a note in its place.
set -e
bench_begin "$work/sections"
bench_part top "# Benchmarks" top
bench_part new "## New" wrong_heading 2>"$work/stderr"
bench_merge "$work/BENCHMARKS.md"
set +e
check "a wrong heading is named on stderr" grep -q 'new FAILED' "$work/stderr"
check "a section missing from the old file is noted" grep -qx 'Not measured yet: .*' "$work/BENCHMARKS.md"
check "the wrong section is not written" bash -c '! grep -q "Something else" "$0"' "$work/BENCHMARKS.md"

# Every part through: the run succeeds.
set -e
old_file
bench_begin "$work/sections"
bench_part top "# Benchmarks" top
bench_part history "## History" history
bench_merge "$work/BENCHMARKS.md"
set +e
check "a run with every part through succeeds" bench_summary >/dev/null
check "and renews them" [ "$(cat "$work/BENCHMARKS.md")" = "$(top; history)" ]

[ "$failures" -eq 0 ] && echo "passed"
exit $((failures > 0))
