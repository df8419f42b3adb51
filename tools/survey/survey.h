// trovelyn-survey: puts surveyed positions from the plugin's position log into
// the catalogue's CSV files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs the command line args (without the program name). Prints what it
// changed to out, or one refusal to err and changes nothing; returns the exit
// status: 0 done, 1 refused, 2 a usage error. Only when a failed rename could
// not be undone does the refusal (status 1) name the files that did change.
int runSurvey(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// How long an import waits for another one on the same data folder before it
// refuses; the whole of an import takes milliseconds.
extern int surveyLockWaitMilliseconds;
