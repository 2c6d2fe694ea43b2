// How good a room is, and what units and squads may use a building for: the
// room value of a zone, a unit's access to a building and how much it likes
// it, squad uses, traction, the work multiplier of workshops and furnaces.

#include <algorithm>

#include "core/game_mode.h"
#include "defs/material.h"
#include "defs/professions.h"
#include "objects/building_job_types.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_soul.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/material_reference.h"
#include "world/planting.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"

// Rates rooms and decides who may use a building. Access comes first: get_unit_access answers 0
// for refused, 1 for open to general use and 2 for the unit's own, and get_use_score turns that
// into a preference where a higher number is better. Most answers depend on the zones listed in
// relations, which can grant or refuse use for the buildings they cover. Room value is summed from
// tiles, engravings and furniture, and the planting searches share one tile walk that stops when
// its callback accepts a tile.
bool (*building_dormitory_switch)() = nullptr;

namespace {

constexpr int32_t ZONE_HOME = 0, ZONE_DORMITORY = 79, ZONE_BARRACKS = 95;

bool in_plain_set(int32_t t) { return t == 65 || t == 322 || t == 323 || t == 356 || t == 432 || t == 490; }
bool in_wall_set(int32_t t) { return tiletype_is_wall(t) || (t >= 79 && t <= 83) || t == 491; }
bool in_floor_set(int32_t t) { return (t >= 43 && t <= 47) || (t >= 473 && t <= 476) || t == 489; }

// Edge tiles of these types count as gaps in a room unless a door or window covers them. The
// ranges include both ends.
bool in_open_set(int32_t t)
{
  static const int32_t ranges[][2] = {{4, 6},     {19, 19},   {25, 27},   {34, 34},   {36, 41},   {43, 47},
                                      {49, 63},   {70, 70},   {72, 73},   {75, 76},   {227, 227}, {229, 241},
                                      {254, 258}, {263, 263}, {332, 355}, {377, 380}, {383, 386}, {388, 412},
                                      {437, 445}, {473, 479}, {489, 489}, {511, 694}};
  for (const auto &r : ranges)
    if (t >= r[0] && t <= r[1]) return true;
  return false;
}

// The material found is handed back through type and index for the liking test, with -1 for both
// when the map block is absent. The fallback value of 1 leaves a multiplication unchanged.
int32_t material_value_at(int16_t x, int16_t y, int16_t z, int16_t &type, int32_t &index)
{
  type = -1;
  index = -1;
  if (!world.get_map_block(x, y, z)) return 1;
  get_tile_material(world, x, y, z, type, index);
  const materialst *m = type >= 0 ? decode_material(world, type, index) : nullptr;
  return m ? m->base_value : 1;
}

// The unit's first liking of the material, marked as used; null when none.
unit_preference *liked_material(unitst *unit, int16_t type, int32_t index)
{
  if (!unit || !unit->current_soul) return nullptr;
  for (unit_preference *p : unit->current_soul->preferences) {
    if (p->type != 0) continue;
    const int16_t ptype = (int16_t)(p->ids[2] & 0xFFFF);
    const int32_t pindex = p->ids[3];
    // A -1 on either side acts as a wildcard, so a preference with index -1 accepts each material
    // of its type.
    if ((ptype == type || ptype == -1 || type == -1) && (pindex == index || pindex == -1 || index == -1)) {
      p->flags |= 1;
      return p;
    }
  }
  return nullptr;
}

bool building_covers(const std::vector<buildingst *> &list, int32_t x, int32_t y, int32_t z)
{
  for (const buildingst *b : list)
    if (b->x1 <= x && x <= b->x2 && b->y1 <= y && y <= b->y2 && b->z == z) return true;
  return false;
}

bool in_zone_of_kind(const buildingst &b, int32_t kind)
{
  for (const building_civzonest *zone : b.relations)
    if (zone->type == kind) return true;
  return false;
}

}  // namespace

