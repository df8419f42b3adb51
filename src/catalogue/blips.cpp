#include "catalogue/blips.h"

#include "platform/native.h"

namespace {

constexpr UINT64 kAddBlipForCoord = 0x5A039BB0BCA604B6;
constexpr UINT64 kShowBlipNumber = 0xA3C0B359DCB848B6;
constexpr UINT64 kSetBlipColour = 0x03D7FB09E75D6B7E;
constexpr UINT64 kSetBlipShortRange = 0xBE8BE4FE60E27B72;
constexpr UINT64 kRemoveBlip = 0x86A652570E5F25DD;

}  // namespace

std::int32_t createMapBlip(float x, float y, float z) {
  return invoke<std::int32_t>(kAddBlipForCoord, x, y, z);
}

// All in one go, without yielding: a category's blips appear or go together.
bool toggleCategoryBlips(const ItemRecord* records, std::int32_t count, std::int32_t* blipHandles,
                         bool* shown, std::int32_t colour) {
  if (!*shown) {
    for (std::int32_t i = 0; i < count; ++i) {
      blipHandles[i] = createMapBlip(records[i].x, records[i].y, records[i].z);
      invoke(kShowBlipNumber, blipHandles[i], i + 1);  // numbered as in the item's name
      invoke(kSetBlipColour, blipHandles[i], colour);
      invoke(kSetBlipShortRange, blipHandles[i], 1);
    }
  } else {
    // The game takes the slot's address; whatever it leaves there stays.
    for (std::int32_t i = 0; i < count; ++i) invoke(kRemoveBlip, &blipHandles[i]);
  }
  *shown = !*shown;
  return *shown;
}
