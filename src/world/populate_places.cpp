// Populating the places a load queued.

#include "world/populate_places.h"

#include <algorithm>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/entity_population.h"
#include "history/world_site.h"
#include "units/actions/situation_scan.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_soul_setup.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/new_place_life.h"
#include "world/passability.h"
#include "world/standing.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Stands for "no level" and "no coordinate" alike. spot_passes rejects it as a z, spot_level takes
// it in z1 as a request for the surface, and either preferred coordinate holding it switches the
// preferred spot off.
constexpr int16_t SPAWN_NONE = -30000;
constexpr uint32_t UNIT_FLAGS2_WILD_POPULATION = 1u << 30;
constexpr uint32_t UNIT_FLAGS2_WILD_SURFACE = 1u << 31;
constexpr uint32_t UNIT_FLAGS3_SPAWN_MARK = 1u << 9;

// 1 in 2 in adventure mode, 1 in 50 otherwise.
bool wildlife_roll() { return random_one_in(gamemode == GAMEMODE_ADVENTURE ? 2 : 50); }

// Off the map, or with no world data, the value is 0. habitat_allows then turns savage and evil
// creatures away and lets good ones through.
int32_t square_value(const worldst &world, int16_t x, int16_t y, int32_t value)
{
  const world_datast *data = world.world_data;
  if (!data || !data->in_map(x, y)) return 0;
  return data->square(x, y).values[value];
}

// The feature index and layer id of the tile (-1 for none).
void tile_place(worldst &world, int16_t x, int16_t y, int16_t z, int32_t &feature, int32_t &layer)
{
  feature = layer = -1;
  const map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  const uint32_t d = block->designation[x & 15][y & 15];
  if (d & DESIG_LOCAL_FEATURE) feature = block->local_feature;
  if (d & DESIG_GLOBAL_FEATURE) layer = block->global_feature;
}

// Tests one tile for a whole group or for a single unit. The liquid and walking flags are
// alternatives: one that holds is enough, so a request for walkers and water takes dry ground as
// well as a pool. A -1 in the key's feature or layer demands nothing here, whereas candidate_fits
// compares both exactly.
bool spot_passes(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t flags, const population_keyst &key,
                 bool deep_only, int32_t tries_left)
{
  if (z == SPAWN_NONE || !world.get_map_block(x, y, z)) return false;
  bool accepted = false;
  if (flags & (SPAWN_AQUATIC | SPAWN_MAGMA)) {
    int32_t depth = 0;
    uint32_t magma = 0;
    world.get_liquid(x, y, z, depth, magma);
    const bool passable = tile_is_passable(world, x, y, z, 0, true);
    if ((flags & SPAWN_AQUATIC) && passable && depth > 0 && !magma) accepted = true;
    if ((flags & SPAWN_MAGMA) && passable && depth > 0 && magma) accepted = true;
  }
  if ((flags & SPAWN_WALKERS) && can_stand_at(world, x, y, z, false, 0)) accepted = true;
  if (!accepted) return false;
  int32_t feature = -1, layer = -1;
  tile_place(world, x, y, z, feature, layer);
  if (key.feature_index != -1 && feature != key.feature_index) return false;
  if (key.layer_id != -1 && layer != key.layer_id) return false;
  // Creatures that live only below ground insist on a subterranean tile until 100 tries are left;
  // after that the checks above suffice. own_spot passes 0 tries and so never asks for it. The
  // block cannot be null here, as the first line of the function has checked it.
  if (deep_only && tries_left > 100) {
    const map_blockst *block = world.get_map_block(x, y, z);
    if (!(block->designation[x & 15][y & 15] & DESIG_SUBTERRANEAN)) return false;
  }
  return true;
}

// Given levels win over the flags: z1 = 10 and z2 = 14 yield 10 plus 0 to 4. With z1 at SPAWN_NONE
// the surface of the column is looked up, and the water flag takes precedence over the magma flag
// when both are set.
int16_t spot_level(worldst &world, int16_t x, int16_t y, int16_t z1, int16_t z2, uint32_t flags)
{
  if (z1 != SPAWN_NONE) return int16_t(z1 + random_below_int(z2 - z1 + 1));
  if (flags & SPAWN_AQUATIC) return find_surface_z(world, x, y, true, 0x7000);
  if (flags & SPAWN_MAGMA) return find_surface_z(world, x, y, true, 0x38000);
  return find_surface_z(world, x, y, false, 0);
}

