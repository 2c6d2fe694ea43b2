/*
 * Turns the modifier words of item requirements into single bits of three flag words. A reader
 * looks a word up with find_requirement_flag, checks the result for null, and passes the row on to
 * set_requirement_flag. Rows point into a constant table, so they stay valid for the whole run.
 */
#include "defs/reaction/requirement_flags.h"

#include "defs/reaction/reaction_raw.h"

namespace {

// A bit means something only together with its word: 0x40 is NOT_WEB in word 1, BUILDMAT in word 2
// and HARD_ITEM_MATERIAL in word 3. CONTAINS_LYE and POTASHABLE set the very same bit, so a set
// flag cannot be traced back to one word.
const requirement_flag_wordst REQUIREMENT_FLAGS[] = {
    {"EMPTY", 1, 0x400, false},
    {"UNROTTEN", 1, 0x10, false},
    {"WEB_ONLY", 1, 0x20, false},
    {"NOT_WEB", 1, 0x40, false},
    {"GLASS_MATERIAL", 1, 0x1000000, false},
    {"CONTAINS_LYE", 1, 0x80000000, false},
    {"POTASHABLE", 1, 0x80000000, false},
    {"BUILDMAT", 2, 0x40, false},
    {"FIRE_BUILD_SAFE", 2, 0x80, false},
    {"MAGMA_BUILD_SAFE", 2, 0x100, false},
    {"WORTHLESS_STONE_ONLY", 2, 0x800, false},
    {"CAN_USE_ARTIFACT", 2, 0x2000, false},
    {"ANY_PLANT_MATERIAL", 2, 0x4000, false},
    {"ANY_SILK_MATERIAL", 2, 0x8000, false},
    {"ANY_LEATHER_MATERIAL", 2, 0x10000, false},
    {"ANY_BONE_MATERIAL", 2, 0x20000, false},
    {"ANY_SHELL_MATERIAL", 2, 0x40000, false},
    {"ANY_HORN_MATERIAL", 2, 0x100000, false},
    {"ANY_PEARL_MATERIAL", 2, 0x200000, false},
    {"ANY_SOAP_MATERIAL", 2, 0x1000000, false},
    {"USE_BODY_COMPONENT", 2, 0x2000000, false},
    {"ANY_TOOTH_MATERIAL", 2, 0x4000000, false},
    {"NOT_CONTAIN_BARREL_ITEM", 2, 0x8000000, false},
    {"NO_EDGE_ALLOWED", 2, 0x10000000, false},
    {"NOT_ENGRAVED", 2, 0x20000000, false},
    {"ANY_STRAND_TISSUE", 2, 0x40000000, false},
    {"ANY_YARN_MATERIAL", 2, 0x80000000, false},
    {"NOT_IMPROVED", 3, 0x1, true},
    {"DOES_NOT_ABSORB", 3, 0x4, true},
    {"NOT_PRESSED", 3, 0x8, true},
    {"HARD_ITEM_MATERIAL", 3, 0x40, true},
    {"FOOD_STORAGE_CONTAINER", 3, 0x80, true},
    {"METAL_ITEM_MATERIAL", 3, 0x100, true},
    {"IS_SAND_MATERIAL", 3, 0x200, true},
    {"CAN_USE_LOCATION_RESERVED", 3, 0x400, false},
    {"HAS_WRITING_IMPROVEMENT", 3, 0x800, true},
    {"HAS_EDGE", 3, 0x1000, false},
    {"ON_GROUND", 3, 0x2000, false},
    {"IS_DIVINE_MATERIAL", 3, 0x4000, true},
    {"IS_CRAFTED_ARTIFACT", 3, 0x8000, false},
    {"ANY_WOOD_MATERIAL", 3, 0x10000, false},
    {"ANY_STONE_MATERIAL", 3, 0x20000, false},
    {"NOT_ARTIFACT", 3, 0x40000, false},
    {"WOVEN_ITEM", 3, 0x80000, true},
    {"ANY_GEM_MATERIAL", 3, 0x100000, false},
    {"GROWN_NOT_CRAFTED", 3, 0x400000, false},
};

}  // namespace

const requirement_flag_wordst *find_requirement_flag(const std::string &token, bool reagent)
{
  // The first match ends the search even when it is refused: NOT_IMPROVED with `reagent` false
  // gives null, just as an unknown word does.
  for (const requirement_flag_wordst &row : REQUIREMENT_FLAGS)
    if (token == row.token) return reagent || !row.reagent_only ? &row : nullptr;
  return nullptr;
}

// Bits are only added, so the order of the words does not matter and a repeated word changes
// nothing.
void set_requirement_flag(item_requirement_flagsst &flags, const requirement_flag_wordst &row)
{
  // Any number other than 1 or 2 lands in flags3, so a new row must keep to 1 to 3.
  if (row.word == 1) flags.flags1 |= row.bit;
  else if (row.word == 2) flags.flags2 |= row.bit;
  else flags.flags3 |= row.bit;
}
