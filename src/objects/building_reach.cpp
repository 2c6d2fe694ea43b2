// Whether a unit can get to where a building's job is worked: the walk group
// of the unit's tile compared with that of the right tile, which depends on
// the job and on whether the building is worked from beside it.

#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/path_reach.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Job types judged here besides "Construct building".
constexpr int16_t DESTROY_BUILDING_JOB = 88;
constexpr int16_t FILL_POND_JOB = 175;
constexpr int16_t PIT_OR_POND_JOB_A = 181, PIT_OR_POND_JOB_B = 182;

constexpr int16_t FORTIFICATION_KIND = 0, WALL_KIND = 1, UP_STAIR_KIND = 3,
                  DOWN_STAIR_KIND = 4, UP_DOWN_STAIR_KIND = 5, REINFORCED_WALL_KIND = 37;
constexpr int16_t BOLT_THROWER_KIND = 2;

// Decides two things for constructions: whether is_worked_from_outside holds, and whether the
// reach test goes straight to the surrounding ring without trying the centre or a joined stair.
bool is_wall_like(int16_t subtype)
{
  return subtype == FORTIFICATION_KIND || subtype == WALL_KIND ||
         subtype == REINFORCED_WALL_KIND;
}

// The braces fill the rectangle as both x values, then both y values, then the level, so this
// order must follow the fields of tile_rectst.
tile_rectst extents_of(const buildingst &b)
{
  return {int16_t(b.x1), int16_t(b.x2), int16_t(b.y1), int16_t(b.y2), int16_t(b.z)};
}

map_posst position_of(const unitst &unit) { return {unit.pos.x, unit.pos.y, unit.pos.z}; }

// A standable tile of the unit's walk group.
bool joins_unit(int32_t x, int32_t y, int32_t z, uint32_t group)
{
  return can_stand_at(world, int16_t(x), int16_t(y), int16_t(z), false, 0) &&
         get_walk_group(world, int16_t(x), int16_t(y), int16_t(z)) == group;
}

}  // namespace

// Most kinds are decided by type alone. Constructions and siege engines also depend on the
// subtype, so an engine of subtype 2 is worked from beside it and the others are not.
bool buildingst::is_worked_from_outside() const
{
  switch (get_type()) {
    case BUILDING_TYPE_ANIMALTRAP:
    case BUILDING_TYPE_AXLE_HORIZONTAL:
    case BUILDING_TYPE_AXLE_VERTICAL:
    case BUILDING_TYPE_BARS_FLOOR:
    case BUILDING_TYPE_BARS_VERTICAL:
    case BUILDING_TYPE_BRIDGE:
    case BUILDING_TYPE_FLOODGATE:
    case BUILDING_TYPE_GEAR_ASSEMBLY:
    case BUILDING_TYPE_GRATE_FLOOR:
    case BUILDING_TYPE_GRATE_WALL:
    case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_ROLLERS:
    case BUILDING_TYPE_SLAB:
    case BUILDING_TYPE_STATUE:
    case BUILDING_TYPE_WATER_WHEEL:
    case BUILDING_TYPE_WELL:
    case BUILDING_TYPE_WINDMILL:
    case BUILDING_TYPE_WINDOW_GEM:
    case BUILDING_TYPE_WINDOW_GLASS: return true;
    case BUILDING_TYPE_CONSTRUCTION: return is_wall_like(get_subtype());
    case BUILDING_TYPE_SIEGEENGINE: return get_subtype() == BOLT_THROWER_KIND;
    default: return false;
  }
}

bool buildingst::unit_can_reach_work_site(const unitst &unit, const jobst &job) const
{
  const map_posst at = position_of(unit);
  const tile_rectst rect = extents_of(*this);
  // These tests are lambdas so that only the one the job and kind select is run; none of the
  // searches happens up front.
  const auto ring_test = [&] { return rect_border_has_reachable_tile(world, rect, at, false); };
  const auto area_test = [&] { return area_has_reachable_tile(world, *this, at, false); };
  const auto group = [&] { return get_walk_group(world, at.x, at.y, at.z); };
  // Compares only the walk groups of the unit's tile and the job's own tile. Neither the
  // building's extents nor whether the job tile can be stood on is considered.
  const auto job_tile_shares_group = [&] {
    return group() == get_walk_group(world, job.pos.x, job.pos.y, job.pos.z);
  };
  const auto centre_test = [&] { return joins_unit(centerx, centery, z, group()); };

  // Checked before the building's kind, so these jobs use the area mask whatever the building is.
  if (job.job_type == FILL_POND_JOB || job.job_type == PIT_OR_POND_JOB_A || job.job_type == PIT_OR_POND_JOB_B)
    return area_mask_touches_walk_group(world, *this, at);
  const int16_t type = get_type();
  // Taking down is more lenient than building for ordinary kinds: a workshop is built from its
  // centre tile, but any reachable tile of its rectangle is enough to destroy it.
  if (job.job_type == DESTROY_BUILDING_JOB) {
    if (is_worked_from_outside()) return ring_test();
    if (type == BUILDING_TYPE_ROAD_PAVED || type == BUILDING_TYPE_ROAD_DIRT || type == BUILDING_TYPE_FARMPLOT ||
        type == BUILDING_TYPE_CIVZONE)
      return area_test();
    return rect_area_has_reachable_tile(world, rect, at);
  }
  switch (type) {
    // Building the plot may start from any reachable tile of its area, while the later jobs on it
    // are tied to the tile the job names.
    case BUILDING_TYPE_FARMPLOT: return job.job_type == JOB_CONSTRUCT_BUILDING ? area_test() : job_tile_shares_group();
    case BUILDING_TYPE_ROAD_DIRT:
    case BUILDING_TYPE_ROAD_PAVED:
    case BUILDING_TYPE_CIVZONE: return area_test();
    case BUILDING_TYPE_STOCKPILE: return job_tile_shares_group();
    case BUILDING_TYPE_CONSTRUCTION: {
      const int16_t subtype = get_subtype();
      if (is_wall_like(subtype)) return ring_test();
      if (centre_test()) return true;
      // Fetched once here because both stair checks below compare against the same group.
      const uint32_t g = group();
      // A stair is built from the stair it joins on the level below or above.
      if (subtype == DOWN_STAIR_KIND || subtype == UP_DOWN_STAIR_KIND) {
        const uint16_t below = world.get_tiletype(int16_t(centerx), int16_t(centery), int16_t(z - 1));
        if ((tiletype_is_up_stair(below) || tiletype_is_up_down_stair(below)) &&
            joins_unit(centerx, centery, z - 1, g))
          return true;
      }
      // An up/down stair (5) passes both this condition and the one before it, so either
      // neighbouring level can serve. An up stair (3) looks only above and a down stair (4) only
      // below.
      if (subtype == UP_STAIR_KIND || subtype == UP_DOWN_STAIR_KIND) {
        const uint16_t above = world.get_tiletype(int16_t(centerx), int16_t(centery), int16_t(z + 1));
        if ((tiletype_is_down_stair(above) || tiletype_is_up_down_stair(above)) &&
            joins_unit(centerx, centery, z + 1, g))
          return true;
      }
      // Last resort for constructions that are not wall-like: with neither the centre nor a joined
      // stair reachable, a reachable tile beside the footprint will do.
      return ring_test();
    }
    default: return is_worked_from_outside() ? ring_test() : centre_test();
  }
}
