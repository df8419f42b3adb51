// The native table: each native the testbed knows, by hash, with its role
// name, the kinds of its arguments and the game's answer.
#pragma once

#include <cstdint>
#include <vector>

#include "testbed.h"

namespace tb::detail {

// Argument kinds, one letter per slot: i int, f float, s string pointer,
// p pointer to a value the native fills, r pointer to an int the native reads
// (its value is kept in the trace).
struct NativeArgs {
  const std::vector<std::uint64_t>& slots;
  std::int32_t i(std::size_t k) const { return static_cast<std::int32_t>(slots[k] & 0xFFFFFFFFu); }
  float f(std::size_t k) const;
  template <class T>
  T* p(std::size_t k) const {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(slots[k]));
  }
};

using NativeHandler = void (*)(const NativeArgs& args, std::uint64_t* result);

struct NativeInfo {
  std::uint64_t hash;
  const char* name;
  const char* argKinds;
  NativeHandler handler;
};

const std::vector<NativeInfo>& worldNatives();  // defined with the world
void setResultInt(std::uint64_t* result, std::int32_t value);
void setResultFloat(std::uint64_t* result, float value);
void setResultVector(std::uint64_t* result, Vec3 value);

}  // namespace tb::detail
