// The starting civilisations of a new world, placed one per call.
#include "history/civilization_placement.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_culture.h"
#include "history/entity_pool.h"
#include "history/entity_site_government.h"
#include "history/history_event_sites.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_names.h"

namespace {

constexpr int16_t ENTITY_TYPE_CIVILIZATION = 0;
constexpr int16_t NAME_KIND_CIVILIZATION = 2;
// The civilisation's own link to its first site; the site government it
// founds there holds the site.
constexpr int32_t SITE_LINK_FIRST_SITE = 0x2;

// Region types, as the geography numbers them.
enum : int16_t {
  // The values index the state's settlement lists, so they must match the type stored in the
  // regions.
  REGION_SWAMP = 0,
  REGION_DESERT = 1,
  REGION_FOREST = 2,
  REGION_MOUNTAINS = 3,
  REGION_OCEAN = 4,
  REGION_LAKE = 5,
  REGION_GLACIER = 6,
  REGION_TUNDRA = 7,
  REGION_GRASSLAND = 8,
  REGION_HILLS = 9,
};

// Rejection codes of the placement.
constexpr int32_t REJECT_NONE_PLACED_IN_BATCH = 39;
// Codes 39 and 41 also serve place_next_civilization as indexes into accept_anyway, where a set
// entry turns that rejection off.
constexpr int32_t REJECT_NO_CANDIDATES = 40;
constexpr int32_t REJECT_NO_CONTROLLABLE = 41;

bool any_biome(const entity_rawst &d, int32_t first, int32_t last)
{
  for (int32_t b = first; b <= last; ++b)
    if (b >= 0 && b < BIOME_TYPE_COUNT && d.start_biome[b]) return true;
  return false;
}

// The region types the definition starts in, in the order they are searched.
std::vector<int16_t> wanted_region_types(const entity_rawst &d)
{
  // Biome numbers outside the ranges below add nothing: a definition that starts only in biomes 30
  // to 35 gets an empty list, and find_home then fails. Biomes 18 to 23 add two types.
  std::vector<int16_t> types;
  if (any_biome(d, 0, 0)) types.push_back(REGION_MOUNTAINS);
  if (any_biome(d, 1, 1)) types.push_back(REGION_GLACIER);
  if (any_biome(d, 2, 2)) types.push_back(REGION_TUNDRA);
  if (any_biome(d, 3, 11)) types.push_back(REGION_SWAMP);
  if (any_biome(d, 12, 17)) types.push_back(REGION_FOREST);
  if (any_biome(d, 18, 23)) {
    types.push_back(REGION_GRASSLAND);
    types.push_back(REGION_HILLS);
  }
  if (any_biome(d, 24, 26)) types.push_back(REGION_DESERT);
  if (any_biome(d, 27, 29)) types.push_back(REGION_OCEAN);
  if (any_biome(d, 36, 41)) types.push_back(REGION_LAKE);
  return types;
}

// Either flag is enough. It opens the evil regions to find_home and earns them the bonus in
// region_score.
bool uses_evil(const entity_rawst &d)
{
  return d.flags.is_set(ENTITY_RAW_FLAG_USE_EVIL_ANIMALS) || d.flags.is_set(ENTITY_RAW_FLAG_USE_EVIL_PLANTS);
}
bool uses_good(const entity_rawst &d)
{
  return d.flags.is_set(ENTITY_RAW_FLAG_USE_GOOD_ANIMALS) || d.flags.is_set(ENTITY_RAW_FLAG_USE_GOOD_PLANTS);
}
// This flag decides what counts as playable when the parameters require a playable civilisation.
bool controllable(const entity_rawst &d) { return d.flags.is_set(ENTITY_RAW_FLAG_SITE_CONTROLLABLE); }

// Matches the definition by address; the count is held against the definition's
// max_starting_civ_number.
int32_t count_civilizations_of(const entity_rawst &d)
{
  int32_t n = 0;
  for (const historical_entityst *e : world.entities)
    if (e && e->type == ENTITY_TYPE_CIVILIZATION && e->entity_raw == &d) ++n;
  return n;
}

// Every (definition, race) pair of the definitions not linked to a layer,
// each inserted at a random place of the lists, which shuffles them.
void collect_entity_candidates(world_gen_statest &state)
{
  const size_t creatures = world.raws.creatures.creatures.size();
  for (entity_rawst *d : world.raws.entity_definitions) {
    if (!d || d->flags.is_set(ENTITY_RAW_FLAG_LAYER_LINKED)) continue;
    // A definition with three valid races enters the batch as three pairs, so it can come up three
    // times.
    for (int16_t race : d->creature_ids) {
      if (race < 0 || size_t(race) >= creatures) continue;
      // The added 1 lets a pair land at the end as well. Both inserts use the same index because
      // entity_def[i] and entity_race[i] form one pair.
      const size_t at = random_below(uint32_t(state.entity_def.size() + 1));
      state.entity_def.insert(state.entity_def.begin() + std::ptrdiff_t(at), d);
      state.entity_race.insert(state.entity_race.begin() + std::ptrdiff_t(at), race);
    }
  }
}

// Erases from both lists at once, since only the shared index holds a pair together.
void take_candidate(world_gen_statest &state, size_t index)
{
  state.entity_def.erase(state.entity_def.begin() + std::ptrdiff_t(index));
  state.entity_race.erase(state.entity_race.begin() + std::ptrdiff_t(index));
}

// The civilisations whose first site lies in the region.
int32_t civilizations_in_region(const world_datast &data, const world_regionst &region)
{
  int32_t n = 0;
  for (const world_sitest *site : data.sites) {
    if (!site || !data.in_map(site->pos_x, site->pos_y)) continue;
    const int32_t index = data.square(site->pos_x, site->pos_y).region_index;
    if (index < 0 || size_t(index) >= data.regions.size() || data.regions[size_t(index)] != &region) continue;
    if (get_site_civilization(*site)) ++n;
  }
  return n;
}

// How crowded a square is by the civilisations placed so far: 40 at a
// civilisation's home, one less for each square of distance, the nearest
// home counting (pressures combine by maximum).
int32_t settlement_pressure(const world_datast &data, int32_t x, int32_t y)
{
  int32_t pressure = 0;
  for (const world_sitest *site : data.sites) {
    if (!site) continue;
    if (!get_site_civilization(*site)) continue;
    const int32_t d = std::abs(site->pos_x - x) + std::abs(site->pos_y - y);
    // Each axis is limited to 20, so the distance is at most 40 and the pressure is never
    // negative. A home 3 squares across and 4 down gives 40 - 7 = 33.
    if (std::abs(site->pos_x - x) <= 20 && std::abs(site->pos_y - y) <= 20) pressure = std::max(pressure, 40 - d);
  }
  return pressure;
}

// How much a people would like to live on the square: tamer land first.
int32_t score_site_square(const world_datast &data, int32_t x, int32_t y)
{
  // Savagery 30 scores 70; from 99 up the score stays at 1, so even the wildest square remains
  // possible.
  return std::max(1, 100 - int32_t(data.square(x, y).values[WORLD_SQUARE_SAVAGERY]));
}

int32_t region_score(const world_datast &data, const world_regionst &region, const entity_rawst &d)
{
  // On a 17 by 17 map the count is taken as 0, so earlier civilisations neither lower a region's
  // score nor cost it the evil or good bonus.
  const bool small = data.width == 17 && data.height == 17;
  const int32_t c = small ? 0 : civilizations_in_region(data, region);
  int32_t score = region.type == REGION_MOUNTAINS ? region.totalboundnum - region.savageboundnum
                                                  : region.totalnum - region.origsavagenum;
  if (uses_evil(d) && region.is_evil && c == 0) score += 100000;
  if (uses_good(d) && region.is_good && c == 0)
    score += 100000;
  else
    for (int32_t i = 0; i < c; ++i) {
      // Each civilisation already there quarters the score, and on maps above 33 both ways takes
      // off 20 more. With two of them a score of 400 falls to 100 - 20 = 80, then to 20 - 20 = 0.
      score >>= 2;
      if (data.width > 33 && data.height > 33) score -= 20;
    }
  return score;
}

// A home square for the people in the regions of its start biomes; false
// when none has a square it may settle.
bool find_home(world_datast &data, world_gen_statest &state, const entity_rawst &d, int16_t &home_x,
               int16_t &home_y)
{
  std::vector<world_regionst *> candidates;
  for (int16_t t : wanted_region_types(d)) {
    // Evil and good regions are offered only to peoples that use them, while the normal ones are
    // open to all.
    if (uses_evil(d)) candidates.insert(candidates.end(), state.evil_subregion[t].begin(), state.evil_subregion[t].end());
    if (uses_good(d)) candidates.insert(candidates.end(), state.good_subregion[t].begin(), state.good_subregion[t].end());
    candidates.insert(candidates.end(), state.normal_subregion[t].begin(), state.normal_subregion[t].end());
  }
  // Each round picks the best region, drawing among ties, removes it and searches its squares. A
  // region without a usable square leads to the next round, so there is at most one round for each
  // candidate.
  while (!candidates.empty()) {
    int32_t best = 0;
    std::vector<size_t> best_regions;
    for (size_t i = candidates.size(); i-- > 0;) {
      const int32_t score = region_score(data, *candidates[i], d);
      if (score > best) {
        best = score;
        best_regions.clear();
      }
      if (score == best) best_regions.push_back(i);
    }
    // The best score starts at 0 and ties are kept, so a region scoring exactly 0 can still be
    // picked. The list is empty only when all the remaining regions score below 0.
    if (best_regions.empty()) return false;
    const size_t pick = best_regions[random_below(uint32_t(best_regions.size()))];
    world_regionst &region = *candidates[pick];
    // Only the pointer leaves the list, so the reference to the region stays valid.
    candidates.erase(candidates.begin() + std::ptrdiff_t(pick));

    int32_t best_square = 0;
    std::vector<size_t> best_squares;
    const size_t n = std::min(region.square_x.size(), region.square_y.size());
    for (size_t k = 0; k < n; ++k) {
      const int32_t x = region.square_x[k], y = region.square_y[k];
      if (!data.in_map(x, y)) continue;
      // A home in the mountains must touch lowland, which keeps it at the edge of the range.
      if (region.type == REGION_MOUNTAINS && !data.has_lowland_neighbour(x, y)) continue;
      if (data.square(x, y).flags.is_set(WORLD_SQUARE_HAS_SITE)) continue;
      const int32_t biome = data.get_biome_type(x, y);
      // A region type stands for several biomes, so the square's own biome must be one the
      // definition starts in. The range test comes first because the biome is used as an index.
      if (biome < 0 || biome >= BIOME_TYPE_COUNT || !d.start_biome[biome]) continue;
      int32_t s = score_site_square(data, x, y);
      // The pressure is at most 40, so this adds between 0 and 40: savagery 30 under pressure 33
      // gives 70 - 33 + 40 = 77. Every square that passes the filters therefore scores above 0.
      if (s > 0) s = s - settlement_pressure(data, x, y) + 40;
      if (s > best_square) {
        best_square = s;
        best_squares.clear();
      }
      if (s == best_square) best_squares.push_back(k);
    }
    if (!best_squares.empty() && best_square > 0) {
      const size_t k = best_squares[random_below(uint32_t(best_squares.size()))];
      home_x = region.square_x[k];
      home_y = region.square_y[k];
      return true;
    }
  }
  return false;
}

// True only when the world is really rejected; a waived code leaves last_rejection unchanged and
// lets the caller go on.
bool reject(world_gen_statest &state, int32_t code, const char *text)
{
  if (!reject_map_unless_waived(state, code, text)) return false;
  state.last_rejection = int16_t(code);
  return true;
}

}  // namespace

