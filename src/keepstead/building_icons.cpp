/*
 * Turns a building, or a kind not yet built, into the texture of its icon. A standing building is
 * first reduced to type, subtype, custom type and stockpile flags; a custom workshop or furnace is
 * then looked up among the world's definitions for an icon of its own, and everything else goes
 * through a fixed mapping from kind to texture slot, with helpers for the types that vary by
 * subtype. Slots use -1 for no icon while textures use 0, and the change from one to the other
 * happens in building_kind_icon. The result depends on the definitions in world and the slot table
 * in gps as they stand at the call.
 */
#include "keepstead/building_icons.h"

#include <bit>

#include "defs/misc/building_def.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/world.h"

namespace {

// Subtypes 1 to 6 share three icons in pairs, three apart. Subtype 0 and any unknown one get the
// wood furnace, so this never answers -1. Subtype 7 is the custom furnace, whose general icon
// serves when its definition brings none.
int32_t furnace_icon(int16_t subtype) {
  switch (subtype) {
    case 1:
    case 4: return TS_BUILDING_ICON_FURNACE_SMELTER;
    case 2:
    case 5: return TS_BUILDING_ICON_FURNACE_GLASS;
    case 3:
    case 6: return TS_BUILDING_ICON_FURNACE_KILN;
    case 7: return TS_BUILDING_ICON_WORKSHOPS_FURNACES;
    default: return TS_BUILDING_ICON_FURNACE_WOOD;
  }
}

int32_t workshop_icon(int16_t subtype) {
  // The position is the subtype, so the order must not change: 0 is the carpenter, 5 and 6 both
  // the metalsmith. The last two entries, 23 and 24, give the general workshop icon, 23 being the
  // custom workshop.
  static constexpr int32_t SLOTS[] = {
      TS_BUILDING_ICON_WORKSHOP_CARPENTER, TS_BUILDING_ICON_WORKSHOP_FARMER,     TS_BUILDING_ICON_WORKSHOP_MASON,
      TS_BUILDING_ICON_WORKSHOP_CRAFTS,    TS_BUILDING_ICON_WORKSHOP_JEWELER,    TS_BUILDING_ICON_WORKSHOP_METALSMITH,
      TS_BUILDING_ICON_WORKSHOP_METALSMITH, TS_BUILDING_ICON_WORKSHOP_BOWYER,    TS_BUILDING_ICON_WORKSHOP_MECHANIC,
      TS_BUILDING_ICON_WORKSHOP_SIEGE,     TS_BUILDING_ICON_WORKSHOP_BUTCHER,    TS_BUILDING_ICON_WORKSHOP_LEATHER,
      TS_BUILDING_ICON_WORKSHOP_TANNER,    TS_BUILDING_ICON_WORKSHOP_CLOTHES,    TS_BUILDING_ICON_WORKSHOP_FISHERY,
      TS_BUILDING_ICON_WORKSHOP_STILL,     TS_BUILDING_ICON_WORKSHOP_LOOM,       TS_BUILDING_ICON_WORKSHOP_QUERN,
      TS_BUILDING_ICON_WORKSHOP_KENNEL,    TS_BUILDING_ICON_WORKSHOP_KITCHEN,    TS_BUILDING_ICON_WORKSHOP_ASHERY,
      TS_BUILDING_ICON_WORKSHOP_DYER,      TS_BUILDING_ICON_WORKSHOP_MILLSTONE,  TS_BUILDING_ICON_WORKSHOPS,
      TS_BUILDING_ICON_WORKSHOPS,
  };
  // The metalsmith stands for the forges (5, 6) and any subtype past the table.
  if (subtype < 0 || size_t(subtype) >= std::size(SLOTS)) return TS_BUILDING_ICON_WORKSHOP_METALSMITH;
  return SLOTS[subtype];
}

// A stockpile gets a category's icon only when exactly one bit is set. Word 4 has the single bit 2
// and gives furniture; word 5 has two bits and gives the custom icon.
int32_t stockpile_icon(uint32_t word) {
  static constexpr int32_t BY_BIT[] = {
      TS_STOCKPILE_ICON_ANIMALS, TS_STOCKPILE_ICON_FOOD,    TS_STOCKPILE_ICON_FURNITURE,
      TS_STOCKPILE_ICON_CORPSES, TS_STOCKPILE_ICON_REFUSE,  TS_STOCKPILE_ICON_STONE,
      TS_STOCKPILE_ICON_AMMO,    TS_STOCKPILE_ICON_COINS,   TS_STOCKPILE_ICON_BARS,
      TS_STOCKPILE_ICON_GEMS,    TS_STOCKPILE_ICON_FINISHED_GOODS, TS_STOCKPILE_ICON_LEATHER,
      TS_STOCKPILE_ICON_CLOTH,   TS_STOCKPILE_ICON_WOOD,    TS_STOCKPILE_ICON_WEAPONS,
      TS_STOCKPILE_ICON_ARMOR,   TS_STOCKPILE_ICON_SHEETS,
  };
  // Zero has to be caught first: its bit count is 0, not 1, so the next test would call an empty
  // stockpile custom.
  if (word == 0) return TS_STOCKPILE_ICON_BLANK;
  if (std::popcount(word) != 1) return TS_STOCKPILE_ICON_CUSTOM;
  const int bit = std::countr_zero(word);
  // The table covers bits 0 to 16; a lone higher bit falls back to the custom icon instead of
  // reading past the end.
  return size_t(bit) < std::size(BY_BIT) ? BY_BIT[bit] : TS_STOCKPILE_ICON_CUSTOM;
}

// Subtypes 3 to 5 share the stairs icon and 7 to 36 the track icon. Anything outside 0 to 37 has
// no icon and gives -1, unlike the furnace, workshop and trap helpers, which fall back to a
// picture.
int32_t construction_icon(int16_t subtype) {
  if (subtype == 0) return TS_BUILDING_ICON_FORTIFICATION;
  if (subtype == 1) return TS_BUILDING_ICON_WALL;
  if (subtype == 2) return TS_BUILDING_ICON_FLOOR;
  if (subtype >= 3 && subtype <= 5) return TS_BUILDING_ICON_STAIRS;
  if (subtype == 6) return TS_BUILDING_ICON_RAMP;
  if (subtype == 37) return TS_BUILDING_ICON_REINFORCED_WALL;
  if (subtype >= 7 && subtype <= 36) return TS_BUILDING_ICON_TRACK;
  return -1;
}

// Subtype 0 and every subtype not listed show the lever.
int32_t trap_icon(int16_t subtype) {
  switch (subtype) {
    case 1: return TS_BUILDING_ICON_PRESSURE_PLATE;
    case 2: return TS_BUILDING_ICON_TRAP_CAGE;
    case 3: return TS_BUILDING_ICON_TRAP_STONE;
    case 4: return TS_BUILDING_ICON_TRAP_WEAPON;
    case 5: return TS_BUILDING_ICON_TRACK_STOP;
    default: return TS_BUILDING_ICON_LEVER;
  }
}

}  // namespace

