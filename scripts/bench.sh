#!/usr/bin/env bash
# Measures what one frame of the plugin costs in each state (native calls,
# the plugin's own instructions under callgrind, the testbed's apart, heap
# allocations) next to a tight loop making the same host calls, and the
# shipped DLL's size; writes BENCHMARKS.md. Figures, not tests: it checks
# only that the loop made the plugin's calls. Not part of scripts/test.sh.
#
#   bash scripts/bench.sh [FRAMES]     FRAMES per state, 100 unless given
#   bash scripts/bench.sh --page       only the play page's game, both builds
#                                      (its section of BENCHMARKS.md is renewed)
set -euo pipefail
cd "$(dirname "$0")/.."
page_only=false
[ "${1:-}" = --page ] && { page_only=true; shift; }
bash scripts/setup.sh bench
root=$(pwd)
frames=${1:-100}

# The play page's game in real time and its replays, on the Linux build and
# on the real trovelyn.asi under Wine (when mingw-w64 is there): the figures
# as a section of BENCHMARKS.md, on stdout.
page_section() {
  local session=tests/sessions/the-readme-screenshot-spaceship-parts-listed-their-blips-on-the-map.json
  local hosts=(linux) host dir start end
  echo "=== bench: the play page's game (linux)" >&2
  { cmake --preset linux && cmake --build --preset linux --target page_game trovelyn-replay trovelyn-game; } \
    >>build/bench-page.log 2>&1 || { tail -40 build/bench-page.log >&2; return 1; }
  if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
    echo "=== bench: the play page's game (wine)" >&2
    { cmake --preset windows && cmake --build --preset windows --target trovelyn trovelyn-game; } \
      >>build/bench-page.log 2>&1 || { tail -40 build/bench-page.log >&2; return 1; }
    source scripts/wine-env.sh
    wine_ready
    hosts+=(wine)
  fi
  mkdir -p build/bench-page
  for host in "${hosts[@]}"; do
    dir=$(mktemp -d)
    cp trovelyn.ini "$dir/"
    (cd "$dir" && "$root/build/linux/bench/page_game" $([ "$host" = wine ] && echo --wine)) >"build/bench-page/$host.txt"
    rm -rf "$dir"
    : >"build/bench-page/$host.replay"
    for run in 1 2 3; do
      start=$(date +%s.%N)
      build/linux/play/trovelyn-replay $([ "$host" = wine ] && echo --wine) "$session" >>"build/bench-page/$host.replay"
      end=$(date +%s.%N)
      echo "seconds $(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" >>"build/bench-page/$host.replay"
    done
  done
  pfact() { awk -v key="$2" '$1 == key { print $2 }' "build/bench-page/$1.txt"; }
  # The fastest of the three runs.
  replayed() { awk '/^identical:/ { n = $2 } $1 == "seconds" && (s == "" || $2 < s) { s = $2 } END { printf "%d frames in %.2f s: %.0f", n, s, n / s }' "build/bench-page/$1.replay"; }
  local words=([0]="Linux build" [1]="trovelyn.asi under Wine")
  echo "## The play page's game, both builds"
  echo
  echo "The page's game process in real time (\`bench/page_game.cpp\`, the server's own game client"
  echo "without HTTP), and a session replayed in stepped time (\`trovelyn-replay\`), on the Linux build"
  echo "and on the shipped \`trovelyn.asi\` under Wine. Wall-clock figures on a shared machine: they"
  echo "move with its load (load average $(cut -d' ' -f1-3 /proc/loadavg) when measured)."
  echo
  echo "| Build | Frames per second, 10 s, item list open ($(pfact linux lines) lines) | Key to the frame that reads it, p50 | p95 | Replay, frames per second |"
  echo "|---|---:|---:|---:|---:|"
  for k in "${!hosts[@]}"; do
    host=${hosts[$k]}
    echo "| ${words[$k]} | $(pfact "$host" fps) | $(pfact "$host" latency_p50) ms | $(pfact "$host" latency_p95) ms | $(replayed "$host") |"
  done
  echo
  echo "- **Frames per second**: frames run in 10 s of wall-clock time in real time, with the first"
  echo "  category's item list open (F5, then Numpad 5 twice)."
  echo "- **Key to the frame that reads it**: from the moment a key message reaches the server's game"
  echo "  client to the moment the state of the frame that delivered it to the plugin is published,"
  echo "  over $(pfact linux samples) key-downs and key-ups of an unbound key, their arrivals spread over the frame."
  echo "  A key waits for the next frame (at most 16.7 ms), which then runs the plugin and sends its state."
  echo "- **Replay**: \`$session\`,"
  echo "  the longest journey (a list open at 1080p), every frame compared, the fastest of three runs;"
  echo "  the Wine figure includes starting the Wine process."
  echo
}
if $page_only; then
  section=$(page_section)
  # The section is replaced in place, from its heading to the next one (or
  # put before "Measured with", where the whole run writes it).
  awk -v section="$section" '
    /^## The play page.s game, both builds$/ { print section; skip = 1; done = 1; next }
    skip && /^## / { skip = 0 }
    /^## Measured with$/ && !done { print section; print ""; done = 1 }
    !skip { print }' BENCHMARKS.md >BENCHMARKS.md.new
  mv BENCHMARKS.md.new BENCHMARKS.md
  echo "=== bench: BENCHMARKS.md renewed (the play page's game)"
  exit 0
