#!/usr/bin/env bash
# Stryker's mechanical mutants of the play page's modules (play/page/*.js),
# each run against the page's unit tests (tests/web/unit), beside the
# hand-written page mutants of scripts/mutate.sh.
#
#   bash scripts/mutate-page.sh                 every module (a couple of hours on two cores)
#   bash scripts/mutate-page.sh keys numlock    only these modules
#
# Results are kept in build/stryker/incremental.json, so a run after a change
# tests again only the mutants of changed code and tests. The summary (the
# score per module, the survivors with their lines) goes to
# build/stryker/summary.md; the whole report is build/stryker/report.json.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh page >/dev/null || exit 1
args=() modules=()
for module in "$@"; do
  [ -f "play/page/$module.js" ] || { echo "mutate-page: no module play/page/$module.js" >&2; exit 2; }
  modules+=("play/page/$module.js")
done
[ ${#modules[@]} -gt 0 ] && args=(--mutate "$(IFS=,; echo "${modules[*]}")")
mkdir -p build/stryker
tests/web/node_modules/.bin/stryker run tests/web/stryker.config.json --concurrency "${STRYKER_JOBS:-2}" \
  "${args[@]}" >build/stryker/run.log 2>&1
code=$?
[ -f build/stryker/report.json ] || { tail -n 30 build/stryker/run.log; exit 1; }
node --input-type=module - build/stryker/report.json >build/stryker/summary.md <<'JS'
import { readFileSync } from 'node:fs';
const report = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const caught = new Set(['Killed', 'Timeout']);
const rows = [];
const survivors = [];
for (const [file, { mutants }] of Object.entries(report.files).sort()) {
  const killed = mutants.filter((m) => caught.has(m.status)).length;
  const counted = mutants.filter((m) => m.status !== 'CompileError' && m.status !== 'Ignored');
  const score = counted.length ? ((100 * killed) / counted.length).toFixed(1) : '-';
  rows.push(`| ${file} | ${counted.length} | ${killed} | ${counted.length - killed} | ${score} % |`);
  for (const m of counted.filter((m) => !caught.has(m.status)))
    survivors.push(`- ${file}:${m.location.start.line} ${m.mutatorName} (${m.status}): \`${(m.replacement ?? '').slice(0, 60)}\``);
}
console.log('# The page\'s mechanical mutants (Stryker)\n');
console.log('| module | mutants | killed | not killed | score |\n|---|---|---|---|---|');
console.log(rows.join('\n'));
console.log('\n## Not killed\n');
console.log(survivors.join('\n') || 'none');
JS
head -n 20 build/stryker/summary.md
echo "mutate-page: the summary is in build/stryker/summary.md"
exit $code
