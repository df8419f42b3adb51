// Monkey Mosaics, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

// Holds fifty constant records that the including source file can read by index or walk in order,
// with no set-up call needed first. Fields are filled by position, so each row must keep the
// sequence of name, four numbers and flag; two numbers exchanged by mistake would still compile.
// Rows 2 to 49 rise in their second coordinate, while the surveyed rows at the two ends do not fit
// that run: Monkey Mosaic 1, at -1168.94, would fall between rows 13 and 14, and Monkey Mosaic 50,
// at 6234.48, between rows 48 and 49. Code must therefore not treat the table as sorted by
// position.
constexpr ItemRecord kMonkeyMosaicRecords[] = {
    {"Monkey Mosaic 1", 158.361f, -1168.94f, 29.3277f, 176.806f, true},
    {"Monkey Mosaic 2", -1444.3f, -2702.46f, 33.5781f, 19.5371f, false},
    {"Monkey Mosaic 3", -1207.04f, -2379.83f, 29.4209f, 274.536f, false},
    {"Monkey Mosaic 4", 525.729f, -2025.36f, 21.5437f, 147.181f, false},
    {"Monkey Mosaic 5", -1323.61f, -1738.68f, 33.8952f, 63.9274f, false},
    {"Monkey Mosaic 6", -334.511f, -1728.48f, 21.6866f, 179.1f, false},
    {"Monkey Mosaic 7", 855.971f, -1710.7f, 25.1675f, 2.53593f, false},
    {"Monkey Mosaic 8", 554.387f, -1602.42f, 17.16f, 316.347f, false},
    {"Monkey Mosaic 9", 805.962f, -1431.2f, 25.9578f, 331.239f, false},
    {"Monkey Mosaic 10", -1300.35f, -1427.06f, 23.1577f, 215.863f, false},
    {"Monkey Mosaic 11", -1166.76f, -1387.3f, 33.0521f, 221.227f, false},
    {"Monkey Mosaic 12", -1466.59f, -1333.66f, 17.0287f, 65.9064f, false},
    {"Monkey Mosaic 13", 364.87f, -1323.59f, 22.5376f, 154.822f, false},
    {"Monkey Mosaic 14", -429.427f, -1162.63f, 34.0598f, 349.329f, false},
    {"Monkey Mosaic 15", -1835.48f, -1158.88f, 13.8596f, 314.994f, false},
    {"Monkey Mosaic 16", 59.9126f, -1105.03f, 23.9401f, 303.753f, false},
    {"Monkey Mosaic 17", -698.695f, -893.99f, 18.7636f, 79.6588f, false},
    {"Monkey Mosaic 18", 1048.9f, -881.592f, 33.4034f, 164.902f, false},
    {"Monkey Mosaic 19", -483.07f, -804.828f, 19.9378f, 128.547f, false},
    {"Monkey Mosaic 20", -193.517f, -692.574f, 28.1902f, 218.46f, false},
    {"Monkey Mosaic 21", -418.847f, -648.305f, 35.2719f, 354.33f, false},
    {"Monkey Mosaic 22", 634.387f, -643.697f, 37.7376f, 339.558f, false},
    {"Monkey Mosaic 23", -560.859f, -602.599f, 37.7009f, 269.212f, false},
    {"Monkey Mosaic 24", 295.166f, -278.209f, 35.8894f, 133.644f, false},
    {"Monkey Mosaic 25", 967.699f, -240.449f, 29.9025f, 3.57376f, false},
    {"Monkey Mosaic 26", -1598.47f, -229.613f, 33.2993f, 198.327f, false},
    {"Monkey Mosaic 27", -750.332f, -136.562f, 16.0279f, 333.139f, false},
    {"Monkey Mosaic 28", -176.676f, 114.086f, 40.8759f, 243.059f, false},
    {"Monkey Mosaic 29", 563.987f, 552.804f, 140.026f, 49.6811f, false},
    {"Monkey Mosaic 30", -1627.81f, 838.117f, 248.276f, 8.0296f, false},
    {"Monkey Mosaic 31", 648.672f, 855.637f, 244.552f, 200.639f, false},
    {"Monkey Mosaic 32", -1001.13f, 1024.56f, 224.646f, 271.27f, false},
    {"Monkey Mosaic 33", -1180.19f, 1075.52f, 224.935f, 256.022f, false},
    {"Monkey Mosaic 34", -611.43f, 1210.45f, 153.476f, 261.476f, false},
    {"Monkey Mosaic 35", 733.954f, 1223.51f, 163.341f, 138.056f, false},
    {"Monkey Mosaic 36", 1392.58f, 1510.45f, 58.3277f, 36.9869f, false},
    {"Monkey Mosaic 37", -765.628f, 1616.96f, 39.2044f, 264.546f, false},
    {"Monkey Mosaic 38", 800.143f, 1937.46f, 39.3865f, 221.661f, false},
    {"Monkey Mosaic 39", 2278.53f, 2071.57f, 260.063f, 229.869f, false},
    {"Monkey Mosaic 40", 840.154f, 2224.4f, 38.7608f, 199.055f, false},
    {"Monkey Mosaic 41", -799.943f, 3263.65f, 55.792f, 91.7867f, false},
    {"Monkey Mosaic 42", 163.458f, 3655.42f, 47.1786f, 22.0117f, false},
    {"Monkey Mosaic 43", 576.721f, 3698.86f, 28.3066f, 5.36586f, false},
    {"Monkey Mosaic 44", 2642.89f, 4040.83f, 48.7642f, 274.214f, false},
    {"Monkey Mosaic 45", -2153.99f, 4197.01f, 109.471f, 305.506f, false},
    {"Monkey Mosaic 46", -930.153f, 5010.7f, 236.669f, 204.653f, false},
    {"Monkey Mosaic 47", 889.494f, 5842.04f, 577.564f, 340.65f, false},
    {"Monkey Mosaic 48", 2321.73f, 5981.73f, 81.6804f, 134.66f, false},
    {"Monkey Mosaic 49", 361.653f, 6540.91f, 153.695f, 309.185f, false},
    {"Monkey Mosaic 50", -250.63f, 6234.48f, 31.4894f, 26.2874f, true},
};
// Evaluated entirely by the compiler, since std::size of a built-in array is a constant, so the
// check costs nothing at run time. It ties the deduced length to the last number in the names:
// with rows numbered from 1 and no gaps, fifty rows end at Monkey Mosaic 50 on index 49. A gap
// made up for by a duplicate, such as two rows named 12 and none named 13, still counts as fifty
// and passes. Check the names themselves when rows are moved.
static_assert(std::size(kMonkeyMosaicRecords) == 50, "Monkey Mosaics: one row per name");
