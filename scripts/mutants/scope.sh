# Which tests see a subsystem, and which targets they need: sourced by
# scripts/mutate.sh (the scoped builds) and scripts/mutants/convert.sh (the
# Tests: field of a new patch).
#
# The tools (subsystems check, survey, files) are seen by their own tests
# only: their mutants build and run just those. Other mutants build
# everything, so that every test that ctest knows of has its program.
# The play page's server, game process and replay (subsystem server) are seen
# by the web. and replay. tests; the page's scripts (subsystem page) by the
# page's unit tests and the journeys, run by node.
declare -A testsOf=(
  [server]='^web\.|^replay\.|^wine\.replay\.'
  [page]='page'
  [check]='^check\.|^Key(Labels|Aliases|Messages)\.|^SettingsFindings\.'
  [survey]='^Survey|^LogLines\.|^NumberText\.'
  [files]='^ReplaceFile\.|^WholeFile\.|^SurveyImport\.|^LogLines\.'
)
declare -A targetsOf=(
  [server]='trovelyn-web trovelyn-game trovelyn-replay web_server_tests web_server_smoke'
  [page]='trovelyn-web trovelyn-game'
  [check]='trovelyn-check check_tests'
  [survey]='trovelyn-survey survey_tests'
  [files]='files_tests trovelyn-survey survey_tests'
)

# The Tests: field for SUBSYSTEM: a ctest regex, 'page' (the page's node
# tests) or 'all' (every Linux test).
testsFor() { echo "${testsOf[$1]:-all}"; }
