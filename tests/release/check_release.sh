#!/usr/bin/env bash
# Unpacks trovelyn-VERSION.zip and checks what a player gets: one folder of
# that name holding exactly the plugin, its settings file, the settings
# checker, the players' guide and SHA256SUMS; the checksums; the plugin's
# version resource; its binary contract; and the checker's version and its
# verdict on the shipped settings file.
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

resource=$("$windres" -i "$folder/trovelyn.asi" -O rc 2>&1) || bad "no resources in trovelyn.asi: $resource"
IFS=. read -r major minor patch <<<"$version"
for line in "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
  "VALUE \"ProductName\", \"Trovelyn\"" "VALUE \"FileVersion\", \"$version\"" \
  "VALUE \"ProductVersion\", \"$version\"" "VALUE \"OriginalFilename\", \"trovelyn.asi\"" \
  "VALUE \"FileDescription\", \"Trovelyn: a menu of the game's collectibles\""; do
  grep -qxF "$line" <<<"$(sed 's/^ *//' <<<"$resource")" || bad "version resource lacks: $line"
done

bash "$here/../windows/check_binary_contract.sh" "$folder/trovelyn.asi" "$objdump" >/dev/null ||
  bad "binary contract fails on the released trovelyn.asi"

# Input from nowhere: on a terminal of its own the checker waits for Enter.
shown=$(cd "$folder" && "$emulator" ./trovelyn-check.exe --version </dev/null | tr -d '\r')
[ "$shown" = "trovelyn-check $version" ] || bad "trovelyn-check --version shows: $shown"
verdict=$(cd "$folder" && "$emulator" ./trovelyn-check.exe </dev/null | tr -d '\r' | tail -1)
[ "$verdict" = "No problems found." ] || bad "trovelyn-check on the shipped trovelyn.ini: $verdict"

[ $fail -eq 0 ] && echo "release $name.zip holds what it should"
exit $fail
