// The scrolling list of one category's items; select teleports to the item.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"

// Runs the list under title until it is left. selection is the category's own,
// kept between openings. Returns false when left with a back key, true when
// left with the open key (every menu closes).
bool runItemList(const ItemRecord* records, std::int32_t count, const char* title,
                 std::int32_t& selection);
