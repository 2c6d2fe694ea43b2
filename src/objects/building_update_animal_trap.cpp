// The per-tick update of animal traps: an empty trap asks for its bait, a
// baited one now and then tries to catch a small creature of the populations
// living around it (or is robbed of its bait), and a trap holding a catch
// asks to be carried off.

#include <algorithm>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/announcement_tokens.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "history/site_population.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

// The trap's item list drives its behaviour: entry 0 is the trap's own item and entry 1 is the
// bait or the catch. update_tick tells an empty trap from a filled one by the length of that list,
// and on a rare draw hands the bait to try_catch. That gathers the world's local populations that
// fit the trap's place, draws one by frequency, and then rolls the trap's quality against the loss
// of the bait. A catch goes into the same list, where the next tick finds it.
constexpr int16_t BAIT_TRAP_JOB = 107, TRAP_DESTROY_JOB = 88;
constexpr uint32_t POPULATION_NOT_TRAPPED = (1u << 1) | (1u << 3);
constexpr uint8_t TRAPPABLE_KIND = 1;
constexpr uint32_t CATCH_CHANCE_DRAW = 2000;

enum class surroundings { land, surface_water, underground_water };

surroundings surroundings_of(const buildingst &trap)
{
  const int16_t x = int16_t(trap.x1), y = int16_t(trap.y1), z = int16_t(trap.z);
  const uint16_t t = world.get_tiletype(x, y, z);
  const bool open = t == 1 || t == 32 || t == 35 || t == 42;
  // Water counts when it lies one level below a tile of the four open types; over water on another
  // tile type the trap is treated as standing on land.
  if (world.get_water_level(x, y, int16_t(z - 1)) < 1 || !open) return surroundings::land;
  return (get_tile_designation(world, x, y, z) & DESIG_SUBTERRANEAN) ? surroundings::underground_water
                                                                      : surroundings::surface_water;
}

bool suits(const creature_rawst &creature, surroundings where)
{
  const auto has = [&](int32_t flag) { return creature.flags.is_set(flag); };
  switch (where) {
    case surroundings::land: return has(CREATURE_RAW_FLAG_VERMIN_EATER) || has(CREATURE_RAW_FLAG_VERMIN_GROUNDER);
    case surroundings::underground_water: return has(CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_WATER);
    case surroundings::surface_water:
      // The pool flags are walked as one unbroken run of numbers, so a flag placed between the
      // first and the last in the enum would be accepted here too.
      for (int32_t f = CREATURE_RAW_FLAG_BIOME_POOL_TEMPERATE_FRESHWATER; f <= CREATURE_RAW_FLAG_BIOME_POOL_TROPICAL_SALTWATER;
           ++f)
        if (has(f)) return true;
      return false;
  }
  return false;
}

// Gives indexes into creature.caste and leaves out null entries, so try_catch can look up the
// drawn caste without testing it again.
std::vector<int16_t> trappable_castes(const creature_rawst &creature)
{
  std::vector<int16_t> castes;
  for (size_t c = 0; c < creature.caste.size(); ++c)
    if (creature.caste[c] != nullptr && !creature.caste[c]->caste_flags.is_set(CASTE_RAW_FLAG_VERMIN_NOTRAP))
      castes.push_back(int16_t(c));
  return castes;
}


void announce(const buildingst &trap, const char *type, const std::string &text, int16_t color)
{
  announce_building_event(announcement_type_from_token(type), text, color, trap.x1, trap.y1, trap.z, 2000);
}

