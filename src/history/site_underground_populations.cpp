/*
 * Stocks a site's tunnels with creatures drawn from the raws and scales the animals to the room
 * there is. The walkable tile count sets a target head count and the number of draws; each group
 * then draws races by frequency and adds them to the site's list, which owns its entries. Two
 * rescaling passes afterwards bring the animals near the target, while vermin keep the numbers
 * they were added with. The public functions at the end pass straight on to those in the
 * namespace.
 */
#include "history/site_underground_populations.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/errorlog.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "world/world.h"

namespace site_underground_parts {

constexpr int16_t POPULATION_ANIMALS = 0, POPULATION_VERMIN = 1;
constexpr int32_t FEW_TUNNEL_TILES = 10;
constexpr int32_t TILES_PER_PREDATOR = 75, PREDATORS_LIMIT = 200;
constexpr int32_t TILES_PER_PREDATOR_KIND = 30, PREDATOR_KINDS_LIMIT = 7;
// The chasm's creatures live at the first cavern depth in the cavern's air.
constexpr uint16_t CAVERN_TEMPERATURE = 10015;
constexpr int32_t CAVERN_DEPTH = 1;
// Failed frequency draws a group may make before it ends: a group whose
// creatures all have FREQUENCY 0 could otherwise draw for ever.
constexpr int32_t FAILED_DRAWS_LIMIT = 1000;

// Both ends can be drawn; an empty or reversed range gives its low end without using up a draw.
int32_t draw_range(int32_t low, int32_t high)
{
  if (high <= low) return low;
  return low + random_below_int(high - low + 1);
}

// For a draw below 2^31 the quotient runs from 0 to 99, so a frequency of 100 accepts every such
// draw and 0 accepts none.
int32_t percentile() { return int32_t(random_draw() / 21474837u); }

struct groupst {
  int32_t flag;
  int16_t kind;
  int32_t successes;
};

void fill_group(const worldst &world, world_sitest &site, const groupst &group)
{
  const creature_handlerst &creatures = world.raws.creatures;
  int32_t done = 0, failed = 0;
  while (done < group.successes && failed < FAILED_DRAWS_LIMIT) {
    const int16_t race = creatures.pick_random_wild_creature(group.flag, CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_CHASM,
                                                             false, false, CAVERN_TEMPERATURE, CAVERN_TEMPERATURE,
                                                             CAVERN_DEPTH, CAVERN_DEPTH);
    // No race fits the group's flag at this depth and temperature, so further draws would be
    // pointless.
    if (race == -1) return;
    if (percentile() < creatures.get_frequency(race)) {
      // A race drawn a second time adds nothing but still counts as a success, so a group may end
      // with fewer kinds than it was given successes.
      add_site_population(world, site, group.kind, race);
      ++done;
    } else {
      ++failed;
    }
  }
}

int64_t animal_count(const world_sitest &site, int32_t &kinds)
{
  int64_t sum = 0;
  kinds = 0;
  for (const population_entryst *p : site.wild_populations)
    if (p->kind == POPULATION_ANIMALS) {
      sum += p->count;
      ++kinds;
    }
  return sum;
}

// Gives each animal kind its share of the target, rounded down. With a target of 10 and counts of
// 30 and 10, the shares are 7 and 2; if the second kind clusters from 3 up it is dropped, and the
// next pass makes the first 10 * 7 / 7 = 10.
void rescale_animals(const worldst &world, world_sitest &site, uint32_t target)
{
  int32_t kinds = 0;
  const int64_t sum = animal_count(site, kinds);
  if (sum <= 0) return;
  // Walked from the end, so that erasing an entry does not shift those still to be visited.
  for (size_t i = site.wild_populations.size(); i-- > 0;) {
    population_entryst *p = site.wild_populations[i];
    if (p->kind != POPULATION_ANIMALS) continue;
    int32_t count = int32_t(uint64_t(target) * uint64_t(uint32_t(p->count)) / uint64_t(sum));
    const creature_rawst *raw = world.raws.creatures.get_creature(p->race);
    const int32_t cluster_min = raw ? raw->cluster_min : 1;
    if (count < cluster_min) {
      // The last animal kind left is never dropped; it is raised to its smallest cluster instead,
      // even if that goes over the target.
      if (kinds > 1) {
        delete p;
        site.wild_populations.erase(site.wild_populations.begin() + std::ptrdiff_t(i));
        --kinds;
        continue;
      }
      count = cluster_min;
    }
    p->count = count;
    p->count_max = count;
  }
}


population_entryst *add_site_population_in(const worldst &world, world_sitest &site, int16_t kind, int16_t creature)
{
  if (creature == -1) return nullptr;
  for (const population_entryst *p : site.wild_populations)
    if (p->kind == kind && p->race == creature) return nullptr;
  auto *p = new population_entryst();
  p->kind = kind;
  p->race = creature;
  if (kind == POPULATION_ANIMALS || kind == POPULATION_VERMIN) {
    const creature_rawst *raw = world.raws.creatures.get_creature(creature);
    int32_t count = 0;
    if (raw) {
      count = draw_range(raw->population_min, raw->population_max);
      // For example, a population draw of 2 for a creature clustering in 5 to 10 is replaced by a
      // cluster draw, at least 5.
      if (count < raw->cluster_min) count = std::max(count, draw_range(raw->cluster_min, raw->cluster_max));
      if (count <= 0) errorlog_write_string(raw->token + ": Null Pop Num");
    }
    p->count = p->count_max = count;
  }
  site.wild_populations.push_back(p);
  return p;
}

void settle_underground_populations_in(const worldst &world, world_sitest &site, int32_t subterranean)
{
  // 150 tiles give 150 / 75 + 1 = 3 predators; from 14925 tiles on the limit of 200 holds.
  const int32_t target = std::min(subterranean / TILES_PER_PREDATOR + 1, PREDATORS_LIMIT);
  int32_t kinds = 0;
  if (subterranean < FEW_TUNNEL_TILES || animal_count(site, kinds) >= target) return;
  const groupst groups[] = {
      {CREATURE_RAW_FLAG_HAS_ANY_LARGE_PREDATOR, POPULATION_ANIMALS,
       std::min(subterranean / TILES_PER_PREDATOR_KIND + 1, PREDATOR_KINDS_LIMIT)},
      {CREATURE_RAW_FLAG_VERMIN_EATER, POPULATION_VERMIN, 3},
      {CREATURE_RAW_FLAG_VERMIN_GROUNDER, POPULATION_VERMIN, 3},
      {CREATURE_RAW_FLAG_VERMIN_ROTTER, POPULATION_VERMIN, 1},
  };
  for (const groupst &group : groups) fill_group(world, site, group);
  // Twice: dropping the kinds under their cluster size leaves room for the
  // rest to grow back toward the target.
  for (int pass = 0; pass < 2; ++pass) rescale_animals(world, site, uint32_t(target));
}

}  // namespace site_underground_parts

population_entryst *add_site_population(const worldst &world, world_sitest &site, int16_t kind, int16_t creature)
{
  return site_underground_parts::add_site_population_in(world, site, kind, creature);
}

void settle_underground_populations(const worldst &world, world_sitest &site, int32_t subterranean)
{
  site_underground_parts::settle_underground_populations_in(world, site, subterranean);
}
