// The occupancy kinds a building writes on the tiles it covers.

#include <array>

#include "objects/building.h"
#include "objects/building_kinds.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

struct occupancy_rowst {
  int8_t open = 2;
  int8_t solid = 3;
};

constexpr std::array<occupancy_rowst, BUILDING_TYPE_COUNT> occupancy_by_type()
{
  std::array<occupancy_rowst, BUILDING_TYPE_COUNT> rows{};
  for (int16_t t : {BUILDING_TYPE_DISPLAY_FURNITURE, BUILDING_TYPE_NEST_BOX, BUILDING_TYPE_SHOP,
                    BUILDING_TYPE_OFFERING_PLACE, BUILDING_TYPE_HIVE, BUILDING_TYPE_NEST, BUILDING_TYPE_BOOKCASE,
                    BUILDING_TYPE_TRADEDEPOT, BUILDING_TYPE_ROAD_PAVED, BUILDING_TYPE_BRIDGE})
    rows[(size_t)t].open = 5;
  for (int16_t t : {BUILDING_TYPE_DOOR, BUILDING_TYPE_HATCH, BUILDING_TYPE_ARCHERYTARGET, BUILDING_TYPE_TRAP})
    rows[(size_t)t].open = 7;
  rows[BUILDING_TYPE_WELL].solid = 4;
  rows[BUILDING_TYPE_HATCH].solid = 5;
  for (int16_t t : {BUILDING_TYPE_DOOR, BUILDING_TYPE_SCREW_PUMP, BUILDING_TYPE_WATER_WHEEL, BUILDING_TYPE_WINDOW_GLASS,
                    BUILDING_TYPE_WINDOW_GEM, BUILDING_TYPE_FLOODGATE})
    rows[(size_t)t].solid = 6;
  for (int16_t t : {BUILDING_TYPE_GRATE_WALL, BUILDING_TYPE_GRATE_FLOOR, BUILDING_TYPE_BARS_VERTICAL,
                    BUILDING_TYPE_BARS_FLOOR})
    rows[(size_t)t].solid = 7;
  return rows;
}

constexpr std::array<occupancy_rowst, BUILDING_TYPE_COUNT> occupancy_rows = occupancy_by_type();

occupancy_rowst occupancy_of(int16_t type)
{
  return type >= 0 && type < BUILDING_TYPE_COUNT ? occupancy_rows[(size_t)type] : occupancy_rowst{};
}

// Clears the building kind of the tile and writes the new one; the liquids
// around wake unless the kind is 6.
void write_building_occupancy(int32_t x, int32_t y, int32_t z, int32_t kind)
{
  const int16_t tx = (int16_t)x, ty = (int16_t)y, tz = (int16_t)z;
  world.clear_occupancy_bits(tx, ty, tz, OCC_BUILDING);
  set_occupancy_flags(world, tx, ty, tz, (uint32_t)kind);
  if (kind != 6) mark_block_update_around(world, tx, ty, tz);
}

}  // namespace

int32_t buildingst::get_open_occupancy() const { return occupancy_of(get_type()).open; }

int32_t buildingst::get_solid_occupancy() const { return occupancy_of(get_type()).solid; }

bool buildingst::is_solid_tile(int32_t dx, int32_t dy) const
{
  switch (get_type()) {
    case BUILDING_TYPE_STATUE:
    case BUILDING_TYPE_WINDOW_GLASS:
    case BUILDING_TYPE_WINDOW_GEM:
    case BUILDING_TYPE_WELL:
      return true;
    case BUILDING_TYPE_SIEGEENGINE: return get_subtype() == 2;
    case BUILDING_TYPE_ANIMALTRAP: {
      const uint16_t t = world.get_tiletype((int16_t)(x1 + dx), (int16_t)(y1 + dy), (int16_t)z);
      return t == 35 || t == 42 || t == 32;
    }
    case BUILDING_TYPE_CONSTRUCTION: {
      const int16_t kind = get_subtype();
      return kind == 0 || kind == 1 || kind == 37;
    }
    case BUILDING_TYPE_WATER_WHEEL: return dx == 1 || dy == 1;
    case BUILDING_TYPE_WINDMILL: return dx == 1 && dy == 1;
    default: return false;
  }
}

void buildingst::set_tile_occupancy(int32_t x, int32_t y)
{
  write_building_occupancy(x, y, z, is_solid_tile(x - x1, y - y1) ? get_solid_occupancy() : get_open_occupancy());
}

void building_gatest::set_tile_occupancy(int32_t x, int32_t y)
{
  write_building_occupancy(x, y, z, (gate_flags & GATE_FLAG_CLOSED) ? get_solid_occupancy() : get_open_occupancy());
}
