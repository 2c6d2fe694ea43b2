// The occupancy kinds a building writes on the tiles it covers.

#include <array>

#include "defs/misc/building_def.h"
#include "defs/world_raws.h"
#include "objects/building_job_types.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "world/next_ids.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

// Decides which occupancy number each tile of a building gets and writes it to the map, and
// manages the building's job list. A table gives each building type one number for open tiles and
// one for solid tiles; the is_solid_tile methods choose between them by the tile's offset from the
// corner (x1, y1), while gates choose by their closed flag. Applying a footprint or queueing
// destruction first deletes the jobs already held, so neither leaves old work behind.
struct occupancy_rowst {
  int8_t open = 2;
  int8_t solid = 3;
};

constexpr std::array<occupancy_rowst, BUILDING_TYPE_COUNT> occupancy_by_type()
{
  // Rows start with the struct's defaults, so a type not named below keeps 2 for open and 3 for
  // solid.
  std::array<occupancy_rowst, BUILDING_TYPE_COUNT> rows{};
  for (int16_t t : {BUILDING_TYPE_DISPLAY_FURNITURE, BUILDING_TYPE_NEST_BOX, BUILDING_TYPE_SHOP,
                    BUILDING_TYPE_OFFERING_PLACE, BUILDING_TYPE_HIVE, BUILDING_TYPE_NEST, BUILDING_TYPE_BOOKCASE,
                    BUILDING_TYPE_TRADEDEPOT, BUILDING_TYPE_ROAD_PAVED, BUILDING_TYPE_BRIDGE})
    rows[(size_t)t].open = 5;
  // The open and solid numbers are set independently: a door ends up with 7 and 6, a hatch with 7
  // and 5.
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

// Declared early because is_solid_tile calls it before its definition further down.
bool custom_tile_blocked(const std::vector<building_defst *> &defs, int32_t id, int32_t dx, int32_t dy);

occupancy_rowst occupancy_of(int16_t type)
{
  // A type outside the table, such as -1, gets the default 2 and 3 instead of an out-of-range
  // read.
  return type >= 0 && type < BUILDING_TYPE_COUNT ? occupancy_rows[(size_t)type] : occupancy_rowst{};
}

// Clears the building kind of the tile and writes the new one; the liquids
// around wake unless the kind is 6.
void write_building_occupancy(int32_t x, int32_t y, int32_t z, int32_t kind)
{
  const int16_t tx = (int16_t)x, ty = (int16_t)y, tz = (int16_t)z;
  // The old number goes first, as the new one is set as bits: a 5 added onto a leftover 2 would
  // read as 7.
  world.clear_occupancy_bits(tx, ty, tz, OCC_BUILDING);
  set_occupancy_flags(world, tx, ty, tz, (uint32_t)kind);
  // Doors and floodgates have 6 as their solid number, so writing a solid tile stops here, while
  // writing their open number (7 or 2) wakes the liquids.
  if (kind == 6) return;
  mark_block_update_around(world, tx, ty, tz);
  wake_liquid_around(world, tx, ty, tz);
}

}  // namespace

int32_t buildingst::get_open_occupancy() const { return occupancy_of(get_type()).open; }

int32_t buildingst::get_solid_occupancy() const { return occupancy_of(get_type()).solid; }

// Takes offsets from the building's corner, not map positions. Types not listed have no solid tile
// by this rule.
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
      // The answer comes from the map tile under the trap, so it can change when that tile
      // changes.
      const uint16_t t = world.get_tiletype((int16_t)(x1 + dx), (int16_t)(y1 + dy), (int16_t)z);
      return t == 35 || t == 42 || t == 32;
    }
    case BUILDING_TYPE_CONSTRUCTION: {
      const int16_t kind = get_subtype();
      return kind == 0 || kind == 1 || kind == 37;
    }
    // Only the subtype that carries a custom definition asks for blocked tiles; other furnaces are
    // open throughout.
    case BUILDING_TYPE_FURNACE:
      return get_subtype() == 7 &&
             custom_tile_blocked(world.raws.building_defs.furnace_defs, get_custom_type(), dx, dy);
    case BUILDING_TYPE_WORKSHOP:
      return get_subtype() == 23 &&
             custom_tile_blocked(world.raws.building_defs.workshop_defs, get_custom_type(), dx, dy);
    // In a footprint one tile wide this picks the second tile along its length: (0, 1) or (1, 0).
    case BUILDING_TYPE_WATER_WHEEL: return dx == 1 || dy == 1;
    case BUILDING_TYPE_WINDMILL: return dx == 1 && dy == 1;
    default: return false;
  }
}

void buildingst::set_tile_occupancy(int32_t x, int32_t y)
{
  // With x1 = 10 and y1 = 7, map tile (12, 7) is asked about as offset (2, 0).
  write_building_occupancy(x, y, z, is_solid_tile(x - x1, y - y1) ? get_solid_occupancy() : get_open_occupancy());
}

// The closed flag decides for every tile alike; is_solid_tile is not consulted.
void building_gatest::set_tile_occupancy(int32_t x, int32_t y)
{
  write_building_occupancy(x, y, z, (gate_flags & GATE_FLAG_CLOSED) ? get_solid_occupancy() : get_open_occupancy());
}

// ---- the kinds with their own solid tiles ----