void list_settlement_regions(world_datast &data, world_gen_statest &state)
{
  // A single filled list stops the filing, so a repeated call does not list regions twice.
  for (int32_t t = 0; t < WORLD_GEN_REGION_TYPE_COUNT; ++t)
    if (!state.normal_subregion[t].empty() || !state.good_subregion[t].empty() || !state.evil_subregion[t].empty())
      return;
  for (world_regionst *region : data.regions) {
    if (!region || region->type < 0 || region->type >= WORLD_GEN_REGION_TYPE_COUNT) continue;
    // Evil is tested first, so a region marked both evil and good is filed as evil only.
    std::vector<world_regionst *> *lists =
        region->is_evil ? state.evil_subregion : region->is_good ? state.good_subregion : state.normal_subregion;
    lists[region->type].push_back(region);
  }
}

world_sitest *create_first_site(world_datast &data, const historical_entityst &civ, int16_t x, int16_t y,
                               place_name_texts *taken)
{
  auto *site = new world_sitest();
  site->type = int16_t(civ.entity_raw ? civ.entity_raw->default_site_type : 5);
  site->seeds[0] = int32_t(random_draw());
  site->seeds[1] = int32_t(random_draw());
  site->pos_x = x;
  site->pos_y = y;
  // One above the last site's id, which keeps the list ascending as long as sites are added at its
  // end.
  site->id = data.sites.empty() ? 0 : data.sites.back()->id + 1;
  site->local_min_x = site->local_min_y = 6;
  site->local_max_x = site->local_max_y = 8;
  // A world square is 16 units wide here and both ends count: square 10 gives 166 to 168, three
  // units.
  site->global_x1 = x * 16 + 6;
  site->global_x2 = x * 16 + 8;
  site->global_y1 = y * 16 + 6;
  site->global_y2 = y * 16 + 8;
  place_name_texts in_use;
  if (!taken) in_use = names_in_use(data);
  name_untaken(site->name, taken ? *taken : in_use,
               [&](namest &name) { civ.make_name(name, NAME_KIND_CIVILIZATION); });
  // find_home skips squares with this flag, so no later civilisation settles on the same one.
  if (data.in_map(x, y)) data.square(x, y).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  data.sites.push_back(site);
  data.list_site_in_square(*site);
  return site;
}

