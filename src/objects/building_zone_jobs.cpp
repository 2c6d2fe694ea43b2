// What zones and a few building kinds answer the jobs done at them: where
// items are dumped, the edges of pits and ponds and what goes into them, the
// creatures let loose in pens, the state of a well, a hive's way outside and
// the trader standing in a depot.

#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/nearest_spot.h"
#include "units/tile_chooser.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

// These three are the answers of building_wellst::get_status when the well can't be used; -1
// stands for a usable well.
constexpr int32_t CANCEL_NO_BUCKET = 84;
constexpr int32_t CANCEL_BUCKET_FULL = 85;
constexpr int32_t CANCEL_WELL_DRY = 86;
constexpr int16_t JOB_TYPE_TRADE_AT_DEPOT = 197;
// Designation bits: the tile is open to the outside; grimy and salt water
// were poured into it.
constexpr uint32_t DESIG_OUTDOOR_ACCESS = 0x4000;
constexpr uint32_t DESIG_GRIMY_WATER = 0x40000000;
constexpr uint32_t DESIG_SALT_WATER = 0x80000000;

struct tilest {
  int16_t x, y, z;
};

bool open_type(int32_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }

bool standable(int16_t x, int16_t y, int16_t z) { return can_stand_at(world, x, y, z, false, 0); }

// A tile holding magma reads as 0 deep, since the depth bits serve both liquids and only the magma
// bit tells them apart.
int32_t water_depth(int16_t x, int16_t y, int16_t z)
{
  const uint32_t d = get_tile_designation(world, x, y, z);
  return (d & DESIG_MAGMA) ? 0 : (int32_t)(d & DESIG_LIQUID_DEPTH);
}

// The open tiles of the zone's level beside the worker's tile, with a level
// below them, that the zone's area holds.
std::vector<tilest> open_pit_tiles(const building_civzonest &zone, int16_t x, int16_t y, int16_t z)
{
  std::vector<tilest> out;
  // A worker on another level than the zone gets an empty list, which the callers turn into a
  // failure. The worker's own tile need not belong to the zone; only the open tile beside it must.
  if (z != zone.z) return out;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (!dx && !dy) continue;
      const int16_t nx = (int16_t)(x + dx), ny = (int16_t)(y + dy);
      if (open_type(world.get_tiletype(nx, ny, z)) && world.get_map_block(nx, ny, (int16_t)(z - 1)) &&
          get_map_tile_byte(zone, nx, ny, z))
        out.push_back({nx, ny, z});
    }
  return out;
}

// The list must not be empty, so callers test that first. The result refers into the list, which
// has to outlive it.
const tilest &pick(const std::vector<tilest> &tiles) { return tiles[random_below((uint32_t)tiles.size())]; }

// The creature leaves whatever held it and what it hauled, and is put there.
void set_creature_down(unitst &creature, const tilest &at)
{
  creature.add_occupancy();
  creature.flags1 &= ~UNIT_FLAGS1_CHAINED;
  // Going backwards keeps the indices still to be visited valid while entries are erased. The
  // creature owns its references, so a chain reference is deleted before its slot goes.
  for (size_t i = creature.general_refs.size(); i-- > 0;) {
    general_refst *ref = creature.general_refs[i];
    if (ref->get_type() != GENERAL_REF_BUILDING_CHAIN) continue;
    delete ref;
    creature.general_refs.erase(creature.general_refs.begin() + (ptrdiff_t)i);
  }
  creature.drop_hauled_items();
  creature.place_at(at.x, at.y, at.z);
}

template <class Test>
bool go_to_edge(const building_civzonest &zone, unitst &unit, int16_t goal_kind, Test test)
{
  tile_chooserst chooser;
  chooser.unit = &unit;
  chooser.use_burrows = true;
  // The zone's rectangle is widened by one tile on each side, because a unit may stand just
  // outside the zone to reach its edge. With room.x 10 and width 3 the zone covers 10 to 12 and
  // the scan covers 9 to 13. The test decides which of these tiles count.
  for (int32_t x = zone.room.x - 1; x <= zone.room.x + zone.room.width; ++x)
    for (int32_t y = zone.room.y - 1; y <= zone.room.y + zone.room.height; ++y)
      if (test((int16_t)x, (int16_t)y, (int16_t)zone.z)) chooser.offer((int16_t)x, (int16_t)y, (int16_t)zone.z, 0);
  // The chooser's x is still -30000 when it has taken no tile; the unit then keeps the path goal
  // it had.
  if (chooser.x == -30000) return false;
  unit.set_path_goal(chooser.x, chooser.y, chooser.z, goal_kind);
  return true;
}

}  // namespace

