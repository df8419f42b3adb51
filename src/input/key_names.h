// Key names as written in the settings file, turned into virtual-key codes.
#pragma once

#include <cstddef>
#include <cstdint>

struct KeyName {
  const char* name;    // e.g. "VK_F5"; digits and capital letters by their own character
  std::uint32_t code;  // Windows virtual-key code
};

// The 123 names, in ascending order of code, which is the order they are tried in.
extern const KeyName kKeyNames[];
extern const std::size_t kKeyNameCount;

// Exact, case-sensitive match against the table; 0 (no key, never fires) for
// any name the table lacks. Called by loadSettings, once for each binding.
std::uint32_t keyCodeFromName(const char* name);