// Needs at least two contained items, since entry 0 is read for the quality. Without a fitting
// population it returns before the robbery roll, and the bait stays in the trap.
void try_catch(building_animaltrapst &trap, itemst &bait)
{
  if (bait.get_type() == ITEM_TYPE_GEM) return;
  const surroundings where = surroundings_of(trap);
  int16_t rx = 0, ry = 0;
  get_region_square_of_tile(world, rx, ry, int16_t(trap.x1), int16_t(trap.y1), int16_t(trap.z));
  const bool underground = (get_tile_designation(world, int16_t(trap.x1), int16_t(trap.y1), int16_t(trap.z)) &
                            DESIG_SUBTERRANEAN) != 0;
  std::vector<local_populationst *> candidates;
  // Filled in step with candidates, because the index drawn from this list is used on that one.
  std::vector<int32_t> frequencies;
  for (local_populationst *population : world.local_populations) {
    if (population == nullptr || (population->flags & POPULATION_NOT_TRAPPED)) continue;
    // The populations of the trap's own region square; those of map features
    // are not told apart yet.
    const population_keyst &key = population->key;
    if (key.feature_index != -1 || key.underground_region != -1 || underground || key.square_x != rx ||
        key.square_y != ry)
      continue;
    const creature_rawst *creature = world.raws.creatures.get_creature(population->race);
    // Leaving out a count of 0 keeps the decrement after a catch from going below zero, and the
    // caste test leaves the later draw among castes something to pick from.
    if (population->kind != TRAPPABLE_KIND || creature == nullptr || !suits(*creature, where) ||
        population->count == 0 || trappable_castes(*creature).empty())
      continue;
    candidates.push_back(population);
    frequencies.push_back(creature->frequency);
  }
  const int32_t chosen = pick_catch_candidate(frequencies);
  if (chosen < 0) return;
  local_populationst &population = *candidates[size_t(chosen)];
  const creature_rawst &creature = *world.raws.creatures.get_creature(population.race);
  const itemst *trap_item = trap.contained_items[0]->item;
  const int32_t chance = animal_trap_catch_chance(trap_item != nullptr ? trap_item->get_quality() : 0);
  std::string bait_name;
  // Taken now, because the robbed branch removes the bait before its message is put together.
  bait.get_full_name(bait_name, 0, -1);
  // The roll runs from 0 to 99, so a trap of quality 0, with chance 50, is robbed on 50 to 99,
  // while chance 100 is never robbed.
  if (int32_t(random_below(100)) >= chance) {
    bait.remove_from_play(true, -30000, -30000, -30000, false);
    announce(trap, "ANIMAL_TRAP_ROBBED", "Your trap was robbed of the " + bait_name + "!", 4);
    return;
  }
  const int16_t bait_type = bait.get_type();
  if (bait_type == ITEM_TYPE_MEAT || bait_type == ITEM_TYPE_FISH || bait_type == ITEM_TYPE_FISH_RAW)
    bait.remove_from_play(true, -30000, -30000, -30000, false);
  const std::vector<int16_t> castes = trappable_castes(creature);
  const int16_t caste = castes[random_below(uint32_t(castes.size()))];
  const bool fish = creature.caste[size_t(caste)]->caste_flags.is_set(CASTE_RAW_FLAG_FISHITEM);
  itemst *caught =
      item_handlerst_create_item(fish ? ITEM_TYPE_FISH_RAW : ITEM_TYPE_VERMIN, -1, population.race, caste, -1, false);
  if (caught == nullptr) return;
  caught->add_to_world_lists(true);
  // A count at or above POPULATION_UNLIMITED is left as it is, so catches do not wear such a
  // population down.
  if (population.count < POPULATION_UNLIMITED) --population.count;
  trap.add_contained_item(caught);
  caught->flags |= ITEM_FLAG_IN_BUILDING;
  std::string name;
  caught->get_full_name(name, 0, -1);
  announce(trap, "ANIMAL_TRAP_CATCH", "You've caught a " + name + "!", 2);
}

}  // namespace

// The quality is clamped before the lookup, so -1 gives 50 and 9 gives 100.
int32_t animal_trap_catch_chance(int32_t quality)
{
  static const int32_t CHANCE[6] = {50, 65, 75, 85, 95, 100};
  return CHANCE[std::clamp(quality, 0, 5)];
}

// Draws evenly among the eligible entries and keeps the pick with a chance of its frequency in
// 100, else draws again. With frequencies 100 and 50 the first wins about two times in three.
// Values above 100 act like 100. The result is an index into frequencies, or -1 when none is above
// zero.
int32_t pick_catch_candidate(const std::vector<int32_t> &frequencies)
{
  // Only creatures that are met at all can be drawn, so the draw ends.
  std::vector<int32_t> eligible;
  for (size_t i = 0; i < frequencies.size(); ++i)
    if (frequencies[i] > 0) eligible.push_back(int32_t(i));
  if (eligible.empty()) return -1;
  for (;;) {
    const int32_t pick = eligible[random_below(uint32_t(eligible.size()))];
    if (int32_t(random_below(100)) < frequencies[size_t(pick)]) return pick;
  }
}

void building_animaltrapst::update_tick()
{
  if (construction_stage != get_stage_count()) return;
  const int16_t bait_type = int16_t(trap_flags);
  if (contained_items.size() == 1) {
    // A job already in the list holds back a new request, so bait jobs do not pile up while one
    // waits.
    if (jobs.empty() && trap_keyed_value == 0 && bait_type != -1) {
      // Built by hand because make_building_job makes the item requirements itself, before the
      // bait type could be set on the job it returns.
      jobst *job = new_job();
      job->job_type = BAIT_TRAP_JOB;
      job->pos.x = int16_t(centerx);
      job->pos.y = int16_t(centery);
      job->pos.z = int16_t(z);
      job->item_type = bait_type;
      job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, id);
      add_job(job, false);
      make_item_requirements(*job);
    }
  } else if (contained_items.size() >= 2 && contained_items[1]->item != nullptr) {
    itemst &second = *contained_items[1]->item;
    if (second.get_type() == ITEM_TYPE_VERMIN) {
      if (!building_has_job_of_type(*this, TRAP_DESTROY_JOB)) queue_destruction();
    } else if (random_below(CATCH_CHANCE_DRAW) == 0) {
      try_catch(*this, second);
    }
  }
  // Counted down after the bait check, so a value of 1 still blocks this tick and the request
  // comes on the next.
  if (trap_keyed_value > 0) --trap_keyed_value;
}