namespace {

// The area tiles a creature can stand on where items may be dumped, each
// offered with priority 2 beside a tile things fall through, else 1.
template <class F>
void scan_dump_tiles(const buildingst &zone, F &&offer)
{
  const building_extentsst &r = zone.room;
  if (!r.extents) return;
  // The extents are stored row by row, and at moves on in the loop header together with x, so the
  // continues below can't put it out of step. With width 3, the second tile of the second row is
  // index 4.
  int32_t at = 0;
  for (int32_t y = r.y; y < r.y + r.height; ++y)
    for (int32_t x = r.x; x < r.x + r.width; ++x, ++at) {
      if (!r.extents[at]) continue;
      const int16_t tx = (int16_t)x, ty = (int16_t)y, tz = (int16_t)zone.z;
      if (!standable(tx, ty, tz)) continue;
      int32_t priority = 1;
      // The break below leaves only the inner loop; the priority test in this header ends the
      // outer one.
      for (int dx = -1; dx <= 1 && priority == 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          if (!dx && !dy) continue;
          const int16_t nx = (int16_t)(tx + dx), ny = (int16_t)(ty + dy);
          const map_blockst *b = world.get_map_block(nx, ny, tz);
          if (b && b->tile_blocked_by_building(nx & 15, ny & 15, false, false, false, true, 0)) {
            priority = 2;
            break;
          }
        }
      offer(tx, ty, tz, priority);
    }
}

}  // namespace

void buildingst::offer_dump_tiles(tile_chooserst &chooser) const
{
  scan_dump_tiles(*this, [&chooser](int16_t x, int16_t y, int16_t z, int32_t p) { chooser.offer(x, y, z, p); });
}

// Scans the same tiles with the same priorities as the overload above; only the receiver and the
// width of the priority differ.
void buildingst::offer_dump_tiles(nearest_spot_searchst &search) const
{
  scan_dump_tiles(*this,
                  [&search](int16_t x, int16_t y, int16_t z, int32_t p) { search.offer(x, y, z, int16_t(p)); });
}

bool building_civzonest::go_to_pit_edge(unitst &unit)
{
  // Goal kind 1 marks a pit edge here, while go_to_pond_edge passes 2.
  return go_to_edge(*this, unit, 1, [this](int16_t x, int16_t y, int16_t z) { return is_pit_edge_tile(x, y, z); });
}

bool building_civzonest::go_to_pond_edge(unitst &unit)
{
  return go_to_edge(*this, unit, 2, [this](int16_t x, int16_t y, int16_t z) { return is_pond_edge_tile(x, y, z); });
}

bool building_civzonest::drop_unit_into_pit(int16_t x, int16_t y, int16_t z, unitst &creature)
{
  const std::vector<tilest> tiles = open_pit_tiles(*this, x, y, z);
  if (tiles.empty()) return false;
  const tilest &at = pick(tiles);
  // The creature is put one level below the chosen open tile, where open_pit_tiles has made sure
  // that a map block exists. If there was no such tile, the creature is left untouched.
  set_creature_down(creature, {at.x, at.y, (int16_t)(at.z - 1)});
  return true;
}

bool building_civzonest::drop_item_into_pit(int16_t x, int16_t y, int16_t z, itemst &item)
{
  const std::vector<tilest> tiles = open_pit_tiles(*this, x, y, z);
  if (tiles.empty()) return false;
  const tilest &at = pick(tiles);
  // The references are removed only once a tile is found, so a failed drop leaves the item as it
  // was.
  item.remove_all_refs(2);
  item.move_to_ground(at.x, at.y, (int16_t)(at.z - 1));
  return true;
}

bool building_civzonest::release_unit_in_pen(int16_t x, int16_t y, int16_t z, unitst &creature)
{
  std::vector<tilest> free;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (!dx && !dy) continue;
      const int16_t nx = (int16_t)(x + dx), ny = (int16_t)(y + dy), nz = (int16_t)this->z;
      if (standable(nx, ny, nz) && get_map_tile_byte(*this, nx, ny, nz) &&
          !(world.get_occupancy(nx, ny, nz) & (OCC_UNIT | OCC_UNIT_PRONE)))
        free.push_back({nx, ny, nz});
    }
  // With no free neighbour in the pen the creature is set down on the given tile itself, so the
  // release can't fail. Testing for empty first also keeps pick from being called on an empty
  // list.
  set_creature_down(creature, free.empty() ? tilest{x, y, z} : pick(free));
  return true;
}

