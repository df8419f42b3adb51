// The one typed way to call a game native: nativeInit, one 64-bit slot per
// argument, nativeCall, and the result read at once from the result slots.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/host.h"

// The layout in which natives return positions; also the plugin's position type.
struct NativeVector3 {
  float x;
  std::uint32_t padX;
  float y;
  std::uint32_t padY;
  float z;
  std::uint32_t padZ;
};
static_assert(sizeof(NativeVector3) == 24, "natives return positions as three padded floats");

namespace native_detail {

// 32-bit values go in the low half of a zeroed slot, floats as their bit pattern.
inline UINT64 toSlot(std::int32_t value) { return static_cast<std::uint32_t>(value); }
inline UINT64 toSlot(std::uint32_t value) { return value; }
inline UINT64 toSlot(bool value) { return value ? 1u : 0u; }
inline UINT64 toSlot(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
template <class T>
UINT64 toSlot(T* pointer) {
  return static_cast<UINT64>(reinterpret_cast<std::uintptr_t>(pointer));
}

template <class Result>
Result fromSlots(const UINT64* slots) {
  if constexpr (std::is_same_v<Result, bool>) {
    return static_cast<std::uint32_t>(slots[0]) != 0;
  } else if constexpr (std::is_same_v<Result, float>) {
    float value = 0.0f;
    const auto bits = static_cast<std::uint32_t>(slots[0]);
    std::memcpy(&value, &bits, sizeof value);
    return value;
  } else if constexpr (std::is_same_v<Result, NativeVector3>) {
    NativeVector3 value{};
    std::memcpy(&value, slots, sizeof value);
    return value;
  } else {
    static_assert(std::is_same_v<Result, std::int32_t> || std::is_same_v<Result, std::uint32_t>,
                  "natives answer with a 32-bit integer, a bool, a float or a position");
    return static_cast<Result>(static_cast<std::uint32_t>(slots[0]));
  }
}

}  // namespace native_detail

template <class Result = void, class... Args>
Result invoke(UINT64 hash, Args... args) {
  nativeInit(hash);
  (nativePush64(native_detail::toSlot(args)), ...);
  const UINT64* slots = nativeCall();
  if constexpr (!std::is_void_v<Result>) {
    return native_detail::fromSlots<Result>(slots);
  } else {
    (void)slots;
  }
}