// The sum has a strict order: tiles first, then the reduction for gaps, then engravings and
// furniture, which the gaps therefore don't lower. A unit's liking counts the matching tile or
// engraving twice.
int32_t building_civzonest::get_room_value(unitst *unit)
{
  int32_t v = 0;  // a zone's own value for a unit is 0
  if (!room.extents) return (flags & BUILDING_FLAG_ROOM_SHARED) ? 1 : std::max(v, 1);
  std::vector<std::pair<int16_t, int16_t>> edges;
  int32_t at = 0;
  for (int32_t y = room.y; y < room.y + room.height; ++y)
    for (int32_t x = room.x; x < room.x + room.width; ++x, ++at) {
      const uint8_t m = room.extents[at];
      if (m < 1 || m > 4) continue;
      const int16_t tx = (int16_t)x, ty = (int16_t)y, tz = (int16_t)z;
      // Mask values 1 to 4 belong to the room, and 2 and 4 also mark its edge.
      if (m == 2 || m == 4) edges.push_back({tx, ty});
      const int32_t t = world.get_tiletype(tx, ty, tz);
      int32_t h = 1;
      if (in_plain_set(t)) h = 1;
      else if (in_wall_set(t)) h = is_tiletype_family_a(t) ? 5 : 9;
      else if (in_floor_set(t)) h = is_tiletype_family_a(t) ? 4 : 7;
      int16_t mt;
      int32_t mi;
      const int32_t g = material_value_at(tx, ty, tz, mt, mi);
      v += h * g;
      if (unit && liked_material(unit, mt, mi)) v += h * g;
    }
  const building_handlerst &handler = world.building_handler;
  int32_t gaps = 0;
  for (auto [x, y] : edges)
    if (in_open_set(world.get_tiletype(x, y, (int16_t)z)) &&
        !building_covers(handler.lists[BUILDING_LIST_DOOR], x, y, z) &&
        !building_covers(handler.lists[BUILDING_LIST_WINDOW], x, y, z))
      ++gaps;
  const int32_t n = (int32_t)edges.size();
  // With 20 edge tiles, 11 or more gaps halve the value, 6 to 10 leave three quarters and 1 to 5
  // leave seven eighths.
  if (gaps > n / 2) v >>= 1;
  else if (gaps > n / 4) v = (3 * v) >> 2;
  else if (gaps >= 1) v = (7 * v) >> 3;
  for (const engravingst *e : world.engravings) {
    if (e->z != z || !get_map_tile_byte(*this, e->x, e->y, e->z)) continue;
    // Quality 0 or below is worth 10, quality 1 is worth 20 and quality 4 is worth 50, while
    // quality 5 jumps to 120, each times the material's value.
    int32_t worth = e->quality <= 0 ? 10 : (e->quality + 1) * 10;
    if (e->quality == 5) worth = 120;
    int16_t mt;
    int32_t mi;
    worth *= material_value_at(e->x, e->y, e->z, mt, mi);
    v += worth;
    if (unit && liked_material(unit, mt, mi)) v += worth;
  }
  for (buildingst *b : contained_buildings) v += b->get_value_for(unit);
  // A shared room is worth 1 whatever was summed. Leaving this late means the liked preferences
  // have still been marked as used.
  if (flags & BUILDING_FLAG_ROOM_SHARED) return 1;
  return std::max(v, 1);
}

// Without a unit this is the plain value. With one, its opinion of the building's parts is added,
// and display furniture also counts the items put on show, those with use_mode 0.
int32_t building_actualst::get_value_for(unitst *unit) const
{
  int32_t v = get_value();
  if (!unit) return v;
  const bool display = get_type() == BUILDING_TYPE_DISPLAY_FURNITURE;
  for (const building_itemst *entry : contained_items)
    if (entry && entry->item && (entry->use_mode == 2 || (display && entry->use_mode == 0)))
      v += unit->appraise_item_by_preferences(*entry->item, 0, true);
  return v;
}