fi
states=(closed root teleport blips list720 list1080 log)

echo "=== bench: build"
mkdir -p build
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG -g" >build/bench.log 2>&1 || { tail -20 build/bench.log; exit 1; }
cmake --build build/bench --target frame_costs trovelyn-web >>build/bench.log 2>&1 || { tail -40 build/bench.log; exit 1; }

out=build/bench/figures
rm -rf "$out"
mkdir -p "$out"
for state in "${states[@]}"; do
  echo "=== bench: $state"
  if ! valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$state.cg" \
      build/bench/bench/frame_costs "$state" "$frames" >"$out/$state.txt" 2>"$out/$state.log"; then
    cat "$out/$state.log"
    exit 1
  fi
  # Numbered files are the dumps the program asked for; the last one, at exit, measures nothing.
  for dump in "$out/$state.cg".*; do
    awk -v root="$root" -f bench/split_costs.awk "$dump" "$dump"
  done >"$out/$state.split"
done

echo "=== bench: the play page's event stream and load"
page_figures=$(cd tests/web && node bench-stream.js "$root/build/bench/play/trovelyn-web")

dll=""
if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  echo "=== bench: windows DLL"
  { cmake --preset windows && cmake --build --preset windows --target trovelyn; } >>build/bench.log 2>&1 ||
    { tail -40 build/bench.log; exit 1; }
  dll=build/windows/trovelyn.asi
fi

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

revision=$(git rev-parse --short HEAD)
git diff --quiet HEAD -- src bench ':!bench/history.md' || revision="$revision (with uncommitted changes)"

{
  echo "# Benchmarks"
  echo
  echo "What one frame of the plugin costs, written by \`bash scripts/bench.sh\` (do not edit by hand;"
  echo "the history at the end comes from \`bench/history.md\`). Steady frames: each state is entered,"
  echo "run for 50 frames, then measured over $frames frames and averaged; the log line's frame is"
  echo "measured on its own, ten times (one tap of the log key each). Every state has the position"
  echo "log switched on, so each frame's poll goes as far as the key test."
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
  page_section
  echo "## The play page's event stream"
  echo
  echo "Bytes a second that one tab's \`/api/events\` carries over 5 s of real time (\`trovelyn-web\`, 60"
  echo "frames a second, the shipped trovelyn.ini), after the whole state it sends first; then the page's"
  echo "load in headless Chromium (\`tests/web/bench-stream.js\`)."
  echo
  echo "| State | Stream | Target |"
  echo "|---|---:|---|"
  echo "$page_figures"
  echo
  echo "## Measured with"
  echo
  echo "- Sources: $revision"
  echo "- Machine: $(uname -srm), $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
  echo "- Linux build: $(g++ --version | head -1), -O3 -g"
  echo "- $(valgrind --version)"
  if [ -n "$dll" ]; then
    echo "- DLL: $(x86_64-w64-mingw32-g++-posix --version | head -1)"
  fi
  echo "- The plugin's instructions are those of the Linux build of the same sources: the same compiler"
  echo "  family and optimisation as the DLL, another calling convention."
  echo
  cat bench/history.md
} >BENCHMARKS.md
echo "=== bench: BENCHMARKS.md written"
