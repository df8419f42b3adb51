// Epsilon Vehicles, in list order; every row is a surveyed position.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

constexpr ItemRecord kEpsilonVehicleRecords[] = {
    {"Pegassi Vacca", -78.6292f, 496.675f, 144.457f, 239.197f, true},
    {"Benefactor Surano", -65.4271f, 886.202f, 235.803f, 26.4649f, true},
    {"Declasse Tornado", 529.025f, -167.896f, 55.1229f, 262.351f, true},
    {"Enus Super Diamond", -726.204f, -404.636f, 35.011f, 161.906f, true},
    {"Dinka Double T", -1325.32f, 262.019f, 62.5209f, 269.879f, true},
};
static_assert(std::size(kEpsilonVehicleRecords) == 5, "Epsilon Vehicles: one row per name");
