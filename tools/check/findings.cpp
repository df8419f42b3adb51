/*
 * Counts a report's warnings and writes it out as text, merging the findings into the lines.
 */
#include "findings.h"

std::size_t warningCount(const Report& report) {
  std::size_t count = 0;
  for (const Finding& finding : report.findings)
    if (finding.severity == Severity::kWarning) ++count;
  return count;
}

std::string reportText(const Report& report) {
  std::string text;
  std::size_t next = 0;
  for (std::size_t line = 0; line <= report.lines.size(); ++line) {
    // linesBefore must never decrease: a finding with 2 prints after the second line, but one
    // smaller than its predecessor's would block itself and the rest.
    for (; next < report.findings.size() && report.linesBefore[next] == line; ++next) {
      const Finding& finding = report.findings[next];
      text += finding.severity == Severity::kWarning ? "  warning: " : "  note: ";
      text += finding.message + "\n";
    }
    if (line < report.lines.size()) text += report.lines[line] + "\n";
  }
  return text;
}
