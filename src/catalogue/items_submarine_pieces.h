// Submarine Pieces, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

// Stores thirty constant records that share one pattern of signs: the first coordinate is
// negative, the second positive and the third negative in each row. A new row that breaks the
// pattern is worth a second look, since a lost minus sign compiles without complaint. The third
// coordinate runs from -1.97842 in row 21 to -98.9483 in row 3, so values close to zero do occur.
// Surveyed rows are 1, 3 and 30.
constexpr ItemRecord kSubmarinePieceRecords[] = {
    {"Submarine Piece 1", -914.682f, 6652.56f, -32.1648f, 306.485f, true},
    {"Submarine Piece 2", -431.735f, 6535.78f, -14.9381f, 101.014f, false},
    {"Submarine Piece 3", -1037.96f, 6732.39f, -98.9483f, 9.03574f, true},
    {"Submarine Piece 4", -627.499f, 6357.75f, -10.5667f, 44.1723f, false},
    {"Submarine Piece 5", -825.762f, 6256.73f, -22.0497f, 30.6482f, false},
    {"Submarine Piece 6", -3312.34f, 1413.06f, -36.3094f, 88.5165f, false},
    {"Submarine Piece 7", -1210.74f, 6810.49f, -82.0771f, 86.5552f, false},
    {"Submarine Piece 8", -711.723f, 6352.22f, -15.2367f, 145.924f, false},
    {"Submarine Piece 9", -3078.46f, 4036.78f, -62.7474f, 217.203f, false},
    {"Submarine Piece 10", -359.969f, 6900.21f, -39.5102f, 25.6059f, false},
    {"Submarine Piece 11", -1180.06f, 6528.28f, -81.2632f, 222.493f, false},
    {"Submarine Piece 12", -3072.1f, 2932.22f, -38.0678f, 181.696f, false},
    {"Submarine Piece 13", -2166.82f, 5875.36f, -70.167f, 147.363f, false},
    {"Submarine Piece 14", -1902.26f, 5605.29f, -61.2746f, 147.52f, false},
    {"Submarine Piece 15", -2981.72f, 4045.66f, -51.8219f, 132.402f, false},
    {"Submarine Piece 16", -239.503f, 6644.11f, -10.6435f, 354.407f, false},
    {"Submarine Piece 17", -1571.78f, 6483.39f, -66.6677f, 167.3f, false},
    {"Submarine Piece 18", -3047.28f, 4408.29f, -67.5147f, 27.4782f, false},
    {"Submarine Piece 19", -2098.85f, 4907.07f, -19.5745f, 314.873f, false},
    {"Submarine Piece 20", -2030.38f, 5943.49f, -97.5f, 290.483f, false},
    {"Submarine Piece 21", -2413.96f, 4256.69f, -1.97842f, 264.174f, false},
    {"Submarine Piece 22", -810.382f, 6487.68f, -44.257f, 334.401f, false},
    {"Submarine Piece 23", -1935.2f, 5926.46f, -73.8116f, 78.1664f, false},
    {"Submarine Piece 24", -2945.54f, 3457.95f, -53.9358f, 270.251f, false},
    {"Submarine Piece 25", -1057.8f, 6683.83f, -61.8945f, 43.0992f, false},
    {"Submarine Piece 26", -1902.68f, 5201.64f, -17.4608f, 315.044f, false},
    {"Submarine Piece 27", -2822.14f, 2914.19f, -22.5707f, 139.911f, false},
    {"Submarine Piece 28", -2159.8f, 5330.49f, -65.2628f, 202.742f, false},
    {"Submarine Piece 29", -842.329f, 6201.07f, -18.9789f, 336.788f, false},
    {"Submarine Piece 30", -3401.24f, 3718.92f, -83.9509f, 251.797f, true},
};
// Checks the count alone and not the pattern of signs or the numbering. Thirty rows give indexes 0
// to 29, so Submarine Piece 30 is reached at index 29. Adding a thirty-first row means raising
// this number too, otherwise the build stops here even though the row itself is well formed.
static_assert(std::size(kSubmarinePieceRecords) == 30, "Submarine Pieces: one row per name");
