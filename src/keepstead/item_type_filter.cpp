/*
 * Supplies item types in name order and narrows such a list by typed text. Sorting and filtering
 * both take their names from lower_item_type_name, so they compare the same lowered text.
 * item_types_by_name builds its result afresh from a fixed table, while item_types_matching keeps
 * the order of the list it is handed, so a sorted list stays sorted after filtering.
 */
#include "keepstead/item_type_filter.h"

#include <iterator>

#include "core/text_helpers.h"
#include "defs/item_types.h"
#include "objects/item_type_name.h"

namespace {

// The order the types are offered in before sorting by name.
constexpr int16_t TYPE_INSERTION[] = {
    ITEM_TYPE_MEAT, ITEM_TYPE_FISH, ITEM_TYPE_FISH_RAW, ITEM_TYPE_EGG, ITEM_TYPE_PLANT, ITEM_TYPE_FOOD,
    ITEM_TYPE_CHEESE, ITEM_TYPE_POWDER_MISC, ITEM_TYPE_DRINK, ITEM_TYPE_PLANT_GROWTH, ITEM_TYPE_LIQUID_MISC,
    ITEM_TYPE_GLOB, ITEM_TYPE_SEEDS, ITEM_TYPE_WEAPON, ITEM_TYPE_AMMO, ITEM_TYPE_ARMOR, ITEM_TYPE_PANTS,
    ITEM_TYPE_HELM, ITEM_TYPE_GLOVES, ITEM_TYPE_SHOES, ITEM_TYPE_SHIELD, ITEM_TYPE_BACKPACK, ITEM_TYPE_QUIVER,
    ITEM_TYPE_ANVIL, ITEM_TYPE_ARMORSTAND, ITEM_TYPE_WEAPONRACK, ITEM_TYPE_CABINET, ITEM_TYPE_DOOR,
    ITEM_TYPE_FLOODGATE, ITEM_TYPE_BED, ITEM_TYPE_CHAIR, ITEM_TYPE_TABLE, ITEM_TYPE_COFFIN, ITEM_TYPE_STATUE,
    ITEM_TYPE_SLAB, ITEM_TYPE_SKIN_TANNED, ITEM_TYPE_CLOTH, ITEM_TYPE_THREAD, ITEM_TYPE_SHEET, ITEM_TYPE_WOOD,
    ITEM_TYPE_BOULDER, ITEM_TYPE_ROUGH, ITEM_TYPE_BAR, ITEM_TYPE_SMALLGEM, ITEM_TYPE_GEM, ITEM_TYPE_COIN,
    ITEM_TYPE_BLOCKS, ITEM_TYPE_PET, ITEM_TYPE_VERMIN, ITEM_TYPE_PIPE_SECTION, ITEM_TYPE_HATCH_COVER,
    ITEM_TYPE_GRATE, ITEM_TYPE_QUERN, ITEM_TYPE_MILLSTONE, ITEM_TYPE_WINDOW, ITEM_TYPE_ANIMALTRAP, ITEM_TYPE_CHAIN,
    ITEM_TYPE_CAGE, ITEM_TYPE_BOX, ITEM_TYPE_BAG, ITEM_TYPE_BIN, ITEM_TYPE_BARREL, ITEM_TYPE_BUCKET,
    ITEM_TYPE_TRAPPARTS, ITEM_TYPE_TRAPCOMP, ITEM_TYPE_FLASK, ITEM_TYPE_GOBLET, ITEM_TYPE_TOY, ITEM_TYPE_TOOL,
    ITEM_TYPE_INSTRUMENT, ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN, ITEM_TYPE_RING,
    ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET, ITEM_TYPE_CATAPULTPARTS, ITEM_TYPE_BALLISTAPARTS,
    ITEM_TYPE_BOLT_THROWER_PARTS, ITEM_TYPE_SIEGEAMMO, ITEM_TYPE_BALLISTAARROWHEAD, ITEM_TYPE_TOTEM,
    ITEM_TYPE_CORPSE, ITEM_TYPE_CORPSEPIECE, ITEM_TYPE_REMAINS, ITEM_TYPE_ROCK, ITEM_TYPE_SPLINT, ITEM_TYPE_CRUTCH,
    ITEM_TYPE_TRACTION_BENCH, ITEM_TYPE_ORTHOPEDIC_CAST, ITEM_TYPE_BOOK, ITEM_TYPE_BRANCH,
};

// A new item type that is missing from the table stops the build here. The check counts entries
// only, so whoever edits the table must keep them distinct.
static_assert(std::size(TYPE_INSERTION) == ITEM_TYPE_COUNT, "every item type is offered once");

}  // namespace

std::string lower_item_type_name(int16_t type)
{
  std::string name;
  get_item_type_name(name, type, -1, -1, -1, 2);
  string_to_lower_keep_accents(name);
  return name;
}

std::vector<int16_t> item_types_matching(const std::vector<int16_t> &types, const std::string &filter)
{
  // The filter is lowered the same way as the names, so "BAR" finds whatever "bar" finds.
  std::string wanted = filter;
  string_to_lower_keep_accents(wanted);
  std::vector<int16_t> shown;
  for (int16_t type : types)
    if (wanted.empty() || lower_item_type_name(type).find(wanted) != std::string::npos) shown.push_back(type);
  return shown;
}

std::vector<int16_t> item_types_by_name()
{
  // Names sort in byte order; among equal names the type offered later comes first.
  std::vector<int16_t> order;
  std::vector<std::string> names;
  for (int16_t type : TYPE_INSERTION) {
    const std::string name = lower_item_type_name(type);
    size_t at = 0;
    // The names are already sorted, so the smaller ones form a prefix and the last hit gives the
    // insertion point. With "bag" and "box" stored, a second "box" gets index 1 and lands before
    // the first.
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] < name) at = i + 1;
    // Both vectors take the insertion at the same index, which keeps names[i] the name of
    // order[i].
    names.insert(names.begin() + std::ptrdiff_t(at), name);
    order.insert(order.begin() + std::ptrdiff_t(at), type);
  }
  return order;
}
