#!/usr/bin/env bash
# The mutation check's own upkeep, on a small repository made for it: the
# patch a mutant is (--add from a real edit, refused for two files or a taken
# id), --check naming a patch that no longer applies, an id used twice and a
# missing field, a Result: written back without touching the diff, and the
# conversion from the old one-line entries, re-run byte for byte.
# Usage: check_mutate.sh ROOT WORK
set -uo pipefail
root=$1 work=$2
rm -rf "$work"
mkdir -p "$work/scripts/mutants"
cp "$root/scripts/mutate.sh" "$work/scripts/"
cp "$root/scripts/mutants/"{scope,patch,convert}.sh "$work/scripts/mutants/"
cd "$work" || exit 1
git init -q . && git config user.email t@t && git config user.name t
printf '%s\n' one two three four five six seven eight nine ten eleven twelve >notes.txt
printf 'alpha\n' >other.txt
git add . && git commit -qm fixture

failed=0 passed=0
expect() {  # NAME CONDITION...: one check
  if "${@:2}"; then passed=$((passed + 1)); else echo "FAILED: $1"; failed=$((failed + 1)); fi
}
has() { grep -qF -- "$1" <<<"$out"; }

# ---- --add: one file's change becomes a patch, and is undone.
sed -i 's/^six$/SIX/' notes.txt
out=$(bash scripts/mutate.sh --add notes-six input 'the sixth line shouts' 2>&1)
patch=scripts/mutants/server/notes-six.patch
expect "--add writes the patch" test -f "$patch"
expect "--add undoes the change" git diff --quiet HEAD
expect "--add fills the header" grep -qx 'Tests: all' "$patch"
expect "--add's patch is the edit" git apply --check "$patch"
git apply "$patch"
expect "--add's patch makes the edit" grep -qx SIX notes.txt
git checkout -q notes.txt

sed -i 's/^two$/TWO/' notes.txt
echo beta >>other.txt
out=$(bash scripts/mutate.sh --add notes-two input 'two changes' 2>&1)
expect "--add refuses two changed files" test ! -f scripts/mutants/server/notes-two.patch
expect "--add names both files" has other.txt
expect "--add leaves both changes" test "$(git diff --name-only HEAD | wc -l)" -eq 2
git checkout -q .
sed -i 's/^two$/TWO/' notes.txt
out=$(bash scripts/mutate.sh --add notes-six input 'again' 2>&1)
expect "--add refuses a taken id" has 'notes-six: there is a mutant of that id already'
expect "--add keeps the first patch" grep -qx 'Breaks: the sixth line shouts' "$patch"
git checkout -q .

# ---- --check.
git add scripts && git commit -qm patches
out=$(bash scripts/mutate.sh --check 2>&1)
expect "--check passes a patch that applies" has '1 mutants, every one applies'
printf 'zero\n' | cat - notes.txt >notes.new && mv notes.new notes.txt
out=$(bash scripts/mutate.sh --check 2>&1)
expect "--check passes a patch whose lines moved" has '1 mutants, every one applies'
sed -i 's/^four$/4/' notes.txt
out=$(bash scripts/mutate.sh --check 2>&1)
code=$?
expect "--check fails when the context changed" test $code -ne 0
expect "--check names the patch and its file" has 'notes-six: notes.txt: the patch no longer applies'
git checkout -q notes.txt

mkdir -p scripts/mutants/tools
cp "$patch" scripts/mutants/tools/notes-six.patch
out=$(bash scripts/mutate.sh --check 2>&1)
expect "--check names an id used twice" has 'notes-six: the id is used twice'
rm scripts/mutants/tools/notes-six.patch
sed -i '/^Breaks: /d' "$patch"
out=$(bash scripts/mutate.sh --check 2>&1)
expect "--check names a missing field" has 'has no Breaks: field'
git checkout -q "$patch"

# ---- A result written into the header leaves the diff as it was.
source scripts/mutants/patch.sh
sed -n '/^diff --git /,$p' "$patch" >diff.before
setHeaderField "$patch" Result 'killed by Notes.Sixth (notes.test.js)'
expect "the Result: line is rewritten" grep -qx 'Result: killed by Notes.Sixth (notes.test.js)' "$patch"
expect "the diff is untouched" cmp -s diff.before <(sed -n '/^diff --git /,$p' "$patch")
splitResult "$(headerField "$patch" Result)"
expect "the result reads back" test "$result|$detail" = 'killed|Notes.Sixth (notes.test.js)'
git checkout -q "$patch"

# ---- The conversion of one-line entries.
cat >table.sh <<'EOF'
m notes-ten check notes.txt 'ten' 'TEN' 'the tenth line shouts'
eq notes-ten 'nobody reads the tenth line'
m notes-gone check notes.txt 'thirteen' 'THIRTEEN' 'there is no thirteenth line'
EOF
out=$(bash scripts/mutants/convert.sh table.sh 2>&1)
code=$?
converted=scripts/mutants/table/notes-ten.patch
expect "convert names an entry whose text is missing" has 'notes-gone: the original text is found 0 times'
expect "convert exits 1 when it named one" test $code -eq 1
expect "convert writes the patch" git apply --check "$converted"
expect "convert sets Tests from the subsystem" grep -qF 'Tests: ^check\.' "$converted"
expect "convert keeps the equivalent's reason" grep -qx 'Equivalent: nobody reads the tenth line' "$converted"
setHeaderField "$converted" Result survived
cp "$converted" converted.before
bash scripts/mutants/convert.sh table.sh >/dev/null 2>&1
expect "a second conversion is byte for byte the first, its result kept" cmp -s converted.before "$converted"

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
