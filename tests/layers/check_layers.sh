#!/usr/bin/env bash
# The code reads from the top down: each folder uses only itself and the
# folders below it.
#
# Inside src/, each folder may include only itself and the folders below it,
# so the plugin reads top to bottom: the DLL entry and script loop first, the
# host functions and the typed native call last.
#
# Across the tree, the plugin is at the bottom; above it the small libraries
# that several programs share (the profile functions on Linux, the kept
# files); above them the testbed and the tools, then the play page, then the
# tests, and the benchmarks and fuzz targets on top (the benchmarks drive the
# menus with the tests' menu driver). Folders in one layer use none of each
# other. A quoted #include is found as the compiler
# finds it: beside the including file, then in each folder that a
# CMakeLists.txt gives to target_include_directories; headers found in none
# (made at build time, or third-party) are not ours to place. A
# target_link_libraries of a target to a library of ours counts as a use of
# the folder that defines the library by the folder that defines the target.
# Usage: check_layers.sh ROOT
set -euo pipefail
root=$1
bad=0

# ---- src/'s folders.
src=$root/src
layers=(host menu movement input catalogue screen platform)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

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

# ---- The tree's folders, by layer from the bottom; a file belongs to the
# longest folder that holds it.
tree_layers=(
  "src"
  "testbed/profile tools/files"
  "testbed tools"
  "play"
  "tests"
  "bench fuzz"
)
# Links against the layers that are meant, as "target library", each with
# its reason.
meant_links=(
  # On Windows the plugin imports the script-hook functions from the host's
  # DLL; on Linux the testbed is that host, linked into the same program, and
  # the plugin and the testbed call into each other.
  "trovelyn testbed"
)

# Sets placed to the folder of the layers that holds a path relative to the
# root and placed_layer to its layer; placed is empty for a path in no layer.
place() {
  local i folder
  placed=""
  placed_layer=-1
  for i in "${!tree_layers[@]}"; do
    for folder in ${tree_layers[$i]}; do
      case "$1/" in
        "$folder"/*)
          if [ ${#folder} -gt ${#placed} ]; then placed=$folder; placed_layer=$i; fi ;;
      esac
    done
  done
}

# True when code at path $1 may use path $2 (a path in no layer is left to
# the check of the top-level folders); sets user and used to their folders.
may_use() {
  local user_layer
  place "$1"
  user=$placed
  user_layer=$placed_layer
  place "$2"
  used=$placed
  [ -n "$user" ] && [ -n "$used" ] || return 0
  [ "$user" = "$used" ] || [ "$placed_layer" -lt "$user_layer" ]
}

lists=$(find "$root" -name CMakeLists.txt -not -path "$root/build/*" -not -path '*/node_modules/*' | sort)

# Each list's commands on one line, comments gone: "folder<TAB>command".
commands=$(for list in $lists; do
  folder=$(dirname "${list#"$root"/}")
  sed 's/\(^\|[[:space:]]\)#.*//' "$list" | tr '\n' ' ' |
    grep -oE '[a-z_]+\([^)]*\)' | sed "s|^|$folder\t|" || true
done)

# The include folders, relative to the root.
include_dirs=$(while IFS=$'\t' read -r folder command; do
  case "$command" in target_include_directories\(*) ;; *) continue ;; esac
  read -ra words <<<"${command%)}"
  for word in "${words[@]}"; do
    case "$word" in
      '${CMAKE_CURRENT_SOURCE_DIR}'*) echo "$folder${word#'${CMAKE_CURRENT_SOURCE_DIR}'}" ;;
      '${CMAKE_SOURCE_DIR}/'*) echo "${word#'${CMAKE_SOURCE_DIR}/'}" ;;
    esac
  done
done <<<"$commands" | sort -u)

# Every top-level folder with code of its own has a place.
for dir in "$root"/*/; do
  folder=$(basename "$dir")
  [ "$folder" = build ] && continue
  place "$folder"
  if [ -z "$placed" ] &&
     [ -n "$(find "$dir" \( -name '*.h' -o -name '*.cpp' -o -name CMakeLists.txt \) -print -quit)" ]; then
    echo "$folder/: a folder that has no place in the layers"
    bad=1
  fi
done

# ---- Includes.
while IFS= read -r hit; do
  file=${hit%%:*}
  [[ ${hit#*:} =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]] || continue
  name=${BASH_REMATCH[1]}
  from=${file#"$root"/}
  found=()
  if [ -f "${file%/*}/$name" ]; then
    found=("${from%/*}/$name")
    case "$name" in *..*) found=("$(realpath -m --relative-to="$root" "$root/${found[0]}")") ;; esac
  else
    for dir in $include_dirs; do
      if [ -f "$root/$dir/$name" ]; then found+=("$dir/$name"); fi
    done
  fi
  for target in "${found[@]}"; do
    if ! may_use "$from" "$target"; then
      echo "$from includes $name from $used/, which lies above or beside $user/"
      bad=1
    fi
  done
done < <(cd "$root" && find . \( -path ./build -o -name node_modules \) -prune -o \
           \( -name '*.h' -o -name '*.cpp' \) -print | sed "s|^\.|$root|" |
         xargs grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true)

# ---- Links.
# Each target of ours with the folder that defines it.
declare -A defined
while IFS=$'\t' read -r folder command; do
  case "$command" in add_library\(*|add_executable\(*) ;; *) continue ;; esac
  name=${command#*(}
  defined[${name%% *}]=$folder
done <<<"$commands"

while IFS=$'\t' read -r folder command; do
  case "$command" in target_link_libraries\(*) ;; *) continue ;; esac
  args=${command#*(}
  read -ra words <<<"${args%)}"
  target=${words[0]}
  target_folder=${defined[$target]:-}
  [ -n "$target_folder" ] || continue
  for library in "${words[@]:1}"; do
    library_folder=${defined[$library]:-}
    [ -n "$library_folder" ] || continue
    may_use "$target_folder/" "$library_folder/" && continue
    meant=0
    for link in "${meant_links[@]}"; do
      [ "$link" = "$target $library" ] && meant=1
    done
    [ $meant -eq 1 ] && continue
    echo "$folder/CMakeLists.txt: $target of $target_folder/ links $library of $library_folder/, which lies above or beside it"
    bad=1
  done
done <<<"$commands"

[ $bad -eq 0 ] && echo "layers: every folder uses only folders below it"
exit $bad
