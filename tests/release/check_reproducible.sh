#!/usr/bin/env bash
# Builds the release twice from the same sources, in two fresh build folders
# of different paths, and checks that trovelyn.asi, trovelyn-check.exe and
# trovelyn-VERSION.zip come out the same, byte for byte, and hold no path of
# the folders they were built from.
set -u
source=$1 work=$2 toolchain=$3 version=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
folders=("$work/one" "$work/second-folder")
for dir in "${folders[@]}"; do
  log=$dir.log
  if ! cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 ||
     ! cmake --build "$dir" --target release -j4 >>"$log" 2>&1; then
    echo "cannot build the release in $dir:"; tail -20 "$log"; exit 1
  fi
done
fail=0
for file in trovelyn.asi trovelyn-check.exe "trovelyn-$version.zip"; do
  a=${folders[0]}/$file b=${folders[1]}/$file
  if ! cmp -s "$a" "$b"; then
    first=$(cmp "$a" "$b" 2>&1 | sed -n 's/.*differ: byte \([0-9]*\).*/\1/p')
    echo "$file differs between the two builds: $(cmp -l "$a" "$b" 2>/dev/null | wc -l) bytes, the first at byte ${first:-?}"
    fail=1
  fi
done
# Both builds share the source folder, so its path would not show as a
# difference: look for it, and for the build folders', in the shipped files.
for file in trovelyn.asi trovelyn-check.exe; do
  for path in "$source" "${folders[@]}"; do
    if grep -qaF "$path" "${folders[0]}/$file" "${folders[1]}/$file"; then
      echo "$file holds the path $path"; fail=1
    fi
  done
done
[ $fail -eq 0 ] && echo "two builds made the same trovelyn.asi, trovelyn-check.exe and trovelyn-$version.zip" &&
  rm -rf "$work"
exit $fail
