// A position log's bytes through the survey import's line parser.
#include "log_lines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<LoggedPosition> positions;
  std::string error;
  (void)parseLog(std::string_view(reinterpret_cast<const char*>(data), size), positions, error);
  return 0;
}
