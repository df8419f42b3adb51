// A settings file's bytes through the testbed's profile functions (every
// list and value, into buffers of every awkward size), the plugin's own
// settings code and the settings checker's whole report.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "input/settings.h"
#include "platform/win32.h"
#include "report.h"

namespace {

const std::string& filePath() {
  static const std::string path = "/tmp/trovelyn-fuzz-" + std::to_string(::getpid()) + ".ini";
  return path;
}

void writeFile(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(filePath().c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void queryProfile(const char* path) {
  const char* const sections[] = {nullptr, "", " controls ", "COLOURS"};
  const char* const keys[] = {nullptr, "OPEN", "", ";x"};
  const DWORD sizes[] = {1, 2, 8, 4096};
  char buffer[4096];
  for (const char* section : sections)
    for (const char* key : keys)
      for (const DWORD size : sizes) {
        GetPrivateProfileStringA(section, key, " \"default\" ", buffer, size, path);
        if (section != nullptr && key != nullptr)
          (void)GetPrivateProfileIntA(section, key, -7, path);
      }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeFile(data, size);
  const char* path = filePath().c_str();
  queryProfile(path);
  (void)readSettingsFile(path);
  (void)reportText(checkSettingsFile(path));
  return 0;
}
