/*
 * Turns a labour number into its display name by indexing a fixed table. The number is the
 * position in the table, so an entry can't be moved or dropped without giving other labours the
 * wrong name. The lookup checks the range first and copies the text into the caller's string,
 * keeping no state between calls.
 */
#include "defs/labor_names.h"

#include <iterator>

namespace {

// Position 76 holds an empty text as a placeholder: without it Water Hauling would slip from 77 to
// 76 and no longer match LABOR_HAUL_WATER.
const char *const LABOR_NAMES[] = {
    "Mining",             "Stone Hauling",       "Wood Hauling",        "Burial",
    "Food Hauling",       "Refuse Hauling",      "Item Hauling",        "Furniture Hauling",
    "Animal Hauling",     "Cleaning",            "Woodcutting",         "Carpentry",
    "Stonecutting",       "Stone Carving",       "Stone Engraving",     "Masonry",
    "Animal Training",    "Animal Care",         "Diagnosis",           "Surgery",
    "Setting Bones",      "Suturing",            "Dressing Wounds",     "Feed Patients/Prisoners",
    "Recovering Wounded", "Butchery",            "Trapping",            "Small Animal Dissection",
    "Leatherworking",     "Tanning",             "Brewing",             "Soap Making",
    "Weaving",            "Clothesmaking",       "Milling",             "Plant Processing",
    "Cheesemaking",       "Milking",             "Cooking",             "Farming (Fields)",
    "Plant Gathering",    "Fishing",             "Fish Cleaning",       "Fish Dissection",
    "Hunting",            "Furnace Operating",   "Weaponsmithing",      "Armoring",
    "Blacksmithing",      "Metalcrafting",       "Gem Cutting",         "Gem Setting",
    "Woodcrafting",       "Stonecrafting",       "Bone Carving",        "Glassmaking",
    "Strand Extraction",  "Siege Engineering",   "Siege Operating",     "Crossbow-making",
    "Mechanics",          "Potash Making",       "Lye Making",          "Dyeing",
    "Wood Burning",       "Pump Operating",      "Shearing",            "Spinning",
    "Pottery",            "Glazing",             "Pressing",            "Beekeeping",
    "Wax Working",        "Push/Haul Vehicles",  "Trade Good Hauling",  "Lever Operation",
    "",                   "Water Hauling",       "Gelding",             "Road Building",
    "Wall/Floor Construction", "Papermaking",    "Bookbinding",
};
// Stops the build when an entry is added or lost, though not when two are swapped.
static_assert(std::size(LABOR_NAMES) == 83);

}  // namespace

// LABOR_NONE (-1) fails the first test and 83 the second, so neither indexes the array; 82 gives
// Bookbinding.
std::string &get_labor_name(int32_t labor, std::string &out)
{
  out = labor >= 0 && labor < int32_t(std::size(LABOR_NAMES)) ? LABOR_NAMES[labor] : "";
  return out;
}
