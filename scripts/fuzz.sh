#!/usr/bin/env bash
# Fuzzes each libFuzzer target in fuzz/ for SECONDS (default 60) after
# replaying every input that once crashed it (fuzz/regressions/<target>/).
# The seeds in fuzz/corpus/<target>/ (and, for settings_file, the checker's
# test files in tests/check/files/) are read, never written: what the fuzzer
# learns goes to build/fuzz/corpus/<target>/. A new crash is saved as
# fuzz/regressions/<target>/crash-<hash>: commit it with the fix.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings_file requests log_lines)

source scripts/build-steps.sh
if ! configure_preset fuzz build-fuzz.log || ! build_preset fuzz build-fuzz.log; then
  echo "fuzz: build failed"
  exit 1
fi
rm -f build-fuzz.log

status=0
for target in "${targets[@]}"; do
  program=build/fuzz/fuzz/fuzz_$target
  regressions=fuzz/regressions/$target
  learned=build/fuzz/corpus/$target
  mkdir -p "$regressions" "$learned"
  mapfile -t kept < <(find "$regressions" -type f ! -name '.*')
  if [ ${#kept[@]} -gt 0 ] && ! "$program" "${kept[@]}" >"build/fuzz/$target-replay.log" 2>&1; then
    tail -30 "build/fuzz/$target-replay.log"
    echo "fuzz: $target: FAILED on a kept regression input"
    status=1
    continue
  fi
  # The settings checker's own test files seed its target too, read where
  # they are: fuzz/corpus/settings_file/ holds only what they lack.
  seeds=("fuzz/corpus/$target")
  [ "$target" = settings_file ] && seeds+=(tests/check/files)
  # Seconds of fuzzing, one input at a time; a slow input (10 s) is a crash too.
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$regressions/" "$learned" "${seeds[@]}" \
      >"build/fuzz/$target.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$target.log")
    echo "fuzz: $target: passed (${#kept[@]} regression inputs, ${runs:-?} runs in ${seconds} s)"
  else
    grep -E 'ERROR|SUMMARY|Test unit written' "build/fuzz/$target.log" | head -10
    echo "fuzz: $target: FAILED; the input is kept in $regressions/ (log: build/fuzz/$target.log)"
    status=1
  fi
done
exit $status