// A coordinate near the preferred one at the distance band of the try.
int32_t near_preferred(int32_t preferred, int32_t tries_left)
{
  // Tries count down from 1000, so the search widens: the first 50 stay within 1 tile, the next
  // 150 within 2, the next 50 within 4 and the rest within 6. With 900 tries left and a preferred
  // 100 the result is 98 plus 0 to 4.
  int32_t reach = 6;
  if (tries_left > 950) reach = 1;
  else if (tries_left > 800) reach = 2;
  else if (tries_left > 750) reach = 4;
  return preferred - reach + random_below_int(reach * 2 + 1);
}

// On a square ring around the preferred spot (adventure mode).
void on_ring(int32_t px, int32_t py, int32_t tries_left, int32_t &x, int32_t &y)
{
  // The ring lies exactly 10 tiles out at first, then up to 12, up to 14 and finally up to 20, in
  // the same bands of tries as near_preferred.
  int32_t extra = 10;
  if (tries_left > 950) extra = 0;
  else if (tries_left > 800) extra = 2;
  else if (tries_left > 750) extra = 4;
  const int32_t distance = 10 + random_below_int(extra + 1);
  const int32_t side = random_below_int(4);
  // Runs from -10 to 10, so at distance 10 the four sides meet at the corners of a 21 x 21 square.
  // Farther out the sides keep that length and the corners stay empty.
  const int32_t along = random_below_int(21) - 10;
  switch (side) {
  case 0: x = px - distance, y = py + along; break;
  case 1: x = px + distance, y = py + along; break;
  case 2: x = px + along, y = py - distance; break;
  default: x = px + along, y = py + distance; break;
  }
}

// Its own spot within 2 tiles of the group's, else the group's.
void own_spot(worldst &world, const population_keyst &key, uint32_t flags, bool deep_only, int16_t gx, int16_t gy,
              int16_t gz, int16_t &x, int16_t &y, int16_t &z)
{
  // Only x and y vary; the level stays the group's. When all 20 tries fail the unit shares the
  // group's tile, and put_unit copes with several units there.
  for (int32_t t = 0; t < 20; ++t) {
    x = int16_t(gx + random_below_int(5) - 2);
    y = int16_t(gy + random_below_int(5) - 2);
    z = gz;
    if (spot_passes(world, x, y, z, flags, key, deep_only, 0)) return;
  }
  x = gx, y = gy, z = gz;
}

// Where a new unit stands: its position and station, and the tile's unit
// mark (a second unit on the tile lies down).
void put_unit(worldst &world, unitst &unit, int16_t x, int16_t y, int16_t z)
{
  unit.pos.x = x, unit.pos.y = y, unit.pos.z = z;
  note_unit_moved(unit);
  unit.target_pos.x = x, unit.target_pos.y = y, unit.target_pos.z = z;
  unit.target_kind = 3;
  map_blockst *block = world.get_map_block(x, y, z);
  // With no block under the position the unit keeps its coordinates and station, and no tile mark
  // is made.
  if (!block) return;
  uint32_t &occupancy = block->occupancy[x & 15][y & 15];
  // The first unit sets OCC_UNIT. A later one finds it set and puts the prone mark on both the
  // tile and itself, so that the two agree.
  if (occupancy & OCC_UNIT) {
    occupancy |= OCC_UNIT_PRONE;
    unit.flags1 |= UNIT_FLAGS1_PRONE;
  } else {
    occupancy |= OCC_UNIT;
  }
}

// Needs the unit's position filled in beforehand, because put_unit is handed that same position to
// mark the tile. The quiet flag has to span both set-up calls and come off afterwards.
void settle_new_unit(worldst &world, unitst &unit)
{
  // Set up quietly: what the new unit learns is no news.
  unit.flags2 |= UNIT_FLAGS2_QUIET_SETUP;
  unit_set_up_appearance(unit);
  unit_set_up_soul_contents(unit, true, false, false);
  unit.flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
  for (uint32_t &status : unit.body_part_status) status &= ~1u;
  put_unit(world, unit, unit.pos.x, unit.pos.y, unit.pos.z);
}

