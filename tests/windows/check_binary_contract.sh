#!/usr/bin/env bash
# The shipped plugin's binary contract: it exports no names, imports exactly
# the host's eight decorated functions from ScriptHookV.dll, and otherwise only
# Windows system DLLs (no C++ runtime DLLs beside it).
set -u
dll=$1
objdump=${2:-x86_64-w64-mingw32-objdump}
dump=$("$objdump" -p "$dll") || { echo "cannot read $dll"; exit 1; }
fail=0

exports=$(printf '%s\n' "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/{on=1;next} on&&/^\s*\[/{print} on&&/^$/{on=0}')
if [ -n "$exports" ]; then echo "exports names:"; echo "$exports"; fail=1; fi

dlls=$(printf '%s\n' "$dump" | sed -n 's/^\s*DLL Name: //p')
system='^(KERNEL32|msvcrt|USER32|ADVAPI32|ntdll|api-ms-win-[a-z0-9-]+)\.dll$'
while read -r name; do
  [ -z "$name" ] && continue
  [ "$name" = "ScriptHookV.dll" ] && continue
  if ! printf '%s\n' "$name" | grep -qiE "$system"; then echo "imports from a non-system DLL: $name"; fail=1; fi
done <<< "$dlls"

host=$(printf '%s\n' "$dump" | awk '/DLL Name: ScriptHookV.dll/{on=1;next} /DLL Name:/{on=0} on&&NF==3&&$1~/^[0-9a-f]+$/{print $3}' | sort)
want=$(sort <<'NAMES'
?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z
?scriptUnregister@@YAXP6AXXZ@Z
?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z
?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z
?scriptWait@@YAXK@Z
?nativeInit@@YAX_K@Z
?nativePush64@@YAX_K@Z
?nativeCall@@YAPEA_KXZ
NAMES
)
if [ "$host" != "$want" ]; then
  echo "ScriptHookV.dll imports differ from the eight host functions:"
  diff <(echo "$want") <(echo "$host")
  fail=1
fi
[ $fail -eq 0 ] && echo "binary contract holds: no exports; $(echo "$dlls" | tr '\n' ' ')"
exit $fail
