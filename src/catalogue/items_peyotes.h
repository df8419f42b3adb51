// Peyotes, in the order of the numbers in their names. Rows marked false are
// estimates awaiting an in-game survey; rows marked true are surveyed positions.
// Included by catalogue.cpp only.
#pragma once

#include <iterator>

#include "catalogue/catalogue.h"

// Keeps twenty-seven constant records covering both signs of the third coordinate: rows 3, 7, 13,
// 19 and 23 are below zero and the others above it. A reader of the table cannot assume one sign
// for the whole set. Row order carries only the numbering, as neither height nor survey state is
// sorted.
constexpr ItemRecord kPeyoteRecords[] = {
    {"Peyote 1", 1330.54f, -608.583f, 74.5081f, 41.5166f, true},
    {"Peyote 2", 50.5863f, 5375.46f, 551.937f, 28.3544f, false},
    {"Peyote 3", -563.917f, -2483.11f, -16.8584f, 346.833f, true},
    {"Peyote 4", 2905.51f, 3008.05f, 21.7438f, 16.4349f, false},
    {"Peyote 5", 2644.86f, -345.323f, 127.337f, 341.228f, false},
    {"Peyote 6", 2142.22f, -1537.36f, 72.1377f, 55.7702f, false},
    {"Peyote 7", -2641.3f, -703.831f, -33.1302f, 338.403f, false},
    {"Peyote 8", -459.598f, 1819.09f, 18.8765f, 187.095f, false},
    {"Peyote 9", 2163.32f, 6257.36f, 47.0107f, 254.194f, false},
    {"Peyote 10", 146.687f, 204.429f, 56.6786f, 349.241f, false},
    {"Peyote 11", -238.52f, 3364.07f, 52.6644f, 235.251f, false},
    {"Peyote 12", 184.078f, 2514.07f, 30.8759f, 53.4266f, false},
    {"Peyote 13", 2702.09f, 6625.18f, -21.7385f, 260.941f, false},
    {"Peyote 14", 143.273f, 143.965f, 36.0558f, 144.724f, false},
    {"Peyote 15", 364.843f, -656.333f, 22.132f, 183.884f, false},
    {"Peyote 16", -135.697f, -414.28f, 16.5665f, 272.083f, false},
    {"Peyote 17", 1508.18f, 91.3402f, 48.2122f, 281.065f, false},
    {"Peyote 18", -441.785f, 2712.33f, 33.9395f, 337.431f, false},
    {"Peyote 19", -697.32f, -3459.7f, -10.165f, 229.166f, false},
    {"Peyote 20", -1490.79f, -841.013f, 32.6376f, 3.76253f, false},
    {"Peyote 21", -870.102f, -799.717f, 21.9111f, 340.054f, false},
    {"Peyote 22", -1965.51f, 3022.5f, 48.8986f, 291.27f, false},
    {"Peyote 23", -3090.62f, 1023.24f, -8.97014f, 256.178f, false},
    {"Peyote 24", 1355.72f, 4614.83f, 191.148f, 250.213f, false},
    {"Peyote 25", 1202.43f, 1899.05f, 20.1559f, 220.131f, false},
    {"Peyote 26", 176.498f, 4426.26f, 178.076f, 357.259f, false},
    {"Peyote 27", 3337.58f, -275.5f, 5.01382f, 67.6833f, true},
};
// Guards the row count, which here is 27 and not the 30 or 50 of some sibling tables, so a block
// of rows or an assertion copied from one of those needs its number adjusted. With 27 rows the
// valid indexes run from 0 to 26, and Peyote 27 is the last.
static_assert(std::size(kPeyoteRecords) == 27, "Peyotes: one row per name");
