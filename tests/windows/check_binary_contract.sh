#!/usr/bin/env bash
# A shipped Windows program's binary contract: it exports no names; it
# imports exactly the functions that imports/NAME.txt lists for it (for
# trovelyn.asi, the host's eight decorated functions from ScriptHookV.dll and
# nothing from a DLL that Windows does not ship); and its TLS callbacks are
# only the C runtime's two. A threads library statically linked in brings a
# third, which installs a process-wide vectored exception handler in the game.
set -u
export LC_ALL=C
binary=$1
objdump=${2:-x86_64-w64-mingw32-objdump}
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$binary")
allowed=$here/imports/$name.txt
[ -f "$allowed" ] || { echo "no list of allowed imports for $name ($allowed)"; exit 1; }
dump=$("$objdump" -p "$binary") || { echo "cannot read $binary"; exit 1; }
fail=0

exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{on=1;next} on&&/^\s*\[/{print} on&&/^$/{on=0}' <<<"$dump")
if [ -n "$exports" ]; then echo "$name exports names:"; echo "$exports"; fail=1; fi

# "DLL function" for each import by name, and "DLL #N" for each by ordinal.
imports=$(awk '/DLL Name:/{dll=$3;next}
  dll&&NF==3&&$1~/^[0-9a-f]+$/&&$2~/^[0-9]+$/{print dll, ($3 == "<none>" ? "#" $2 + 0 : $3)}' <<<"$dump" | sort -u)
want=$(grep -v '^#' "$allowed" | sed '/^$/d' | sort -u)
new=$(comm -13 <(echo "$want") <(echo "$imports"))
gone=$(comm -23 <(echo "$want") <(echo "$imports"))
if [ -n "$new" ]; then
  echo "$name imports what imports/$name.txt does not allow:"; sed 's/^/  /' <<<"$new"; fail=1
fi
if [ -n "$gone" ]; then
  echo "$name no longer imports these; take them off imports/$name.txt:"; sed 's/^/  /' <<<"$gone"; fail=1
fi

# The bytes at a virtual address, as one string of hex digits.
bytes_at() {
  "$objdump" -s --start-address=$(($1)) --stop-address=$(($1 + $2)) "$binary" |
    awk '/^ [0-9a-f]+ /{for(i=2;i<=5&&$i~/^[0-9a-f]+$/;i++) printf "%s", $i}'
}
# The little-endian 64-bit number at byte OFFSET of a hex string.
word64() {
  local hex=$1 offset=$2 out="" i
  for ((i = 7; i >= 0; i--)); do out+=${hex:$(((offset + i) * 2)):2}; done
  echo "0x$out"
}
base=0x$(awk '/^ImageBase/{print $2}' <<<"$dump")
read -r tls_rva tls_size < <(awk '/Thread Storage Directory/{print "0x" $3, "0x" $4}' <<<"$dump")
callbacks=0
if [ -n "${tls_rva:-}" ] && [ $((tls_size)) -ne 0 ]; then
  directory=$(bytes_at $((base + tls_rva)) 40)
  list=$(word64 "$directory" 24)  # AddressOfCallBacks
  if [ $((list)) -ne 0 ]; then
    entries=$(bytes_at "$list" 64)
    while [ $callbacks -lt 8 ] && [ $(($(word64 "$entries" $((callbacks * 8))))) -ne 0 ]; do
      callbacks=$((callbacks + 1))
    done
  fi
fi
if [ $callbacks -gt 2 ]; then
  echo "$name has $callbacks TLS callbacks; the C runtime's are two (a threads library linked in?)"; fail=1
fi

[ $fail -eq 0 ] && echo "$name keeps its binary contract: no exports, $(wc -l <<<"$imports") allowed imports, $callbacks TLS callbacks"
exit $fail
