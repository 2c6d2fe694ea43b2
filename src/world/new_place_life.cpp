// The small life of a newly loaded place: webs, vermin colonies and swarms.

#include "world/new_place_life.h"

#include <cmath>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/world_site.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/passability.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// As z1 or z2 of a place it lifts the level limit; as an item's x it marks an item without a map
// position.
constexpr int16_t PLACE_NONE = -30000;

// The first five fields are compared with a population's key, the rest bound the tiles. All bounds
// are inclusive and in coordinates of the loaded map. seed_vermin_and_webs fills the struct by
// position, so the field order must not change without changing it too.
struct placest {
  int16_t square_x, square_y, feature_index;
  int32_t layer_id, site_id;
  int32_t x1, x2, y1, y2;
  int16_t z1, z2;

  int32_t area() const { return (x2 - x1 + 1) * (y2 - y1 + 1); }
  // One missing bound is enough to open all levels of the map. With z1 = 10 and z2 = 12 the roll
  // is below 3, giving 10, 11 or 12.
  int16_t random_level(const worldst &world) const
  {
    if (z1 == PLACE_NONE || z2 == PLACE_NONE) return int16_t(random_below_int(world.map_size_z));
    return int16_t(z1 + random_below_int(z2 - z1 + 1));
  }
  bool contains(int32_t x, int32_t y, int32_t z) const
  {
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    return z1 == PLACE_NONE || z2 == PLACE_NONE || (z >= z1 && z <= z2);
  }
};

// Either of the flag bits 2 and 8 rules a population out. All five key parts must match exactly,
// -1 included, so for a site only populations with feature index and layer -1 take part.
bool population_takes_part(const worldst &world, const local_populationst &population, const placest &place)
{
  if (population.flags & 0xA) return false;
  const population_keyst &key = population.key;
  if (key.square_x != place.square_x || key.square_y != place.square_y || key.feature_index != place.feature_index ||
      key.layer_id != place.layer_id || key.site_id != place.site_id)
    return false;
  return world.raws.creatures.get_creature(population.race) != nullptr;
}

bool has_active_caste(const worldst &world, int32_t race, int32_t x, int32_t flag)
{
  std::vector<int16_t> castes;
  world.raws.creatures.list_castes(race, castes, x, true, flag, -1);
  return !castes.empty();
}

bool lives_underground_only(const worldst &world, int32_t race)
{
  return world.raws.creatures.is_subterranean_only(race);
}

// Blocks are 16 tiles wide, so the low four bits pick the tile within one: x = 37 is column 5. A
// tile without a block counts as not underground.
bool underground(worldst &world, int16_t x, int16_t y, int16_t z)
{
  const map_blockst *block = world.get_map_block(x, y, z);
  return block && (block->designation[x & 15][y & 15] & DESIG_SUBTERRANEAN);
}

// No record of the kind (by flag) lies closer than 20 tiles.
bool far_from(const worldst &world, uint32_t flag, int32_t x, int32_t y, int32_t z)
{
  for (const verminst *v : world.vermin) {
    if (!(v->flags & flag)) continue;
    const double dx = v->x - x, dy = v->y - y, dz = v->z - z;
    // Levels weigh as much as tiles. An offset of 12 and 16 tiles is exactly 20 away and passes;
    // 12 and 15 gives 19.2, cut to 19, and fails.
    if (int32_t(std::sqrt(dx * dx + dy * dy + dz * dz)) < 20) return false;
  }
  return true;
}

void clear_old_webs(worldst &world, const placest &place)
{
  std::vector<itemst *> *webs = world.items.list(WORLD_ITEM_LIST_WEBS);
  if (!webs) return;
  // Goes backwards and checks the index again, because moving a web off the map may shorten this
  // same list during the walk.
  for (size_t i = webs->size(); i-- > 0;) {
    if (i >= webs->size()) continue;
    itemst *web = (*webs)[i];
    int16_t x = 0, y = 0, z = 0;
    web->get_map_position(x, y, z);
    if (x == PLACE_NONE || !place.contains(x, y, z)) continue;
    // For a site both values are -1, so webs on subterranean tiles within its rectangle are left
    // alone.
    if (!tile_matches_place(world, x, y, z, place.feature_index, place.layer_id)) continue;
    web->place_on_ground(false, PLACE_NONE, PLACE_NONE, PLACE_NONE, false);
  }
}

