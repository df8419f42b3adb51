// Epsilon Tracts, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

constexpr ItemRecord kEpsilonTractRecords[] = {
    {"Epsilon Tract 1", 498.686f, 5605.54f, 797.91f, 241.337f, true},
    {"Epsilon Tract 2", 2659.01f, -1359.13f, -19.6554f, 153.086f, true},
    {"Epsilon Tract 3", 1715.67f, 3833.45f, 46.9033f, 76.5087f, false},
    {"Epsilon Tract 4", 1709.78f, 1436.49f, 143.16f, 349.132f, false},
    {"Epsilon Tract 5", -496.03f, 4816.88f, 237.609f, 223.484f, false},
    {"Epsilon Tract 6", 543.326f, 424.263f, 87.1986f, 262.173f, false},
    {"Epsilon Tract 7", -2098.62f, 2248.62f, 29.9672f, 135.162f, false},
    {"Epsilon Tract 8", 2218.01f, 4243.43f, 106.072f, 335.477f, false},
    {"Epsilon Tract 9", -30.1742f, 2301.1f, 24.6675f, 301.296f, false},
    {"Epsilon Tract 10", -1724.77f, -186.846f, 58.1593f, 175.819f, true},
};
static_assert(std::size(kEpsilonTractRecords) == 10, "Epsilon Tracts: one row per name");
