#!/usr/bin/env bash
# Measures what one frame of the plugin costs in each state (native calls,
# the plugin's own instructions under callgrind, the testbed's apart, heap
# allocations) next to a tight loop making the same host calls, and the
# shipped DLL's size, and the play page on both builds; writes BENCHMARKS.md.
# Figures, not tests: it checks only that the loop made the plugin's calls.
# Not part of scripts/test.sh (which builds the benchmarks and runs each once).
#
#   bash scripts/bench.sh [FRAMES]     FRAMES per state, 100 unless given
#   bash scripts/bench.sh --page       only the play page, both builds
#                                      (its section of BENCHMARKS.md is renewed)
#   bash scripts/bench.sh --part NAME  only that part (frames, dll, page, machine;
#                                      repeatable); the other sections are kept
#
# Each section of BENCHMARKS.md is one part of the run (scripts/bench-parts.sh):
# a part that fails is named on stderr and in the summary at the end, its
# section stays as it was, the others are renewed, and the exit status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."
# The parts to renew: all of them unless some are named.
parts=()
while [ $# -gt 0 ]; do
  case $1 in
    --page) parts+=(page); shift ;;
    --part) [ $# -ge 2 ] || { echo "--part needs a name" >&2; exit 2; }; parts+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
[ ${#parts[@]} -gt 0 ] || parts=(frames dll page machine)
for part in "${parts[@]}"; do
  case $part in frames | dll | page | machine) ;; *) echo "no such part: $part" >&2; exit 2 ;; esac
done
bash scripts/setup.sh
source scripts/bench-parts.sh
root=$(pwd)
frames=${1:-100}
mkdir -p build

revision=$(git rev-parse --short HEAD)
git diff --quiet HEAD -- src bench play testbed tests/web ':!bench/history.md' ||
  revision="$revision (with uncommitted changes)"
# A section's last line: the sources it was measured on, and the day.
measured_on() {
  echo "Measured on the sources of $revision, $(date -u +%Y-%m-%d)."
  echo
}

# The play page in real time in headless Chromium, the session at 8 hours,
# and a session's replays, on the Linux build and on the real trovelyn.asi
# under Wine (when mingw-w64 is there): the figures as a section of
# BENCHMARKS.md, on stdout.
page_section() {
  local session=tests/sessions/the-readme-screenshot-spaceship-parts-listed-their-blips-on-the-map.json
  local hosts=(linux) host start end unmeasured
  echo "=== bench: the play page (linux)" >&2
  : >build/bench-page.log
  { cmake --preset linux && cmake --build --preset linux -j4 --target trovelyn-web trovelyn-replay trovelyn-game; } \
    >>build/bench-page.log 2>&1 || { tail -40 build/bench-page.log >&2; return 1; }
  if command -v x86_64-w64-mingw32-g++-win32 >/dev/null 2>&1; then
    echo "=== bench: the play page (wine)" >&2
    { cmake --preset windows && cmake --build --preset windows -j4 --target trovelyn trovelyn-game; } \
      >>build/bench-page.log 2>&1 || { tail -40 build/bench-page.log >&2; return 1; }
    source scripts/wine-env.sh
    wine_ready
    hosts+=(wine)
  fi
  mkdir -p build/bench-page
  for host in "${hosts[@]}"; do
    (cd tests/web && TROVELYN_WEB="$root/build/linux/play/trovelyn-web" \
      TROVELYN_WEB_WINE=$([ "$host" = wine ] && echo 1 || echo 0) node bench-page.js) >"build/bench-page/$host.txt" ||
      return 1
    # A figure that could not be measured fails the part, rather than stand in the table.
    unmeasured=$(awk 'NF < 3 || / (NaN|undefined|null) / { print $1 }' "build/bench-page/$host.txt" | paste -sd' ')
    if [ -n "$unmeasured" ]; then
      echo "=== bench: the play page ($host): not measured: $unmeasured" >&2
      return 1
    fi
    : >"build/bench-page/$host.replay"
    for run in 1 2 3; do
      start=$(date +%s.%N)
      build/linux/play/trovelyn-replay $([ "$host" = wine ] && echo --wine) "$session" >>"build/bench-page/$host.replay"
      end=$(date +%s.%N)
      echo "seconds $(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }') $(cut -d' ' -f1 /proc/loadavg)" \
        >>"build/bench-page/$host.replay"
    done
  done
  # A figure of bench-page.js (a line "name value load", the value perhaps of
  # several words), bare; and with its unit and the load average it was measured at.
  pfact() { awk -v key="$2" '$1 == key { $1 = ""; $NF = ""; print substr($0, 2, length($0) - 2) }' "build/bench-page/$1.txt"; }
  pcell() { echo "$(pfact "$1" "$2")${3:-} ($(awk -v key="$2" '$1 == key { print $NF }' "build/bench-page/$1.txt"))"; }
  # A figure in bytes (per) in KB, or in MB from 1 MB on.
  kb() {
    awk -v key="$2" -v per="$3" '$1 == key {
      if ($2 >= 1048576) printf "%.1f M%s (%s)", $2 / 1048576, per, $3; else printf "%.1f K%s (%s)", $2 / 1024, per, $3 }' \
      "build/bench-page/$1.txt"
  }
  # The longest wait for a new frame, and the frames it brought.
  gap() {
    awk -v ms="$2_gap_ms" -v n="$2_gap_frames" '$1 == ms { t = $2 } $1 == n { f = $2; l = $3 }
      END { printf "%s ms, %s frames (%s)", t, f, l }' "build/bench-page/$1.txt"
  }
  # The fastest of the three runs.
  replayed() { awk '/^identical:/ { n = $2 } $1 == "seconds" && (s == "" || $2 < s) { s = $2; l = $3 } END { printf "%d frames in %.2f s: %.0f (%s)", n, s, n / s, l }' "build/bench-page/$1.replay"; }
  local words=([0]="Linux build" [1]="trovelyn.asi under Wine")
  local client
  client=$(pfact linux client)
  echo "## The play page, both builds"
  echo
  echo "The play page against the real server in real time (\`tests/web/bench-page.js\`: headless Chromium"
  echo "driven by Playwright, \`trovelyn-web\` without \`--stepped\`, the shipped trovelyn.ini), and a session"
  echo "replayed in stepped time (\`trovelyn-replay\`), on the Linux build and on the shipped \`trovelyn.asi\`"
  echo "under Wine. Wall-clock figures on a shared machine with $(nproc) cores: each is followed by the"
  echo "load average (over a minute) when it was measured, and they move with it."
  echo
  echo "| Build | Key to the frame that shows it, p50 | p95 | Slowest of $(pfact linux key_samples) | Frames per second, item list open ($(pfact linux list_lines) lines) | Replay, frames per second |"
  echo "|---|---:|---:|---:|---:|---:|"
  for k in "${!hosts[@]}"; do
    host=${hosts[$k]}
    echo "| ${words[$k]} | $(pcell "$host" key_p50_ms " ms") | $(pcell "$host" key_p95_ms " ms") | $(pcell "$host" key_max_ms " ms") | $(pcell "$host" fps) | $(replayed "$host") |"
  done
  echo
  echo "- **Key to the frame that shows it**: from a key-down's event on the page (its \`timeStamp\`) to the"
  echo "  arrival, on the page, of the first frame on the tab's WebSocket whose highlighted row has moved:"
  echo "  Down pressed $(pfact linux key_samples) times in the $(pfact linux list_title) list, each 250 to 450 ms after the last, so the"
  if [ "$client" = page ]; then
    echo "  presses fall anywhere in a frame. The page's own key handling and its own WebSocket."
  else
    echo "  presses fall anywhere in a frame. The page on these sources does not yet hold a WebSocket, so a"
    echo "  client of the benchmark's own, inside a document of the server's, sends the page's key events"
    echo "  as the page would (\`tests/web/support/bench-probe.js\`): the server's and the game's time."
  fi
  echo "  In real time a key does not wait for the next beat: the frame that delivers it to the plugin"
  echo "  runs as soon as the key is with the game, and the beat goes on from there."
  echo "- **Frames per second**: new frame numbers in real time with the list open, asked for over a"
  echo "  WebSocket every 4 ms; the median of three windows of 4 s."
  echo "- **Replay**: \`$session\`,"
  echo "  the longest journey (a list open at 1080p), every frame compared, the fastest of three runs;"
  echo "  the Wine figure includes starting the Wine process."
  echo
  echo "| Build | WebSocket, root menu idle | WebSocket, item list scrolling | Page's load event | First paint |"
  echo "|---|---:|---:|---:|---:|"
  for k in "${!hosts[@]}"; do
    host=${hosts[$k]}
    echo "| ${words[$k]} | $(pcell "$host" idle_menu_bps " B/s") | $(kb "$host" scrolling_bps B/s) | $(pcell "$host" load_ms " ms") | $(pcell "$host" paint_ms " ms") |"
  done
  echo
  echo "- **WebSocket**: the bytes of the messages one tab receives, after the whole state it gets first;"
  echo "  the median of three windows of 4 s. Scrolling: Down held, repeating 30 times a second, so the"
  echo "  list moves every 150 ms."
  echo "- **The page's load**: at 1280x800 on loopback, the medians of five loads."
  echo
  echo "| Build | Session, bytes per hour: menus closed | list scrolling | Bytes per move of the highlight | At 8 hours, menus closed | Stepped frames per second | Server's resident size: before / after 8 hours / after the downloads |"
  echo "|---|---:|---:|---:|---:|---:|---:|"
  for k in "${!hosts[@]}"; do
    host=${hosts[$k]}
    echo "| ${words[$k]} | $(kb "$host" session_per_hour B) | $(kb "$host" scrolling_session_per_hour B) | $(kb "$host" session_per_move B) | $(kb "$host" session_bytes B) | $(pcell "$host" stepped_fps) | $(pfact "$host" resident_before_kb) / $(pfact "$host" resident_after_kb) / $(pcell "$host" resident_downloaded_kb " KB") |"
  done
  echo
  echo "| Build | Download of the 8 hours, median | Frames per second: quiet | while downloading | Longest wait for a new frame: quiet | while downloading |"
  echo "|---|---:|---:|---:|---:|---:|"
  for k in "${!hosts[@]}"; do
    host=${hosts[$k]}
    echo "| ${words[$k]} | $(pcell "$host" download_ms " ms") | $(pcell "$host" quiet_fps) | $(pcell "$host" download_fps) | $(gap "$host" quiet) | $(gap "$host" download) |"
  done
  echo
  echo "- **Session**: the size of \`GET /api/session\`. Menus closed: on a fresh server, the list opened"
  echo "  and closed, then 8 hours of frames stepped with \`POST /api/step {\"ms\": 600000}\` while the"
  echo "  real-time server is paused (the same frames of 16 and 17 ms as \`--stepped\`), at 3 bytes a frame."
  echo "  List scrolling: its growth over the scrolling windows above, per hour and per move of the"
  echo "  highlight (each move records the frame's lines and native calls whole). Stepped frames per"
  echo "  second: how fast those 8 hours were made."
  echo "- **Resident size**: the server's \`VmRSS\`, before and after the 8 hours, and after the downloads."
  echo "- **Download**: \`GET /api/session\` at 8 hours, whole, from Node on loopback, over and over for"
  echo "  4 s ($(pfact linux downloads) times on the Linux build) in real time with the list open again, while a"
  echo "  WebSocket client inside Chromium asks for the state every 4 ms: the frames per second it saw"
  echo "  then, and the longest wait between two new frame numbers, beside the same over 4 s without"
  echo "  downloads just before. The frames that the longest wait brought tell a late game (one frame)"
  echo "  from a late answer or a starved client (about one frame for every 16.7 ms of the wait)."
  echo
  measured_on
}

