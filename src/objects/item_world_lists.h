#pragma once
// The numbers of the world's category item lists (world_item_listsst::list),
// beside the kind lists that item_type_list_number gives.

#include <cstdint>

class compressed_filest;
struct itemst;

enum world_item_list : int32_t {
  WORLD_ITEM_LIST_ALL = 0,
  WORLD_ITEM_LIST_PLAY = 1,
  WORLD_ITEM_LIST_ARTIFACTS = 2,
  WORLD_ITEM_LIST_TRAP_WEAPONS = 4,
  WORLD_ITEM_LIST_SPIKES = 5,
  WORLD_ITEM_LIST_ARMORED_BODY = 6,
  WORLD_ITEM_LIST_ARMORED_HEAD = 7,
  WORLD_ITEM_LIST_ARMORED_FEET = 8,
  WORLD_ITEM_LIST_ARMORED_HANDS = 10,
  WORLD_ITEM_LIST_ARMORED_LEGS = 11,
  WORLD_ITEM_LIST_REFUSE = 22,
  WORLD_ITEM_LIST_FRESH_ORGANICS = 23,
  WORLD_ITEM_LIST_LIQUIDS_AND_POWDERS = 24,
  WORLD_ITEM_LIST_LIVE_GOODS = 25,
  WORLD_ITEM_LIST_BUTCHERY_CANDIDATES = 26,
  WORLD_ITEM_LIST_FURNITURE = 27,
  WORLD_ITEM_LIST_USABLE_CAGES_AND_TRAPS = 28,
  WORLD_ITEM_LIST_EDIBLE = 29,
  WORLD_ITEM_LIST_CARNIVORE_FOOD = 30,
  WORLD_ITEM_LIST_BONECARN_FOOD = 31,
  WORLD_ITEM_LIST_VERMIN_FOOD = 32,
  WORLD_ITEM_LIST_VERMIN_TARGETS = 33,
  WORLD_ITEM_LIST_PERISHABLES = 34,
  WORLD_ITEM_LIST_CLAIMED_REMAINS = 35,
  WORLD_ITEM_LIST_CITIZEN_REMAINS = 36,
  WORLD_ITEM_LIST_SMALL_GOODS = 37,
  WORLD_ITEM_LIST_CLOTHING = 38,
  WORLD_ITEM_LIST_WEAPON_STOCK = 39,
  WORLD_ITEM_LIST_ARMOR_STOCK = 40,
  WORLD_ITEM_LIST_BUILDING_INSTRUMENTS = 50,
  WORLD_ITEM_LIST_WEBS = 78,
  WORLD_ITEM_LIST_ENCASED = 80,
  WORLD_ITEM_LIST_CONSTRUCTION = 81,
  WORLD_ITEM_LIST_DRINK_STOCK = 83,
  WORLD_ITEM_LIST_KITCHEN_GOODS = 86,
  WORLD_ITEM_LIST_BAG_STOCK = 87,
  WORLD_ITEM_LIST_CRITTERS = 90,
  WORLD_ITEM_LIST_BODY_COMPONENTS = 98,
  WORLD_ITEM_LIST_CONTAINERS = 131,
  WORLD_ITEM_LIST_TOOL_USE_GOODS = 132,
  WORLD_ITEM_LIST_SPECIAL_RECORDS = 133,
  // 134: the new ground items (WORLD_ITEM_LIST_NEW_GROUND, world/world.h).
  WORLD_ITEM_LIST_MELT = 135,
};

// The saved part of the world's item lists: the items in play, the new
// ground items and the melt list, as id lists in list order.
void write_world_item_lists(compressed_filest &file);
// Reads them back against the items already read: a play id without an
// item is logged and skipped, other missing ids are dropped.
bool read_world_item_lists(compressed_filest &file);
// After a load: every play item not pending deletion files itself in the
// kind and category lists again.
void rebuild_world_item_lists();

// Files the item in the world's lists of its kind: the kind list and the
// lists its kind joins beside it. An item already there stays once.
void register_kind_lists(itemst &item);
