/*
 * Walks the game's blips through one iterator id until one has the marker type, then passes its
 * coordinates to teleportPlayer, which suspends the script while it probes for ground.
 */
#include "movement/marker.h"

#include <cstdint>

#include "movement/teleport.h"
#include "platform/native.h"
#include "screen/text.h"

namespace {

constexpr UINT64 kBlipIteratorId = 0x186E5D252FA50E7D;
constexpr UINT64 kFirstBlip = 0x1BEDE233E6CD2A1F;
constexpr UINT64 kNextBlip = 0x14F96AA50D6FBEA7;
constexpr UINT64 kBlipExists = 0xA6DB27D19ECBB7DA;
constexpr UINT64 kBlipType = 0xBE9B0959FFD0779B;
constexpr UINT64 kBlipCoordinates = 0xFA7C7F0AADF25D09;

constexpr std::int32_t kMarkerBlipType = 4;  // the player's own map marker

}  // namespace

bool teleportToWaypoint() {
  const auto walk = invoke<std::int32_t>(kBlipIteratorId);
  // Existence is checked before each type query, so an empty or exhausted walk falls through to
  // the status message without moving the player.
  for (auto blip = invoke<std::int32_t>(kFirstBlip, walk); invoke<bool>(kBlipExists, blip);
       blip = invoke<std::int32_t>(kNextBlip, walk)) {
    if (invoke<std::int32_t>(kBlipType, blip) == kMarkerBlipType) {
      // The first marker met wins; its own z is where the probe starts.
      teleportPlayer(invoke<NativeVector3>(kBlipCoordinates, blip), true, 0.0f);
      return false;
    }
  }
  showStatus("No marker set.");
  return false;
}
