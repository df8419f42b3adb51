/*
 * Builds the table of categories that the rest of the program reads and changes, joining each
 * generated record table to storage for its map blips. The records give the names and positions,
 * while colour, selection, handles and shown state live in the categories entries and change as
 * the program runs. toggleCategoryBlips writes a handle for each record through blipHandles, so
 * the two arrays must have equal length.
 */
#include "catalogue/catalogue.h"

#include <cstdint>
#include <iterator>

#include "catalogue/item_tables.h"  // made at build time from data/*.csv

namespace {

// One blip handle per record, all 0 until the category's blips are shown.
std::int32_t epsilonTractBlips[std::size(kEpsilonTractsRecords)];
// Each length comes from the category's own table, so rows added to or dropped from its data file
// resize the array without an edit here.
std::int32_t epsilonVehicleBlips[std::size(kEpsilonVehiclesRecords)];
std::int32_t forSaleSignBlips[std::size(kForSaleSignsRecords)];
std::int32_t hiddenPackageBlips[std::size(kHiddenPackagesRecords)];
std::int32_t letterScrapBlips[std::size(kLetterScrapsRecords)];
std::int32_t monkeyMosaicBlips[std::size(kMonkeyMosaicsRecords)];
std::int32_t nuclearWasteBlips[std::size(kNuclearWasteRecords)];
std::int32_t peyoteBlips[std::size(kPeyotesRecords)];
std::int32_t spaceshipPartBlips[std::size(kSpaceshipPartsRecords)];
std::int32_t stuntJumpBlips[std::size(kStuntJumpsRecords)];
std::int32_t submarinePieceBlips[std::size(kSubmarinePiecesRecords)];
std::int32_t underTheBridgeBlips[std::size(kUnderTheBridgesRecords)];

// The handle array must match the record table; N deduced from both enforces it.
template <std::size_t N>
constexpr ItemCategory category(const char* title, const ItemRecord (&records)[N],
                                std::int32_t (&blipHandles)[N]) {
  // Colour 0 until loadSettings fills it from the COLOURS section.
  return {title, records, static_cast<std::int32_t>(N), 0, 0, blipHandles, false};
}

}  // namespace

// The order must be that of kColourSettings, which is indexed by the same menu order. The template
// compares lengths only: two tables of equal length could swap handle arrays and still compile, so
// keep each row's title, records and handles together.
ItemCategory categories[kCategoryCount] = {
    category("Epsilon Tracts", kEpsilonTractsRecords, epsilonTractBlips),
    category("Epsilon Vehicles", kEpsilonVehiclesRecords, epsilonVehicleBlips),
    category("For Sale Signs", kForSaleSignsRecords, forSaleSignBlips),
    category("Hidden Packages", kHiddenPackagesRecords, hiddenPackageBlips),
    category("Letter Scraps", kLetterScrapsRecords, letterScrapBlips),
    category("Monkey Mosaics", kMonkeyMosaicsRecords, monkeyMosaicBlips),
    category("Nuclear Waste", kNuclearWasteRecords, nuclearWasteBlips),
    category("Peyotes", kPeyotesRecords, peyoteBlips),
    category("Spaceship Parts", kSpaceshipPartsRecords, spaceshipPartBlips),
    category("Stunt Jumps", kStuntJumpsRecords, stuntJumpBlips),
    category("Submarine Pieces", kSubmarinePiecesRecords, submarinePieceBlips),
    category("Under the Bridges", kUnderTheBridgesRecords, underTheBridgeBlips),
};

// Adding or removing an item means changing this total too. Only the sum is checked: a row moved
// from one table to another still gives 380.
static_assert(std::size(kEpsilonTractsRecords) + std::size(kEpsilonVehiclesRecords) +
                      std::size(kForSaleSignsRecords) + std::size(kHiddenPackagesRecords) +
                      std::size(kLetterScrapsRecords) + std::size(kMonkeyMosaicsRecords) +
                      std::size(kNuclearWasteRecords) + std::size(kPeyotesRecords) +
                      std::size(kSpaceshipPartsRecords) + std::size(kStuntJumpsRecords) +
                      std::size(kSubmarinePiecesRecords) + std::size(kUnderTheBridgesRecords) ==
                  380,
              "the catalogue holds 380 items");
