# Sourced by the scripts: configures and builds a preset, saying what it does
# when there is something to do and nothing when there is not. The whole
# output of cmake and ninja goes to a log; what is shown is ninja's own
# progress ([n/m] lines: on a terminal one line that moves, otherwise the
# first, the last and one every tenth of the way, so that CI's log stays
# short), and on a failure the log's last 40 lines.
#
#   configure_preset PRESET LOG
#   build_preset PRESET LOG [TARGET...]      no TARGET: the preset's own

# cmake --preset PRESET; announced only the first time, for a new build folder.
configure_preset() {
  local preset=$1 log=$2
  mkdir -p "$(dirname "$log")"
  [ -f "build/$preset/CMakeCache.txt" ] || echo "=== $preset: configuring build/$preset"
  if ! cmake --preset "$preset" >"$log" 2>&1; then
    tail -40 "$log"
    echo "=== $preset: configure failed (the whole output: $log)"
    return 1
  fi
}

build_preset() {
  local preset=$1 log=$2
  shift 2
  local what=${*:-everything}
  local args=()
  [ $# -gt 0 ] && args=(--target "$@")
  local tty=false
  [ -t 1 ] && tty=true
  cmake --build --preset "$preset" "${args[@]}" 2>&1 | tee -a "$log" | show_progress "$preset" "$what" $tty
  local code=${PIPESTATUS[0]}
  if [ "$code" -ne 0 ]; then
    tail -40 "$log"
    echo "=== $preset: build of $what failed (the whole output: $log)"
    return 1
  fi
}

# Reads ninja's output; prints a heading at the first step that builds
# something and then the progress lines. Steps numbered 0 (ninja checking the
# globbed source folders, or cmake re-run) build nothing and are not shown.
show_progress() {
  local preset=$1 what=$2 tty=$3 line done total shown=-1 started=false
  local width=${COLUMNS:-$(tput cols 2>/dev/null || echo 100)}
  while IFS= read -r line; do
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    done=${BASH_REMATCH[1]}
    total=${BASH_REMATCH[2]}
    [ "$done" -eq 0 ] && continue
    if ! $started; then
      echo "=== $preset: building $what ($total steps)"
      started=true
    fi
    if $tty; then
      printf '\r\033[K%s' "${line:0:$((width - 1))}"
    elif [ "$done" -eq 1 ] || [ "$done" -eq "$total" ] || [ $((done * 10 / total)) -gt "$shown" ]; then
      echo "$line"
      shown=$((done * 10 / total))
    fi
  done
  if $started && $tty; then echo; fi
  return 0
}
