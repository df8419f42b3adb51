#include "movement/position_log.h"

#include <cstdint>
#include <fstream>

#include "input/keyboard.h"
#include "input/settings.h"
#include "movement/log_line.h"
#include "movement/player.h"
#include "platform/native.h"

namespace {

constexpr UINT64 kEntityPosition = 0x3FEF770D40960D5A;
constexpr UINT64 kEntityHeading = 0xE83D4F9BA2A38914;

constexpr const char* kLogFile = "coordinates.txt";

std::uint32_t logLineNumber = 1;  // starts again at 1 on every load

}  // namespace

void logPositionOnHotKey() {
  if (settings.logEnabled != 1) return;
  if (!keyTapped(settings.logKey)) return;
  // Consumed at once, so the next loop's poll does not log the same tap.
  clearKeySlot(settings.logKey);

  // The ped's own place, also when it sits in a vehicle.
  const auto ped = playerPed();
  const auto position = invoke<NativeVector3>(kEntityPosition, ped, 1);
  const auto heading = invoke<float>(kEntityHeading, ped);

  // Text mode (CR LF on Windows), appended, opened and closed per line so
  // that every line is in the file when this returns.
  std::ofstream log(kLogFile, std::ios::out | std::ios::app);
  // The number is used up even when the open failed.
  const std::uint32_t n = logLineNumber++;
  char line[kLogLineCapacity];
  const std::size_t length = formatLogLine(line, n, position.x, position.y, position.z, heading);
  log.write(line, static_cast<std::streamsize>(length));
  log.close();
}
