#!/usr/bin/env bash
# Turns entries of the old shell table into patch files, one a mutant, in
# scripts/mutants/AREA/ID.patch. Re-runnable: run it again for the entries a
# big edit (a reformat, a move) broke, against the revision they were
# written for.
#
#   bash scripts/mutants/convert.sh [--source REV] [--results REPORT] TABLE... [-- ID...]
#
# TABLE is a table file, or REV:PATH to read one from git; its name without
# .sh is the area (plugin, tools, server, http, game, page). Each entry reads
#   m ID SUBSYSTEM FILE ORIGINAL REPLACEMENT WHAT-IT-BREAKS
#   eq ID WHY        (the mutant ID is equivalent: why)
# FILE is read as it was at REV (default HEAD); ORIGINAL is replaced once by
# REPLACEMENT; both versions are formatted as the tree is (clang-format-14
# for C++, Prettier for the page's and the tests' JavaScript) and the patch
# is the diff of the two, 3 lines of context (an edit that the formatter
# reflows is said, and kept so). Should formatting the mutant reach past
# the edit (more hunks) or fail, the replacement is made in the formatted
# file as written instead; when neither works the entry is named and its
# patch, if any, left as it is (fix it by hand).
#
# A patch that is there already keeps its Result: line; a new one takes its
# result from REPORT (rows as scripts/mutate.sh --report writes them), else
# not-run. Only files that change are written. At the end every patch made
# is checked with git apply --check against the working tree. The exit
# status is 1 when any entry was named.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
source scripts/mutants/scope.sh
source scripts/mutants/patch.sh

source=HEAD resultsFrom='' tables=() only=()
while [ $# -gt 0 ]; do
  case $1 in
    --source) source=$2; shift 2 ;;
    --results) resultsFrom=$2; shift 2 ;;
    --) shift; only=("$@"); break ;;
    -h | --help) sed -n '2,26p' "$0"; exit 0 ;;
    -*) echo "convert: unknown option $1" >&2; exit 2 ;;
    *) tables+=("$1"); shift ;;
  esac
