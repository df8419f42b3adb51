// The player's ped, asked afresh at every use: teleport and the position log.
#pragma once

#include <cstdint>

#include "platform/native.h"

constexpr UINT64 kPlayerPed = 0xD80958FC74E988A6;

inline std::int32_t playerPed() { return invoke<std::int32_t>(kPlayerPed); }