# What a frame costs in each state, under callgrind beside the tight loop:
# the top of BENCHMARKS.md.
frames_section() {
  local states=(closed root teleport blips list720 list1080 log)
  local out state dump k s pf lf plugin called loop testbed loopTestbed allocations names
  echo "=== bench: build (frame_costs)" >&2
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG -g" >build/bench.log 2>&1 || { tail -20 build/bench.log >&2; return 1; }
  cmake --build build/bench -j4 --target frame_costs >>build/bench.log 2>&1 || { tail -40 build/bench.log >&2; return 1; }

  out=build/bench/figures
  rm -rf "$out"
  mkdir -p "$out" build/bench/tmp
  for state in "${states[@]}"; do
    echo "=== bench: $state" >&2
    if ! TMPDIR=$root/build/bench/tmp valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$state.cg" \
        build/bench/bench/frame_costs "$state" "$frames" >"$out/$state.txt" 2>"$out/$state.log"; then
      cat "$out/$state.log" >&2
      return 1
    fi
    # Numbered files are the dumps the program asked for; the last one, at exit, measures nothing.
    for dump in "$out/$state.cg".*; do
      awk -v root="$root" -f bench/split_costs.awk "$dump" "$dump"
    done >"$out/$state.split"
  done

  # One figure of a state: key from the program's own report.
  fact() { awk -v key="$2" '$1 == key { print $2 }' "$out/$1.txt"; }
  # Sum of one column over a state's dumps with the given label.
  column() { awk -v label="$2" -v col="$3" '$1 == label { sum += $col } END { printf "%.0f", sum }' "$out/$1.split"; }
  per() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", a / b }'; }
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

  names=(
    [0]="menus closed" [1]="root menu" [2]="teleport menu" [3]="blip menu"
    [4]="largest item list, 1280x720" [5]="largest item list, 1920x1080" [6]="frame that writes a log line"
  )

  echo "# Benchmarks"
  echo
  echo "What one frame of the plugin costs, written by \`bash scripts/bench.sh\` (do not edit by hand;"
  echo "the history at the end comes from \`bench/history.md\`). Steady frames: each state is entered,"
  echo "run for 50 frames, then measured over $frames frames and averaged; the log line's frame is"
  echo "measured on its own, ten times (one tap of the log key each). Every state has the position"
  echo "log switched on, so each frame's poll goes as far as the key test. Each section is renewed"
  echo "by its own part of the run: one that fails keeps the last run's figures, and each section"
  echo "ends with the sources it was measured on."
  echo
  echo "| State | Lines drawn | Native calls | Host calls | Plugin instructions | Runtime called by the plugin | Tight loop instructions | Plugin / loop | Testbed instructions (plugin run / loop run) | Heap allocations |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  for k in "${!states[@]}"; do
    s=${states[$k]}
    pf=$(fact "$s" plugin_frames)
    lf=$(fact "$s" loop_frames)
    plugin=$(per "$(column "$s" plugin 2)" "$pf")
    called=$(per "$(column "$s" plugin 3)" "$pf")
    loop=$(per "$(column "$s" loop 4)" "$lf")
    testbed=$(per "$(($(column "$s" plugin 4) + $(column "$s" plugin 5) + $(column "$s" plugin 6)))" "$pf")
    loopTestbed=$(per "$(($(column "$s" loop 5) + $(column "$s" loop 6)))" "$lf")
    allocations=$(awk -v a="$(fact "$s" allocations)" -v b="$pf" 'BEGIN { printf "%g", a / b }')
    echo "| ${names[$k]} | $(fact "$s" lines) | $(fact "$s" natives_per_frame) | $(fact "$s" host_calls_per_frame) | $plugin | $called | $loop | $(ratio "$plugin" "$loop") | $testbed / $loopTestbed | $allocations |"
  done
  echo
  echo "All figures are per frame."
  echo
  echo "- **Native calls**: natives the plugin called, from the testbed's trace. **Host calls**: calls of"
  echo "  the host's functions (per native its init, one push per argument and the call; and scriptWait)."
  echo "- **Plugin instructions**: instructions executed in the plugin's own functions (those compiled"
  echo "  from \`src/\`, with everything inlined into them), counted by callgrind. The host functions the"
  echo "  plugin calls are the testbed's, so they are not in it."
  echo "- **Runtime called by the plugin**: instructions spent inside C and C++ library functions that"
  echo "  the plugin's functions called (the log line's file open, write and close)."
  echo "- **Tight loop**: the same frame's host calls made again by \`bench/frame_costs.cpp\` with no"
  echo "  plugin logic: each text line's ten (or nine) calls straight through, other natives one by"
  echo "  one, the hashes and arguments read from a table recorded from the plugin's frame. Before it is"
  echo "  measured, its trace is checked against the plugin's: same natives, same order, same"
  echo "  arguments and texts. Its figure is its own code's instructions, counted as the plugin's are."
  echo "- **Testbed instructions**: everything else in the measured frames: the testbed (the stand-in"
  echo "  host functions, the frame loop), the thread hand-over to the script and back, and library"
  echo "  code the testbed calls. Its trace is off while measuring. Nearly the same in both runs, as it"
  echo "  should be when the loop makes the same calls; it may differ by a few instructions from one"
  echo "  run to the next, with the timing of the hand-over between the threads. The plugin's and the"
  echo "  loop's figures do not."
  echo "- **Heap allocations**: calls of malloc, calloc and realloc on the script's side (operator new"
  echo "  goes through malloc)."
  echo
  echo "How to redo it by hand: build \`frame_costs\` (\`cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release"
  echo "-DCMAKE_CXX_FLAGS_RELEASE='-O3 -DNDEBUG -g'\`, target \`frame_costs\`), run"
  echo "\`valgrind --tool=callgrind --instr-atstart=no build/bench/bench/frame_costs STATE\` (it zeroes the"
  echo "counts and dumps them around the measured frames with callgrind's client requests: dump"
  echo "\`plugin\`, then dump \`loop\`), and split each dump by source file with"
  echo "\`awk -v root=\$PWD -f bench/split_costs.awk DUMP DUMP\`; \`callgrind_annotate --inclusive=no DUMP\`"
  echo "shows the same dump by function."
  echo
  measured_on
}

