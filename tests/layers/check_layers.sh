#!/usr/bin/env bash
# Each folder of src/ may include only itself and the folders below it, so the
# plugin reads top to bottom: the DLL entry and script loop first, the host
# functions and the typed native call last.
# Usage: check_layers.sh SRC_DIR
set -euo pipefail
src=$1
layers=(host menu movement input catalogue screen platform)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

bad=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "src/$folder: a folder that has no place in the layers"
    bad=1
    continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}
    used=$(sed -n 's/.*#include "\([a-z_]*\)\/.*/\1/p' <<<"${hit#*:}")
    [ -n "$used" ] || continue
    if [ "$(rank "$used")" -lt "$own" ]; then
      echo "${file#"$src"/} includes $used/, which lies above $folder/"
      bad=1
    fi
  done < <(grep -H '^#include "' "$dir"*.h "$dir"*.cpp 2>/dev/null || true)
done
[ $bad -eq 0 ] && echo "layers: every folder uses only folders below it"
exit $bad
