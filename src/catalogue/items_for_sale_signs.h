// For Sale Signs, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

constexpr ItemRecord kForSaleSignRecords[] = {
    {"For Sale Sign 1", -1573.76f, 448.904f, 107.815f, 213.845f, true},
    {"For Sale Sign 2", -1161.62f, 85.5758f, 45.9425f, 260.764f, false},
    {"For Sale Sign 3", -57.1646f, -1344.45f, 23.4269f, 153.557f, false},
    {"For Sale Sign 4", 1967.16f, 3620.53f, 73.1936f, 17.7718f, false},
    {"For Sale Sign 5", 334.117f, 536.486f, 145.202f, 275.202f, false},
    {"For Sale Sign 6", -721.111f, -1518.24f, 37.9767f, 328.435f, false},
    {"For Sale Sign 7", 376.059f, -1193.92f, 16.3832f, 319.547f, false},
    {"For Sale Sign 8", 1632.07f, 3730.21f, 39.0699f, 266.771f, false},
    {"For Sale Sign 9", 988.44f, -2410.74f, 29.1003f, 312.389f, false},
    {"For Sale Sign 10", 325.608f, -2638.42f, 28.9961f, 276.762f, false},
    {"For Sale Sign 11", 277.966f, 97.7372f, 41.3245f, 95.2995f, false},
    {"For Sale Sign 12", 1861.81f, 3885.08f, 76.2445f, 224.394f, false},
    {"For Sale Sign 13", -862.923f, -623.619f, 37.7548f, 163.516f, false},
    {"For Sale Sign 14", -1155.71f, -1390.57f, 33.297f, 223.532f, false},
    {"For Sale Sign 15", -1161.24f, 322.288f, 68.8673f, 139.105f, true},
};
static_assert(std::size(kForSaleSignRecords) == 15, "For Sale Signs: one row per name");
