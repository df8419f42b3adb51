// Nuclear Waste, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

// Lists thirty constant records whose third coordinate is negative throughout, from -9.0962 in row
// 2 down to -152.447 in row 8. The sign matters when editing, because a dropped minus still
// compiles and would move a record to the other side of zero. Surveyed rows are not confined to
// the ends: Nuclear Waste 8, at index 7, is marked true as well, so read the flag and do not infer
// it from the row's place.
constexpr ItemRecord kNuclearWasteRecords[] = {
    {"Nuclear Waste 1", -1441.33f, 5770.76f, -23.3037f, 318.393f, true},
    {"Nuclear Waste 2", -2611.96f, 3267.56f, -9.0962f, 195.602f, false},
    {"Nuclear Waste 3", -1332.7f, 5659.82f, -31.0969f, 151.075f, false},
    {"Nuclear Waste 4", 2385.43f, 6784.05f, -50.6872f, 114.042f, false},
    {"Nuclear Waste 5", -2993.25f, 2036.42f, -25.7179f, 73.5681f, false},
    {"Nuclear Waste 6", -2232.96f, 5162.49f, -48.135f, 17.788f, false},
    {"Nuclear Waste 7", 1875.44f, 6770.3f, -43.2832f, 291.187f, false},
    {"Nuclear Waste 8", 2706.81f, 6960.25f, -152.447f, 251.007f, true},
    {"Nuclear Waste 9", -490.613f, 6626.08f, -36.1184f, 349.489f, false},
    {"Nuclear Waste 10", 1958.26f, 6881.39f, -60.5654f, 151.295f, false},
    {"Nuclear Waste 11", -3243.97f, 1778.91f, -52.6168f, 102.383f, false},
    {"Nuclear Waste 12", -1161.18f, 5967.41f, -36.2815f, 117.6f, false},
    {"Nuclear Waste 13", 2006.41f, 6525.32f, -21.9445f, 316.188f, false},
    {"Nuclear Waste 14", -3093.71f, 2284.11f, -51.065f, 127.869f, false},
    {"Nuclear Waste 15", -1995.77f, 5055.54f, -30.4227f, 139.627f, false},
    {"Nuclear Waste 16", 3170.09f, 6508.12f, -55.9958f, 171.171f, false},
    {"Nuclear Waste 17", -2594.7f, 3964.32f, -35.3253f, 128.921f, false},
    {"Nuclear Waste 18", -592.901f, 6385.25f, -21.8639f, 128.16f, false},
    {"Nuclear Waste 19", 3271.73f, 6767.91f, -103.787f, 67.7598f, false},
    {"Nuclear Waste 20", -2643.38f, 3494.76f, -22.0132f, 138.418f, false},
    {"Nuclear Waste 21", -1763.4f, 5944.62f, -95.359f, 108.856f, false},
    {"Nuclear Waste 22", -113.873f, 6945.59f, -48.7522f, 335.869f, false},
    {"Nuclear Waste 23", -2860.09f, 4660.28f, -99.7381f, 322.547f, false},
    {"Nuclear Waste 24", -1327.49f, 6408.95f, -90.8458f, 128.726f, false},
    {"Nuclear Waste 25", 864.118f, 6775.52f, -35.2912f, 271.255f, false},
    {"Nuclear Waste 26", -3201.82f, 4602.29f, -150.434f, 17.2247f, false},
    {"Nuclear Waste 27", -1415.11f, 6346.48f, -104.297f, 250.34f, false},
    {"Nuclear Waste 28", 1777.37f, 6814.24f, -45.0985f, 252.122f, false},
    {"Nuclear Waste 29", -2706.4f, 4005.82f, -51.4404f, 70.6025f, false},
    {"Nuclear Waste 30", -2875.81f, 4284.49f, -149.518f, 192.305f, true},
};
// Stops the build unless the table has exactly thirty rows. Correcting an estimate does not affect
// it, because the numbers and the flag are replaced within an existing row. Nothing here links
// those two edits, so change them together: new numbers left with false would still be read as an
// estimate.
static_assert(std::size(kNuclearWasteRecords) == 30, "Nuclear Waste: one row per name");
