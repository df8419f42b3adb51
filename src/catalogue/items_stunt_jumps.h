// Stunt Jumps, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

// Defines fifty constant records that become part of the program image, with nothing to load or
// parse at start-up. Being constexpr at namespace scope, the array has internal linkage, so each
// source file that included this header would get its own private copy and not a link error;
// keeping to a single including file keeps a single table. Rows follow their numbers and no
// coordinate: the second one goes from 6535.9 to 616.622 to -621.79 in the first three. The third
// coordinate is positive throughout, from 11.7729 in row 19 to 247.511 in row 48.
constexpr ItemRecord kStuntJumpRecords[] = {
    {"Stunt Jump 1", 46.2111f, 6535.9f, 30.9198f, 153.651f, true},
    {"Stunt Jump 2", -1346.27f, 616.622f, 175.548f, 92.1167f, false},
    {"Stunt Jump 3", 1366.52f, -621.79f, 31.3137f, 234.63f, false},
    {"Stunt Jump 4", 1379.24f, -885.785f, 36.7029f, 48.2397f, false},
    {"Stunt Jump 5", 2340.58f, 4317.52f, 111.904f, 181.022f, false},
    {"Stunt Jump 6", -1036.19f, 309.528f, 74.8577f, 327.456f, false},
    {"Stunt Jump 7", -200.561f, -1354.07f, 36.3691f, 206.007f, false},
    {"Stunt Jump 8", -272.416f, 526.048f, 140.328f, 110.301f, false},
    {"Stunt Jump 9", -628.204f, -2016.36f, 22.6551f, 61.4053f, false},
    {"Stunt Jump 10", 1291.3f, 3238.88f, 39.3845f, 354.598f, false},
    {"Stunt Jump 11", -1009.6f, -246.878f, 30.2881f, 344.269f, false},
    {"Stunt Jump 12", 1311.41f, -629.672f, 40.4862f, 257.521f, false},
    {"Stunt Jump 13", 1148.39f, -1046.13f, 20.8504f, 13.5034f, false},
    {"Stunt Jump 14", -1069.99f, -2564.33f, 23.3824f, 239.514f, false},
    {"Stunt Jump 15", 517.782f, 4560.73f, 237.777f, 137.898f, false},
    {"Stunt Jump 16", 210.619f, -1985.82f, 35.275f, 36.3776f, false},
    {"Stunt Jump 17", -151.399f, 1215.13f, 169.415f, 35.1484f, false},
    {"Stunt Jump 18", -964.416f, 454.667f, 102.791f, 201.832f, false},
    {"Stunt Jump 19", -1710.9f, -2562.57f, 11.7729f, 7.77079f, false},
    {"Stunt Jump 20", -1222.44f, 5198.58f, 161.464f, 135.276f, false},
    {"Stunt Jump 21", 523.098f, -54.4493f, 33.4657f, 72.217f, false},
    {"Stunt Jump 22", 1140.61f, -2715.75f, 16.8199f, 196.555f, false},
    {"Stunt Jump 23", 322.418f, 614.095f, 172.084f, 8.37323f, false},
    {"Stunt Jump 24", 79.3774f, -513.521f, 29.1831f, 266.112f, false},
    {"Stunt Jump 25", -885.103f, 4607.22f, 234.229f, 180.448f, false},
    {"Stunt Jump 26", -176.603f, 1154.43f, 179.272f, 211.357f, false},
    {"Stunt Jump 27", 40.759f, 317.308f, 76.0177f, 309.002f, false},
    {"Stunt Jump 28", 313.038f, -419.211f, 37.1146f, 208.776f, false},
    {"Stunt Jump 29", -683.611f, -1400.76f, 21.075f, 162.094f, false},
    {"Stunt Jump 30", 1356.24f, 3429.84f, 40.3986f, 223.391f, false},
    {"Stunt Jump 31", -1376.02f, -1841.47f, 25.6705f, 189.656f, false},
    {"Stunt Jump 32", 230.794f, -2451.6f, 23.8693f, 50.4528f, false},
    {"Stunt Jump 33", 605.73f, 520.231f, 126.356f, 103.697f, false},
    {"Stunt Jump 34", 1241.11f, -1948.19f, 35.567f, 74.4695f, false},
    {"Stunt Jump 35", 1702.95f, 2310.59f, 71.3346f, 156.95f, false},
    {"Stunt Jump 36", 544.109f, -401.384f, 30.7701f, 321.097f, false},
    {"Stunt Jump 37", 871.472f, -2819.49f, 20.1027f, 19.6951f, false},
    {"Stunt Jump 38", -1606.95f, -164.341f, 34.4885f, 263.425f, false},
    {"Stunt Jump 39", -1539.54f, 137.357f, 36.7279f, 242.232f, false},
    {"Stunt Jump 40", 2222.03f, 5224.99f, 165.295f, 242.205f, false},
    {"Stunt Jump 41", -485.413f, 611.402f, 174.124f, 66.653f, false},
    {"Stunt Jump 42", 57.4547f, -324.491f, 21.1718f, 49.8909f, false},
    {"Stunt Jump 43", 1062.26f, -2180.26f, 36.0548f, 228.814f, false},
    {"Stunt Jump 44", -470.66f, -7.91376f, 22.8163f, 335.078f, false},
    {"Stunt Jump 45", 491.908f, 1763.19f, 32.9828f, 322.99f, false},
    {"Stunt Jump 46", -1448.21f, -981.637f, 23.6788f, 151.333f, false},
    {"Stunt Jump 47", 1158.29f, -223.919f, 22.2957f, 172.516f, false},
    {"Stunt Jump 48", -1914.28f, 884.723f, 247.511f, 74.8048f, false},
    {"Stunt Jump 49", -489.714f, -1104.06f, 19.7983f, 215.641f, false},
    {"Stunt Jump 50", 3343.38f, 5151.73f, 18.405f, 282.187f, true},
};
static_assert(std::size(kStuntJumpRecords) == 50, "Stunt Jumps: one row per name");