struct spinnerst {
  int16_t race, caste, mat_type;
  int32_t mat_index;
};

// Builds one entry for each web-spinning caste, then lays small clusters of webs, each from one
// randomly chosen entry. A race with two such castes is therefore twice as likely to be chosen as
// a race with one.
void spin_webs(worldst &world, const placest &place, const std::vector<local_populationst *> &populations)
{
  const creature_handlerst &creatures = world.raws.creatures;
  std::vector<spinnerst> spinners;
  std::vector<int16_t> castes;
  for (size_t i = populations.size(); i-- > 0;) {
    const int16_t race = populations[i]->race;
    castes.clear();
    creatures.list_castes(race, castes, place.square_x, true, CASTE_RAW_FLAG_WEBBER, -1);
    for (int16_t caste : castes) {
      const caste_rawst *c = creatures.get_caste(race, caste);
      if (c && c->webber_mat_type != -1) spinners.push_back({race, caste, c->webber_mat_type, c->webber_mat_index});
    }
  }
  if (spinners.empty()) return;
  // A 48 x 48 area has 2304 tiles and gets 2 groups; a site of 144 x 144 has 20736 and gets 11.
  const int32_t groups = place.area() / 2000 + 1;
  for (int32_t g = 0; g < groups; ++g) {
    const spinnerst &s = spinners[random_below(uint32_t(spinners.size()))];
    const bool deep = lives_underground_only(world, s.race);
    int16_t cx = 0, cy = 0, cz = 0;
    bool found = false;
    for (int32_t t = 0; t < 100 && !found; ++t) {
      // Keeps the centre away from the edges so that webs up to 2 tiles off stay inside. On a
      // width of 48 the roll is below 43, so the centre lies 2 to 44 tiles from x1 and the webs 0
      // to 46.
      cx = int16_t(place.x1 + 2 + random_below_int(place.x2 - place.x1 - 4));
      cy = int16_t(place.y1 + 2 + random_below_int(place.y2 - place.y1 - 4));
      cz = place.random_level(world);
      found = can_place_web_at(world, cx, cy, cz, s.mat_type, s.mat_index) &&
              can_stand_at(world, cx, cy, cz, false, 0) && (!deep || underground(world, cx, cy, cz));
    }
    // A group without a spot after 100 tries is dropped, and the next group still gets its turn.
    if (!found) continue;
    const bool thick = creatures.caste_has_flag(s.race, s.caste, CASTE_RAW_FLAG_THICKWEB);
    for (int32_t w = 0; w < 10; ++w) {
      const int16_t x = int16_t(cx + random_below_int(5) - 2), y = int16_t(cy + random_below_int(5) - 2);
      // Each web tile is tested anew, since only the centre is known to be suitable. Refused tiles
      // are not rolled again, so ten is the most a group can get.
      if (!can_place_web_at(world, x, y, cz, s.mat_type, s.mat_index) || !can_stand_at(world, x, y, cz, false, 0))
        continue;
      itemst *item = item_handlerst_create_item(ITEM_TYPE_THREAD, -1, s.mat_type, s.mat_index, -1, false);
      if (!item) continue;
      if (auto *thread = dynamic_cast<item_threadst *>(item)) thread->thick_web = thick;
      // Set before the item enters the world lists, so that it is already marked as a web when it
      // is listed.
      item->flags |= ITEM_FLAG_WEB;
      item->add_to_world_lists(true);
      item->place_on_ground(false, x, y, cz, false);
    }
  }
}

