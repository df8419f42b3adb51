/*
 * Ties each mutated source folder to the tests and build targets that cover it, in one table that
 * scopeOf searches by path prefix. The four play folders share one subsystem, pattern and target
 * list.
 */
#include "scopes.h"

namespace mutants {

namespace {

const char* const kServerTests = "^web\\.|^replay\\.|^wine\\.replay\\.";
const char* const kServerTargets =
    "trovelyn-web trovelyn-game trovelyn-replay web_server_tests web_server_smoke";

}  // namespace

// The plugin (src/) has its hand-written faults; the tests are not mutated.
const std::vector<Scope>& scopes() {
  // Built on the first call and kept until exit, so the pointers that scopeOf hands out stay
  // valid.
  static const std::vector<Scope> kScopes = {
      {"tools/check", "check", "^check\\.|^Key(Labels|Aliases|Messages)\\.|^SettingsFindings\\.",
       "trovelyn-check check_tests"},
      {"tools/survey", "survey", "^Survey|^LogLines\\.|^NumberText\\.",
       "trovelyn-survey survey_tests"},
      {"tools/files", "files", "^ReplaceFile\\.|^WholeFile\\.|^SurveyImport\\.|^LogLines\\.",
       "files_tests trovelyn-survey survey_tests"},
      {"play/server", "server", kServerTests, kServerTargets},
      {"play/game", "server", kServerTests, kServerTargets},
      {"play/session", "server", kServerTests, kServerTargets},
      {"play/protocol", "server", kServerTests, kServerTargets},
  };
  return kScopes;
}

const Scope* scopeOf(const std::string& path) {
  // The added slash keeps tools/files from matching tools/files_old/a.cpp.
  for (const Scope& scope : scopes())
    if (path.rfind(scope.folder + "/", 0) == 0) return &scope;
  return nullptr;
}

}  // namespace mutants
