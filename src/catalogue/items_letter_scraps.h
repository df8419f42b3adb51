// Letter Scraps, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

// Builds a fixed table of fifty records at compile time, each made of a name, four numbers and a
// survey flag. No code runs to fill it: constexpr makes it a constant, so it is ready before any
// dynamic initialiser and cannot be written to later. The compiler takes the array length from the
// rows, and the assertion after the table compares that length with the expected count. The number
// in a name is one more than the row's index, so Letter Scrap 37 is at index 36. The second
// coordinate also rises from row to row, from -3026.09 to 6665.14.
constexpr ItemRecord kLetterScrapRecords[] = {
    {"Letter Scrap 1", 1023.12f, -3026.09f, 14.3275f, 270.938f, true},
    {"Letter Scrap 2", -1419.98f, -2380.03f, 21.8839f, 69.405f, false},
    {"Letter Scrap 3", 953.077f, -2229.41f, 35.6802f, 56.7084f, false},
    {"Letter Scrap 4", 238.966f, -1858.08f, 29.7511f, 15.5352f, false},
    {"Letter Scrap 5", -1443.05f, -1740.98f, 27.2595f, 46.6175f, false},
    {"Letter Scrap 6", 919.801f, -1632.09f, 16.999f, 190.46f, false},
    {"Letter Scrap 7", -1173.22f, -1466.08f, 24.011f, 164.644f, false},
    {"Letter Scrap 8", 1367.53f, -937.4f, 38.0503f, 253.344f, false},
    {"Letter Scrap 9", 1772.36f, -822.995f, 88.7485f, 151.598f, false},
    {"Letter Scrap 10", 2301.84f, -798.238f, 243.621f, 28.8582f, false},
    {"Letter Scrap 11", 1163.54f, -510.211f, 19.2755f, 23.7034f, false},
    {"Letter Scrap 12", -1574.37f, -383.137f, 18.1797f, 208.602f, false},
    {"Letter Scrap 13", -2109.54f, -79.918f, 17.5276f, 247.936f, false},
    {"Letter Scrap 14", 1042.97f, 136.005f, 39.5847f, 140.008f, false},
    {"Letter Scrap 15", 1849.64f, 414.226f, 190.292f, 296.162f, false},
    {"Letter Scrap 16", 2911.56f, 695.712f, 91.1322f, 193.493f, false},
    {"Letter Scrap 17", 2360.93f, 1100.97f, 425.949f, 248.839f, false},
    {"Letter Scrap 18", 1992.09f, 1176.54f, 333.503f, 261.76f, false},
    {"Letter Scrap 19", 1552.9f, 1467.57f, 98.0228f, 272.139f, false},
    {"Letter Scrap 20", -195.111f, 1673.95f, 27.8019f, 226.799f, false},
    {"Letter Scrap 21", -1193.26f, 1702.76f, 40.9694f, 274.82f, false},
    {"Letter Scrap 22", 1887.57f, 1941.61f, 156.376f, 114.433f, false},
    {"Letter Scrap 23", 1260.36f, 2243.73f, 32.9364f, 149.582f, false},
    {"Letter Scrap 24", -275.801f, 2300.94f, 36.0464f, 145.785f, false},
    {"Letter Scrap 25", -753.857f, 2501.6f, 34.0738f, 271.757f, false},
    {"Letter Scrap 26", 554.92f, 2566.92f, 36.844f, 9.42523f, false},
    {"Letter Scrap 27", -141.211f, 2588.74f, 34.9378f, 177.921f, false},
    {"Letter Scrap 28", 836.447f, 2974.26f, 16.8158f, 158.42f, false},
    {"Letter Scrap 29", 253.905f, 3120.25f, 22.9926f, 330.85f, false},
    {"Letter Scrap 30", 617.039f, 3251.12f, 28.2556f, 113.516f, false},
    {"Letter Scrap 31", -1092.7f, 3423.33f, 97.5559f, 320.111f, false},
    {"Letter Scrap 32", 2374.95f, 3512.62f, 61.865f, 204.619f, false},
    {"Letter Scrap 33", 3055.46f, 3746.7f, 13.9661f, 233.6f, false},
    {"Letter Scrap 34", -796.463f, 3968.98f, 174.678f, 319.644f, false},
    {"Letter Scrap 35", -1036.66f, 4039.06f, 206.954f, 48.3252f, false},
    {"Letter Scrap 36", -167.952f, 4217.77f, 108.513f, 19.4591f, false},
    {"Letter Scrap 37", -1479.42f, 4724.54f, 280.225f, 72.1715f, false},
    {"Letter Scrap 38", -1124.07f, 4791.7f, 273.094f, 98.9263f, false},
    {"Letter Scrap 39", -1673.51f, 4868.08f, 139.231f, 23.6105f, false},
    {"Letter Scrap 40", 2058.98f, 5023.74f, 200.392f, 141.551f, false},
    {"Letter Scrap 41", 31.745f, 5235.64f, 508.152f, 316.571f, false},
    {"Letter Scrap 42", -978.5f, 5305.4f, 186.802f, 206.226f, false},
    {"Letter Scrap 43", 1282.36f, 5354.05f, 378.038f, 117.397f, false},
    {"Letter Scrap 44", 1521.45f, 5682.51f, 272.421f, 221.16f, false},
    {"Letter Scrap 45", -736.726f, 5691.41f, 142.263f, 293.443f, false},
    {"Letter Scrap 46", 738.791f, 5803.61f, 651.955f, 70.6666f, false},
    {"Letter Scrap 47", 1663.3f, 6041.22f, 166.139f, 154.062f, false},
    {"Letter Scrap 48", 123.893f, 6109.15f, 471.636f, 44.2661f, false},
    {"Letter Scrap 49", 1730.1f, 6313.58f, 51.3674f, 242.773f, false},
    {"Letter Scrap 50", 64.4441f, 6665.14f, 31.7869f, 226.97f, true},
};
// The array is declared without a size, so an added or dropped row would change its length
// silently; this check turns that into a compile error. Deleting Letter Scrap 20, for example,
// leaves 49 rows and the build stops with the message. Only the count is compared. Two swapped
// rows, a repeated name or a mistyped coordinate still give 50 and compile, so the numbering has
// to be kept by hand. When a row is added or removed on purpose, change the 50 here in the same
// edit.
static_assert(std::size(kLetterScrapRecords) == 50, "Letter Scraps: one row per name");
