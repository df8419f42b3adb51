// Hidden Packages, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

constexpr ItemRecord kHiddenPackageRecords[] = {
    {"Hidden Package 1", -996.454f, 6538.6f, -30.6156f, 85.0776f, true},
    {"Hidden Package 2", -2197.16f, 5121.41f, -36.865f, 301.215f, false},
    {"Hidden Package 3", -1917.33f, 5269.86f, -22.1032f, 131.247f, false},
    {"Hidden Package 4", -1242.08f, 6379.95f, -62.6518f, 205.521f, false},
    {"Hidden Package 5", -648.283f, 6504.33f, -23.3677f, 114.298f, false},
    {"Hidden Package 6", -1165.54f, 6100.59f, -28.4159f, 124.31f, false},
    {"Hidden Package 7", -989.391f, 6593.5f, -39.552f, 258.078f, false},
    {"Hidden Package 8", -3058.74f, 3546.66f, -45.7659f, 189.623f, false},
    {"Hidden Package 9", -2596.67f, 3689.62f, -17.1985f, 336.238f, false},
    {"Hidden Package 10", -2544.93f, 3762.55f, -13.4542f, 189.497f, false},
    {"Hidden Package 11", -2886.06f, 3046.97f, -22.3724f, 224.159f, false},
    {"Hidden Package 12", -1145.29f, 4911.02f, 220.969f, 176.05f, true},
    {"Hidden Package 13", -1078.18f, 4898.86f, 214.271f, 267.428f, true},
};
static_assert(std::size(kHiddenPackageRecords) == 13, "Hidden Packages: one row per name");