// The flags are tested in order and the first one present decides, so a creature both savage and
// evil is judged on savagery alone. A creature with none of them passes as soon as a caste is
// listed for it.
bool habitat_allows(const worldst &world, const local_populationst &p, int16_t sx, int16_t sy)
{
  const creature_handlerst &creatures = world.raws.creatures;
  std::vector<int16_t> castes;
  creatures.list_castes(p.race, castes, sx, true, -1, -1);
  if (castes.empty()) return false;
  const int32_t savagery = square_value(world, sx, sy, WORLD_SQUARE_SAVAGERY);
  const int32_t evilness = square_value(world, sx, sy, WORLD_SQUARE_EVILNESS);
  if (creatures.creature_has_flag(p.race, CREATURE_RAW_FLAG_SAVAGE)) return savagery >= 66;
  if (creatures.creature_has_flag(p.race, CREATURE_RAW_FLAG_EVIL)) return evilness >= 66;
  if (creatures.creature_has_flag(p.race, CREATURE_RAW_FLAG_GOOD)) return evilness < 33;
  // The draw is 0 to 65, so predators grow likelier with savagery: 33 passes on draws 0 to 33,
  // about half the time, and 65 or more passes on every draw.
  if (creatures.creature_has_flag(p.race, CREATURE_RAW_FLAG_HAS_ANY_LARGE_PREDATOR))
    return savagery >= random_below_int(66);
  return true;
}

// The place has to match exactly, -1 included, so a request without feature or layer cannot draw a
// cavern population. Used-up populations (count 0) and those belonging to a site are left out too.
bool candidate_fits(const worldst &world, const local_populationst &p, int16_t sx, int16_t sy, int16_t feature,
                    int32_t layer, int32_t depth_min, int32_t depth_max, uint32_t flags)
{
  if ((p.flags & 0xA) || p.kind != 0 || p.count == 0) return false;
  if (p.key.square_x != sx || p.key.square_y != sy || p.key.feature_index != feature || p.key.layer_id != layer ||
      p.key.site_id != -1)
    return false;
  const creature_handlerst &creatures = world.raws.creatures;
  const creature_rawst *creature = creatures.get_creature(p.race);
  if (!creature) return false;
  // The whole race is turned away here because place_population_group later picks a caste at
  // random from its list without looking at breathing or fire again.
  if ((flags & SPAWN_AQUATIC) && creatures.creature_has_flag(p.race, CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_WATER))
    return false;
  if ((flags & SPAWN_MAGMA) && creatures.creature_has_flag(p.race, CREATURE_RAW_FLAG_HAS_ANY_NOT_FIREIMMUNE))
    return false;
  if ((flags & SPAWN_WALKERS) && !(flags & (SPAWN_AQUATIC | SPAWN_MAGMA)) &&
      creatures.creature_has_flag(p.race, CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_AIR))
    return false;
  if ((flags & SPAWN_HABITAT) && !habitat_allows(world, p, sx, sy)) return false;
  // The creature's depth range has to overlap the bounds, not lie within them: a range of 3 to 5
  // fits both 0 to 4 and 5 to 5, while 0 to 2 fits just the former.
  if (depth_min != -1 && creature->max_depth < depth_min) return false;
  if (depth_max != -1 && creature->min_depth > depth_max) return false;
  return true;
}

// Whether the sites over the 3 x 3 mid-level tiles around the place hold
// anyone.
bool place_inhabited(const world_datast &data, int32_t gx, int32_t gy)
{
  // Coordinates are mid-level tiles, 16 to a square: square 3 with mid-level x 5 gives gx = 53,
  // and a site spanning 54 to 60 touches 52 to 54. A site whose wild_populations list is empty
  // counts as holding no one.
  for (const world_sitest *site : data.sites) {
    if (site->wild_populations.empty()) continue;
    if (site->global_x2 >= gx - 1 && site->global_x1 <= gx + 1 && site->global_y2 >= gy - 1 &&
        site->global_y1 <= gy + 1)
      return true;
  }
  return false;
}

