// trovelyn-check: reads a trovelyn.ini as the plugin reads it and explains
// what each setting does, what is wrong and what is never read.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32.h"
#include "report.h"
#include "trovelyn_version.h"

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

constexpr const char* kUsage =
    "Usage: trovelyn-check [FILE]\n"
    "Reads FILE (default: trovelyn.ini in the current folder) as the Trovelyn plugin reads\n"
    "it, and shows the key each action is bound to, what is wrong and what is never read.\n"
    "Keep it in the game's folder, beside trovelyn.ini, and double-click it there, or run\n"
    "it from a command prompt in that folder.\n"
    "Exit status: 0 when nothing is wrong (a note may still say what to know),\n"
    "1 after warnings, 2 when the file cannot be read.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// A bare file name is read from the current folder: the profile functions
// would look for it in the Windows folder instead.
std::string withFolder(const std::string& name) {
  if (name.find_first_of("/\\") != std::string::npos) return name;
  return std::string(".") + kSeparator + name;
}

#ifdef _WIN32
// Started by a double-click, the checker is alone in a console window of its
// own, which closes the moment it exits: the report stays until Enter. From
// a command prompt the console is shared; with input from a file or a pipe
// there is nobody to press Enter.
void waitWhenAlone() {
  DWORD processes[2];
  DWORD mode = 0;
  if (GetConsoleProcessList(processes, 2) != 1 ||
      GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) == 0)
    return;
  std::fputs("Press Enter to close this window.\n", stdout);
  std::fflush(stdout);
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
  }
}
#endif

int run(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("One settings file at a time.\n", stdout);
    std::fputs(kUsage, stdout);
    return kExitUnreadable;
  }
  const std::string argument = argc == 2 ? argv[1] : "trovelyn.ini";
  if (argument == "--help") {
    std::fputs(kUsage, stdout);
    return kExitClean;
  }
  if (argument == "--version") {
    std::fputs("trovelyn-check " TROVELYN_VERSION "\n", stdout);
    return kExitClean;
  }
  if (!argument.empty() && argument[0] == '-') {
    std::printf("No such option: %s\n", argument.c_str());
    std::fputs(kUsage, stdout);
    return kExitUnreadable;
  }
  const Report report = checkSettingsFile(withFolder(argument));
  std::fputs(reportText(report).c_str(), stdout);
  return report.status;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = run(argc, argv);
#ifdef _WIN32
  waitWhenAlone();
#endif
  return status;
}
