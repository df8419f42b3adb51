#!/usr/bin/env bash
# Every command line that README.md and docs/*.md show, run as written from
# the folder the docs name, its exit status and key lines checked. The lines
# are read from the docs on each run: a line of an indented block, or a
# `quoted` span, that starts as a command does (bash, cmake, ctest, a
# program under build/, a trovelyn- tool, VAR=value before any of these).
# A command that this script does not know runs from the repository's root
# and has to succeed; those that cannot run here are listed below, each with
# its reason. Commands that change files run in a scratch root of their own:
# the build folder linked in, the files they change copied.
# Usage: documented_commands.sh ROOT BUILD VERSION (BUILD is ROOT/build/linux)
set -uo pipefail
root=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
version=$3
work=$build/tests/commands
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Not run here, and why.
excluded() {
  case $1 in
    'bash scripts/test.sh' | 'bash scripts/test.sh linux' | \
      'TROVELYN_README_SCREENSHOT=1 bash scripts/test.sh web' | \
      'cmake --preset linux && cmake --build --preset linux && ctest --preset linux' | \
      'cmake --preset windows && cmake --build --preset windows && ctest --preset windows' | \
      'cmake --build --preset linux && ctest --preset linux' | 'ctest --preset windows -R replay' | \
      'TROVELYN_RENEW_EXPECTED=1 ctest --preset linux -R check')
      echo "the test run itself, or a part of it: it would run this test again" ;;
    'bash scripts/repeat-web.sh [ROUNDS] [--no-wine]')
      echo "the page's tests again, round after round: minutes a round" ;;
    'bash scripts/fuzz.sh [SECONDS] [TARGET...]')
      echo "builds the fuzz preset; the test run's fuzz part runs it (bash scripts/fuzz.sh 60)" ;;
    'bash scripts/bench.sh' | 'bash scripts/bench.sh --page')
      echo "a Release build of its own and 15 to 20 minutes of measuring; the bench. tests run each benchmark once" ;;
    'bash scripts/mutate.sh' | 'bash scripts/mutate.sh --report' | 'bash scripts/mutate.sh ID' | \
      'bash scripts/mutate.sh --generated' | 'bash scripts/mutate.sh --generated --sample 40' | \
      'bash scripts/mutate.sh --generated --report' | 'bash scripts/mutate-page.sh' | \
      'bash scripts/mutate-page.sh numlock mirror')
      echo "runs the tests once a mutant, for hours; --report reads results kept from such runs" ;;
    'build/linux/tools/mutants/trovelyn-mutants --out DIR')
      echo "DIR names a folder of the reader's; the generator's own tests write every patch and apply it" ;;
    'bash scripts/style.sh' | 'bash scripts/style.sh --fix')
      echo "the test run's style part runs the check; --fix rewrites the tree's files in place" ;;
    'bash scripts/run.sh --wine' | 'bash scripts/run.sh --wine [--port N]' | \
      'build/linux/play/trovelyn-replay --wine trovelyn-session.json')
      echo "needs the windows preset's build and Wine; the Wine journeys and the wine.replay. tests play it" ;;
    'trovelyn-web [--port N] [--dir DIR] [--stepped] [--wine] [--game PROGRAM] [--page DIR]' | \
      'trovelyn-replay [--wine] [--game PROGRAM] FILE')
      echo "a synopsis: each of its options is tried by the server's and the replay's own tests" ;;
    *) return 1 ;;
  esac
}

