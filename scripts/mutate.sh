#!/usr/bin/env bash
# Mutation check: plants one hand-written fault at a time in a scratch copy of
# the tree, builds it, runs the tests and reports which faults no test catches.
# Not part of CI's run (it takes a while); run it after changing tests or code.
#
#   bash scripts/mutate.sh                  every mutant, Linux build
#   bash scripts/mutate.sh ID...            only these mutants
#   bash scripts/mutate.sh --preset asan    each mutant also under asan; repeat
#                                           for more (linux asan tsan windows)
#   bash scripts/mutate.sh --check          only check that every entry applies
#   bash scripts/mutate.sh --report         only write the report from the results, into
#                                           docs/mutation-report.md (the one kept in the tree)
#                                           kept from earlier runs (all of them
#                                           copied into one folder, say)
#
# The scratch copy lives in build/mutate/tree and is built once; each mutant
# then recompiles only its own file. The report goes to build/mutate/report.md.
# An entry whose original text is not found exactly once stops the run: the
# table has to follow the code. The table is in scripts/mutants/, a file an
# area (plugin, tools, server, page).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# MUTATE_WORK: another scratch folder, so that two runs (say the page's
# mutants and the server's) can go side by side.
work=${MUTATE_WORK:-$root/build/mutate}
tree=$work/tree

ids=() subsystems=() files=() froms=() tos=() breaks=()
declare -A equivalent=()

# m ID SUBSYSTEM FILE ORIGINAL REPLACEMENT WHAT-IT-BREAKS
m() { ids+=("$1"); subsystems+=("$2"); files+=("$3"); froms+=("$4"); tos+=("$5"); breaks+=("$6"); }
# eq ID WHY: the mutant is known to behave exactly as the original does, as far
# as a player or the host can tell; it is still run, and a kill is flagged.
eq() { equivalent[$1]=$2; }

# The table, one file an area. Each file is read whole when it is sourced, so
# it can be edited while a run is going (the run keeps the table it read).
for table in plugin tools server http game page; do
  # shellcheck source=/dev/null
  source "scripts/mutants/$table.sh"
done

# ---------------------------------------------------------------------------

presets=()
only=()
check_only=0 report_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --preset) presets+=("$2"); shift 2 ;;
    --check) check_only=1; shift ;;
    --report) report_only=1; shift ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) only+=("$1"); shift ;;
  esac
done
[ ${#presets[@]} -eq 0 ] && presets=(linux)
case " ${presets[*]} " in *" linux "*) ;; *) presets=(linux "${presets[@]}") ;; esac

