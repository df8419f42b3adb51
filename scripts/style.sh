#!/usr/bin/env bash
# The tree's one format and naming rule, checked (the test run does this) or
# applied:
#
#   bash scripts/style.sh          check: clang-format-14 over the C++, Prettier
#                                  over the page's and the tests' JavaScript,
#                                  clang-tidy-14's naming rule over the Linux build
#   bash scripts/style.sh --fix    format every file in place (names are fixed by hand)
#
# The naming check reads build/linux/compile_commands.json: configure the linux
# preset first. Each check prints its result line; the exit status is 1 when
# any fails.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
fix=0
[ "${1:-}" = --fix ] && fix=1

mapfile -t cpp < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
mapfile -t js < <(git ls-files --cached --others --exclude-standard 'play/page/*.js' 'tests/web/*.js' 'tests/web/**/*.js')
prettier=$root/tests/web/node_modules/.bin/prettier
[ -x "$prettier" ] || { echo "style: Prettier is not installed: run bash scripts/setup.sh" >&2; exit 1; }

if [ $fix -eq 1 ]; then
  clang-format-14 -i "${cpp[@]}"
  "$prettier" --log-level warn --write "${js[@]}"
  exit
fi

status=0
result() {  # NAME OUTPUT CODE [HINT]
  if [ "$3" -eq 0 ]; then
    echo "style: $1: passed"
  else
    printf '%s\n' "$2" | head -40
    echo "style: $1: FAILED${4:+ ($4)}"
    status=1
  fi
}

out=$(clang-format-14 --dry-run --Werror "${cpp[@]}" 2>&1)
result "C++ format (${#cpp[@]} files)" "$out" $? "bash scripts/style.sh --fix formats them"

out=$("$prettier" --check --log-level warn "${js[@]}" 2>&1)
result "JavaScript format (${#js[@]} files)" "$out" $? "bash scripts/style.sh --fix formats them"

db=build/linux/compile_commands.json
if [ -f "$db" ]; then
  out=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | sort -u |
    xargs -P "$(nproc)" -n 4 clang-tidy-14 -p build/linux --quiet --checks='-*,readability-identifier-naming' \
      --header-filter="^$root/(src|testbed|tools|play|tests|bench|fuzz)/" 2>/dev/null |
    grep -A2 '\[readability-identifier-naming\]')
  [ -z "$out" ]
  result "C++ names (.clang-tidy)" "$out" $?
else
  result "C++ names" "style: $db is missing: cmake --preset linux" 1
fi
exit $status
