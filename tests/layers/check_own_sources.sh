#!/usr/bin/env bash
# Each CMakeLists.txt compiles only the source files of its own folder (and
# those below it): what two folders share is a library of the folder that
# owns it, so a folder's code builds, and is changed, in one place.
# Usage: check_own_sources.sh ROOT
set -euo pipefail
root=$1
bad=0
while IFS= read -r list; do
  # A source file named with a path out of the list's folder: the root's
  # variables, a variable holding another folder, or a step up.
  while IFS= read -r hit; do
    echo "${list#"$root"/}: compiles another folder's source: $hit"
    bad=1
  done < <(grep -nE '(\$\{(CMAKE_SOURCE_DIR|PROJECT_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR)\}/[^ )]*|\.\./[^ )]*|\$\{[a-z_]+\}/[^ )]*)\.(cpp|cc|c)\b' "$list" || true)
done < <(find "$root" -name CMakeLists.txt -not -path "$root/build/*" -not -path '*/node_modules/*')
exit $bad