bool place_is_watery(const world_datast &data, int16_t sx, int16_t sy, int16_t mx, int16_t my)
{
  // Without region details the square's own biome is used; otherwise the biome is read at the
  // coordinates get_midmap_effective_coords leaves in bx and by.
  int16_t bx = sx, by = sy;
  if (const region_detailsst *details = find_region_details(data, sx, sy))
    get_midmap_effective_coords(data, *details, bx, by, mx, my);
  const int32_t biome = data.get_biome_type(bx, by);
  return biome >= 27 && biome <= 47;
}

// Whether a feature of kinds 0 to 6 of the mid-level tile reaches into the
// layer's levels at the square.
bool tile_feature_covers_layer(const world_datast &data, int16_t sx, int16_t sy, int16_t mx, int16_t my,
                               int32_t low, int32_t high)
{
  const region_detailsst *details = find_region_details(data, sx, sy);
  // The mid-level coordinates index feature_layers directly, so values outside 0 to 15 have to
  // leave before the lookup.
  if (!details || mx < 0 || mx > 15 || my < 0 || my > 15) return false;
  for (const feature_layer_entryst *entry : details->feature_layers[mx][my]) {
    if (entry->local_feature == -1) continue;
    const feature_initst *init = data.find_square_feature(sx, sy, entry->local_feature);
    if (!init || init->get_type() > FEATURE_DEEP_SURFACE_PORTAL) continue;
    // A plain overlap of two ranges: a feature from 35 to 60 reaches into a layer from 20 to 40,
    // since 60 >= 20 and 35 <= 40.
    if (entry->z_top >= low && entry->z_bottom <= high) return true;
  }
  return false;
}

// Wildlife comes first, and a colony is considered only when no wildlife roll succeeded. The early
// returns follow the roll and not its result, so a successful roll that places nobody still rules
// out a colony.
void populate_layer(worldst &world, const pending_populationsst &q, size_t i, const feature_initst &feature)
{
  const world_datast &data = *world.world_data;
  const int32_t layer = q.layer_id[i];
  const world_underground_regionst *region = underground_region_by_id(&data, feature.layer_id);
  int16_t sx = q.square_x[i], sy = q.square_y[i];
  int32_t low = SPAWN_NONE, high = SPAWN_NONE;
  const int32_t index = q.layer_square_index[i];
  // When the region lists the square under the queued index, that square and its level range are
  // used. Otherwise the queued square stays, low and high remain SPAWN_NONE, and the feature check
  // further down is skipped.
  if (region && index >= 0 && size_t(index) < region->square_x.size()) {
    sx = region->square_x[size_t(index)];
    sy = region->square_y[size_t(index)];
    low = region->square_min_z[size_t(index)];
    high = region->square_max_z[size_t(index)];
  }
  const int16_t feature_index = q.feature_index[i], x0 = q.x0[i], y0 = q.y0[i], z1 = q.z1[i], z2 = q.z2[i];
  seed_vermin_and_webs(world, sx, sy, feature_index, layer, nullptr, x0, y0, z1, z2);
  if (feature.get_type() == FEATURE_MAGMA_CORE_FROM_LAYER) {
    if (wildlife_roll()) {
      spawn_from_populations(world, sx, sy, feature_index, layer, x0, y0, z1, z2, -1, -1, SPAWN_MAGMA);
      return;
    }
  } else {
    // Walkers and water creatures roll separately, so a layer can get both. Both rolls fail about
    // 96 times in 100 at 1 in 50, and 1 time in 4 in adventure mode.
    const bool walkers = wildlife_roll();
    if (walkers) spawn_from_populations(world, sx, sy, feature_index, layer, x0, y0, z1, z2, -1, -1, SPAWN_WALKERS);
    if (wildlife_roll()) {
      spawn_from_populations(world, sx, sy, feature_index, layer, x0, y0, z1, z2, -1, -1, SPAWN_AQUATIC);
      return;
    }
    if (walkers) return;
  }
  // 42949672 is about a hundredth of 2^32, so with draws spread over 32 bits roughly 1 place in
  // 100 goes on to a colony.
  if (random_draw() > 42949672u) return;
  if (low != SPAWN_NONE &&
      tile_feature_covers_layer(data, q.square_x[i], q.square_y[i], q.mid_x[i], q.mid_y[i], low, high))
    return;
  std::vector<entity_populationst *> colonies;
  for (size_t k = world.entity_populations.size(); k-- > 0;) {
    entity_populationst *p = world.entity_populations[k];
    // The first count must be above 0 because place_civilisation_group takes its race and its
    // limit from the first entries.
    if (p && p->layer_id == layer && !p->counts.empty() && p->counts[0] > 0) colonies.push_back(p);
  }
  if (colonies.empty()) return;
  entity_populationst &pick = *colonies[random_below(uint32_t(colonies.size()))];
  place_civilisation_group(world, pick, feature_index, layer, x0, y0, z1, z2);
}

}  // namespace