// In adventure mode zone_kind is written just for zones, so a caller should set it beforehand, as
// get_use_score does with -1.
int8_t buildingst::get_unit_access(unitst *unit, int32_t &zone_kind)
{
  if (!unit) {
    zone_kind = -1;
    return 0;
  }
  const bool is_zone = get_type() == BUILDING_TYPE_CIVZONE;
  auto *zone = is_zone ? static_cast<building_civzonest *>(this) : nullptr;
  if (gamemode == GAMEMODE_ADVENTURE) {
    if (zone) zone_kind = zone->type;
    auto *actual = dynamic_cast<building_actualst *>(this);
    if (actual && !actual->contained_items.empty()) {
      const building_civzonest *home = nullptr;
      for (general_refst *ref : unit->general_refs) {
        if (ref->get_type() != GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) continue;
        buildingst *b = find_building(ref->get_id());
        if (b && b->get_type() == BUILDING_TYPE_CIVZONE && static_cast<building_civzonest *>(b)->type == ZONE_HOME) {
          home = static_cast<building_civzonest *>(b);
          break;
        }
      }
      // Adventure access compares the unit's home zone with the zones assigned to the building's
      // first item. A match gives 2, assignment to other zones alone gives 0, and no home or no
      // assignment gives 1.
      if (!home) return 1;
      const itemst *first = actual->contained_items[0]->item;
      bool any = false;
      if (first)
        for (const general_refst *ref : first->general_refs) {
          if (ref->get_type() != GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) continue;
          if (ref->get_id() == home->id) return 2;
          any = true;
        }
      return any ? 0 : 1;
    }
    return 1;
  }
  // An owned zone settles the matter at once: the owner, or the spouse when the zone is shared,
  // gets 2 and other units get 0.
  if (zone && zone->owner_id != -1) {
    zone_kind = zone->type;
    if (zone->owner_id == unit->id) return 2;
    if (zone->shared_with_spouse() && unit->relationship_ids[1] == zone->owner_id) return 2;
    return 0;
  }
  // The last related zone that answers 0 or 2 decides, and 1 lets the search go on. If the last
  // zone belongs to the unit and an earlier one to somebody else, the result is 2 and the earlier
  // one is not asked.
  for (size_t i = relations.size(); i-- > 0;) {
    const int8_t r = relations[i]->get_unit_access(unit, zone_kind);
    if (r == 0) return 0;
    if (r == 2) return 2;
  }
  if (zone) zone_kind = zone->type;
  else if (relations.empty()) zone_kind = -1;
  return 1;
}

