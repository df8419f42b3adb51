#!/usr/bin/env bash
# Unpacks trovelyn-VERSION.zip and checks what a player gets: one folder of
# that name holding exactly the plugin, its settings file, the settings
# checker, the players' guide and SHA256SUMS; the checksums; the plugin's and
# the checker's version resources and binary contracts; and the checker's
# version and its verdict on the shipped settings file.
set -u
zip=$1 version=$2 work=$3 source=$4 built_dll=$5 objdump=$6 windres=$7 emulator=$8
here=$(cd "$(dirname "$0")" && pwd)
name=trovelyn-$version
fail=0
bad() { echo "$*"; fail=1; }

[ "$(basename "$zip")" = "$name.zip" ] || bad "release is named $(basename "$zip"), not $name.zip"
rm -rf "$work" && mkdir -p "$work" || exit 1
(cd "$work" && cmake -E tar xf "$zip") || { echo "cannot unpack $zip"; exit 1; }

files=$(cd "$work" && find . -mindepth 1 | sort)
want=$(printf '%s\n' "./$name" "./$name/PLAYERS.txt" "./$name/SHA256SUMS" \
  "./$name/trovelyn-check.exe" "./$name/trovelyn.asi" "./$name/trovelyn.ini")
[ "$files" = "$want" ] || { bad "files in the zip differ:"; diff <(echo "$want") <(echo "$files"); }
folder=$work/$name

listed=$(awk '{print $2}' "$folder/SHA256SUMS" | sort)
[ "$listed" = "$(printf '%s\n' PLAYERS.txt trovelyn-check.exe trovelyn.asi trovelyn.ini)" ] ||
  bad "SHA256SUMS lists: $listed"
(cd "$folder" && sha256sum --quiet -c SHA256SUMS) || bad "checksums do not match"

cmp -s "$folder/trovelyn.asi" "$built_dll" || bad "trovelyn.asi is not the one just built"
cmp -s "$folder/trovelyn.ini" "$source/trovelyn.ini" || bad "trovelyn.ini is not the shipped one"
cmp -s "$folder/PLAYERS.txt" "$source/docs/PLAYERS.txt" || bad "PLAYERS.txt is not the guide"
# The two files a player opens in a text editor end every line with CR LF.
for file in PLAYERS.txt trovelyn.ini; do
  ! grep -qv $'\r$' "$folder/$file" || bad "$file has lines without CR LF"
done

# The version resource of a shipped program: the project's version and the
# program's own description, file name and type (0x2 a DLL, 0x1 an application).
check_resource() {
  local file=$1 description=$2 filename=$3 filetype=$4 resource line major minor patch
  resource=$("$windres" -i "$folder/$file" -O rc 2>&1) || { bad "no resources in $file: $resource"; return; }
  IFS=. read -r major minor patch <<<"$version"
  for line in "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
    "FILETYPE $filetype" "VALUE \"ProductName\", \"Trovelyn\"" "VALUE \"FileVersion\", \"$version\"" \
    "VALUE \"ProductVersion\", \"$version\"" "VALUE \"OriginalFilename\", \"$filename\"" \
    "VALUE \"FileDescription\", \"$description\""; do
    grep -qxF "$line" <<<"$(sed 's/^ *//' <<<"$resource")" || bad "$file's version resource lacks: $line"
  done
}
check_resource trovelyn.asi "Trovelyn: a menu of the game's collectibles" trovelyn.asi 0x2
check_resource trovelyn-check.exe "Trovelyn settings checker" trovelyn-check.exe 0x1

for file in trovelyn.asi trovelyn-check.exe; do
  bash "$here/../windows/check_binary_contract.sh" "$folder/$file" "$objdump" >/dev/null ||
    bad "binary contract fails on the released $file"
done

# Input from nowhere: on a terminal of its own the checker waits for Enter.
shown=$(cd "$folder" && "$emulator" ./trovelyn-check.exe --version </dev/null | tr -d '\r')
[ "$shown" = "trovelyn-check $version" ] || bad "trovelyn-check --version shows: $shown"
verdict=$(cd "$folder" && "$emulator" ./trovelyn-check.exe </dev/null | tr -d '\r' | tail -1)
[ "$verdict" = "No problems found." ] || bad "trovelyn-check on the shipped trovelyn.ini: $verdict"

[ $fail -eq 0 ] && echo "release $name.zip holds what it should"
exit $fail