done
[ ${#tables[@]} -gt 0 ] || { echo "convert: name at least one table" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prettier=$root/tests/web/node_modules/.bin/prettier

# Results carried from a report: id -> "result<US>detail".
declare -A carried=()
if [ -n "$resultsFrom" ]; then
  while IFS='|' read -r _ id _ _ _ result detail _; do
    id=${id// /} result=${result// /}
    detail=${detail# } detail=${detail% }
    [ -n "$id" ] && carried[$id]="$result"$'\x1f'"$detail"
  done < <(grep -E '^\| [a-z0-9-]+ \|' "$resultsFrom")
fi

# FILE: formats standard input as the tree does for FILE.
format() {
  case $1 in
    *.cpp | *.h) clang-format-14 --assume-filename="$1" ;;
    play/page/*.js | tests/web/*.js | tests/web/*/*.js) "$prettier" --log-level warn --stdin-filepath "$1" ;;
    *) cat ;;
  esac
}

# Lines removed and added by a unified diff, and its hunks: "-N +N @N".
diffSize() {
  awk '/^(---|\+\+\+) / { next } /^-/ { r++ } /^\+/ { a++ } /^@@/ { h++ }
    END { printf "%d %d %d\n", r, a, h }' "$1"
}

# FROM TO FILE OUT: the diff of FROM to TO with FILE's paths.
fileDiff() {
  { echo "diff --git a/$3 b/$3"; diff -U3 --label "a/$3" --label "b/$3" "$1" "$2"; } >"$4"
}

named=0
name() {  # ID MESSAGE
  echo "convert: $1: $2" >&2
  named=1
}

ids=() subsystems=() files=() froms=() tos=() breaks=() areas=()
declare -A equivalent=()
m() { ids+=("$1"); subsystems+=("$2"); files+=("$3"); froms+=("$4"); tos+=("$5"); breaks+=("$6"); areas+=("$area"); }
eq() { equivalent[$1]=$2; }
for table in "${tables[@]}"; do
  area=$(basename "${table#*:}" .sh)
  if [[ $table == *:* ]]; then
    git show "$table" >"$scratch/table.sh" || exit 2
    # shellcheck source=/dev/null
    source "$scratch/table.sh"
  else
    # shellcheck source=/dev/null
    source "$table"
  fi
done

made=()
for k in "${!ids[@]}"; do
  id=${ids[$k]} file=${files[$k]} from=${froms[$k]} to=${tos[$k]}
  if [ ${#only[@]} -gt 0 ] && [[ " ${only[*]} " != *" $id "* ]]; then continue; fi
  patch=scripts/mutants/${areas[$k]}/$id.patch
  if ! git show "$source:$file" >"$scratch/o" 2>/dev/null; then
    name "$id" "$file is not in $source"
    continue
  fi
  readFile original "$scratch/o"
  stripped=${original//"$from"/}
  n=$(((${#original} - ${#stripped}) / ${#from}))
  if [ "$n" -ne 1 ]; then
    name "$id" "the original text is found $n times in $file at $source, not once"
    continue
  fi
  printf '%s' "${original/"$from"/"$to"}" >"$scratch/m"
  fileDiff "$scratch/o" "$scratch/m" "$file" "$scratch/raw.diff"

  # The formatted original, once a file.
  key=${file//\//%}
  if [ ! -f "$scratch/$key.fo" ]; then
    format "$file" <"$scratch/o" >"$scratch/$key.fo" || {
      name "$id" "$file at $source does not format"
      rm -f "$scratch/$key.fo"
      continue
    }
  fi
  cp "$scratch/$key.fo" "$scratch/fo"
  if [ -f "$file" ] && ! cmp -s "$scratch/fo" "$file"; then
    name "$id" "$file formatted at $source is not the file in the tree (the patch may still apply, see below)"
  fi
  # The formatted mutant, unless formatting it reaches past the edit.
  how=formatted
  if ! format "$file" <"$scratch/m" >"$scratch/fm" 2>"$scratch/err"; then
    how="as written (the mutant does not format: $(head -1 "$scratch/err"))"
  else
    fileDiff "$scratch/fo" "$scratch/fm" "$file" "$scratch/patch.diff"
    read -r rawRemoved rawAdded rawHunks < <(diffSize "$scratch/raw.diff")
    read -r removed added hunks < <(diffSize "$scratch/patch.diff")
    if [ "$hunks" -gt "$rawHunks" ]; then
      how="as written (formatting it makes $hunks hunks, the edit $rawHunks)"
    elif [ "$removed" -gt "$rawRemoved" ] || [ "$added" -gt "$rawAdded" ]; then
      echo "convert: $id: formatting reflows the edit: $removed-/$added+ lines, as written $rawRemoved-/$rawAdded+"
    fi
  fi
  if [ "$how" != formatted ]; then
    readFile formatted "$scratch/fo"
    stripped=${formatted//"$from"/}
    if [ ${#stripped} -ne $((${#formatted} - ${#from})) ]; then
      name "$id" "$how, and the original text is not found once in the formatted file: fix $patch by hand"
      continue
    fi
    printf '%s' "${formatted/"$from"/"$to"}" >"$scratch/fm"
    fileDiff "$scratch/fo" "$scratch/fm" "$file" "$scratch/patch.diff"
    echo "convert: $id: $how" >&2
  fi
  if cmp -s "$scratch/fo" "$scratch/fm"; then
    name "$id" "the mutant is the original once formatted"
    continue
  fi

  if [ -f "$patch" ]; then
    result=$(headerField "$patch" Result)
  elif [ -n "${carried[$id]:-}" ]; then
    result=$(resultText "${carried[$id]%%$'\x1f'*}" "${carried[$id]#*$'\x1f'}")
  else
    result=not-run
  fi
  {
    printHeader "$id" "${subsystems[$k]}" "$(testsFor "${subsystems[$k]}")" "${breaks[$k]//$'\n'/ }" \
      "${equivalent[$id]:-}" "${result:-not-run}"
    cat "$scratch/patch.diff"
  } >"$scratch/new.patch"
  mkdir -p "$(dirname "$patch")"
  cmp -s "$scratch/new.patch" "$patch" || cp "$scratch/new.patch" "$patch"
  made+=("$patch")
done

for id in "${!equivalent[@]}"; do
  [[ " ${ids[*]} " == *" $id "* ]] || name "$id" "marked equivalent, but there is no such mutant"
done
for patch in "${made[@]}"; do
  out=$(git apply --check "$patch" 2>&1) || name "$(basename "$patch" .patch)" "does not apply: $out"
done
echo "convert: ${#made[@]} patches made from ${#ids[@]} entries"
exit $named