// General use scores 0 to 3 and a unit's own building 4 or more where the job suits it, so owned
// furniture wins over open furniture. A null unit gets access 0 and leaves early, which is why
// unit can be used without a test further down.
int32_t buildingst::get_use_score(unitst *unit, int32_t job_type)
{
  int32_t kind = -1;
  int8_t access = get_unit_access(unit, kind);
  const bool resting = job_type == JOB_TYPE_SLEEP || job_type == JOB_TYPE_REST;
  if (resting && unit && unit->profession == PROFESSION_CHILD && access == 0) {
    // A child may sleep where its parents may.
    for (int slot : {2, 3})
      if (unitst *parent = find_unit_by_id(world.units_all, unit->relationship_ids[slot])) {
        const int8_t r = get_unit_access(parent, kind);
        if (r > access) access = r;
      }
  }
  if (access == 0) return 0;
  if (access == 1) {
    const bool dormitory_switch = building_dormitory_switch && building_dormitory_switch();
    // With the switch on, resting in an open building is limited to beds in a dormitory zone.
    if (resting && dormitory_switch)
      return get_type() == BUILDING_TYPE_BED && in_zone_of_kind(*this, ZONE_DORMITORY) ? 1 : 0;
    if (job_type == JOB_TYPE_SLEEP && get_type() == BUILDING_TYPE_BED) {
      // The bedroom test comes before the barracks one, so a bed lying in both an unowned bedroom
      // and a barracks scores 3, not 0.
      for (const building_civzonest *zone : relations)
        if (zone->type == CIVZONE_TYPE_BEDROOM && zone->owner_id == -1) return 3;
      if (in_zone_of_kind(*this, ZONE_BARRACKS)) return 0;
      if (in_zone_of_kind(*this, ZONE_DORMITORY)) return 2;
    }
    return 1;
  }
  if (in_zone_of_kind(*this, CIVZONE_TYPE_TOMB)) return 0;
  int32_t p = 0;
  if (const auto *actual = dynamic_cast<const building_actualst *>(this))
    if (!actual->contained_items.empty() && actual->contained_items[0]->item)
      p = unit->appraise_item_by_preferences(*actual->contained_items[0]->item, 0, true);
  // An appraisal of 250 gives 250 / 100 + 5 = 7, and one of 0 or less gives 4, so a liked item
  // starts at 5.
  const int32_t s = p > 0 ? p / 100 + 5 : 4;
  if (resting) return s + (in_zone_of_kind(*this, CIVZONE_TYPE_BEDROOM) ? 1 : 0);
  if (job_type == JOB_TYPE_DRINK) return s;
  if (job_type == JOB_TYPE_EAT && get_type() == BUILDING_TYPE_TABLE) {
    const auto *table = static_cast<building_actualst *>(this);
    // A single entry means nothing besides the table's first item is in it, which earns 10 more.
    return s + (table->contained_items.size() == 1 ? 10 : 0) +
           (in_zone_of_kind(*this, CIVZONE_TYPE_DINING_HALL) ? 5 : 0);
  }
  if (job_type == JOB_TYPE_EAT && get_type() == BUILDING_TYPE_CHAIR) {
    int32_t score = s;
    if (in_zone_of_kind(*this, CIVZONE_TYPE_DINING_HALL)) score += 100;
    else if (in_zone_of_kind(*this, CIVZONE_TYPE_OFFICE)) score += 50;
    int32_t best = 0;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_TABLE]) {
      auto *table = static_cast<building_actualst *>(b);
      if (table->z != z || !table->is_complete() || table->first_item_has_flag19()) continue;
      // The summed distance limit of 1 accepts a table on the same tile or sharing a side, but not
      // one placed diagonally.
      if (std::abs((int16_t)(table->centerx - x1)) + std::abs((int16_t)(table->centery - y1)) > 1) continue;
      // The nested call ends in the table's own branch or earlier, so it goes no deeper. An
      // unliked chair in a dining hall has 4 + 100, and an owned, unliked single-entry table
      // beside it in the same hall adds 4 + 10 + 5, making 123.
      best = std::max(best, table->get_use_score(unit, JOB_TYPE_EAT));
    }
    return score + best;
  }
  return 0;
}

// Within a zone the first record for the squad decides, and one shared bit is enough. Passing 0
// for use_bits picks a default by building type: 1 for beds, 6 for weapon racks, which accepts bit
// 2 or bit 4, and 4 for the rest.
bool buildingst::allows_squad_use(int32_t squad_id, int32_t use_bits) const
{
  auto record_allows = [squad_id](const building_civzonest &zone, int32_t bits) {
    for (const civzone_squad_usest *use : zone.squad_uses)
      if (use->squad_id == squad_id) return (use->flags & bits) != 0;
    return false;
  };
  if (get_type() == BUILDING_TYPE_CIVZONE &&
      record_allows(static_cast<const building_civzonest &>(*this), use_bits ? use_bits : 4))
    return true;
  int32_t needed = use_bits;
  if (!needed) needed = get_type() == BUILDING_TYPE_BED ? 1 : get_type() == BUILDING_TYPE_WEAPONRACK ? 6 : 4;
  for (size_t i = relations.size(); i-- > 0;)
    if (record_allows(*relations[i], needed)) return true;
  return false;
}