void populate_pending_places(worldst &world)
{
  pending_populationsst &q = world.pending_populations;
  if (!world.world_data) {
    // Nothing can be placed without world data, so the entries are dropped instead of waiting for
    // a later call.
    q.clear();
    return;
  }
  const world_datast &data = *world.world_data;
  // The size is read again each round, which is how entries appended during the work are reached.
  // Fields are copied out by index, since references into the arrays would not survive their
  // growth.
  for (size_t i = 0; i < q.feature.size(); ++i) {
    feature_initst *feature = q.feature[i];
    const int16_t sx = q.square_x[i], sy = q.square_y[i], feature_index = q.feature_index[i];
    const int32_t layer = q.layer_id[i];
    const int16_t x0 = q.x0[i], y0 = q.y0[i], z1 = q.z1[i], z2 = q.z2[i];
    if (!feature) {
      const bool inhabited = place_inhabited(data, sx * 16 + q.mid_x[i], sy * 16 + q.mid_y[i]);
      const bool watery = place_is_watery(data, sx, sy, q.mid_x[i], q.mid_y[i]);
      // The roll stands first in both conditions, so a random number is drawn even for an
      // inhabited or dry place. Reordering would change the draws that follow.
      if (wildlife_roll() && !inhabited && watery)
        spawn_from_populations(world, sx, sy, feature_index, layer, x0, y0, z1, z2, -1, -1,
                               SPAWN_AQUATIC | SPAWN_HABITAT);
      if (wildlife_roll() && !inhabited)
        spawn_from_populations(world, sx, sy, feature_index, layer, x0, y0, z1, z2, -1, -1,
                               SPAWN_WALKERS | SPAWN_HABITAT);
      seed_vermin_and_webs(world, sx, sy, feature_index, layer, nullptr, x0, y0, z1, z2);
      continue;
    }
    switch (feature->get_type()) {
    case FEATURE_OUTDOOR_RIVER:
      // River life needs no wildlife roll, unlike the surface and layer places.
      if (!data.in_map(sx, sy) || !data.flag(sx, sy, 15))
        spawn_from_populations(world, sx, sy, feature_index, layer, x0, y0, z1, z2, -1, -1,
                               SPAWN_AQUATIC | SPAWN_HABITAT);
      seed_vermin_and_webs(world, sx, sy, feature_index, layer, nullptr, x0, y0, z1, z2);
      break;
    case FEATURE_DEEP_SURFACE_PORTAL:
      // 0xF4 combines SPAWN_WALKERS, SPAWN_INTERACTION, SPAWN_EVERY_POPULATION, SPAWN_SITE_MARK
      // and SPAWN_MARK_3_9; 0xE4 is the same without SPAWN_INTERACTION. Depths 0 to 4 spread over
      // z1 to z2, depth 5 keeps to level z1. A population used up by the first call has count 0
      // and is passed over by the second.
      spawn_from_populations(world, sx, sy, feature_index, layer, x0, y0, z1, z2, 0, 4, 0xF4);
      spawn_from_populations(world, sx, sy, feature_index, layer, x0, y0, z1, z1, 5, 5, 0xE4);
      break;
    case FEATURE_SUBTERRANEAN_FROM_LAYER:
    case FEATURE_MAGMA_CORE_FROM_LAYER:
    case FEATURE_UNDERWORLD_FROM_LAYER: populate_layer(world, q, i, *feature); break;
    default: break;
    }
  }
  q.clear();
}

