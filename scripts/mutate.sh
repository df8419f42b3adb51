#!/usr/bin/env bash
# Mutation check: plants one hand-written fault at a time in a scratch copy of
# the tree, builds it, runs the tests and reports which faults no test catches.
# Not part of CI's run (it takes a while); run it after changing tests or code.
#
#   bash scripts/mutate.sh                  every mutant, Linux build
#   bash scripts/mutate.sh ID...            only these mutants
#   bash scripts/mutate.sh --preset asan    each mutant also under asan; repeat
#                                           for more (linux asan tsan windows)
#   bash scripts/mutate.sh --check          only check that every patch applies
#   bash scripts/mutate.sh --report         only write docs/mutation-report.md
#                                           from each patch's Result: line
#   bash scripts/mutate.sh --generated      the generated mutants instead (trovelyn-mutants:
#                                           the tools' and the play programs' operators)
#   bash scripts/mutate.sh --generated --sample N
#                                           N of them, chosen by the commit
#   bash scripts/mutate.sh --add ID SUBSYSTEM 'what a user would notice'
#                                           the working tree's change to one
#                                           file becomes mutant ID, and is undone
#
# A mutant is a patch file, scripts/mutants/AREA/ID.patch (areas: plugin,
# tools, server, http, game, page): a header of fields (see
# scripts/mutants/patch.sh) and the diff of one file, applied with git apply,
# which finds the hunk by its context even where lines have moved. Each run
# writes the mutant's result into its Result: line. The scratch copy lives in
# build/mutate/tree and is built once; each mutant then recompiles only its
# own file. The run's report goes to build/mutate/report.md.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# MUTATE_WORK: another scratch folder, so that two runs (say the page's
# mutants and the server's) can go side by side.
work=${MUTATE_WORK:-$root/build/mutate}
tree=$work/tree
source scripts/mutants/scope.sh
source scripts/mutants/patch.sh
areas=(plugin tools server http game page)

presets=()
only=()
check_only=0 report_only=0 add=() generated=0 sample=''
while [ $# -gt 0 ]; do
  case $1 in
    --preset) presets+=("$2"); shift 2 ;;
    --check) check_only=1; shift ;;
    --report) report_only=1; shift ;;
    --generated) generated=1; shift ;;
    --sample) sample=$2; shift 2 ;;
    --add) add=("${@:2:3}"); shift $(($# < 4 ? $# : 4)) ;;
    -h|--help) sed -n '2,27p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) only+=("$1"); shift ;;
  esac
done
[ ${#presets[@]} -eq 0 ] && presets=(linux)
case " ${presets[*]} " in *" linux "*) ;; *) presets=(linux "${presets[@]}") ;; esac

# The generated mutants: trovelyn-mutants writes them afresh into
# $work/generated (all of them, or --sample N chosen by the commit), each
# with its result kept in scripts/mutants/generated.results (ID, a tab, its
# Result: text), where each run writes it.
keptResults=$root/scripts/mutants/generated.results
if [ $generated -eq 1 ]; then
  mutants=$root/build/linux/tools/mutants/trovelyn-mutants
  { [ -f build/linux/build.ninja ] || cmake --preset linux >/dev/null; } &&
    cmake --build build/linux --target trovelyn-mutants >/dev/null ||
    { echo "mutate: trovelyn-mutants does not build" >&2; exit 1; }
  rm -rf "$work/generated"
  mkdir -p "$work"
  "$mutants" --out "$work/generated" ${sample:+--sample "$sample" --seed "$(git rev-parse HEAD)"} >"$work/generated.log" ||
    { cat "$work/generated.log" >&2; exit 1; }
  touch "$keptResults"
  while IFS=$'\t' read -r id result; do
    for patch in "$work"/generated/*/"$id".patch; do
      [ -f "$patch" ] && setHeaderField "$patch" Result "$result"
    done
  done <"$keptResults"
fi
keepResult() {  # ID RESULT: into generated.results, one line an id, sorted
  { grep -v "^$1"$'\t' "$keptResults"; printf '%s\t%s\n' "$1" "$2"; } | LC_ALL=C sort >"$keptResults.new" &&
    mv "$keptResults.new" "$keptResults"
}

# The mutants, read from the patches' headers when the run starts.
patches=() ids=() subsystems=() tests=() files=() breaks=() equivalents=() results=()
if [ $generated -eq 1 ]; then
  patchFiles=("$work"/generated/*/*.patch)
else
  patchFiles=()
  for area in "${areas[@]}"; do patchFiles+=(scripts/mutants/"$area"/*.patch); done
fi
for patch in "${patchFiles[@]}"; do
  [ -f "$patch" ] || continue
  readHeader "$patch"
  patches+=("${patch#"$root/"}") id=${patch##*/} ids+=("${id%.patch}") subsystems+=("$field_Subsystem")
  tests+=("$field_Tests") files+=("$field_file") breaks+=("$field_Breaks")
  equivalents+=("$field_Equivalent") results+=("$field_Result")
