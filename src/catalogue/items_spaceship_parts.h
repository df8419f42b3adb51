// Spaceship Parts, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

// Provides fifty constant records laid out in rising order of their second coordinate, from
// -3496.03 in the first row to 6461.72 in the last. The steps can be very small: rows 46 and 47
// differ only by 5803.23 against 5803.32, although their first coordinates are thousands of units
// apart. That ordering is a property of the present values and is not enforced, so a corrected
// position may break it, while the numbering in the names must stay. Rows 2 and 28 are the two
// with a negative third coordinate, which is therefore legitimate data in this table.
constexpr ItemRecord kSpaceshipPartRecords[] = {
    {"Spaceship Part 1", -1215.87f, -3496.03f, 13.9402f, 95.717f, true},
    {"Spaceship Part 2", 639.951f, -3232.53f, -15.9756f, 93.329f, true},
    {"Spaceship Part 3", 262.292f, -2554.16f, 34.0317f, 58.6041f, false},
    {"Spaceship Part 4", 2232.58f, -1736.87f, 48.9637f, 108.439f, false},
    {"Spaceship Part 5", 1978.67f, -597.51f, 195.102f, 107.388f, false},
    {"Spaceship Part 6", -455.414f, -500.155f, 34.7855f, 164.05f, false},
    {"Spaceship Part 7", -594.624f, -379.236f, 16.5853f, 348.32f, false},
    {"Spaceship Part 8", -2232.11f, -376.19f, 11.497f, 242.774f, false},
    {"Spaceship Part 9", -1480.88f, -331.725f, 26.4039f, 143.53f, false},
    {"Spaceship Part 10", -198.452f, -291.295f, 33.5467f, 187.177f, false},
    {"Spaceship Part 11", -1987.4f, -251.732f, 19.859f, 6.19957f, false},
    {"Spaceship Part 12", -1258.28f, -203.699f, 38.5461f, 48.3483f, false},
    {"Spaceship Part 13", 1417.84f, -149.668f, 25.6769f, 255.835f, false},
    {"Spaceship Part 14", 10.113f, 70.8815f, 22.8378f, 84.2574f, false},
    {"Spaceship Part 15", -2239.72f, 146.609f, 42.9833f, 240.829f, false},
    {"Spaceship Part 16", -2241.96f, 169.851f, 37.3127f, 310.787f, false},
    {"Spaceship Part 17", 1689.21f, 690.351f, 257.468f, 118.084f, false},
    {"Spaceship Part 18", 2824.91f, 804.462f, 129.51f, 20.7355f, false},
    {"Spaceship Part 19", 1937.88f, 940.968f, 385.168f, 296.091f, false},
    {"Spaceship Part 20", -2813.5f, 1089.18f, 43.62f, 130.58f, false},
    {"Spaceship Part 21", -1631.25f, 1240.64f, 155.409f, 5.13399f, false},
    {"Spaceship Part 22", -1440.24f, 1629.88f, 43.8334f, 183.607f, false},
    {"Spaceship Part 23", -2208.74f, 1876.23f, 24.7378f, 50.5637f, false},
    {"Spaceship Part 24", -565.821f, 1889.95f, 20.598f, 321.415f, false},
    {"Spaceship Part 25", 685.219f, 2000.81f, 31.3406f, 153.496f, false},
    {"Spaceship Part 26", 1513.32f, 2095.69f, 31.3329f, 232.866f, false},
    {"Spaceship Part 27", -345.418f, 2129.19f, 24.4571f, 4.36475f, false},
    {"Spaceship Part 28", 3288.87f, 2776.3f, -10.4381f, 311.077f, false},
    {"Spaceship Part 29", 324.93f, 2909.54f, 17.0688f, 255.403f, false},
    {"Spaceship Part 30", -1017.76f, 3276.01f, 67.4641f, 211.178f, false},
    {"Spaceship Part 31", -2219.77f, 3327.66f, 41.7741f, 115.222f, false},
    {"Spaceship Part 32", 1866.28f, 3670.44f, 63.8577f, 158.379f, false},
    {"Spaceship Part 33", -1715.5f, 4062.77f, 231.922f, 344.961f, false},
    {"Spaceship Part 34", 1900.18f, 4346.64f, 118.31f, 15.165f, false},
    {"Spaceship Part 35", 2758.37f, 4370.98f, 45.521f, 12.1887f, false},
    {"Spaceship Part 36", 537.757f, 4530.78f, 210.912f, 6.21529f, false},
    {"Spaceship Part 37", 734.164f, 4606.21f, 244.865f, 55.6507f, false},
    {"Spaceship Part 38", -518.582f, 4783.52f, 235.539f, 289.195f, false},
    {"Spaceship Part 39", 2572.76f, 4797.67f, 86.9187f, 205.204f, false},
    {"Spaceship Part 40", -949.295f, 4866.32f, 230.621f, 13.6606f, false},
    {"Spaceship Part 41", 261.417f, 4948.8f, 426.263f, 154.139f, false},
    {"Spaceship Part 42", -51.1803f, 5239.68f, 473.022f, 137.986f, false},
    {"Spaceship Part 43", 551.771f, 5297.78f, 653.435f, 352.843f, false},
    {"Spaceship Part 44", 1755.32f, 5329.75f, 226.002f, 342.725f, false},
    {"Spaceship Part 45", 847.656f, 5480.67f, 623.963f, 222.745f, false},
    {"Spaceship Part 46", -394.353f, 5803.23f, 292.859f, 94.4205f, false},
    {"Spaceship Part 47", 2891.28f, 5803.32f, 18.9762f, 167.175f, false},
    {"Spaceship Part 48", 2397.1f, 5833.55f, 81.6905f, 78.3426f, false},
    {"Spaceship Part 49", -33.5874f, 6224.99f, 343.717f, 34.8033f, false},
    {"Spaceship Part 50", 439.377f, 6461.72f, 28.7418f, 213.369f, true},
};
// Compares the length the compiler deduced from the rows with the fifty names expected. The check
// sits directly after the array because it needs the complete type, which is known only once the
// initialiser list has closed. If a merge repeats a row, the length becomes 51 and compilation
// fails here. If the merge also loses another row, the length returns to 50 and the check passes,
// so compare the names as well after such an edit. The message text is shown only on failure and
// has no effect on the program.
static_assert(std::size(kSpaceshipPartRecords) == 50, "Spaceship Parts: one row per name");