namespace {

// A custom workshop's or furnace's blocked tiles, by its definition.
bool custom_tile_blocked(const std::vector<building_defst *> &defs, int32_t id, int32_t dx, int32_t dy)
{
  // Must come before the lookup, because the offsets index the fixed-size blocked array directly.
  if (dx < 0 || dy < 0 || dx >= BUILDING_DEF_MAX_DIM || dy >= BUILDING_DEF_MAX_DIM) return false;
  // The first definition with the id decides; an unknown id falls through to false, so the tile
  // counts as open.
  for (const building_defst *def : defs)
    if (def->id == id) return def->blocked[dx][dy] != 0;
  return false;
}

constexpr uint16_t DOOR_FLAG_OPEN_FORCED = 0x1, DOOR_FLAG_KEEP_STATE = 0x20;

}  // namespace

// Names the types whose footprint may be an irregular area within the rectangle x1..x2, y1..y2.
bool buildingst::uses_area_mask() const
{
  switch (get_type()) {
    case BUILDING_TYPE_CIVZONE: case BUILDING_TYPE_STOCKPILE: case BUILDING_TYPE_ROAD_DIRT:
    case BUILDING_TYPE_FARMPLOT: case BUILDING_TYPE_ROAD_PAVED:
      return true;
    default:
      return false;
  }
}

// One tile of the pump is solid: the corner tile for directions 1 and 2, its neighbour in y for 0
// and in x for 3.
bool building_screw_pumpst::is_solid_tile(int32_t dx, int32_t dy) const
{
  switch (direction) {
    case 0: return dx == 0 && dy == 1;
    case 1: case 2: return dx == 0 && dy == 0;
    case 3: return dx == 1 && dy == 0;
    default: return false;
  }
}

bool building_bridgest::is_solid_tile(int32_t dx, int32_t dy) const
{
  // With this bit clear the bridge has no solid tile in any direction.
  if (!(bridge_flags & 1)) return false;
  switch (direction) {
    case 0: return dx == 0;
    // The far edge is measured from the corner: x1 = 10 and x2 = 14 make the column at dx 4 solid.
    case 1: return dx == x2 - x1;
    case 2: return dy == 0;
    case 3: return dy == y2 - y1;
    default: return false;
  }
}

void building_bridgest::set_occupancy_at(int32_t x, int32_t y)
{
  // With the bit set, the edge gets the table's solid 3 and the remaining tiles a plain 2; with it
  // clear, every tile gets the bridge's open 5.
  if (is_solid_tile(x - x1, y - y1)) write_building_occupancy(x, y, z, get_solid_occupancy());
  else if (bridge_flags & 1) write_building_occupancy(x, y, z, 2);
  else write_building_occupancy(x, y, z, get_open_occupancy());
}

// Ties both ways: the job gets a reference holding the building's id, and the building lists the
// job. It does not enter the job in the world's job list; queue_destruction does that itself
// beforehand.
void buildingst::add_job(jobst *job, bool at_front)
{
  if (!job) return;
  general_refst *ref = make_general_ref(GENERAL_REF_BUILDING_HOLDER);
  ref->set_id(id);
  job->general_refs.push_back(ref);
  if (at_front && !jobs.empty()) jobs.insert(jobs.begin(), job);
  else jobs.push_back(job);
}

void buildingst::delete_job_at(int32_t index)
{
  if (index < 0 || index >= (int32_t)jobs.size()) return;
  jobst *job = jobs[(size_t)index];
  // The entry leaves the list before the job is deleted, so the list never holds a dead pointer
  // and loops that run until it is empty always advance.
  jobs.erase(jobs.begin() + index);
  if (job_is_listed(job)) delete_job(job);
}

bool buildingst::has_destroy_job() const
{
  for (size_t i = jobs.size(); i-- > 0;)
    if (jobs[i]->job_type == JOB_TYPE_DESTROY_BUILDING) return true;
  return false;
}

// Looks at the first job only, so a mood job further back does not count.
bool buildingst::has_mood_job() const
{
  return !jobs.empty() && jobs[0]->job_type >= JOB_TYPE_FIRST_MOOD && jobs[0]->job_type <= JOB_TYPE_LAST_MOOD;
}

bool buildingst::is_busy() const { return !is_complete() || has_destroy_job() || has_mood_job(); }

void buildingst::apply_footprint_occupancy()
{
  while (!jobs.empty()) delete_job_at(0);
  // The jobs are already gone by now, even for a building that is unfinished or occupies no tiles.
  if (!is_complete() || !occupies_tiles()) return;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      // Without extents an area building is treated as its full rectangle.
      if (uses_area_mask() && room.extents && !covers_tile(x, y)) continue;
      set_occupancy_at(x, y);
    }
}

void buildingst::queue_destruction()
{
  while (!jobs.empty()) delete_job_at(0);
  auto *job = new jobst();
  // Id and type are set before the job is linked, so the job list never sees it half filled.
  job->id = next_job_global_id++;
  job->job_type = JOB_TYPE_DESTROY_BUILDING;
  world.job_handler.link_job(job);
  // With the old jobs deleted this becomes the only one, and has_destroy_job and is_busy now
  // return true.
  add_job(job, false);
}

// A door taken down opens first, unless it is held in its state.
void building_doorst::queue_destruction()
{
  if (!(door_flags & DOOR_FLAG_KEEP_STATE)) {
    door_flags &= ~DOOR_FLAG_OPEN_FORCED;
    // Only the centre tile is rewritten; the number 7 is not 6, so the liquids around it wake.
    write_building_occupancy(centerx, centery, z, get_open_occupancy());
  }
  buildingst::queue_destruction();
}

// Works as for the door, with the tile going to the hatch's open number 7, before the base method
// replaces the jobs.
void building_hatchst::queue_destruction()
{
  if (!(door_flags & DOOR_FLAG_KEEP_STATE)) {
    door_flags &= ~DOOR_FLAG_OPEN_FORCED;
    write_building_occupancy(centerx, centery, z, get_open_occupancy());
  }
  buildingst::queue_destruction();
}
