// The inhabitants of the realized sites over a newly built embark tile become
// units: each entry whose block lies in the tile gives its people their
// identity, a profession fitting their workplace, a daily schedule and their
// links to the site, and puts them in their zones or near their block. Used
// entries are emptied, so each inhabitant is made once.
#include "worldgen/local_map/embark_inhabitants.h"

#include <algorithm>
#include <cstdlib>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/entity_raw.h"
#include "defs/professions.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/nemesis.h"
#include "history/site_entity_groups.h"
#include "history/world_site.h"
#include "keepstead/military_records.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/unit.h"
#include "units/unit_store.h"
#include "world/map_block.h"
#include "world/next_ids.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_units.h"

namespace {

// Walks the population entries of realized sites and turns those of the requested tile into live
// units. place_site_inhabitants builds one site_contextst per site and one entry_contextst per
// entry, and the helpers pass their findings on through these two. An entry with id -1 is a group
// made person by person in make_anonymous; another id names a historical figure for make_figure.
// find_zones has to run before either, since choose_tile reads the zones and reference point it
// leaves. Both makers answer true for someone who is dealt with and false for someone who must
// wait.
constexpr int16_t SITE_TYPE_FORTRESS_LIKE = 8;
constexpr int32_t ENTITY_RAW_FLAG_MILITARY_PEOPLE = 60;
constexpr int16_t ENTITY_TYPE_RELIGION = 5;
constexpr uint32_t ENTITY_FLAG_RELIGION_MONKS = 1u << 22;
constexpr int32_t ZONE_KIND_GATHERING = 22;
constexpr size_t ZONE_LIST_LIMIT = 10;
constexpr int32_t ZONE_SEARCH_DRAWS = 1000;
constexpr uint32_t OCC_BUILDING_MASK = 7;
constexpr uint32_t OCC_FURTHER_MARK = 32;
constexpr uint16_t FIGURE_BODY_TEMPERATURE = 10015;
constexpr uint32_t UNIT_FLAG3_BIT31 = 1u << 31;

// The profession a workplace gives, and whether it is one to go to by day.
struct workplacest {
  int16_t profession = PROFESSION_NONE;  // none: unchanged
  bool works = false;
};

// Maps a building's kind and variant to the profession of those attached to it. PROFESSION_NONE
// keeps what the unit already had, so a market square of an unlisted variant still counts as a
// place of work without changing the trade.
workplacest workplace_profession(const site_realization_buildingst &b, bool standard_house)
{
  const int32_t v = b.variant;
  switch (b.kind) {
  case 9:  // market square
    if (v >= 18 && v <= 20) return {PROFESSION_MERCHANT, true};
    if (v == 21) return {PROFESSION_BUTCHER, true};
    if (v == 22) return {PROFESSION_PLANTER, true};
    if (v == 23) return {PROFESSION_CHEESE_MAKER, true};
    if (v == 24) return {PROFESSION_MILLER, true};
    return {PROFESSION_NONE, true};
  case 7: {  // shop
    // Indexed by the shop's variant, so the order of the names is the rule: variant 9 gives
    // PROFESSION_WEAPONSMITH and 17, the last, PROFESSION_BLACKSMITH. The bounds test below sends
    // a negative variant or one from 18 up to the no-change answer, still marked as work.
    static const int16_t by_goods[] = {
        PROFESSION_MERCHANT,     PROFESSION_MERCHANT,    PROFESSION_MERCHANT,      PROFESSION_WEAVER,
        PROFESSION_TANNER,       PROFESSION_CLOTHIER,    PROFESSION_LEATHERWORKER, PROFESSION_BONE_CARVER,
        PROFESSION_JEWELER,      PROFESSION_WEAPONSMITH, PROFESSION_BOWYER,        PROFESSION_BLACKSMITH,
        PROFESSION_ARMORER,      PROFESSION_METALCRAFTER, PROFESSION_LEATHERWORKER, PROFESSION_CARPENTER,
        PROFESSION_STONE_CARVER, PROFESSION_BLACKSMITH};
    if (v >= 0 && size_t(v) < std::size(by_goods)) return {by_goods[v], true};
    return {PROFESSION_NONE, true};
  }
  case 17: return {v == 2 ? PROFESSION_WOODWORKER : PROFESSION_STANDARD, false};  // tree
  case 18: return {v == 3 ? PROFESSION_DRUNK : PROFESSION_FARMER, false};         // hillock
  case 4: return {standard_house ? PROFESSION_STANDARD : PROFESSION_FARMER, false};  // house
  case 0: return {PROFESSION_FARMER, false};  // cottage plot
  default: return {PROFESSION_NONE, false};
  }
}

// What the entries of one site share. owner may be null, so its uses test it first.
struct site_contextst {
  worldst &world;
  world_sitest &site;
  historical_entityst *owner = nullptr;
  std::vector<int16_t> soldier_professions;
  int32_t x0 = 0, y0 = 0;
};

// Worked out once for an entry and reused for every person in it.
struct entry_contextst {
  site_unit_groupst &entry;
  const cultural_identityst *culture = nullptr;
  historical_entityst *culture_entity = nullptr;
  bool culture_part = false;
  bool military = false;
  const site_realization_buildingst *workplace = nullptr;
  int32_t rx = 0, ry = 0;
  std::vector<building_civzonest *> zones;
};

// Entry positions count blocks of 16 map tiles. An embark tile is 3 blocks wide, and 16 of those
// make one square of 48 blocks. Block x = 100 lies in square 100 / 48 = 2 and mid tile (100 / 3) %
// 16 = 1, which spans blocks 99 to 101.
bool in_tile(const site_unit_groupst &e, const embark_tile_requestst &request)
{
  return e.x / 48 == request.square_x && e.y / 48 == request.square_y && (e.x / 3) % 16 == request.mid_x &&
         (e.y / 3) % 16 == request.mid_y;
}

// The people's zones (up to ten, by the entry's zone key) and the reference
// point: the middle of their block, or the centre of the nearest gathering
// zone in the tile.
void find_zones(site_contextst &s, entry_contextst &e)
{
  const site_unit_groupst &entry = e.entry;
  // From world blocks to local map tiles: region_x counts units of 48 tiles, and 8 moves to the
  // block's middle. With entry.x = 100 and region_x = 32 the result is 1600 - 1536 + 8 = 72.
  e.rx = entry.x * 16 - s.world.region_x * 48 + 8;
  e.ry = entry.y * 16 - s.world.region_y * 48 + 8;
  // Bit 0 of the second extra value says that occupation_values[0] is to be matched as a zone key.
  // Without it the zone list stays empty.
  const bool keyed = (entry.occupation_extra_values[1] & 1) != 0;
  building_civzonest *nearest = nullptr;
  int32_t best = 0;
  for (buildingst *b : s.world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    if (b->get_type() != BUILDING_TYPE_CIVZONE) continue;
    auto *zone = static_cast<building_civzonest *>(b);
    if (keyed && e.zones.size() < ZONE_LIST_LIMIT && zone->site_building_id == entry.occupation_values[0])
      e.zones.push_back(zone);
    if (zone->type != ZONE_KIND_GATHERING) continue;
    if (zone->centerx < s.x0 || zone->centerx > s.x0 + 47 || zone->centery < s.y0 || zone->centery > s.y0 + 47)
      continue;
    const int32_t d = std::abs(zone->centerx - e.rx) + std::abs(zone->centery - e.ry);
    if (!nearest || d < best) nearest = zone, best = d;
  }
  // Moved only after the loop, because the distances above are measured from the block's middle.
  if (nearest) e.rx = nearest->centerx, e.ry = nearest->centery;
}

// A tile for one inhabitant: around the reference point, or in the zones.
bool choose_tile(site_contextst &s, const entry_contextst &e, map_posst &pos)
{
  // The search widens in steps: the first try is the reference point itself, the next ten stay
  // within 2 tiles of it, and the other 89 range from 8 below to 7 above on each axis.
  if (e.zones.empty()) {
    for (int32_t n = 100; n > 0; --n) {
      int32_t x = e.rx, y = e.ry;
      if (n >= 90 && n < 100) {
        x += int32_t(random_below(5)) - 2;
        y += int32_t(random_below(5)) - 2;
      } else if (n < 90) {
        x += int32_t(random_below(16)) - 8;
        y += int32_t(random_below(16)) - 8;
      }
      pos = {int16_t(x), int16_t(y), get_ground_level(s.world, int16_t(x), int16_t(y))};
      if (unit_can_stand(s.world, pos, true)) return true;
    }
    return find_open_tile_in_embark_tile(s.world, s.x0, s.y0, true, pos);
  }
  for (int32_t c = ZONE_SEARCH_DRAWS; c > 0;) {
    const building_civzonest &zone = *e.zones[random_below(uint32_t(e.zones.size()))];
    const int32_t x = zone.x1 + int32_t(random_below(uint32_t(std::max(0, zone.x2 - zone.x1 + 1))));
    const int32_t y = zone.y1 + int32_t(random_below(uint32_t(std::max(0, zone.y2 - zone.y1 + 1))));
    pos = {int16_t(x), int16_t(y), int16_t(zone.z)};
    --c;
    // The thousandth draw is taken as it stands, before the tests below, so a person with zones is
    // given a position even when the zones are crowded.
    if (c == 0) return true;
    if (!unit_can_stand(s.world, pos, false) || !zone.covers_tile(x, y)) continue;
    const uint32_t occupancy = s.world.get_occupancy(pos.x, pos.y, pos.z);
    // These two are preferences that lapse. c is already lowered, so building tiles are refused
    // for the first 100 draws (999 down to 900) and tiles with the further mark for the first 50
    // (999 to 950); later draws accept them.
    if ((occupancy & OCC_BUILDING_MASK) && c >= 900) continue;
    if ((occupancy & OCC_FURTHER_MARK) && c >= 950) continue;
    return true;
  }
  return false;
}

// Copies the entry's occupation into a record the unit owns, since one group entry serves several
// units and its count changes afterwards.
void give_occupation(unitst &unit, const world_sitest &site, const site_unit_groupst &entry)
{
  auto occupation = std::make_unique<unit_site_occupationst>();
  occupation->site_id = site.id;
  occupation->site_building_id = entry.site_building_id;
  occupation->kind = entry.occupation_kind;
  std::copy(std::begin(entry.occupation_values), std::end(entry.occupation_values), occupation->values);
  // The clamped count bounds both list copies below: 25 copies 20 values, and a negative count
  // copies none.
  occupation->count = std::clamp<int16_t>(entry.occupation_count, 0, 20);
  for (int32_t k = 0; k < 2; ++k)
    std::copy(entry.occupation_lists[k], entry.occupation_lists[k] + occupation->count, occupation->lists[k]);
  occupation->extra = entry.occupation_extra;
  std::copy(std::begin(entry.occupation_extra_values), std::end(entry.occupation_extra_values),
            occupation->extra_values);
  unit.site_occupation = std::move(occupation);
}

void add_slot(schedulest &schedule, int16_t kind, int16_t start, int16_t end, int16_t value)
{
  auto *slot = new schedule_entryst();
  slot->activity = kind, slot->start = start, slot->end = end, slot->priority = value;
  schedule.entries.push_back(slot);
}

// Gives the unit a schedule of its own, stored in world.schedules and referred to by id. Slots of
// kind d, with value 0, fill the day from 600 to 2200, and three slots of kind 0 lie over parts of
// it with value 1.
void give_schedule(worldst &world, unitst &unit, const world_sitest &site, bool works)
{
  auto *schedule = new schedulest();
  schedule->id = next_schedule_global_id++;
  schedule->world_x = site.pos_x;
  // The list is kept in ascending id order, which this binary search itself depends on, so the new
  // schedule goes in at its sorted place.
  const auto at = std::lower_bound(world.schedules.begin(), world.schedules.end(), schedule->id,
                                   [](const schedulest *s, int32_t id) { return s->id < id; });
  world.schedules.insert(at, schedule);
  unit.schedule_id = schedule->id;
  add_slot(*schedule, 0, 600, 700, 1);
  add_slot(*schedule, 0, 1200, 1300, 1);
  add_slot(*schedule, 0, 2000, 2100, 1);
  const int16_t d = works ? 3 : 2;
  // A night sleeper gets kind 1 with value 2 from 0 to 600 and again from 2200 to 2400. Others
  // carry on with kind d there, so the range 0 to 2400 is covered either way.
  if (unit.sleeps_at_night())
    add_slot(*schedule, 1, 0, 600, 2);
  else
    add_slot(*schedule, d, 0, 600, 0);
  add_slot(*schedule, d, 600, 700, 0);
  add_slot(*schedule, d, 700, 2000, 0);
  add_slot(*schedule, d, 2000, 2200, 0);
  if (unit.sleeps_at_night())
    add_slot(*schedule, 1, 2200, 2400, 2);
  else
    add_slot(*schedule, d, 2200, 2400, 0);
}

// False when the tile has no standing room and the unit was not made.
bool make_anonymous(site_contextst &s, entry_contextst &e)
{
  const site_unit_groupst &entry = e.entry;
  const population_linkst &link = entry.link;
  const int32_t race = link.race != -1 ? (link.race & 0xFFFF) : entry.race;
  unitst *unit = begin_anonymous_unit(race);
  // No unit means nothing to retry, so the person counts as dealt with instead of waiting.
  if (!unit) return true;
  // The civ is settled in order: the link's own, then the culture's entity, with the site owner
  // standing in when no culture entity is known. Without an owner it becomes -1.
  if (link.civ_id != -1)
    unit->civ_id = link.civ_id;
  else if (!e.culture_entity || e.culture_part)
    unit->civ_id = s.owner ? s.owner->id : -1;
  else
    unit->civ_id = e.culture_entity->id;
  unit->population_id = link.population_id;
  unit->population_identity = link.identity;
  unit->cultural_identity = link.cultural_identity_id;
  auto membership = std::make_unique<unit_site_membershipst>();
  membership->site_id = s.site.id;
  membership->site_building_id = entry.site_building_id;
  membership->link = link;
  unit->site_membership = std::move(membership);

  bool works = false;
  finish_anonymous_readying(*unit, link, [&](unitst &u) {
    if (u.can_learn()) {
      const historical_entityst *civ = find_entity_by_id(s.world.entities, link.civ_id);
      // Belonging to a religion with monks outranks the workplace. Such a unit also keeps works
      // false, and so gets day slots of kind 2.
      if (civ && civ->type == ENTITY_TYPE_RELIGION && (civ->flags & ENTITY_FLAG_RELIGION_MONKS)) {
        u.profession = PROFESSION_MONK;
      } else if (e.workplace) {
        const workplacest w = workplace_profession(*e.workplace, (s.site.flags & (1u << 3)) != 0);
        if (w.profession != PROFESSION_NONE) u.profession = w.profession;
        works = w.works;
      }
      u.profession2 = u.profession;
    }
    u.assign_default_profession(link.entity_id, e.military, s.soldier_professions);
  });
  map_posst pos;
  // The unit already exists here, so a failed search has to give it back to the pool. make_figure
  // avoids this by choosing the tile before it readies the unit.
  if (!choose_tile(s, e, pos)) {
    // No standing room on the whole tile: the unit is not made after all.
    unit_pool_release_unit(unit);
    return false;
  }
  settle_unit(s.world, *unit, pos);
  finish_new_unit(s.world, *unit, link.interaction_id, link.effect_index, [&](unitst &u, int32_t temperature) {
    if (!u.can_learn()) return;
    if (e.culture_entity)
      u.equip_from_entity(*e.culture_entity, true, true, temperature);
    else if (s.owner)
      u.equip_from_entity(*s.owner, true, true, temperature);
  });
  if (unit->can_learn()) give_schedule(s.world, *unit, s.site, works);
  give_occupation(*unit, s.site, entry);
  return true;
}

// Whether the figure's unit was placed (an entry whose figure has no room on
// the tile waits for the next build).
bool make_figure(site_contextst &s, entry_contextst &e)
{
  // A figure that is missing from the records or no longer alive answers true, which makes the
  // caller empty the entry.
  nemesis_recordst *nemesis = find_in_id_vector_or_null(s.world.nemesis.all, e.entry.id);
  if (!nemesis || !nemesis->is_alive(false)) return true;
  map_posst pos;
  if (!choose_tile(s, e, pos)) return false;
  unitst *unit = ready_figure_unit(s.world, *nemesis, false);
  if (!unit) return true;
  nemesis->assign_site_zones(&s.site, nullptr, nullptr);
  unit->pos.x = pos.x, unit->pos.y = pos.y, unit->pos.z = pos.z;
  unit->set_target_position(pos.x, pos.y, pos.z, 3, -1);
  nemesis->equip_for_climate(pos.x, pos.y, pos.z);
  unit->update_worn_layers();
  settle_unit_occupancy(s.world, *unit, pos);
  unit->fill_body_temperatures(FIGURE_BODY_TEMPERATURE, true, true, true);
  clear_body_part_status_bit0(*unit);
  unit->flags2 &= ~EMBARK_UNIT_FLAG2_FROM_ARMY;
  unit->flags3 &= ~UNIT_FLAG3_BIT31;
  unit->flags2 |= EMBARK_UNIT_FLAG2_PLACED_BY_BUILD;
  give_occupation(*unit, s.site, e.entry);
  return true;
}

void place_site_inhabitants(worldst &world, world_sitest &site, const embark_tile_requestst &request, int32_t x0,
                            int32_t y0)
{
  site_realizationst &realization = *site.realization;
  // The people of a group that keeps a temple, an inn or a library live there.
  house_entity_groups(site);
  site_contextst s{world, site, get_site_owner(site), {}, x0, y0};
  // Site type 8 keeps its own variant, which no record holds yet: only its
  // variants 0 and 3 would ask for soldiers.
  if (site.type != SITE_TYPE_FORTRESS_LIKE && s.owner) s.owner->get_soldier_professions(s.soldier_professions);
  for (site_unit_groupst &entry : realization.unit_groups) {
    if (entry.count < 1 || !in_tile(entry, request)) continue;
    entry_contextst e{entry, nullptr, nullptr, false, false, nullptr, 0, 0, {}};
    const int32_t at = id_vector_search(world.cultural_identities, entry.link.cultural_identity_id);
    e.culture = at < 0 ? nullptr : world.cultural_identities[size_t(at)];
    if (e.culture) e.culture_entity = find_entity_by_id(world.entities, e.culture->civ_id);
    const bool owner_part = s.owner && s.owner->entity_raw &&
                            s.owner->entity_raw->flags.is_set(ENTITY_RAW_FLAG_MILITARY_PEOPLE);
    // Applies only to a link without a civ: such people count as military when the link names an
    // entity or when the owner's type is 6 or 7.
    bool civless_part = false;
    if (entry.link.civ_id == -1)
      civless_part = (!e.culture_part && entry.link.entity_id != -1) ||
                     (s.owner && (s.owner->type == 6 || s.owner->type == 7));
    e.military = owner_part || e.culture_part || civless_part;
    if (entry.site_building_id != -1) e.workplace = realization.find_building(entry.site_building_id);
    find_zones(s, e);
    if (entry.id == -1) {
      // The people the tile had no room for stay in the entry for the next
      // build.
      int32_t waiting = 0;
      // Each person is tried even after one has failed, since tiles are drawn at random and a
      // later try may succeed. Of 5 people with 2 unplaced, count becomes 2.
      for (int32_t k = 0; k < entry.count; ++k) waiting += make_anonymous(s, e) ? 0 : 1;
      entry.count = waiting;
      continue;
    }
    if (!make_figure(s, e)) continue;
    entry.count = 0;
    entry.id = -1;
  }
}

}  // namespace

void place_tile_inhabitants(worldst &world, const std::vector<world_sitest *> &sites,
                            const embark_tile_requestst &request, int32_t x0, int32_t y0)
{
  for (world_sitest *site : sites) {
    if (!site || !site->realization) continue;
    if (site->realization->unit_groups.empty()) break;
    place_site_inhabitants(world, *site, request, x0, y0);
  }
}
