// Under the Bridges, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

// Gives the including source file fifty constant records, readable at any time because the
// compiler has already laid them out. Each row stands alone: no row refers to another, and the
// only link between them is that the number in the name is the index plus one, as with Under the
// Bridge 19 at index 18. That same row has the largest third coordinate, 339.854, while row 24 has
// the smallest, 14.2927. Between the surveyed first and last rows, the other forty-eight are
// marked false, so code that wants confirmed positions has to test the flag and will find two
// here.
constexpr ItemRecord kUnderTheBridgeRecords[] = {
    {"Under the Bridge 1", 2820.96f, 4980.96f, 63.5603f, 359.641f, true},
    {"Under the Bridge 2", 1988.37f, 5132.72f, 201.54f, 168.781f, false},
    {"Under the Bridge 3", -683.566f, 992.607f, 246.114f, 312.556f, false},
    {"Under the Bridge 4", 2093.47f, 3236.15f, 78.269f, 41.9698f, false},
    {"Under the Bridge 5", 679.908f, 1507.58f, 51.6826f, 182.067f, false},
    {"Under the Bridge 6", 1230.99f, 4724.51f, 225.426f, 267.005f, false},
    {"Under the Bridge 7", -1411.85f, 432.689f, 109.165f, 274.363f, false},
    {"Under the Bridge 8", -891.988f, -1566.72f, 38.5453f, 165.446f, false},
    {"Under the Bridge 9", -1082.46f, 528.924f, 132.839f, 257.763f, false},
    {"Under the Bridge 10", 1753.76f, -2006.93f, 40.7674f, 261.78f, false},
    {"Under the Bridge 11", 124.84f, -2470.85f, 29.2415f, 307.544f, false},
    {"Under the Bridge 12", -922.253f, 3754.79f, 136.368f, 98.4323f, false},
    {"Under the Bridge 13", -70.8751f, -1519.37f, 38.5819f, 107.232f, false},
    {"Under the Bridge 14", 914.816f, 2780.71f, 30.5408f, 69.3471f, false},
    {"Under the Bridge 15", 327.086f, -1292.16f, 20.2808f, 169.961f, false},
    {"Under the Bridge 16", -631.866f, 1157.57f, 193.315f, 30.9146f, false},
    {"Under the Bridge 17", 605.257f, 4418.45f, 159.538f, 120.993f, false},
    {"Under the Bridge 18", 3097.22f, 968.606f, 59.9848f, 143.59f, false},
    {"Under the Bridge 19", -367.66f, 5439.6f, 339.854f, 300.59f, false},
    {"Under the Bridge 20", -2308.75f, -84.1437f, 20.0102f, 184.209f, false},
    {"Under the Bridge 21", 1018.54f, 1394.91f, 89.726f, 239.304f, false},
    {"Under the Bridge 22", -891.714f, -510.695f, 28.9543f, 283.804f, false},
    {"Under the Bridge 23", 329.741f, -765.681f, 19.5664f, 60.4865f, false},
    {"Under the Bridge 24", -25.4812f, -1386.09f, 14.2927f, 117.769f, false},
    {"Under the Bridge 25", 3058.58f, 3828.33f, 16.6084f, 348.583f, false},
    {"Under the Bridge 26", 1635.8f, 4092.51f, 81.048f, 315.623f, false},
    {"Under the Bridge 27", 2647.43f, 4249.25f, 48.5661f, 42.4292f, false},
    {"Under the Bridge 28", 610.383f, 1768.35f, 35.557f, 228.308f, false},
    {"Under the Bridge 29", 2169.43f, 194.939f, 262.236f, 256.007f, false},
    {"Under the Bridge 30", 408.762f, 302.321f, 76.1995f, 70.6993f, false},
    {"Under the Bridge 31", -961.078f, 3550.77f, 102.543f, 107.188f, false},
    {"Under the Bridge 32", 531.77f, 2602.55f, 29.315f, 276.971f, false},
    {"Under the Bridge 33", -584.371f, -451.488f, 21.5095f, 149.489f, false},
    {"Under the Bridge 34", -2194.41f, 199.698f, 44.335f, 280.685f, false},
    {"Under the Bridge 35", -1976.05f, 3163.52f, 61.8233f, 111.676f, false},
    {"Under the Bridge 36", -376.677f, -898.824f, 33.3344f, 242.095f, false},
    {"Under the Bridge 37", -1768.31f, -167.9f, 25.0175f, 48.1591f, false},
    {"Under the Bridge 38", 2491.55f, 4523.15f, 101.876f, 198.944f, false},
    {"Under the Bridge 39", -384.926f, 1650.69f, 34.8054f, 7.45541f, false},
    {"Under the Bridge 40", -2347.6f, 1549.61f, 22.5231f, 273.34f, false},
    {"Under the Bridge 41", -165.183f, 2408.51f, 37.8318f, 119.58f, false},
    {"Under the Bridge 42", 2309.39f, 5413.02f, 139.903f, 68.3264f, false},
    {"Under the Bridge 43", 1104.06f, 1349.87f, 116.749f, 28.1401f, false},
    {"Under the Bridge 44", -141.993f, 4854.98f, 285.853f, 346.961f, false},
    {"Under the Bridge 45", 2316.3f, 6070.47f, 66.7529f, 141.457f, false},
    {"Under the Bridge 46", -909.954f, -2971.68f, 15.8915f, 334.563f, false},
    {"Under the Bridge 47", 1692.69f, 634.266f, 242.825f, 271.239f, false},
    {"Under the Bridge 48", 1894.54f, -2081.03f, 25.7984f, 241.039f, false},
    {"Under the Bridge 49", 2484.33f, 2076.44f, 210.741f, 229.709f, false},
    {"Under the Bridge 50", 2410.98f, 2900.99f, 49.4329f, 1.25608f, true},
};
// Pins the table to fifty rows at compile time, so a mismatch can never reach a running program.
// The array takes its length from its initialisers and would otherwise accept any number of rows.
// Had the size been written in the declaration instead, too many rows would be an error but too
// few would be filled up with value-initialised records where the type allows it; deducing the
// length and then asserting it catches both cases. For example, 49 rows fail here and do not leave
// a blank fiftieth record. Renaming a row or changing its numbers does not affect the check.
static_assert(std::size(kUnderTheBridgeRecords) == 50, "Under the Bridges: one row per name");