historical_entityst *found_civilization(world_datast &data, entity_rawst &d, int16_t race, int16_t x, int16_t y,
                                        place_name_texts *taken)
{
  // A list built here is also passed on to create_first_site, so the site cannot repeat the name
  // just given to the civilisation.
  place_name_texts in_use;
  if (!taken) {
    in_use = names_in_use(data);
    taken = &in_use;
  }
  historical_entityst *civ = create_entity();
  civ->type = ENTITY_TYPE_CIVILIZATION;
  set_culture_from_raw(*civ, d, race);
  name_untaken(civ->name, *taken, [&](namest &name) { civ->make_name(name, NAME_KIND_CIVILIZATION); });
  add_unique_to_binary_vector(civ->id, civ->family_ids);

  // The site takes its type from the civilisation's entity_raw, so the definition must be attached
  // by now.
  world_sitest *site = create_first_site(data, *civ, x, y, taken);
  site->founder_entity_id = civ->id;
  entity_site_linkst &own = site_link_for(*civ, *site);
  own.flags |= SITE_LINK_FIRST_SITE;
  own.strength = 0;
  create_site_government(*civ, *site, true, false, true, true);
  // Comes after the site government is made, because the owner's id in the event is read from the
  // site at this moment.
  record_site_created(world.history, civ->id, get_site_owner_id(*site), site->id);
  return civ;
}

