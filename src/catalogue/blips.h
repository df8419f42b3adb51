// A category's map blips: one numbered, coloured blip per item.
#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"

// Shows the category's blips when they are hidden, removes them when shown;
// returns the new shown state.
bool toggleCategoryBlips(const ItemRecord* records, std::int32_t count, std::int32_t* blipHandles,
                         bool* shown, std::int32_t colour);

// Adds one map blip at x, y, z and returns the game's handle for it.
std::int32_t createMapBlip(float x, float y, float z);
