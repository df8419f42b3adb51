# Sourced by scripts/bench.sh: BENCHMARKS.md is a row of sections, each
# written by one part of the run. A part that fails leaves its section as the
# last run that got through it wrote it, and the others are renewed all the
# same; the file is written under another name and renamed into place.
#
#   bench_begin DIR                    new sections go to DIR (emptied)
#   bench_part NAME HEADING COMMAND... runs COMMAND: its output is the section,
#                                      which starts with the line HEADING
#   bench_keep NAME HEADING            the section stays as it is (not run)
#   bench_merge FILE                   FILE made anew from the sections, in order
#   bench_summary                      what each part did; fails if one did

bench_begin() {
  bench_dir=$1
  rm -rf "$bench_dir"
  mkdir -p "$bench_dir"
  bench_names=()
  bench_headings=()
  bench_results=()
}

bench_part() {
  local name=$1 heading=$2 code errexit=false first
  shift 2
  case $- in *e*) errexit=true ;; esac
  # In a subshell of its own, outside any condition, so that errexit holds
  # in the part: any command of it that fails fails the part.
  set +e
  (set -e; "$@") >"$bench_dir/$name.md"
  code=$?
  $errexit && set -e
  first=$(head -1 "$bench_dir/$name.md")
  bench_names+=("$name")
  bench_headings+=("$heading")
  if [ "$code" -eq 0 ] && [ "$first" = "$heading" ]; then
    bench_results+=(renewed)
    return 0
  fi
  rm -f "$bench_dir/$name.md"
  bench_results+=(failed)
  if [ "$code" -eq 0 ]; then
    echo "=== bench: $name FAILED: its section did not start with \"$heading\"; the old one is kept" >&2
  else
    echo "=== bench: $name FAILED (exit status $code); its old section is kept" >&2
  fi
  return 0
}

bench_keep() {
  bench_names+=("$1")
  bench_headings+=("$2")
  bench_results+=(kept)
}

# A section of FILE: from its heading to the next heading of level 1 or 2.
bench_old_section() {
  [ -f "$1" ] || return 0
  awk -v heading="$2" 'found && /^##? / { exit } $0 == heading { found = 1 } found { print }' "$1"
}

bench_merge() {
  local file=$1 k old
  {
    for k in "${!bench_names[@]}"; do
      if [ "${bench_results[$k]}" = renewed ]; then
        cat "$bench_dir/${bench_names[$k]}.md"
        continue
      fi
      old=$bench_dir/${bench_names[$k]}.old
      bench_old_section "$file" "${bench_headings[$k]}" >"$old"
      if [ -s "$old" ]; then
        cat "$old"
      else
        printf '%s\n\nNot measured yet: the part of `scripts/bench.sh` that writes it has not got through.\n\n' \
          "${bench_headings[$k]}"
      fi
    done
  } >"$file.new"
  mv "$file.new" "$file"
}

bench_summary() {
  local k failed=()
  echo "=== bench: summary"
  for k in "${!bench_names[@]}"; do
    case ${bench_results[$k]} in
      renewed) echo "  ${bench_names[$k]}: renewed" ;;
      kept) echo "  ${bench_names[$k]}: not run, kept as it was" ;;
      failed)
        echo "  ${bench_names[$k]}: FAILED, kept as it was"
        failed+=("${bench_names[$k]}")
        ;;
    esac
  done
  [ ${#failed[@]} -eq 0 ] && return 0
  echo "=== bench: failed: ${failed[*]} (their sections in BENCHMARKS.md are the last run's)" >&2
  return 1
}
