#include "catalogue/catalogue.h"

// Placeholder until the item tables land: titles only.
ItemCategory categories[kCategoryCount] = {
    {"Epsilon Tracts", nullptr, 0, 0, 0, nullptr, false},
    {"Epsilon Vehicles", nullptr, 0, 0, 0, nullptr, false},
    {"For Sale Signs", nullptr, 0, 0, 0, nullptr, false},
    {"Hidden Packages", nullptr, 0, 0, 0, nullptr, false},
    {"Letter Scraps", nullptr, 0, 0, 0, nullptr, false},
    {"Monkey Mosaics", nullptr, 0, 0, 0, nullptr, false},
    {"Nuclear Waste", nullptr, 0, 0, 0, nullptr, false},
    {"Peyotes", nullptr, 0, 0, 0, nullptr, false},
    {"Spaceship Parts", nullptr, 0, 0, 0, nullptr, false},
    {"Stunt Jumps", nullptr, 0, 0, 0, nullptr, false},
    {"Submarine Pieces", nullptr, 0, 0, 0, nullptr, false},
    {"Under the Bridges", nullptr, 0, 0, 0, nullptr, false},
};
