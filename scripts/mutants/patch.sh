# A mutant's patch file: a header of fields, one "Name: value" a line, then
# the diff of one file (git apply skips everything before the first
# "diff --git" line). Sourced by scripts/mutate.sh and
# scripts/mutants/convert.sh.
#
#   Mutant:     the id, also the file's name (scripts/mutants/AREA/ID.patch)
#   Subsystem:  host, input, menu, ..., check, survey, files, server, page
#   Tests:      what sees it: a ctest regex, 'all' or 'page' (scope.sh)
#   Breaks:     what a user would notice
#   Equivalent: only for a mutant no player, peer or host can tell from the
#               real code: why
#   Result:     its last result, written by each run: "killed by TEST",
#               "survived", "equivalent", "broken: WHY", "flagged: TEST ..."
#               (killed though marked equivalent) or "not-run"
patchFields=(Mutant Subsystem Tests Breaks Equivalent Result)

readFile() { IFS= read -r -d '' "$1" <"$2" || true; }

# PATCH NAME: the field's value, empty when the header has none.
headerField() {
  sed -n "/^diff --git /q; s/^$2: //p" "$1"
}

# PATCH NAME VALUE: sets the header's field NAME (it must be there), the
# diff untouched.
setHeaderField() {
  local text head line out='' done=0
  readFile text "$1"
  head=${text%%$'\n'diff --git *}
  while IFS= read -r line; do
    if [[ $line == "$2: "* ]]; then
      out+="$2: $3"$'\n'
      done=1
    else
      out+="$line"$'\n'
    fi
  done <<<"$head"
  [ $done -eq 1 ] || return 1
  printf '%s%s' "$out" "${text:$((${#head} + 1))}" >"$1.new" && mv "$1.new" "$1"
}

# ID SUBSYSTEM TESTS BREAKS EQUIVALENT RESULT: the header, a blank line after it.
printHeader() {
  printf 'Mutant: %s\nSubsystem: %s\nTests: %s\nBreaks: %s\n' "$1" "$2" "$3" "$4"
  [ -z "$5" ] || printf 'Equivalent: %s\n' "$5"
  printf 'Result: %s\n\n' "$6"
}

# RESULT DETAIL: the Result: field's text; splitResult undoes it into
# result and detail.
resultText() {
  case $1 in
    killed) echo "killed${2:+ by $2}" ;;
    broken | flagged) echo "$1: $2" ;;
    *) echo "$1" ;;
  esac
}
splitResult() {
  result=${1%%[ :]*} detail=${1#"$result"}
  detail=${detail#" by "} detail=${detail#": "}
}

# PATCH: reads the header into field_Mutant, field_Subsystem, ... (empty when
# missing) and the patched file's path into field_file; field_diffs counts
# the files the diff changes.
readHeader() {
  local line name inHeader=1
  for name in "${patchFields[@]}" file; do printf -v "field_$name" '%s' ''; done
  field_diffs=0
  while IFS= read -r line || [ -n "$line" ]; do
    if [[ $line == 'diff --git a/'* ]]; then
      inHeader=0 field_diffs=$((field_diffs + 1))
      [ -n "$field_file" ] || { field_file=${line#diff --git a/} field_file=${field_file%% b/*}; }
    elif [ $inHeader -eq 1 ] && [[ $line == *': '* ]]; then
      name=${line%%: *}
      [[ " ${patchFields[*]} " == *" $name "* ]] && printf -v "field_$name" '%s' "${line#*: }"
    fi
  done <"$1"
}