// The ids and values lists run in parallel, so the index is checked against values before it is
// read there.
bool buildingst::has_unit_in_traction(int32_t unit_id)
{
  const building_use_listsst *lists = get_use_lists();
  if (!lists) return false;
  for (size_t i = lists->ids.size(); i-- > 0;)
    if (lists->ids[i] == unit_id && i < lists->values.size() && lists->values[i] == 6) return true;
  return false;
}

namespace {

// Loose contents slow the work down once their capped volumes pass 60,000.
int32_t building_work_multiplier(const building_actualst &b)
{
  // Starting at -60000 gives free room before the multiplier rises, and each stack counts for at
  // most 1200. Full stacks numbering 75 total 90,000 and give 2, while 100 give 3. An empty
  // building computes -1, which the clamp lifts to 1.
  int64_t sum = -60000;
  for (const building_itemst *entry : b.contained_items)
    if (entry->use_mode != 2 && entry->item) sum += std::min<int32_t>(get_item_stack_volume(*entry->item), 1200);
  const int64_t m = sum / 30000 + 1;
  return (int32_t)std::clamp<int64_t>(m, 1, 10);
}

}  // namespace

int32_t building_workshopst::get_work_multiplier() const { return building_work_multiplier(*this); }
int32_t building_furnacest::get_work_multiplier() const { return building_work_multiplier(*this); }

namespace {

constexpr int32_t PLANT_SEEDS_JOB_TYPE = 92;

// Walks the footprint column by column, skipping tiles the mask leaves out,
// until `take` answers true for a tile that takes the plant.
template <class Take>
void for_plantable_tiles(const buildingst &b, int32_t plant, Take take)
{
  const int32_t width = b.x2 - b.x1 + 1;
  for (int32_t x = b.x1; x <= b.x2; ++x)
    for (int32_t y = b.y1; y <= b.y2; ++y) {
      // The mask is stored row by row although the walk goes by column. In a plot 3 wide, the tile
      // at offset x 1, y 2 has index 3 * 2 + 1 = 7. Without a mask the full rectangle is used.
      if (b.room.extents && !b.room.extents[width * (y - b.y1) + (x - b.x1)]) continue;
      const auto tx = int16_t(x), ty = int16_t(y), tz = int16_t(b.z);
      if (get_planting_obstacle(world, tx, ty, tz) != 0 || !can_plant_grow_at(world, tx, ty, tz, plant)) continue;
      if (take(tx, ty)) return;
    }
}

}  // namespace

bool buildingst::has_plantable_tile(int32_t plant) const
{
  bool found = false;
  // The assignment itself yields true, so the walk stops at the first suitable tile.
  for_plantable_tiles(*this, plant, [&](int16_t, int16_t) { return found = true; });
  return found;
}

// An out_x of -30000 tells the caller no tile was found, and out_y is then left as it was, so
// out_x must be tested first.
void building_farmplotst::find_planting_tile(int16_t &out_x, int16_t &out_y, int32_t plant) const
{
  out_x = -30000;
  for_plantable_tiles(*this, plant, [&](int16_t x, int16_t y) {
    // A tile is passed over when a use_mode 2 item already lies on it or a planting job is aimed
    // at it, which keeps two jobs from being sent to the same tile.
    for (const building_itemst *entry : contained_items)
      if (entry && entry->item && entry->use_mode == 2 && entry->item->pos.x == x && entry->item->pos.y == y &&
          entry->item->pos.z == z)
        return false;
    for (const jobst *job : jobs)
      if (job && job->job_type == PLANT_SEEDS_JOB_TYPE && job->pos.x == x && job->pos.y == y && job->pos.z == z)
        return false;
    out_x = x, out_y = y;
    return true;
  });
}
