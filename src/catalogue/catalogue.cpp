#include "catalogue/catalogue.h"

#include <cstdint>
#include <iterator>

#include "catalogue/items_epsilon_tracts.h"
#include "catalogue/items_epsilon_vehicles.h"
#include "catalogue/items_for_sale_signs.h"
#include "catalogue/items_hidden_packages.h"
#include "catalogue/items_letter_scraps.h"
#include "catalogue/items_monkey_mosaics.h"
#include "catalogue/items_nuclear_waste.h"
#include "catalogue/items_peyotes.h"
#include "catalogue/items_spaceship_parts.h"
#include "catalogue/items_stunt_jumps.h"
#include "catalogue/items_submarine_pieces.h"
#include "catalogue/items_under_the_bridges.h"

namespace {

// One blip handle per record, all 0 until the category's blips are shown.
std::int32_t epsilonTractBlips[std::size(kEpsilonTractRecords)];
std::int32_t epsilonVehicleBlips[std::size(kEpsilonVehicleRecords)];
std::int32_t forSaleSignBlips[std::size(kForSaleSignRecords)];
std::int32_t hiddenPackageBlips[std::size(kHiddenPackageRecords)];
std::int32_t letterScrapBlips[std::size(kLetterScrapRecords)];
std::int32_t monkeyMosaicBlips[std::size(kMonkeyMosaicRecords)];
std::int32_t nuclearWasteBlips[std::size(kNuclearWasteRecords)];
std::int32_t peyoteBlips[std::size(kPeyoteRecords)];
std::int32_t spaceshipPartBlips[std::size(kSpaceshipPartRecords)];
std::int32_t stuntJumpBlips[std::size(kStuntJumpRecords)];
std::int32_t submarinePieceBlips[std::size(kSubmarinePieceRecords)];
std::int32_t underTheBridgeBlips[std::size(kUnderTheBridgeRecords)];

// The handle array must match the record table; N deduced from both enforces it.
template <std::size_t N>
constexpr ItemCategory category(const char* title, const ItemRecord (&records)[N],
                                std::int32_t (&blipHandles)[N]) {
  // Colour 0 until loadSettings fills it from the COLOURS section.
  return {title, records, static_cast<std::int32_t>(N), 0, 0, blipHandles, false};
}

}  // namespace

ItemCategory categories[kCategoryCount] = {
    category("Epsilon Tracts", kEpsilonTractRecords, epsilonTractBlips),
    category("Epsilon Vehicles", kEpsilonVehicleRecords, epsilonVehicleBlips),
    category("For Sale Signs", kForSaleSignRecords, forSaleSignBlips),
    category("Hidden Packages", kHiddenPackageRecords, hiddenPackageBlips),
    category("Letter Scraps", kLetterScrapRecords, letterScrapBlips),
    category("Monkey Mosaics", kMonkeyMosaicRecords, monkeyMosaicBlips),
    category("Nuclear Waste", kNuclearWasteRecords, nuclearWasteBlips),
    category("Peyotes", kPeyoteRecords, peyoteBlips),
    category("Spaceship Parts", kSpaceshipPartRecords, spaceshipPartBlips),
    category("Stunt Jumps", kStuntJumpRecords, stuntJumpBlips),
    category("Submarine Pieces", kSubmarinePieceRecords, submarinePieceBlips),
    category("Under the Bridges", kUnderTheBridgeRecords, underTheBridgeBlips),
};

static_assert(std::size(kEpsilonTractRecords) + std::size(kEpsilonVehicleRecords) +
                      std::size(kForSaleSignRecords) + std::size(kHiddenPackageRecords) +
                      std::size(kLetterScrapRecords) + std::size(kMonkeyMosaicRecords) +
                      std::size(kNuclearWasteRecords) + std::size(kPeyoteRecords) +
                      std::size(kSpaceshipPartRecords) + std::size(kStuntJumpRecords) +
                      std::size(kSubmarinePieceRecords) + std::size(kUnderTheBridgeRecords) ==
                  380,
              "the catalogue holds 380 items");