bool place_next_civilization(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params,
                             place_name_texts *taken)
{
  if (state.total_civ_number <= 0) return false;
  if (state.entity_def.empty()) {
    // The batch is used up. If the number left to place is the same as when the batch was filled,
    // a whole batch placed nobody. An old_total of -1 means there is nothing to compare with.
    if (state.old_total != -1 && state.old_total == state.total_civ_number) {
      // With the rejection waived, a count of 0 ends the placement with fewer civilisations than
      // asked for.
      if (state.accept_anyway[REJECT_NONE_PLACED_IN_BATCH]) {
        state.total_civ_number = 0;
        return false;
      }
      return reject(state, REJECT_NONE_PLACED_IN_BATCH, "Could not place all civilizations");
    }
    collect_entity_candidates(state);
    state.old_total = state.total_civ_number;
  }
  // Still empty right after a refill, so no definition offers a usable race. The count is cleared
  // first, which ends the placement even if the rejection is waived.
  if (state.entity_def.empty()) {
    state.total_civ_number = 0;
    return reject(state, REJECT_NO_CANDIDATES, "No civilization candidates");
  }
  // An index equal to the list's size means that nothing is chosen yet.
  size_t chosen = state.entity_def.size();
  // Until a controllable civilisation is placed, the first controllable candidate goes ahead of
  // those before it in the shuffled list.
  if (params.playable_civilization_required && !state.have_placed_controllable && !state.skip_controllable) {
    for (size_t i = 0; i < state.entity_def.size() && chosen == state.entity_def.size(); ++i)
      if (controllable(*state.entity_def[i])) chosen = i;
    if (chosen == state.entity_def.size()) {
      if (!state.accept_anyway[REJECT_NO_CONTROLLABLE])
        return reject(state, REJECT_NO_CONTROLLABLE, "No playable civilization candidates");
      // Remembered in the state, so later calls do not search for a controllable candidate again.
      state.skip_controllable = true;
    }
  }
  if (chosen == state.entity_def.size()) {
    // Drops pairs from the front until one may be used. With a maximum of 3 and three
    // civilisations of the definition in the world, its pairs are dropped.
    while (!state.entity_def.empty()) {
      const entity_rawst &d = *state.entity_def.front();
      // No demon stands ready to rule a dark keepstead.
      if (count_civilizations_of(d) < d.max_starting_civ_number &&
          (!state.candidate_demon_c.empty() || d.default_site_type != CIV_SITE_TYPE_DARK_KEEPSTEAD))
        break;
      take_candidate(state, 0);
    }
    if (state.entity_def.empty()) {
      // Every candidate was dropped. The first time, old_total goes back to -1, so the next call
      // refills the batch without taking it for a failed one. If that batch is dropped whole too,
      // the placement ends.
      if (state.just_continued) {
        state.total_civ_number = 0;
      } else {
        state.just_continued = true;
        state.old_total = -1;
      }
      return false;
    }
    chosen = 0;
  }
  entity_rawst &d = *state.entity_def[chosen];
  const int16_t race = state.entity_race[chosen];
  // Taken out before the search for a home, so a pair that finds none is not tried again in this
  // batch.
  take_candidate(state, chosen);
  state.just_continued = false;
  // The controllable pick does not pass through the demon test above, so it is made here as well.
  if (state.candidate_demon_c.empty() && d.default_site_type == CIV_SITE_TYPE_DARK_KEEPSTEAD) return false;

  // Cave peoples wait for the caves of the underground's placement; the
  // rest settle the regions of their biomes.
  int16_t x = -1, y = -1;
  state.placed = d.default_site_type != CIV_SITE_TYPE_CAVE && find_home(data, state, d, x, y);
  if (state.placed) {
    if (controllable(d)) state.have_placed_controllable = true;
    // The count falls only when a home was found; the comparison with old_total depends on that.
    --state.total_civ_number;
    found_civilization(data, d, race, x, y, taken);
  }
  return false;
}

bool place_starting_civilizations(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  // Must come first, as find_home takes its regions from these lists alone.
  list_settlement_regions(data, state);
  state.total_civ_number = params.total_civ_number;
  // Every call either takes a candidate, refills the batch or ends the
  // placement, so the calls are bounded by the candidates of a few batches.
  place_name_texts taken = names_in_use(data);
  // One list of taken names serves all the calls, so the names in use are gathered once and each
  // founding adds to them.
  for (int32_t guard = 0; state.total_civ_number > 0 && guard < 1000000; ++guard)
    if (place_next_civilization(data, state, params, &taken)) return true;
  return false;
}