// A random tile of the rectangle on a random level.
void random_tile(const worldst &world, const placest &place, int16_t &x, int16_t &y, int16_t &z)
{
  x = int16_t(place.x1 + random_below_int(place.x2 - place.x1 + 1));
  y = int16_t(place.y1 + random_below_int(place.y2 - place.y1 + 1));
  z = place.random_level(world);
}

// Does no checks of its own; callers must have tested the tile and the distance to others. A
// colony is entered in two lists as the same pointer, so whoever removes it has to take it out of
// both.
verminst *new_vermin(worldst &world, const local_populationst &population, int16_t x, int16_t y, int16_t z,
                     uint32_t flag, int32_t count)
{
  auto *v = new verminst();
  v->race = population.race;
  v->caste = -1;
  v->x = x, v->y = y, v->z = z;
  v->flags = flag;
  v->count = count;
  v->population = population.key;
  world.vermin.push_back(v);
  if (flag & VERMIN_FLAG_COLONY) world.vermin_colonies.push_back(v);
  return v;
}

// The result is an index into the list passed in, or -1 if none of its races has a frequency above
// 0.
int32_t pick_population(const worldst &world, const std::vector<local_populationst *> &list)
{
  std::vector<int32_t> frequencies;
  for (const local_populationst *p : list) frequencies.push_back(world.raws.creatures.get_frequency(p->race));
  return pick_by_frequency(frequencies.data(), int32_t(frequencies.size()));
}

// The group size rolled while filtering only shows that the creature forms groups. The size a
// colony really gets is a second roll made when it is placed.
void place_colonies(worldst &world, const placest &place, const std::vector<local_populationst *> &populations)
{
  std::vector<local_populationst *> colonies;
  for (local_populationst *p : populations)
    if ((p->kind == 1 || p->kind == 3) && has_active_caste(world, p->race, place.square_x, -1) &&
        world.raws.creatures.roll_triggerable_group_size(p->race) > 0)
      colonies.push_back(p);
  // The header's roll below 100 comes from a draw divided by 21474837, so draws stay below
  // 2147483700. The limit here is a fifth of that: about one place in five gets colonies. With no
  // candidates, no draw is made.
  if (colonies.empty() || random_draw() >= 429496730u) return;
  const int32_t count = place.area() / 6000 + 1;
  for (int32_t c = 0; c < count; ++c) {
    const int32_t pick = pick_population(world, colonies);
    // Frequencies do not change during the loop, so later picks would fail as well.
    if (pick < 0) return;
    const local_populationst &p = *colonies[size_t(pick)];
    const bool deep = lives_underground_only(world, p.race);
    for (int32_t t = 0; t < 100; ++t) {
      int16_t x, y, z;
      random_tile(world, place, x, y, z);
      if (!can_stand_at(world, x, y, z, false, 0) || (deep && !underground(world, x, y, z))) continue;
      // Colonies placed earlier in this loop are already in the vermin list, so they also keep
      // their distance from each other.
      if (!far_from(world, VERMIN_FLAG_COLONY, x, y, z)) continue;
      new_vermin(world, p, x, y, z, VERMIN_FLAG_COLONY, world.raws.creatures.roll_triggerable_group_size(p.race));
      break;
    }
  }
}