bool building_civzonest::release_item_in_pen(int16_t x, int16_t y, int16_t z, itemst &item)
{
  item.remove_all_refs(2);
  item.move_to_ground(x, y, z);
  return true;
}

bool building_civzonest::pour_water_into_pond(int16_t x, int16_t y, int16_t z, bool grime, bool salt)
{
  std::vector<tilest> below, level;
  // Each open tile is a candidate twice, on the level below and on its own level. A depth of up to
  // 6 leaves room for one more unit, so pouring never goes past 7.
  for (const tilest &t : open_pit_tiles(*this, x, y, z)) {
    if (water_depth(t.x, t.y, (int16_t)(t.z - 1)) <= 6) below.push_back({t.x, t.y, (int16_t)(t.z - 1)});
    if (water_depth(t.x, t.y, t.z) <= 6) level.push_back(t);
  }
  if (below.empty() && level.empty()) return false;
  const bool from_below = !below.empty();
  // The level below is filled first; the zone's own level is used only when no tile below has
  // room. With a single open tile that is 7 deep below and 2 deep at its own level, the latter
  // becomes 3.
  const tilest at = pick(from_below ? below : level);
  map_blockst *b = world.get_map_block(at.x, at.y, at.z);
  if (!b) return false;
  b->set_liquid(at.x & 15, at.y & 15, (int8_t)(water_depth(at.x, at.y, at.z) + 1), 0);
  // Salt is recorded only for water poured into the level below, grime for either level.
  if (from_below && salt) b->designation[at.x & 15][at.y & 15] |= DESIG_SALT_WATER;
  if (grime) b->designation[at.x & 15][at.y & 15] |= DESIG_GRIMY_WATER;
  return true;
}

int32_t building_wellst::get_status() const
{
  const itemst *bucket = nullptr;
  for (size_t i = contained_items.size(); i-- > 0;)
    if (contained_items[i]->item && contained_items[i]->item->get_type() == ITEM_TYPE_BUCKET) {
      bucket = contained_items[i]->item;
      break;
    }
  // The bucket is checked before the water, so a well that is both dry and without a bucket
  // reports the missing bucket.
  if (!bucket) return CANCEL_NO_BUCKET;
  if (bucket->get_free_room() <= 0) return CANCEL_BUCKET_FULL;
  const int16_t x = (int16_t)x1, y = (int16_t)y1;
  // Follows the shaft down from well_value2 until a level holds water more than 2 deep. Starting
  // at 10 with water 5 deep at level 8, it passes 10 and 9 and stops at 8. Going on needs a map
  // block on both levels, no wall between and a true answer from tile_blocked_by_building; failing
  // one of these, the well is dry.
  for (int16_t level = well_value2; water_depth(x, y, level) <= 2; --level) {
    const int16_t down = (int16_t)(level - 1);
    const map_blockst *here = world.get_map_block(x, y, level);
    if (!tile_not_walled_off(x, y, down) || !here || !world.get_map_block(x, y, down) ||
        !here->tile_blocked_by_building(x & 15, y & 15, false, false, false, false, 0))
      return CANCEL_WELL_DRY;
  }
  return -1;
}

bool building_hivest::has_outdoor_access() const
{
  // The hive's own tile is included, and one tile is enough, but it must be both reachable past
  // walls and open to the outside.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const int16_t x = (int16_t)(centerx + dx), y = (int16_t)(centery + dy), tz = (int16_t)z;
      if (tile_not_walled_off(x, y, tz) && (get_tile_designation(world, x, y, tz) & DESIG_OUTDOOR_ACCESS)) return true;
    }
  return false;
}

unitst *building_tradedepotst::find_present_trader() const
{
  for (const jobst *job : jobs) {
    if (job->job_type != JOB_TYPE_TRADE_AT_DEPOT) continue;
    for (general_refst *ref : job->general_refs) {
      if (ref->get_type() != GENERAL_REF_UNIT_WORKER) continue;
      unitst *trader = ref->get_unit();
      // Only the first worker reference of a job is looked at. If its unit can't be found, or
      // stands outside the depot or on another level, the search goes on with the next trading
      // job.
      if (!trader) break;
      int16_t tx, ty, tz;
      get_unit_position(*trader, tx, ty, tz);
      if (tz == z && covers_tile(tx, ty)) return trader;
      break;
    }
  }
  return nullptr;
}