// The answer is a slot number, not a texture, and 0 counts as a valid slot; a caller must rule out
// -1 before indexing with it. Arguments that do not matter to a type are ignored, so a caller may
// pass 0 as the stockpile word for anything but a stockpile.
int32_t building_icon_slot(int16_t type, int16_t subtype, uint32_t stockpile_categories) {
  switch (type) {
    case BUILDING_TYPE_CHAIR: return TS_BUILDING_ICON_CHAIR;
    case BUILDING_TYPE_BED: return TS_BUILDING_ICON_BED;
    case BUILDING_TYPE_TABLE: return TS_BUILDING_ICON_TABLE;
    case BUILDING_TYPE_COFFIN: return TS_BUILDING_ICON_COFFIN;
    case BUILDING_TYPE_FARMPLOT: return TS_BUILDING_ICON_FARM_PLOT;
    case BUILDING_TYPE_FURNACE: return furnace_icon(subtype);
    case BUILDING_TYPE_TRADEDEPOT: return TS_BUILDING_ICON_TRADE_DEPOT;
    case BUILDING_TYPE_DOOR: return TS_BUILDING_ICON_DOOR;
    case BUILDING_TYPE_FLOODGATE: return TS_BUILDING_ICON_FLOODGATE;
    case BUILDING_TYPE_BOX: return TS_BUILDING_ICON_BOX;
    case BUILDING_TYPE_WEAPONRACK: return TS_BUILDING_ICON_WEAPON_RACK;
    case BUILDING_TYPE_ARMORSTAND: return TS_BUILDING_ICON_ARMOR_STAND;
    case BUILDING_TYPE_WORKSHOP: return workshop_icon(subtype);
    case BUILDING_TYPE_CABINET: return TS_BUILDING_ICON_CABINET;
    case BUILDING_TYPE_STATUE: return TS_BUILDING_ICON_STATUE;
    case BUILDING_TYPE_WINDOW_GLASS: return TS_BUILDING_ICON_WINDOW_GLASS;
    case BUILDING_TYPE_WINDOW_GEM: return TS_BUILDING_ICON_WINDOW_GEM;
    case BUILDING_TYPE_WELL: return TS_BUILDING_ICON_WELL;
    case BUILDING_TYPE_BRIDGE: return TS_BUILDING_ICON_BRIDGE;
    case BUILDING_TYPE_ROAD_DIRT: return TS_BUILDING_ICON_ROAD_DIRT;
    case BUILDING_TYPE_ROAD_PAVED: return TS_BUILDING_ICON_ROAD_PAVED;
    // There is no fallback picture here: a siege engine subtype other than 0 to 2 gives -1.
    case BUILDING_TYPE_SIEGEENGINE:
      if (subtype == 0) return TS_BUILDING_ICON_CATAPULT;
      if (subtype == 1) return TS_BUILDING_ICON_BALLISTA;
      if (subtype == 2) return TS_BUILDING_ICON_BOLT_THROWER;
      return -1;
    case BUILDING_TYPE_TRAP: return trap_icon(subtype);
    case BUILDING_TYPE_ANIMALTRAP: return TS_BUILDING_ICON_ANIMAL_TRAP;
    case BUILDING_TYPE_SUPPORT: return TS_BUILDING_ICON_SUPPORT;
    case BUILDING_TYPE_ARCHERYTARGET: return TS_BUILDING_ICON_ARCHERY_TARGET;
    case BUILDING_TYPE_CHAIN: return TS_BUILDING_ICON_RESTRAINT;
    case BUILDING_TYPE_CAGE: return TS_BUILDING_ICON_CAGE;
    case BUILDING_TYPE_STOCKPILE: return stockpile_icon(stockpile_categories);
    case BUILDING_TYPE_WEAPON: return TS_BUILDING_ICON_WEAPON;
    case BUILDING_TYPE_WAGON: return TS_BUILDING_ICON_WAGON;
    case BUILDING_TYPE_SCREW_PUMP: return TS_BUILDING_ICON_SCREW_PUMP;
    case BUILDING_TYPE_CONSTRUCTION: return construction_icon(subtype);
    case BUILDING_TYPE_HATCH: return TS_BUILDING_ICON_HATCH;
    case BUILDING_TYPE_GRATE_WALL: return TS_BUILDING_ICON_GRATE_WALL;
    case BUILDING_TYPE_GRATE_FLOOR: return TS_BUILDING_ICON_GRATE_FLOOR;
    case BUILDING_TYPE_BARS_VERTICAL: return TS_BUILDING_ICON_BARS_VERTICAL;
    case BUILDING_TYPE_BARS_FLOOR: return TS_BUILDING_ICON_BARS_FLOORS;
    case BUILDING_TYPE_GEAR_ASSEMBLY: return TS_BUILDING_ICON_GEAR_ASSEMBLY;
    case BUILDING_TYPE_AXLE_HORIZONTAL: return TS_BUILDING_ICON_AXLE_HORIZONTAL;
    case BUILDING_TYPE_AXLE_VERTICAL: return TS_BUILDING_ICON_AXLE_VERTICAL;
    case BUILDING_TYPE_WATER_WHEEL: return TS_BUILDING_ICON_WATER_WHEEL;
    case BUILDING_TYPE_WINDMILL: return TS_BUILDING_ICON_WINDMILL;
    case BUILDING_TYPE_TRACTION_BENCH: return TS_BUILDING_ICON_TRACTION_BENCH;
    case BUILDING_TYPE_SLAB: return TS_BUILDING_ICON_SLAB;
    case BUILDING_TYPE_NEST:
    case BUILDING_TYPE_NEST_BOX: return TS_BUILDING_ICON_NEST_BOX;
    case BUILDING_TYPE_HIVE: return TS_BUILDING_ICON_HIVE;
    case BUILDING_TYPE_ROLLERS: return TS_BUILDING_ICON_ROLLERS;
    case BUILDING_TYPE_INSTRUMENT: return TS_BUILDING_ICON_INSTRUMENT;
    case BUILDING_TYPE_BOOKCASE: return TS_BUILDING_ICON_BOOKCASE;
    case BUILDING_TYPE_DISPLAY_FURNITURE: return TS_BUILDING_ICON_DISPLAY_FURNITURE;
    case BUILDING_TYPE_OFFERING_PLACE: return TS_BUILDING_ICON_OFFERING_PLACE;
    default: return -1;  // shops, zones and unknown kinds
  }
}