void spawn_from_populations(worldst &world, int16_t square_x, int16_t square_y, int16_t feature_index,
                            int32_t layer_id, int16_t x0, int16_t y0, int16_t z1, int16_t z2, int32_t depth_min,
                            int32_t depth_max, uint32_t flags)
{
  std::vector<local_populationst *> candidates;
  std::vector<int32_t> frequencies;
  // Both vectors grow together, so the index pick_by_frequency returns for a frequency also names
  // its population.
  for (local_populationst *p : world.local_populations) {
    if (!p || !candidate_fits(world, *p, square_x, square_y, feature_index, layer_id, depth_min, depth_max, flags))
      continue;
    candidates.push_back(p);
    frequencies.push_back(world.raws.creatures.get_frequency(p->race));
  }
  if (candidates.empty()) return;
  std::vector<unitst *> made;
  if (!(flags & SPAWN_EVERY_POPULATION)) {
    const int32_t pick = pick_by_frequency(frequencies.data(), int32_t(frequencies.size()));
    if (pick >= 0)
      place_population_group(world, *candidates[size_t(pick)], square_x, square_y, x0, y0, z1, z2, flags, SPAWN_NONE,
                             SPAWN_NONE, made);
    return;
  }
  for (size_t c = candidates.size(); c-- > 0;) {
    local_populationst &p = *candidates[c];
    // The count stays put when a group finds no spot, so the cap of 100 is what ends the loop
    // then. An unlimited population gets a single attempt, as its count would not run down.
    for (int32_t group = 0; group < 100 && p.count != 0; ++group) {
      place_population_group(world, p, square_x, square_y, x0, y0, z1, z2, flags, SPAWN_NONE, SPAWN_NONE, made);
      if (p.count == POPULATION_UNLIMITED) break;
    }
  }
}

void place_population_group(worldst &world, local_populationst &population, int16_t square_x, int16_t square_y,
                            int16_t x0, int16_t y0, int16_t z1, int16_t z2, uint32_t flags, int16_t preferred_x,
                            int16_t preferred_y, std::vector<unitst *> &out)
{
  const creature_handlerst &creatures = world.raws.creatures;
  if (!creatures.get_creature(population.race)) return;
  const bool deep_only = creatures.is_subterranean_only(population.race);
  const bool preferred = preferred_x != SPAWN_NONE && preferred_y != SPAWN_NONE;

  int16_t gx = 0, gy = 0, gz = SPAWN_NONE;
  bool found = false;
  for (int32_t tries_left = 1000; tries_left > 0 && !found; --tries_left) {
    int32_t x = 0, y = 0;
    // The preferred spot guides the first 500 tries; after that the whole 48 x 48 area is open.
    if (!preferred || tries_left <= 500) {
      x = x0 + random_below_int(48);
      y = y0 + random_below_int(48);
    } else if (gamemode == GAMEMODE_ADVENTURE) {
      on_ring(preferred_x, preferred_y, tries_left, x, y);
    } else {
      x = near_preferred(preferred_x, tries_left);
      y = near_preferred(preferred_y, tries_left);
    }
    // Keeps spots around a preferred point inside the area: with x0 = 96, an x of 90 becomes 96
    // and 150 becomes 143.
    gx = int16_t(std::clamp(x, int32_t(x0), x0 + 47));
    gy = int16_t(std::clamp(y, int32_t(y0), y0 + 47));
    gz = spot_level(world, gx, gy, z1, z2, flags);
    found = spot_passes(world, gx, gy, gz, flags, population.key, deep_only, tries_left);
  }
  if (!found) return;

  int32_t size = creatures.roll_group_size(population.race);
  if (population.count != POPULATION_UNLIMITED) {
    // Never more than the population has left.
    size = std::min(size, population.count);
    // A roll of 8 with 5 left makes 5 units and leaves 0. The count is touched only after a spot
    // was found, so a failed search costs the population nothing.
    population.count -= size;
  }
  std::vector<int16_t> castes;
  creatures.list_castes(population.race, castes, square_x, true, -1, -1);
  if (castes.empty()) return;
  const bool loose = creatures.creature_has_flag(population.race, CREATURE_RAW_FLAG_LOOSE_CLUSTERS);
  // The caller's list may already hold units of earlier groups; only those from this index on are
  // settled below.
  const size_t first = out.size();
  unitst *leader = nullptr;
  for (int32_t n = 0; n < size; ++n) {
    unitst *unit = unitst::create();
    unit->set_race_and_caste(population.race, castes[random_below(uint32_t(castes.size()))], false);
    if (flags & SPAWN_MARK_3_9) unit->flags3 |= UNIT_FLAGS3_SPAWN_MARK;
    unit->create_soul();
    unit->population_key = population.key;
    // Kind 0 alone gives the wild mark. A key without feature, layer and site gives both marks,
    // whatever the kind.
    if (population.kind == 0) unit->flags2 |= UNIT_FLAGS2_WILD_POPULATION;
    if (population.key.feature_index == -1 && population.key.layer_id == -1 && population.key.site_id == -1)
      unit->flags2 |= UNIT_FLAGS2_WILD_POPULATION | UNIT_FLAGS2_WILD_SURFACE;
    // Residents get no timer; the others get 20000 to 30000.
    if (population.key.site_id != -1 || (flags & SPAWN_SITE_MARK)) unit->flags2 |= UNIT_FLAGS2_RESIDENT;
    else unit->wild_timer = 20000 + random_below_int(10001);
    int16_t x = 0, y = 0, z = 0;
    own_spot(world, population.key, flags, deep_only, gx, gy, gz, x, y, z);
    unit->pos.x = x, unit->pos.y = y, unit->pos.z = z;
    // The group keeps near its first member.
    if (leader && !loose) {
      unit->follow_unit = leader->id;
      unit->follow_distance[0] = 2;
      unit->follow_distance[1] = 4;
    }
    if (!leader) leader = unit;
    unit->add_to_active_list();
    out.push_back(unit);
  }
  // Settling waits until the whole group is in the active list and the followers know their
  // leader.
  for (size_t k = first; k < out.size(); ++k) settle_new_unit(world, *out[k]);
}