void place_swarms(worldst &world, const placest &place, const std::vector<local_populationst *> &populations)
{
  std::vector<local_populationst *> swarms;
  for (local_populationst *p : populations)
    if (p->kind == 4 && has_active_caste(world, p->race, place.square_x, -1)) swarms.push_back(p);
  if (swarms.empty()) return;
  // A 48 x 48 area gives 0 from the division, so it gets 0 to 2 swarms; 144 x 144 gives 2 and gets
  // 2 to 4.
  const int32_t count = place.area() / 10000 + random_below_int(3);
  for (int32_t s = 0; s < count; ++s) {
    const int32_t pick = pick_population(world, swarms);
    if (pick < 0) return;
    const local_populationst &p = *swarms[size_t(pick)];
    const bool deep = lives_underground_only(world, p.race);
    for (int32_t t = 0; t < 100; ++t) {
      int16_t x, y, z;
      random_tile(world, place, x, y, z);
      if (!can_stand_at(world, x, y, z, false, 0) || (deep && !underground(world, x, y, z))) continue;
      const uint16_t tile = world.get_tiletype(x, y, z);
      if (!tiletype_has_vegetation(tile) && tile != 34 && tile != 389) continue;
      if (!tile_matches_place(world, x, y, z, place.feature_index, place.layer_id)) continue;
      if (!far_from(world, VERMIN_FLAG_SWARM, x, y, z)) continue;
      // With draws below 2147483700 the quotient runs from 0 to 10000 or so, making swarms of
      // roughly 10000 to 20000.
      const int32_t amount = 10000 + int32_t(random_draw() / 214727u);
      new_vermin(world, p, x, y, z, VERMIN_FLAG_SWARM, amount);
      break;
    }
  }
}

}  // namespace

bool tile_matches_place(worldst &world, int16_t x, int16_t y, int16_t z, int16_t feature_index, int32_t layer_id)
{
  const map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return false;
  const uint32_t d = block->designation[x & 15][y & 15];
  // A block names one local and one global feature for all its tiles, and the tile's own bits tell
  // whether it is part of them. Without the bit the tile counts as -1, even in a block that has
  // the feature.
  const int32_t tile_feature = (d & DESIG_LOCAL_FEATURE) ? block->local_feature : -1;
  const int32_t tile_layer = (d & DESIG_GLOBAL_FEATURE) ? block->global_feature : -1;
  if (feature_index != -1) return tile_feature == feature_index && (layer_id == -1 || tile_layer == layer_id);
  if (layer_id == -1) return !(d & DESIG_SUBTERRANEAN) && tile_feature == -1 && tile_layer == -1;
  return tile_layer == layer_id;
}

int32_t pick_by_frequency(const int32_t *frequencies, int32_t count)
{
  bool any = false;
  for (int32_t i = 0; i < count; ++i) any = any || frequencies[i] > 0;
  if (!any) return -1;
  while (true) {
    const int32_t pick = random_below_int(count);
    // Keeps a pick in proportion to its frequency: of two candidates with 100 and 50, the first is
    // kept every time and the second half the time, so they come out 2 to 1. A frequency of 0 is
    // never kept.
    if (int32_t(random_draw() / 21474837u) < frequencies[pick]) return pick;
  }
}

void seed_vermin_and_webs(worldst &world, int16_t square_x, int16_t square_y, int16_t feature_index,
                          int32_t layer_id, world_sitest *site, int16_t x0, int16_t y0, int16_t z1, int16_t z2)
{
  placest place{};
  if (site) {
    // Site and region positions count in units of 48 tiles. With global_x1 = 100, global_x2 = 102
    // and region_x = 98, the rectangle runs from 96 to 239; the 47 reaches the last tile of the
    // last unit.
    place = {site->pos_x, site->pos_y, -1, -1, site->id,
             site->global_x1 * 48 - world.region_x * 48, site->global_x2 * 48 - world.region_x * 48 + 47,
             site->global_y1 * 48 - world.region_y * 48, site->global_y2 * 48 - world.region_y * 48 + 47,
             PLACE_NONE, PLACE_NONE};
  } else {
    place = {square_x, square_y, feature_index, layer_id, -1, x0, x0 + 47, y0, y0 + 47, z1, z2};
  }
  std::vector<local_populationst *> populations;
  for (local_populationst *p : world.local_populations)
    if (p && population_takes_part(world, *p, place)) populations.push_back(p);

  // Must come before spin_webs, or the fresh webs would be cleared along with the old ones.
  clear_old_webs(world, place);
  spin_webs(world, place, populations);
  place_colonies(world, place, populations);
  place_swarms(world, place, populations);
}