int32_t building_kind_icon(int16_t type, int16_t subtype, int32_t custom_type, uint32_t stockpile_categories) {
  // Only these two pairs consult the definitions; for any other kind custom_type has no effect.
  const bool custom = (type == BUILDING_TYPE_WORKSHOP && subtype == 23) ||
                      (type == BUILDING_TYPE_FURNACE && subtype == 7);
  if (custom) {
    for (const building_defst *def : world.raws.building_defs.building_defs) {
      // Null entries are skipped, and the first definition with the wanted id settles the search,
      // whether or not it has an icon.
      if (!def || def->id != custom_type) continue;
      int32_t own = 0;
      // The list holds workshops and furnaces under one base type, so the cast finds out which one
      // this is. A definition that is neither leaves the icon at 0.
      if (auto *w = dynamic_cast<const building_def_workshopst *>(def)) own = w->menu_icon;
      else if (auto *f = dynamic_cast<const building_def_furnacest *>(def)) own = f->menu_icon;
      // An icon of 0 means the definition has none. The search then stops and the general icon is
      // used, for a workshop the entry at subtype 23.
      if (own != 0) return own;
      break;
    }
  }
  const int32_t slot = building_icon_slot(type, subtype, stockpile_categories);
  // The -1 of a kind without an icon must not reach the array, so it becomes 0 here.
  return slot < 0 ? 0 : gps.texture_indices.slot[slot];
}

int32_t building_icon(const buildingst &building) {
  const int16_t type = building.get_type();
  uint32_t categories = 0;
  // The cast is unchecked and relies on the type test just before it. Other buildings keep 0,
  // which their mapping never reads.
  if (type == BUILDING_TYPE_STOCKPILE)
    categories = static_cast<const building_stockpilest &>(building).settings.flags;
  return building_kind_icon(type, building.get_subtype(), building.get_custom_type(), categories);
}
