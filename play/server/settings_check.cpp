#include "settings_check.h"

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "findings.h"
#include "report.h"

namespace web {
namespace {

using nlohmann::json;

// A note beside every line of a name given thousands of times would fill
// the page: it is shown beside this many at most.
constexpr std::size_t kMostNoteLines = 100;

// A file of the report's own: the checker reads paths, not texts.
bool writePrivate(const std::string& text, std::string& folder, std::string& path) {
  char pattern[] = "/tmp/trovelyn-check-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  folder = pattern;
  path = folder + "/trovelyn.ini";
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

std::string checkedJson(const std::string& text) {
  std::string folder, path;
  Report report{kExitUnreadable,
                {"The settings could not be checked: no temporary file could be written."},
                {},
                {}};
  if (writePrivate(text, folder, path)) report = checkSettingsFile(path);
  if (!path.empty()) std::remove(path.c_str());
  if (!folder.empty()) rmdir(folder.c_str());

  std::string reportShown = reportText(report);
  // The temporary file's name means nothing to the person.
  if (reportShown.compare(0, 15, "Settings file: ") == 0)
    reportShown.erase(0, reportShown.find('\n') + 1);
  // The notes written one by one after the rest: as one document they
  // would take several times the memory of the text they are written as.
  std::string answer = json{{"status", report.status}, {"report", reportShown}}.dump();
  answer.pop_back();
  answer += ",\"notes\":[";
  bool first = true;
  for (const Finding& finding : report.findings) {
    if (finding.severity != Severity::kWarning) continue;
    const std::size_t shown = std::min(finding.lines.size(), kMostNoteLines);
    const std::vector<int> lines(finding.lines.begin(),
                                 finding.lines.begin() + static_cast<std::ptrdiff_t>(shown));
    answer += (first ? "" : ",") + json{{"lines", lines}, {"message", finding.message}}.dump();
    first = false;
  }
  answer += "]}";
  return answer;
}

}  // namespace

std::string settingsCheckJson(const std::string& text) {
  std::string answer = checkedJson(text);
  // A large check leaves tens of megabytes freed inside the heap, which
  // glibc keeps: without this the server stays the size of its largest
  // check.
  malloc_trim(0);
  return answer;
}

}  // namespace web
