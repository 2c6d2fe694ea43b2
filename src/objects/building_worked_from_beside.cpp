/*
 * Answers by building type alone for most kinds, and by subtype as well for constructions and
 * siege engines; it only asks the building for those two values and changes nothing.
 */
#include "objects/building_worked_from_beside.h"

#include "objects/building.h"
#include "objects/building_kinds.h"

bool building_is_worked_from_beside(const buildingst &building)
{
  switch (building.get_type()) {
    case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_FLOODGATE:
    case BUILDING_TYPE_BRIDGE:
    case BUILDING_TYPE_GRATE_WALL:
    case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_BARS_VERTICAL:
    case BUILDING_TYPE_BARS_FLOOR:
    case BUILDING_TYPE_WINDOW_GLASS:
    case BUILDING_TYPE_WINDOW_GEM:
    case BUILDING_TYPE_WELL:
    case BUILDING_TYPE_STATUE:
    case BUILDING_TYPE_SLAB:
    case BUILDING_TYPE_GEAR_ASSEMBLY:
    case BUILDING_TYPE_AXLE_HORIZONTAL:
    case BUILDING_TYPE_AXLE_VERTICAL:
    case BUILDING_TYPE_WATER_WHEEL:
    case BUILDING_TYPE_WINDMILL:
    case BUILDING_TYPE_ROLLERS:
    case BUILDING_TYPE_ANIMALTRAP: return true;
    case BUILDING_TYPE_CONSTRUCTION: {
      // Walls, floors and fortifications are solid to stand on.
      const int16_t kind = building.get_subtype();
      return kind == 0 || kind == 1 || kind == 37;
    }
    // A siege engine of another subtype is worked from its own tile, like the kinds the default
    // covers.
    case BUILDING_TYPE_SIEGEENGINE: return building.get_subtype() == 2;
    // A type missing from the list lands here without notice, so a new kind that fills its tile
    // has to be added above.
    default: return false;
  }
}