# Occurrences of $2 in $1.
occurrences() {
  local stripped=${1//"$2"/}
  echo $(( (${#1} - ${#stripped}) / ${#2} ))
}

readFile() { IFS= read -r -d '' "$1" < "$2" || true; }

# The report of the whole table from each mutant's kept result: HEADLINE,
# written to report (a run's own, unless set before).
writeReport() {
  declare -gA tally=([killed]=0 [equivalent]=0 [survived]=0 [broken]=0 [flagged]=0 [not-run]=0)
  rows=()
  for k in "${!ids[@]}"; do
    id=${ids[$k]}
    result=not-run by=""
    [ -f "$results/$id" ] && IFS=$'\x1f' read -r result by < "$results/$id"
    tally[$result]=$((${tally[$result]} + 1))
    rows+=("| $id | ${subsystems[$k]} | \`${files[$k]}\` | ${breaks[$k]} | $result | $by |")
  done
  summary="${#ids[@]} mutants: ${tally[killed]} killed, ${tally[equivalent]} equivalent, ${tally[survived]} survived"
  [ ${tally[broken]} -gt 0 ] && summary+=", ${tally[broken]} did not build"
  [ ${tally[flagged]} -gt 0 ] && summary+=", ${tally[flagged]} killed though marked equivalent"
  [ ${tally[not-run]} -gt 0 ] && summary+=", ${tally[not-run]} not run"

  mkdir -p "$work"
  report=${report:-$work/report.md}
  {
    echo "# Mutation check"
    echo
    echo "$1"
    echo
    echo "$summary."
    echo
    echo "| id | subsystem | file | fault | result | killed by / why equivalent |"
    echo "|---|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}"
  } > "$report.new"
  mv "$report.new" "$report"
}

# Every entry must apply to the tree as it is: the file there, the text once.
bad=0
declare -A known=()
for k in "${!ids[@]}"; do
  id=${ids[$k]} file=${files[$k]}
  [ -n "${known[$id]:-}" ] && { echo "mutate: $id: the id is used twice" >&2; bad=1; }
  known[$id]=1
  if [ ! -f "$file" ]; then
    echo "mutate: $id: $file is gone" >&2; bad=1; continue
  fi
  readFile text "$file"
  n=$(occurrences "$text" "${froms[$k]}")
  if [ "$n" -ne 1 ]; then
    echo "mutate: $id: the original text is found $n times in $file, not once:" >&2
    printf '    %s\n' "${froms[$k]}" >&2
    bad=1
  fi
done
for id in "${!equivalent[@]}"; do
  [ -n "${known[$id]:-}" ] || { echo "mutate: equivalent entry $id has no mutant" >&2; bad=1; }
done
for id in "${only[@]}"; do
  [ -n "${known[$id]:-}" ] || { echo "mutate: no mutant $id" >&2; bad=1; }
done
if [ $bad -ne 0 ]; then
  echo "mutate: the table no longer matches the code; fix the entries above" >&2
  exit 2
fi
echo "mutate: ${#ids[@]} mutants, every one applies"
[ $check_only -eq 1 ] && exit 0
results=$work/results
if [ $report_only -eq 1 ]; then
  report=$root/docs/mutation-report.md
  writeReport "Written $(date -u '+%Y-%m-%d %H:%M UTC') from each mutant's last result in ${results#"$root/"}; nothing run."
  echo "mutate: table: $summary"
  echo "mutate: report in ${report#"$root/"}"
  [ $(( ${#ids[@]} - ${tally[killed]} - ${tally[equivalent]} )) -eq 0 ]
  exit
fi

bash scripts/setup.sh >/dev/null || exit 1
source scripts/wine-env.sh

# The scratch copy: the tree's files (committed or not, untracked too), copied
# only when they differ so that the scratch builds stay warm.
mkdir -p "$tree"
mapfile -t tracked < <(git ls-files --cached --others --exclude-standard)
for f in "${tracked[@]}"; do
  [ -f "$f" ] || continue
  if ! cmp -s "$f" "$tree/$f"; then
    mkdir -p "$tree/$(dirname "$f")"
    cp "$f" "$tree/$f"
  fi
done
declare -A inTree=()
for f in "${tracked[@]}"; do inTree[$f]=1; done
while IFS= read -r -d '' f; do
  f=${f#"$tree/"}
  [ -n "${inTree[$f]:-}" ] || rm -f "$tree/$f"
done < <(find "$tree" \( -path "$tree/build" -o -path "$tree/tests/web/node_modules" \) -prune -o -type f -print0)
# The journeys' and the page's unit tests' packages, installed in the scratch
# copy once, and again when its package-lock.json is newer than they are.
if [ ! -f "$tree/tests/web/node_modules/.package-lock.json" ] ||
  [ "$tree/tests/web/package-lock.json" -nt "$tree/tests/web/node_modules/.package-lock.json" ]; then
  (cd "$tree/tests/web" && npm ci --no-audit --no-fund >/dev/null 2>&1) ||
    { echo "mutate: npm ci failed in the scratch copy's tests/web" >&2; exit 1; }
fi

# The tools (subsystems check, survey, files) are seen by their own tests
# only: their mutants build and run just those. Other mutants build
# everything, so that every test that ctest knows of has its program.
# The play page's server, game process and replay (subsystem server) are seen
# by the web. and replay. tests; the page's scripts (subsystem page) by the
# page's unit tests and the journeys, run by node (see runPageTests).
declare -A testsOf=(
  [server]='^web\.|^replay\.|^wine\.replay\.'
  [page]='node'
  [check]='^check\.|^Key(Labels|Aliases|Messages)\.|^SettingsFindings\.'
  [survey]='^Survey|^LogLines\.|^NumberText\.'
  [files]='^ReplaceFile\.|^WholeFile\.|^SurveyImport\.|^LogLines\.'
)
declare -A targetsOf=(
  [server]='trovelyn-web trovelyn-game trovelyn-replay web_server_tests web_server_smoke'
  [page]='trovelyn-web trovelyn-game'
  [check]='trovelyn-check check_tests'
  [survey]='trovelyn-survey survey_tests'
  [files]='files_tests trovelyn-survey survey_tests'
)
buildTargets=all testPattern='' withPage=0
scope() {  # SUBSYSTEM...: the targets and tests that see them all
  buildTargets='' testPattern='' withPage=0
  local subsystem
  local -A seen=()
  for subsystem in "$@"; do
    if [ -z "${testsOf[$subsystem]:-}" ]; then buildTargets=all testPattern=''; return; fi
    [ -n "${seen[$subsystem]:-}" ] && continue
    seen[$subsystem]=1
    if [ "$subsystem" = page ]; then
      withPage=1 buildTargets+=" ${targetsOf[page]}"
      continue
    fi
    buildTargets+=" ${targetsOf[$subsystem]}"
    testPattern+="${testPattern:+|}${testsOf[$subsystem]}"
  done
}

build() {  # preset log
  local targets=$buildTargets
  # A scratch build made for a tree at another path (a copied work folder)
  # would build that tree's files, not the mutant's: start it afresh.
  local cache=$tree/build/$1/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$tree" "$cache"; then
    rm -rf "${tree:?}/build/$1"
  fi
  [ "$1" = windows ] && targets=all  # the tools' test programs are Linux ones
  # shellcheck disable=SC2086
  (cd "$tree" && { [ -f "build/$1/build.ninja" ] || cmake --preset "$1"; } &&
    cmake --build "build/$1" --target $targets) >"$2" 2>&1
}

# The page's unit tests, then the journeys one file at a time against the
# scratch copy's server (Linux only); prints the first failing test. A mutant
# stops at its first failing file, so the file that caught it last time goes
# first, and the slowest journeys (a minute and more) go last.
slowJourneys=' keys-and-focus.test.js pad-alone.test.js '
runPageTests() {  # log [ID]
  local file code first last='' files=() rest=() slow=()
  : >"$1"
  if [ -n "${2:-}" ] && [ -f "$results/$2" ]; then
    last=$(sed -n 's/^killed\x1f.*(\([^()]*\.test\.js\))$/\1/p' "$results/$2")
  fi
  for file in "$tree"/tests/web/unit/*.test.js "$tree"/tests/web/journeys/*.test.js; do
    if [ "$(basename "$file")" = "$last" ]; then files+=("$file")
    elif [[ "$slowJourneys" == *" $(basename "$file") "* ]]; then slow+=("$file")
    else rest+=("$file"); fi
  done
  files+=("${rest[@]}" "${slow[@]}")
  for file in "${files[@]}"; do
    (cd "$tree/tests/web" && TROVELYN_WEB="$tree/build/linux/play/trovelyn-web" \
      node --test --test-concurrency=1 --test-timeout=180000 --test-reporter=tap "$file") >>"$1" 2>&1
    code=$?
    [ $code -eq 0 ] && continue
    first=$(sed -n 's/^ *not ok [0-9]* - \(.*\)$/\1/p' "$1" | head -1)
    echo "${first:-$(basename "$file") failed} ($(basename "$file"))"
    return
  done
}

# Runs the tests; prints the first failing test, or nothing when all pass.
runTests() {  # preset log [ID]
  if [ $withPage -eq 1 ]; then
    if [ "$1" = linux ]; then
      local page
      page=$(runPageTests "$2.page" "${3:-}")
      [ -n "$page" ] && { echo "$page"; return; }
    fi
    [ -n "$testPattern" ] || return 0
  fi
  # A test that fails once and passes when run again is one that depends on
  # the machine's load (the shared machine, the other mutants' runs), not a
  # kill: a test counts as failed only when it fails twice in a row.
  ctest --test-dir "$tree/build/$1" -j2 --timeout 60 --stop-on-failure --no-tests=error --repeat until-pass:2 \
    ${testPattern:+-R "$testPattern"} >"$2" 2>&1
  local code=$?
  [ $code -eq 0 ] && return 0
  local first
  first=$(sed -n '/The following tests FAILED/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$2" | sed 's/  # GetParam.*//' | head -1)
  echo "${first:-ctest failed (see $2)}"
}

# The baseline builds and runs what the chosen mutants will.
chosen=()
for k in "${!ids[@]}"; do
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" ${ids[$k]} "* ]]; then continue; fi
  chosen+=("${subsystems[$k]}")
done
scope "${chosen[@]}"

mkdir -p "$work/logs"
for preset in "${presets[@]}"; do
  echo "mutate: $preset: building the unchanged copy"
  if ! build "$preset" "$work/logs/baseline-$preset.log"; then
    tail -30 "$work/logs/baseline-$preset.log"
    echo "mutate: $preset: the unchanged copy does not build" >&2
    exit 1
  fi
  [ "$preset" = windows ] && wine_ready
  failing=$(runTests "$preset" "$work/logs/baseline-$preset-test.log")
  if [ -n "$failing" ]; then
    echo "mutate: $preset: the unchanged copy fails $failing; fix that first" >&2
    exit 1
  fi
done

# Each mutant's last result is kept, so a run of a few ids updates the report
# of the whole table; a run of them all is the one to trust.
mkdir -p "$results"
run=0 failedRun=0
started=$(date +%s)
for k in "${!ids[@]}"; do
  id=${ids[$k]} file=${files[$k]}
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $id "* ]]; then continue; fi
  run=$((run + 1))
  scope "${subsystems[$k]}"
  readFile original "$tree/$file"
  printf '%s' "${original/"${froms[$k]}"/"${tos[$k]}"}" > "$tree/$file"
  result=survived by=""
  for preset in "${presets[@]}"; do
    log=$work/logs/$id-$preset.log
    if ! build "$preset" "$work/logs/$id-$preset-build.log"; then
      result=broken by="does not build under $preset (see logs/$id-$preset-build.log)"
      break
    fi
    failing=$(runTests "$preset" "$log" "$id")
    if [ -n "$failing" ]; then
      result=killed by="$failing"
      [ "$preset" != linux ] && by="$by ($preset)"
      break
    fi
  done
  printf '%s' "$original" > "$tree/$file"
  note=${equivalent[$id]:-}
  if [ $result = killed ] && [ -n "$note" ]; then
    result=flagged by="$by: killed, yet marked equivalent; fix the table"
  elif [ $result = survived ] && [ -n "$note" ]; then
    result=equivalent by=$note
  fi
  [ $result = killed ] || [ $result = equivalent ] || failedRun=$((failedRun + 1))
  printf 'mutate: %-26s %-10s %s\n' "$id" "$result" "$by"
  printf '%s\x1f%s\n' "$result" "$by" > "$results/$id"
done
minutes=$(( ($(date +%s) - started + 59) / 60 ))

writeReport "Last run $(date -u '+%Y-%m-%d %H:%M UTC'): $run mutants in $minutes min, builds ${presets[*]}."

echo
echo "mutate: this run: $run mutants in $minutes min, $failedRun not killed"
echo "mutate: table: $summary"
echo "mutate: report in ${report#"$root/"}"
[ $failedRun -eq 0 ]