# The shipped DLL's size, section by section.
dll_section() {
  local dll=""
  if command -v x86_64-w64-mingw32-g++-win32 >/dev/null 2>&1; then
    echo "=== bench: windows DLL" >&2
    { cmake --preset windows && cmake --build --preset windows -j4 --target trovelyn; } >build/bench-dll.log 2>&1 ||
      { tail -40 build/bench-dll.log >&2; return 1; }
    dll=build/windows/trovelyn.asi
  fi
  echo "## The shipped DLL"
  echo
  if [ -n "$dll" ]; then
    echo "\`build/windows/trovelyn.asi\` (preset \`windows\`, Release, statically linked): **$(stat -c %s "$dll") bytes**."
    echo
    echo "| Section | Bytes |"
    echo "|---|---:|"
    x86_64-w64-mingw32-objdump -h "$dll" | awk '$1 ~ /^[0-9]+$/ { print $2, $3 }' |
      while read -r section size; do echo "| $section | $((16#$size)) |"; done
  else
    echo "Not measured: mingw-w64 is not installed."
  fi
  echo
  [ -z "$dll" ] || measured_on
}

# The machine and the tools.
machine_section() {
  echo "## Measured with"
  echo
  echo "- Machine: $(uname -srm), $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
  echo "- Linux build: $(g++ --version | head -1), -O3 -g"
  echo "- $(valgrind --version)"
  if command -v x86_64-w64-mingw32-g++-win32 >/dev/null 2>&1; then
    echo "- DLL: $(x86_64-w64-mingw32-g++-win32 --version | head -1)"
  fi
  echo "- The plugin's instructions are those of the Linux build of the same sources: the same compiler"
  echo "  family and optimisation as the DLL, another calling convention."
  echo
}

bench_begin build/bench-sections
# Renews a part that was asked for, keeps the section of one that was not: NAME HEADING FUNCTION.
part() {
  if [[ " ${parts[*]} " == *" $1 "* ]]; then bench_part "$1" "$2" "$3"; else bench_keep "$1" "$2"; fi
}
part frames "# Benchmarks" frames_section
part dll "## The shipped DLL" dll_section
part page "## The play page, both builds" page_section
part machine "## Measured with" machine_section
bench_part history "## History" cat bench/history.md
bench_merge BENCHMARKS.md
echo "=== bench: BENCHMARKS.md written"
bench_summary
