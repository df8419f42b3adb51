#!/usr/bin/env bash
# trovelyn-check, the real program, on what is not a settings file: each is
# refused with exit status 2 and its reason, never read as empty defaults and
# never waited on for ever; a pipe or FIFO that is written to reads exactly as
# a file of the same bytes. Devices, FIFOs and pipes are POSIX only: under an
# emulator (Wine) only the sizes are tried.
#   not_settings.sh CHECKER EMULATOR WORK FILES
set -u
checker=$1 emulator=$2 work=$3 files=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0

# Input from nowhere: on a terminal of its own the Windows build waits for Enter.
run() { timeout 30 $emulator "$checker" "$@" </dev/null 2>&1 | tr -d '\r'; return "${PIPESTATUS[0]}"; }

# refused WHAT ARG REASON
refused() {
  local out status
  out=$(run "$2"); status=$?
  local expected="Cannot read $2: $3."
  if [ "$status" -ne 2 ] || [ "$out" != "$expected" ]; then
    echo "FAIL $1: exit $status, said:"; printf '%s\n' "$out" | head -5
    echo "  wanted exit 2 and: $expected"
    failures=$((failures + 1))
  fi
}

# same WHAT ARG: the report on ARG is the report on names.ini but for its name.
same() {
  local out status want wantStatus
  want=$(run ./names.ini); wantStatus=$?
  out=$(run "$2"); status=$?
  if [ "$status" -ne "$wantStatus" ] || [ "$out" != "${want/.\/names.ini/$2}" ]; then
    echo "FAIL $1: exit $status (wanted $wantStatus), said:"; printf '%s\n' "$out" | head -5
    failures=$((failures + 1))
  fi
}

cp "$files/names.ini" names.ini
head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' ';' > big.ini
refused "a 2 MiB file" ./big.ini "it is over 1 MiB, far larger than a settings file can be"
# One byte within the limit: a settings file of comments only, read as such.
{ head -c $((1024 * 1024 - 1)) /dev/zero | tr '\0' ';'; echo; } > full.ini
out=$(run ./full.ini); status=$?
if [ "$status" -ne 0 ] || [ "$(printf '%s\n' "$out" | tail -1)" != "No problems found." ]; then
  echo "FAIL a file of exactly 1 MiB: exit $status"; printf '%s\n' "$out" | tail -3
  failures=$((failures + 1))
fi

if [ -z "$emulator" ]; then
  refused "/dev/zero" /dev/zero "it is a device, not a settings file"
  mkfifo waiting.ini
  refused "a FIFO nobody writes to" ./waiting.ini "it is a pipe that nothing was written to for 3 seconds"
  same "a pipe" <(cat names.ini)
  mkfifo written.ini
  cat names.ini > written.ini &
  same "a FIFO written to" ./written.ini
  wait
  refused "a 2 MiB pipe" <(cat big.ini) "it is over 1 MiB, far larger than a settings file can be"
  # A pipe is read through a private copy in TMPDIR, removed once read; with
  # no TMPDIR folder to put it in, the pipe is refused.
  mkdir copies
  TMPDIR=$work/copies same "a pipe with its copy in TMPDIR" <(cat names.ini)
  if [ -n "$(ls -A copies)" ]; then
    echo "FAIL a pipe's private copy is left in TMPDIR:"; ls -A copies
    failures=$((failures + 1))
  fi
  TMPDIR=$work/nowhere refused "a pipe with no TMPDIR folder" <(cat names.ini) \
    "it is a pipe, and no private copy of it can be made"
fi

[ $failures -eq 0 ] && echo "every case refused or read as it should be"
exit $((failures > 0))