# The command lines, one a line, as the docs show them (a trailing
# comment and repeated blanks dropped).
documented() {
  local doc
  for doc in "$root"/README.md "$root"/docs/*.md; do
    local starts='(bash |cmake --|ctest |build/[a-z]+/[^ `]+ [^ `]|trovelyn-[a-z]+ |[A-Z_]+=[^ `]+ (bash|cmake|ctest) )'
    grep -E "^ {4,}$starts" "$doc" | sed -E 's/^ +//'
    grep -oE "\`$starts[^\`]*\`" "$doc" | tr -d '`'
  done | sed -E 's/ +# .*$//; s/ +/ /g; s/ +$//' | sort -u
}

# A scratch root: the build folder and these of the repository's files.
scratch() {
  local dir=$work/$1
  shift
  mkdir -p "$dir/build"
  ln -s "$build" "$dir/build/linux"
  local file
  for file in "$@"; do
    mkdir -p "$dir/$(dirname "$file")"
    cp -r "$root/$file" "$dir/$file"
  done
  echo "$dir"
}

# Runs the command from the folder; its output in $out, its status in $status.
run_in() {
  local dir=$1 line=$2
  out=$(cd "$dir" && PATH=$build/tools/check:$PATH bash -c "$line" </dev/null 2>&1)
  status=$?
}

expect_line() {
  local line=$1 wanted=$2
  grep -qxF -- "$wanted" <<<"$out" || fail "$line: no line \"$wanted\" in:"$'\n'"$out"
}

# The play page from the command that starts it: its first line names the
# address, and the page is there.
play_page() {
  local line=$1
  local log=$work/run.log
  (cd "$root" && exec setsid bash -c "$line" </dev/null >"$log" 2>&1) &
  local pid=$! address=
  for _ in $(seq 1200); do
    address=$(grep -oE '^Trovelyn is running at http://127\.0\.0\.1:[0-9]+/$' "$log" | grep -oE 'http://[^ ]+')
    [ -n "$address" ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
  done
  if [ -z "$address" ]; then
    fail "$line: no \"Trovelyn is running at\" line:"$'\n'"$(tail -20 "$log")"
  else
    case $line in *--port*) [[ $address == *":$port/" ]] || fail "$line: running at $address" ;; esac
    local page state
    page=$(curl -sf "$address") || fail "$line: $address does not answer"
    grep -q '<title>' <<<"$page" || fail "$line: $address is not the page"
    state=$(curl -sf "${address}api/state") || fail "$line: ${address}api/state does not answer"
    grep -q '"frame"' <<<"$state" || fail "$line: no frame in ${address}api/state: $state"
  fi
  kill -- -"$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# The survey import from the repository's root, as the surveying steps
# show it: the items named get the log's lines, exactly as logged.
survey_import() {
  local line=$1 dir
  dir=$(scratch survey src/catalogue/data)
  printf '3, -2641.3f, -703.831f, -33.1302f, 338.403f\r\n4, 12.5f, -7.25f, 30f, 0f\r\n' >"$dir/coordinates.txt"
  run_in "$dir" "$line"
  [ "$status" = 0 ] || fail "$line: exit $status: $out"
  local csv=$dir/src/catalogue/data/peyotes.csv
  grep -qxF 'Peyote 7,-2641.3,-703.831,-33.1302,338.403,true' "$csv" &&
    grep -qxF 'Peyote 8,12.5,-7.25,30,0,true' "$csv" ||
    fail "$line: peyotes.csv does not hold the two positions:"$'\n'"$(sed -n 8,9p "$csv")"
  diff -q <(sed 8,9d "$root/src/catalogue/data/peyotes.csv") <(sed 8,9d "$csv") >/dev/null ||
    fail "$line: rows other than Peyote 7 and 8 changed"
  diff -rq -x peyotes.csv "$root/src/catalogue/data" "$dir/src/catalogue/data" >/dev/null ||
    fail "$line: files other than peyotes.csv changed"
  rm -rf "$dir"
}

# A session downloaded from the page, replayed from where it was saved.
replay() {
  local line=$1 dir
  dir=$(scratch replay)
  cp "$root/tests/sessions/f5-opens-the-menu-the-canvas-shows-trovelyn-and-its-two-rows.json" \
    "$dir/trovelyn-session.json"
  run_in "$dir" "$line"
  [ "$status" = 0 ] || fail "$line: exit $status: $out"
  grep -qE '^identical: [0-9]+ frames$' <<<"$out" || fail "$line: $out"
}

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
ran=0
while IFS= read -r line; do
  if reason=$(excluded "$line"); then
    echo "not run: $line ($reason)"
    continue
  fi
  echo "run: $line"
  ran=$((ran + 1))
  case $line in
    'bash scripts/run.sh') play_page "$line" ;;
    'bash scripts/run.sh [--port N]') play_page "bash scripts/run.sh --port $port" ;;
    'build/linux/tools/survey/trovelyn-survey import '*) survey_import "$line" ;;
    'build/linux/play/trovelyn-replay trovelyn-session.json') replay "$line" ;;
    'trovelyn-check --version')
      run_in "$root" "$line"
      [ "$status" = 0 ] && [ "$out" = "trovelyn-check $version" ] || fail "$line: exit $status: $out" ;;
    'trovelyn-check <(...)')
      # The shipped file through a pipe reads as the file itself.
      run_in "$root" "trovelyn-check <(cat trovelyn.ini)"
      [ "$status" = 0 ] || fail "$line: exit $status: $out"
      expect_line "$line" "OPEN = VK_F5 -> F5"
      expect_line "$line" "No problems found." ;;
    *)
      run_in "$root" "$line"
      [ "$status" = 0 ] || fail "$line: exit $status:"$'\n'"$out" ;;
  esac
done < <(documented)

[ "$ran" -gt 0 ] || fail "no command line found in the docs"
[ "$failures" = 0 ] || exit 1
