// Reads every settings file in the current folder through the profile
// functions and prints one line per answer. Built on Linux with the testbed's
// functions and on Windows with the system's; both runs must print the same
// bytes, so the golden output pins the testbed to the real rules.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Printable ASCII as it is; backslash, quote and every other byte escaped.
std::string escaped(const char* text, std::size_t length) {
  std::string out;
  for (std::size_t k = 0; k < length; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

std::string shown(const char* text) {
  return text != nullptr ? "\"" + escaped(text, std::strlen(text)) + "\"" : "(null)";
}

struct StringQuery {
  const char* section;
  const char* key;
  const char* defaultValue;
  DWORD size;
};

struct IntQuery {
  const char* section;
  const char* key;
  INT defaultValue;
};

const char* const kLong40 = "0123456789012345678901234567890123456789";

// The plugin's own reads first, then names spelt otherwise, the test keys
// that the corpus files fill with the tricky cases, defaults and sizes.
const StringQuery kStringQueries[] = {
    {"CONTROLS", "OPEN", "VK_F5", 32},
    {"CONTROLS", "ENTER", "VK_NUMPAD5", 32},
    {"CONTROLS", "BACK", "VK_NUMPAD0", 32},
    {"CONTROLS", "BACK2", "VK_BACK", 32},
    {"CONTROLS", "UP", "VK_NUMPAD8", 32},
    {"CONTROLS", "DOWN", "VK_NUMPAD2", 32},
    {"CONTROLS", "WRITE_COORDS", "VK_F7", 32},
    {"controls", "open", "VK_F5", 32},
    {" Controls ", "\tOpen  ", "VK_F5", 32},
    {"TEST", "K1", "dflt", 32},
    {"TEST", "K2", "dflt", 32},
    {"TEST", "K3", "dflt", 32},
    {"TEST", "K4", "dflt", 32},
    {"TEST", "K5", "dflt", 32},
    {"TEST", "K6", "dflt", 32},
    {"TEST", "K7", "dflt", 32},
    {"TEST", "K8", "dflt", 32},
    {"TEST", "K9", "dflt", 32},
    {"TEST", "K10", "dflt", 32},
    {"TEST", "K11", "dflt", 32},
    {"TEST", "K12", "dflt", 32},
    {"TEST", "K13", "dflt", 32},
    {"TEST", "K14", "dflt", 32},
    {"TEST", "K15", "dflt", 32},
    {"TEST", "K16", "dflt", 32},
    {"test", "k1", "dflt", 32},
    {"", "K1", "dflt", 32},
    {"NOSECTION", "K1", "dflt", 32},
    {"TEST", "K1", "dflt", 0},
    {"TEST", "K1", "dflt", 1},
    {"TEST", "K1", "dflt", 2},
    {"TEST", "K1", "dflt", 5},
    {"TEST", "ABSENT", "dflt   ", 32},
    {"TEST", "ABSENT", "   ", 32},
    {"TEST", "ABSENT", "  dflt", 32},
    {"TEST", "ABSENT", "\"quoted dflt\"", 32},
    {"TEST", "ABSENT", "\"abcd\"", 5},
    {"TEST", "ABSENT", "", 32},
    {"TEST", "ABSENT", nullptr, 32},
    {"TEST", "ABSENT", kLong40, 32},
};

const IntQuery kIntQueries[] = {
    {"SETTINGS", "WRITE_COORDS", 0},
    {"COLOURS", "EPSILON_TRACTS", 3},
    {"COLOURS", "EPSILON_VEHICLES", 3},
    {"COLOURS", "FOR_SALE_SIGNS", 69},
    {"COLOURS", "HIDDEN_PACKAGES", 0},
    {"COLOURS", "LETTER_SCRAPS", 16},
    {"COLOURS", "MONKEY_MOSAICS", 1},
    {"COLOURS", "NUCLEAR_WASTE", 25},
    {"COLOURS", "PEYOTES", 51},
    {"COLOURS", "SPACESHIP_PARTS", 46},
    {"COLOURS", "STUNT_JUMPS", 21},
    {"COLOURS", "SUBMARINE_PIECES", 30},
    {"COLOURS", "UNDER_THE_BRIDGES", 39},
    {"TEST", "K1", -7},
    {"TEST", "K2", -7},
    {"TEST", "K3", -7},
    {"TEST", "K4", -7},
    {"TEST", "K5", -7},
    {"TEST", "K6", -7},
    {"TEST", "K7", -7},
    {"TEST", "K8", -7},
    {"TEST", "K9", -7},
    {"TEST", "K10", -7},
    {"TEST", "K11", -7},
    {"TEST", "K12", -7},
    {"TEST", "K13", -7},
    {"TEST", "K14", -7},
    {"TEST", "K15", -7},
    {"TEST", "K16", -7},
    {"TEST", "ABSENT", -1},
    {"TEST", "ABSENT", 2147483647},
};

// The name lists: a null section lists the sections, a null key the keys of
// one section; each name ends in a NUL and the list in a second one.
struct ListQuery {
  const char* section;  // nullptr: the section names
  DWORD size;
};

const ListQuery kListQueries[] = {
    {nullptr, 200},   {nullptr, 33},    {nullptr, 32},    {nullptr, 31},     {nullptr, 12},
    {nullptr, 3},     {nullptr, 2},     {nullptr, 1},     {"CONTROLS", 200}, {"controls", 200},
    {"CONTROLS", 45}, {"CONTROLS", 44}, {"CONTROLS", 43}, {"TEST", 200},     {"TEST", 12},
    {"TEST", 3},      {"TEST", 2},      {"TEST", 1},      {"", 200},         {"NOSECTION", 200},
};

void probeLists(const std::string& path) {
  for (const ListQuery& query : kListQueries) {
    char buffer[256];
    std::memset(buffer, '#', sizeof buffer);
    const DWORD got =
        query.section != nullptr
            ? GetPrivateProfileStringA(query.section, nullptr, "dflt", buffer, query.size,
                                       path.c_str())
            : GetPrivateProfileStringA(nullptr, "K1", "dflt", buffer, query.size, path.c_str());
    const std::size_t shownLength = std::min<std::size_t>(got + 2, query.size);
    std::printf("l %s %u -> %u \"%s\"\n", shown(query.section).c_str(),
                static_cast<unsigned>(query.size), static_cast<unsigned>(got),
                escaped(buffer, shownLength).c_str());
  }
}

void probeFile(const std::string& name, const std::string& path) {
  std::printf("== %s\n", name.c_str());
  for (const StringQuery& query : kStringQueries) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    const DWORD got = GetPrivateProfileStringA(query.section, query.key, query.defaultValue, buffer,
                                               query.size, path.c_str());
    std::printf("s [%s] [%s] %s %u -> %u \"%s\"",
                escaped(query.section, std::strlen(query.section)).c_str(),
                escaped(query.key, std::strlen(query.key)).c_str(),
                shown(query.defaultValue).c_str(), static_cast<unsigned>(query.size),
                static_cast<unsigned>(got),
                escaped(buffer, std::min<std::size_t>(got, sizeof buffer)).c_str());
    if (query.size == 0)
      std::printf("%s", buffer[0] == '#' ? " untouched" : " written");
    else if (got >= query.size || buffer[got] != '\0')
      std::printf(" unterminated");
    std::printf("\n");
  }
  for (const IntQuery& query : kIntQueries) {
    const UINT got =
        GetPrivateProfileIntA(query.section, query.key, query.defaultValue, path.c_str());
    std::printf("i [%s] [%s] %d -> %u\n", query.section, query.key,
                static_cast<int>(query.defaultValue), static_cast<unsigned>(got));
  }
  probeLists(path);
}

}  // namespace

// Every *.ini in the current folder, files and folders alike, in name order,
// then a file that is not there and one in a folder that is not there; then
// one file named bare, which means the Windows directory, and with "./".
int main() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // the same LF line ends on both platforms
#endif
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  names.push_back("absent-file.ini");
  names.push_back("absent-folder\\absent-file.ini");
  for (const std::string& name : names) probeFile(name, ".\\" + name);
  probeFile("bindings.ini named bare", "bindings.ini");
  probeFile("bindings.ini named ./bindings.ini", "./bindings.ini");
  return 0;
}
