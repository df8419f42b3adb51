#include "movement/teleport.h"

#include <cstddef>
#include <iterator>

#include "movement/player.h"
#include "platform/host.h"
#include "platform/native.h"

namespace {

constexpr UINT64 kIsPedInAnyVehicle = 0x997ABD671D25CA0B;
constexpr UINT64 kVehiclePedIsUsing = 0x6094AD011A2EA87D;
constexpr UINT64 kSetEntityPosition = 0x239A3351AC1DA385;
constexpr UINT64 kGroundHeight = 0xC906A7DAB05C8D2B;
constexpr UINT64 kSetEntityHeading = 0x8E2530AA8ADA980E;

// Heights tried after the requested z, in this order. The common ground
// levels come first, so most probes end before the climb from 200 starts.
constexpr float kFixedProbeHeights[] = {100.0f, 150.0f, 50.0f,  0.0f,   200.0f, 250.0f,
                                        300.0f, 350.0f, 400.0f, 450.0f, 500.0f, 550.0f,
                                        600.0f, 650.0f, 700.0f, 750.0f, 800.0f};
constexpr std::size_t kProbeCount = std::size(kFixedProbeHeights) + 1;
static_assert(kProbeCount == 18, "the requested z and seventeen fixed heights");

constexpr float kGroundClearance = 2.0f;
constexpr DWORD kProbeWaitMs = 50;  // lets the game load collision around the entity

struct ProbeHeights {
  float heights[kProbeCount];
};

// The requested z first, then the fixed list.
constexpr ProbeHeights probeHeights(float requestedZ) {
  ProbeHeights list{};
  list.heights[0] = requestedZ;
  for (std::size_t k = 0; k < std::size(kFixedProbeHeights); ++k)
    list.heights[k + 1] = kFixedProbeHeights[k];
  return list;
}

void setEntityPosition(std::int32_t entity, float x, float y, float z) {
  invoke(kSetEntityPosition, entity, x, y, z, 0, 0, 1);  // no result read
}

}  // namespace

void teleportPlayer(NativeVector3 position, bool probeGround, float heading) {
  const auto ped = playerPed();
  const std::int32_t entity = invoke<std::int32_t>(kIsPedInAnyVehicle, ped, 0) != 0
                                  ? invoke<std::int32_t>(kVehiclePedIsUsing, ped)
                                  : ped;
  if (probeGround) {
    // The ground query answers only once the game has loaded the area, so
    // the entity waits at each height before asking there.
    for (const float h : probeHeights(position.z).heights) {
      setEntityPosition(entity, position.x, position.y, h);
      scriptWait(kProbeWaitMs);
      float ground = 0.0f;
      if (invoke<std::int32_t>(kGroundHeight, position.x, position.y, h, &ground) != 0) {
        position.z = ground + kGroundClearance;
        break;
      }
    }
  }
  setEntityPosition(entity, position.x, position.y, position.z);
  invoke(kSetEntityHeading, entity, heading);
  scriptWait(0);
}