void place_civilisation_group(worldst &world, entity_populationst &population, int16_t feature_index,
                              int32_t layer_id, int16_t x0, int16_t y0, int16_t z1, int16_t z2)
{
  if (population.races.empty() || population.counts.empty() || population.counts[0] == 0) return;
  const int16_t race = population.races[0];
  if (!world.raws.creatures.get_creature(race)) return;
  // Only feature and layer are filled in, which is all spot_passes reads from a key.
  population_keyst key;
  key.feature_index = feature_index;
  key.layer_id = int32_t(layer_id);
  int16_t gx = 0, gy = 0, gz = SPAWN_NONE;
  bool found = false;
  for (int32_t t = 0; t < 1000 && !found; ++t) {
    gx = int16_t(x0 + random_below_int(48));
    gy = int16_t(y0 + random_below_int(48));
    gz = spot_level(world, gx, gy, z1, z2, 0);
    found = spot_passes(world, gx, gy, gz, SPAWN_WALKERS, key, false, 0);
  }
  if (!found) return;
  // Counts the colony's members already in play, historical figures aside. An inactive unit counts
  // as dead unless it is also marked gone or waiting.
  int32_t present = 0;
  for (const unitst *unit : world.units_active) {
    if (unit->population_id != population.id || unit->hist_figure_id != -1) continue;
    const bool dead =
        (unit->flags1 & UNIT_FLAGS1_INACTIVE) && !(unit->flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING));
    if (!dead) ++present;
  }
  // Units in play are held against the count, which is not itself reduced here: 30 members with 26
  // present and a roll of 7 make 4. If more are present than counted, the size is negative and the
  // loop makes none.
  const int32_t size = std::min<int32_t>(world.raws.creatures.roll_group_size(race), population.counts[0] - present);
  for (int32_t n = 0; n < size; ++n) {
    unitst *unit = unitst::create();
    unit->set_race_and_caste(race, -1, false);
    unit->create_soul();
    unit->civ_id = population.civ_id;
    unit->population_id = population.id;
    unit->flags2 |= UNIT_FLAGS2_RESIDENT;
    int16_t x = 0, y = 0, z = 0;
    own_spot(world, key, SPAWN_WALKERS, false, gx, gy, gz, x, y, z);
    unit->pos.x = x, unit->pos.y = y, unit->pos.z = z;
    unit->add_to_active_list();
    settle_new_unit(world, *unit);
  }
}