done


# ---- --add ID SUBSYSTEM BREAKS: the uncommitted change to one file becomes
# a mutant (Result: not-run), and the change is undone.
if [ ${#add[@]} -gt 0 ]; then
  [ ${#add[@]} -eq 3 ] && [ -n "${add[1]}" ] && [ -n "${add[2]}" ] ||
    { echo "mutate: --add ID SUBSYSTEM 'what a user would notice'" >&2; exit 2; }
  id=${add[0]} subsystem=${add[1]}
  [[ $id =~ ^[a-z0-9]+(-[a-z0-9]+)*$ ]] || { echo "mutate: $id: an id is lower-case words joined by -" >&2; exit 2; }
  [[ " ${ids[*]} " == *" $id "* ]] && { echo "mutate: $id: there is a mutant of that id already" >&2; exit 2; }
  mapfile -t changed < <(git diff HEAD --name-only)
  if [ ${#changed[@]} -ne 1 ]; then
    echo "mutate: ${#changed[@]} files have uncommitted changes; a mutant is the change of one file:" >&2
    printf '    %s\n' "${changed[@]}" >&2
    exit 2
  fi
  file=${changed[0]} area=''
  for k in "${!files[@]}"; do  # beside the file's other mutants
    [ "${files[$k]}" = "$file" ] && { area=${patches[$k]#scripts/mutants/} area=${area%%/*}; break; }
  done
  if [ -z "$area" ]; then
    case $file in
      src/*) area=plugin ;;
      tools/*) area=tools ;;
      play/page/*) area=page ;;
      play/game/* | play/replay/*) area=game ;;
      *) area=server ;;
    esac
  fi
  patch=scripts/mutants/$area/$id.patch
  mkdir -p "${patch%/*}"
  { printHeader "$id" "$subsystem" "$(testsFor "$subsystem")" "${add[2]}" '' not-run
    git diff HEAD -U3 -- "$file"; } >"$patch.new" && mv "$patch.new" "$patch"
  git apply -R "$patch" && git reset -q -- "$file" ||
    { echo "mutate: $patch is written, but the change to $file could not be undone" >&2; exit 1; }
  echo "mutate: $patch written from the change to $file, which is undone"
  exit 0
fi

# ---- Every patch must apply to the tree as it is, with its fields.
bad=0
declare -A known=()
for k in "${!ids[@]}"; do
  id=${ids[$k]} patch=${patches[$k]} file=${files[$k]}
  readHeader "$patch"
  for field in Mutant Subsystem Tests Breaks Result; do
    name=field_$field
    [ -n "${!name}" ] || { echo "mutate: $id: $patch has no $field: field" >&2; bad=1; }
  done
  [ -z "$field_Mutant" ] || [ "$field_Mutant" = "$id" ] ||
    { echo "mutate: $id: $patch says Mutant: $field_Mutant, not its file's name" >&2; bad=1; }
  if [ -n "${known[$id]:-}" ]; then
    echo "mutate: $id: the id is used twice: ${known[$id]} and $patch" >&2; bad=1
  fi
  known[$id]=$patch
  if [ "$field_diffs" -ne 1 ]; then
    echo "mutate: $id: $patch changes $field_diffs files, not one" >&2; bad=1; continue
  fi
  if [ ! -f "$file" ]; then
    echo "mutate: $id: $file is gone" >&2; bad=1; continue
  fi
  if ! out=$(git apply --check "$patch" 2>&1); then
    echo "mutate: $id: $file: the patch no longer applies:" >&2
    printf '    %s\n' "$out" >&2
    bad=1
  fi
done
for id in "${only[@]}"; do
  [ -n "${known[$id]:-}" ] || { echo "mutate: no mutant $id" >&2; bad=1; }
done
if [ $bad -ne 0 ]; then
  echo "mutate: the patches no longer match the code; fix the ones above (scripts/mutants/convert.sh carries entries over a big edit)" >&2
  exit 2
fi
echo "mutate: ${#ids[@]} mutants, every one applies"
[ $check_only -eq 1 ] && exit 0

# The report of the whole table from each patch's Result: line: HEADLINE,
# written to report (a run's own, unless set before).
writeReport() {
  declare -gA tally=([killed]=0 [equivalent]=0 [survived]=0 [broken]=0 [flagged]=0 [not-run]=0)
  local rows=() k result detail folder
  local -A inFolder=() killedIn=() survivedIn=() equivalentIn=()
  for k in "${!ids[@]}"; do
    splitResult "${results[$k]:-not-run}"
    [ -n "${tally[$result]:-}" ] || result=not-run
    [ $result = equivalent ] && detail=${equivalents[$k]}
    tally[$result]=$((${tally[$result]} + 1))
    folder=${files[$k]%/*}
    inFolder[$folder]=$((${inFolder[$folder]:-0} + 1))
    case $result in
      killed) killedIn[$folder]=$((${killedIn[$folder]:-0} + 1)) ;;
      survived | flagged) survivedIn[$folder]=$((${survivedIn[$folder]:-0} + 1)) ;;
      equivalent) equivalentIn[$folder]=$((${equivalentIn[$folder]:-0} + 1)) ;;
    esac
    # The generated set is large and mostly not run yet: only its run mutants are listed.
    [ $generated -eq 1 ] && [ $result = not-run ] && continue
    rows+=("| ${ids[$k]} | ${subsystems[$k]} | \`${files[$k]}\` | ${breaks[$k]} | $result | $detail |")
  done
  summary="${#ids[@]} mutants: ${tally[killed]} killed, ${tally[equivalent]} equivalent, ${tally[survived]} survived"
  [ ${tally[broken]} -gt 0 ] && summary+=", ${tally[broken]} did not build"
  [ ${tally[flagged]} -gt 0 ] && summary+=", ${tally[flagged]} killed though marked equivalent"
  [ ${tally[not-run]} -gt 0 ] && summary+=", ${tally[not-run]} not run"

  # The score of a folder: the killed share of its mutants that were run and
  # are not equivalent.
  local folders=() killed survived run
  for folder in $(printf '%s\n' "${!inFolder[@]}" | LC_ALL=C sort); do
    killed=${killedIn[$folder]:-0} survived=${survivedIn[$folder]:-0} run=$((killed + survived))
    folders+=("| \`$folder\` | ${inFolder[$folder]} | $killed | ${equivalentIn[$folder]:-0} | $survived | $((${inFolder[$folder]} - run - ${equivalentIn[$folder]:-0})) | $([ $run -gt 0 ] && echo "$((100 * killed / run)) %" || echo -) |")
  done

  mkdir -p "$work"
  report=${report:-$work/report.md}
  {
    if [ $generated -eq 1 ]; then
      echo "# Mutation check: the generated mutants' last report"
      echo
      echo "For whoever runs the mutation check (\`bash scripts/mutate.sh --generated\`, described in"
      echo "\`docs/testing.md\`). The mutants are made by \`trovelyn-mutants\` from the code as it"
      echo "stands; each one's last result is kept in \`scripts/mutants/generated.results\`, and"
      echo "\`bash scripts/mutate.sh --generated --report\` writes this file anew from it, running nothing."
    else
      echo "# Mutation check: the last report"
      echo
      echo "For whoever runs the mutation check (\`bash scripts/mutate.sh\`, described in"
      echo "\`docs/testing.md\`). Each mutant is a patch, \`scripts/mutants/AREA/ID.patch\`,"
      echo "whose \`Result:\` line holds its last result; \`bash scripts/mutate.sh --report\`"
      echo "writes this file anew from those lines, running nothing."
    fi
    echo
    echo "$1"
    echo
    echo "$summary."
    echo
    echo "| folder | mutants | killed | equivalent | survived | not run or did not build | score |"
    echo "|---|---|---|---|---|---|---|"
    printf '%s\n' "${folders[@]}"
    echo
    echo "| id | subsystem | file | fault | result | killed by / why equivalent |"
    echo "|---|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}"
  } > "$report.new"
  mv "$report.new" "$report"
}

if [ $report_only -eq 1 ]; then
  report=$root/docs/mutation-report.md
  [ $generated -eq 1 ] && report=$root/docs/mutation-generated.md
  writeReport "Written $(date -u '+%Y-%m-%d %H:%M UTC') from each patch's last result; nothing run."
  echo "mutate: table: $summary"
  echo "mutate: report in ${report#"$root/"}"
  [ $(( ${#ids[@]} - ${tally[killed]} - ${tally[equivalent]} )) -eq 0 ]
  exit
fi

bash scripts/setup.sh >/dev/null || exit 1
source scripts/wine-env.sh

# The scratch copy: the tree's files (committed or not, untracked too), copied
# only when they differ so that the scratch builds stay warm. It holds no
# .git, and git run in it stops looking for a repository at the work folder
# (it sits inside this one): git apply there patches plain files.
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
ceiling=$(cd "$work" && pwd)
scratchApply() {  # git apply's arguments, run in the scratch copy
  (cd "$tree" && GIT_CEILING_DIRECTORIES=$ceiling git apply "$@")
}
# The journeys' and the page's unit tests' packages, installed in the scratch
# copy once, and again when its package-lock.json is newer than they are.
if [ ! -f "$tree/tests/web/node_modules/.package-lock.json" ] ||
  [ "$tree/tests/web/package-lock.json" -nt "$tree/tests/web/node_modules/.package-lock.json" ]; then
  (cd "$tree/tests/web" && npm ci --no-audit --no-fund >/dev/null 2>&1) ||
    { echo "mutate: npm ci failed in the scratch copy's tests/web" >&2; exit 1; }
fi

# Which targets to build and which tests to run, from the mutants' Tests:
# fields (scope.sh has the targets each subsystem needs).
buildTargets=all testPattern='' withPage=0 allTests=1
scope() {  # K...: the targets and tests that see all these mutants
  buildTargets='' testPattern='' withPage=0 allTests=0
  local k subsystem test
  local -A seen=()
  for k in "$@"; do
    subsystem=${subsystems[$k]} test=${tests[$k]}
    [ "$test" = page ] && withPage=1
    if [ "$test" = all ] || [ -z "${targetsOf[$subsystem]:-}" ]; then allTests=1; fi
    [ -n "${seen[$subsystem $test]:-}" ] && continue
    seen[$subsystem $test]=1
    buildTargets+=" ${targetsOf[$subsystem]:-}"
    [ "$test" = page ] || [ "$test" = all ] || testPattern+="${testPattern:+|}$test"
  done
  [ $allTests -eq 1 ] && buildTargets=all testPattern=''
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
runPageTests() {  # log [K]
  local file code first last='' files=() rest=() slow=()
  : >"$1"
  if [ -n "${2:-}" ]; then
    last=$(sed -n 's/^killed by .*(\([^()]*\.test\.js\))$/\1/p' <<<"${results[$2]}")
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
runTests() {  # preset log [K]
  if [ $withPage -eq 1 ] && [ "$1" = linux ]; then
    local page
    page=$(runPageTests "$2.page" "${3:-}")
    [ -n "$page" ] && { echo "$page"; return; }
  fi
  [ $allTests -eq 1 ] || [ -n "$testPattern" ] || return 0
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
  chosen+=("$k")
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

# Each mutant's result goes into its patch's Result: line, so a run of a few
# ids updates the report of the whole table; a run of them all is the one to
# trust.
run=0 failedRun=0
started=$(date +%s)
for k in "${chosen[@]}"; do
  id=${ids[$k]} file=${files[$k]} patch=$root/${patches[$k]}
  run=$((run + 1))
  scope "$k"
  result=survived by=""
  kept=$work/unchanged-file
  cp "$tree/$file" "$kept"
  if ! out=$(scratchApply "$patch" 2>&1); then
    result=broken by="the patch does not apply to the scratch copy: ${out//$'\n'/ }"
  elif cmp -s "$tree/$file" "$kept"; then  # git apply skipped it
    result=broken by="git apply left $file as it was in the scratch copy"
  else
    for preset in "${presets[@]}"; do
      log=$work/logs/$id-$preset.log
      if ! build "$preset" "$work/logs/$id-$preset-build.log"; then
        result=broken by="does not build under $preset (see logs/$id-$preset-build.log)"
        break
      fi
      failing=$(runTests "$preset" "$log" "$k")
      if [ -n "$failing" ]; then
        result=killed by="$failing"
        [ "$preset" != linux ] && by="$by ($preset)"
        break
      fi
    done
    scratchApply -R "$patch" || true
    if ! cmp -s "$tree/$file" "$kept"; then
      echo "mutate: $id: git apply -R did not undo the patch in the scratch copy; its $file put back" >&2
      cp "$kept" "$tree/$file"
    fi
  fi
  if [ $result = killed ] && [ -n "${equivalents[$k]}" ]; then
    result=flagged by="$by: killed, yet marked equivalent; fix the patch's header"
  elif [ $result = survived ] && [ -n "${equivalents[$k]}" ]; then
    result=equivalent by=${equivalents[$k]}
  fi
  [ $result = killed ] || [ $result = equivalent ] || failedRun=$((failedRun + 1))
  printf 'mutate: %-26s %-10s %s\n' "$id" "$result" "$by"
  results[$k]=$(resultText "$result" "$by")
  setHeaderField "$patch" Result "${results[$k]}"
  [ $generated -eq 0 ] || keepResult "$id" "${results[$k]}"
done
minutes=$(( ($(date +%s) - started + 59) / 60 ))

writeReport "Last run $(date -u '+%Y-%m-%d %H:%M UTC'): $run mutants in $minutes min, builds ${presets[*]}."

echo
echo "mutate: this run: $run mutants in $minutes min, $failedRun not killed"
echo "mutate: table: $summary"
echo "mutate: report in ${report#"$root/"}"
[ $failedRun -eq 0 ]
