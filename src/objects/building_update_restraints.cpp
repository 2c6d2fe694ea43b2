// The per-tick updates of cages and chains: they keep the jobs that bring
// their assigned creatures in and let the others go, a glass cage keeps its
// water as the player set it, a trigger's signal lets them go (a cage lets
// its creatures out first), and a caged creature now and then stirs the
// likes and hatreds of those standing beside its cage.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_soul.h"
#include "units/unit_thought.h"
#include "world/calendar.h"
#include "world/material_reference.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// Each update compares who is assigned to the building with who is really held, and posts a job to
// close the gap. A release signal is dealt with first and ends the building. After that, jobs that
// no longer fit the assignment are dropped, and new ones are posted only while the building's own
// job list is empty, so the order of the posting steps is their priority: letting go comes before
// bringing in. A job carries its creature as a unit reference or a hauled item link, and later
// passes read these back to judge whether the job still holds.
constexpr uint16_t RESTRAINT_RELEASE = 0x1;
// CAGE_WATER_FILLED is the wished state, not the actual one, which holds_water reads from the
// contents. CAGE_ACT_NOW lifts the wait between job passes.
constexpr uint16_t CAGE_WATER_FILLED = 0x2, CAGE_ACT_NOW = 0x4;
// The two PET jobs are not posted here; they are only looked for, so that a creature already being
// let go by one of them gets no second job.
constexpr int16_t CHAIN_JOB = 154, UNCHAIN_JOB = 155, UNCHAIN_PET_JOB = 156, RELEASE_JOB = 157,
                  RELEASE_PET_JOB = 158, RELEASE_SMALL_JOB = 159, CAGE_JOB = 162, CAGE_SMALL_JOB = 163,
                  DRAIN_AQUARIUM_JOB = 173, FILL_AQUARIUM_JOB = 174;
constexpr int16_t WATER_MATERIAL = 6;
// Item flags of creatures that cannot be moved (in a job, removed, forbidden...).
constexpr uint32_t UNMOVABLE_ITEM = 0xE80C12;

// Null means that the job has no such reference or that its unit was not found, so callers test
// the result before using it.
unitst *job_creature(const jobst &job)
{
  for (general_refst *ref : job.general_refs)
    if (ref != nullptr && ref->get_type() == GENERAL_REF_UNIT_CAGEE) return ref->get_unit();
  return nullptr;
}

// The link can be found while its item is null, so callers test both.
const job_item_linkst *hauled_link(const jobst &job)
{
  for (const job_item_linkst *link : job.items)
    if (link != nullptr && link->role == JOB_ROLE_HAULED) return link;
  return nullptr;
}

// Whether a job of one of the types anywhere names the creature.
bool named_by_world_job(const unitst &unit, int16_t type_a, int16_t type_b)
{
  // This walks the world's whole job list, not one building's, so a job posted by another building
  // for the same creature counts too.
  for (job_list_linkst *link = world.job_handler.list.next; link != nullptr; link = link->next) {
    const jobst *job = link->item;
    if (job != nullptr && (job->job_type == type_a || job->job_type == type_b) && job_creature(*job) == &unit)
      return true;
  }
  return false;
}


// The cage item: the container that really holds the caged.
itemst *cage_item(const building_actualst &cage)
{
  // Entry 0 must stay the cage's own item. With no contained items the result is null, and
  // releasing, watching and the water step are then skipped.
  return cage.contained_items.empty() ? nullptr : cage.contained_items[0]->item;
}

// Small creatures are held as items, not units, which is why the cage code has a unit branch and
// an item branch side by side.
bool is_live_creature_item(const itemst &item) { return item.get_type() == ITEM_TYPE_VERMIN; }

uint32_t walk_group_of_centre(const buildingst &b)
{
  return get_walk_group(world, int16_t(b.centerx), int16_t(b.centery), int16_t(b.z));
}

bool shares_walk_group(const buildingst &b, int16_t x, int16_t y, int16_t z)
{
  // Group 0 counts as unreachable. Without that test, two tiles that both have group 0 would pass
  // as connected. An x of -30000 marks a missing position and is refused before the map is asked.
  const uint32_t group = walk_group_of_centre(b);
  return group != 0 && x != -30000 && get_walk_group(world, x, y, z) == group;
}

// An assigned creature kept in a pen or pond stays where it is.
bool kept_in_zone(const unitst &unit)
{
  for (general_refst *ref : unit.general_refs) {
    if (ref == nullptr || ref->get_type() != GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) continue;
    auto *zone = dynamic_cast<building_civzonest *>(ref->get_building());
    // The first zone assignment found decides: if that zone is inactive or of another type, later
    // references are not looked at.
    return zone != nullptr && (zone->zone_flags & CIVZONE_FLAG_ACTIVE) && (zone->type == CIVZONE_TYPE_PEN || zone->type == CIVZONE_TYPE_POND);
  }
  return false;
}

bool holds_water(const itemst &container)
{
  // Contents hang on the container as references, so water is found by looking through them for a
  // liquid item of the water material.
  for (general_refst *ref : container.general_refs) {
    if (ref == nullptr || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
    const itemst *held = ref->get_item();
    if (held != nullptr && held->get_type() == ITEM_TYPE_LIQUID_MISC && held->get_mat_type() == WATER_MATERIAL)
      return true;
  }
  return false;
}

bool material_has(const buildingst &b, int32_t flag)
{
  const materialst *m = decode_material(world, b.mat_type, b.mat_index);
  // A material that cannot be decoded counts as lacking the flag.
  return m != nullptr && m->flags.is_set(flag);
}

constexpr int16_t PREFERENCE_DETESTED_CREATURE = 3;
constexpr int32_t THOUGHT_ADMIRED_CAGED = 145, THOUGHT_HATED_CAGED = 146;
constexpr uint32_t CAGE_NO_ONLOOKER = (1u << 1) | (1u << 8) | (1u << 25);

// Everything alive in the cage walks out at its centre before it goes.
void release_everything(building_cagest &cage, itemst *container)
{
  if (container == nullptr) return;
  const auto x = int16_t(cage.centerx), y = int16_t(cage.centery), z = int16_t(cage.z);
  // The walk uses a copy, so it stays valid if freeing an occupant changes the container's own
  // reference list.
  const std::vector<general_refst *> refs = container->general_refs;
  for (size_t i = refs.size(); i-- > 0;) {
    general_refst *ref = refs[i];
    if (ref == nullptr) continue;
    if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
      unitst *u = ref->get_unit();
      // Inactive units are not set walking; they are passed over, as are items that are not live
      // creatures.
      if (u == nullptr || (u->flags1 & UNIT_FLAGS1_INACTIVE)) continue;
      u->release_from_container();
      u->place_at(x, y, z);
    } else if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
      itemst *item = ref->get_item();
      if (item == nullptr || !is_live_creature_item(*item)) continue;
      item->remove_from_container();
      item->move_to_ground(x, y, z);
    }
  }
}

// A unit beside the cage that likes or detests the caged kind thinks of it.
void look_at_caged(const building_cagest &cage, int32_t race)
{
  for (unitst *u : world.units_active) {
    if (u == nullptr || (u->flags1 & CAGE_NO_ONLOOKER) || u->pos.z != cage.z) continue;
    const int32_t dx = u->pos.x - cage.centerx, dy = u->pos.y - cage.centery;
    // The root is cut to a whole number, so diagonal neighbours count: offsets 1 and 1 give 1.41,
    // which becomes 1, while offsets 2 and 0 give 2 and fail. The cage's own tile passes too.
    if (int32_t(std::sqrt(double(dx * dx + dy * dy))) > 1 || u->current_soul == nullptr) continue;
    static constexpr struct {
      int16_t kind;
      int32_t thought, strength;
    } REACTIONS[] = {{UNIT_PREFERENCE_CREATURE, THOUGHT_ADMIRED_CAGED, 50},
                     {PREFERENCE_DETESTED_CREATURE, THOUGHT_HATED_CAGED, 100}};
    // The liking is tried first and the loop stops at the first match, so a unit with both
    // preferences has only the admiring thought.
    for (const auto &[kind, thought, strength] : REACTIONS) {
      unit_preference *match = nullptr;
      for (unit_preference *p : u->current_soul->preferences) {
        if (p == nullptr || p->type != kind) continue;
        // Only the low 16 bits name the creature, read as a signed number: 0xFFFF becomes -1,
        // which matches every race.
        const int16_t named = int16_t(p->ids[0] & 0xFFFF);
        if (named == race || named == -1) {
          match = p;
          break;
        }
      }
      if (match == nullptr) continue;
      match->flags |= UNIT_PREFERENCE_NOTICED;
      give_thought(*u, thought, race, -1, strength);
      break;
    }
  }
}

// Now and then a caged creature catches the eye of those beside the cage.
void caged_creatures_seen(const building_cagest &cage, itemst *container)
{
  if (container == nullptr) return;
  for (general_refst *ref : std::vector<general_refst *>(container->general_refs)) {
    if (ref == nullptr) continue;
    const int32_t type = ref->get_type();
    if (type != GENERAL_REF_CONTAINS_UNIT && type != GENERAL_REF_CONTAINS_ITEM) continue;
    // Each occupant is rolled for separately, about one chance in a hundred per tick, so five
    // occupants draw a look roughly every twenty ticks.
    if (random_below(100) != 0) continue;
    // The race stays -1 for inactive units and for contents such as water, and then nobody looks.
    int32_t race = -1;
    if (type == GENERAL_REF_CONTAINS_UNIT) {
      if (const unitst *u = ref->get_unit(); u != nullptr && !(u->flags1 & UNIT_FLAGS1_INACTIVE)) race = u->race;
    } else if (const itemst *item = ref->get_item(); item != nullptr && is_live_creature_item(*item)) {
      race = item->get_race();
    }
    if (race != -1) look_at_caged(cage, race);
  }
}

}  // namespace

void building_cagest::update_tick()
{
  if (construction_stage != get_stage_count()) return;
  // The release comes before the mode check and the 30-tick wait, so a signal also works in
  // adventure mode and is not delayed.
  if (cage_flags & RESTRAINT_RELEASE) {
    // The occupants must come out first, because this step still needs the cage's item and its
    // position.
    release_everything(*this, cage_item(*this));
    remove_from_world(false, false, false);
    return;
  }
  if (gamemode == GAMEMODE_ADVENTURE) return;
  // This delay for the water jobs runs down every tick, not every pass: a value of 60 lasts 60
  // ticks, not 60 passes of 30.
  if (cage_setting > 0) --cage_setting;
  caged_creatures_seen(*this, cage_item(*this));
  if (is_dungeon_restraint() || first_item_has_flag19()) return;
  // The job work below runs on every thirtieth tick, or at once while CAGE_ACT_NOW is set.
  if (!(cage_flags & CAGE_ACT_NOW) && season_count % 30 != 0) return;

  for (size_t i = jobs.size(); i-- > 0;) {
    // The index is checked again because deleting a job can shorten the list under the loop.
    jobst *job = i < jobs.size() ? jobs[i] : nullptr;
    if (job == nullptr) continue;
    bool drop = false;
    // Release jobs go when their creature is assigned again, and caging jobs when it no longer is.
    // If a unit cannot be found, its job is left alone.
    switch (job->job_type) {
      case RELEASE_JOB:
        if (unitst *u = job_creature(*job)) drop = id_listed(assigned_units, u->id);
        break;
      case RELEASE_SMALL_JOB:
        if (const job_item_linkst *link = hauled_link(*job))
          drop = link->item != nullptr && id_listed(assigned_items, link->item->id);
        break;
      case CAGE_JOB:
        if (unitst *u = job_creature(*job)) drop = !id_listed(assigned_units, u->id);
        break;
      case CAGE_SMALL_JOB:
        if (const job_item_linkst *link = hauled_link(*job))
          drop = link->item == nullptr || !id_listed(assigned_items, link->item->id);
        break;
      case DRAIN_AQUARIUM_JOB: drop = (cage_flags & CAGE_WATER_FILLED) != 0; break;
      case FILL_AQUARIUM_JOB: drop = !(cage_flags & CAGE_WATER_FILLED); break;
      default: break;
    }
    if (drop) delete_job(job);
  }

  itemst *container = cage_item(*this);
  // These ids are what the bringing-in steps compare against, so that a creature already inside is
  // not fetched again.
  std::vector<int32_t> caged_units, caged_items;
  if (container != nullptr)
    for (general_refst *ref : container->general_refs) {
      if (ref == nullptr) continue;
      if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
        if (unitst *u = ref->get_unit()) caged_units.push_back(u->id);
      } else if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
        if (itemst *item = ref->get_item()) caged_items.push_back(item->id);
      }
    }

  // Letting go what is no longer assigned, one at a time.
  if (jobs.empty() && container != nullptr)
    for (general_refst *ref : container->general_refs) {
      if (ref == nullptr) continue;
      if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
        unitst *u = ref->get_unit();
        if (u == nullptr || id_listed(assigned_units, u->id)) continue;
        // A creature that some release job already names, or that an active pen or pond keeps,
        // gets no release job from this cage.
        if (named_by_world_job(*u, RELEASE_JOB, RELEASE_PET_JOB) || kept_in_zone(*u)) continue;
        make_building_job(*this, RELEASE_JOB, centerx, centery, z, false)->add_general_ref(GENERAL_REF_UNIT_CAGEE, u->id);
        // One job per pass: the list is no longer empty, so the water and bringing-in steps below
        // wait as well.
        break;
      }
      if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
        itemst *item = ref->get_item();
        if (item == nullptr || (item->flags & UNMOVABLE_ITEM) || !is_live_creature_item(*item) ||
            id_listed(assigned_items, item->id))
          continue;
        make_building_job(*this, RELEASE_SMALL_JOB, centerx, centery, z, false)->add_item(item, JOB_ROLE_HAULED, -1, -1);
        break;
      }
    }

  // A glass cage keeps or lets out its water as set.
  if (jobs.empty() && cage_setting == 0 && container != nullptr && material_has(*this, MATERIAL_FLAG_IS_GLASS)) {
    // A job is posted only when the actual water and the wished state differ; if they agree,
    // nothing happens.
    const bool water = holds_water(*container);
    if (water && !(cage_flags & CAGE_WATER_FILLED))
      make_building_job(*this, DRAIN_AQUARIUM_JOB, centerx, centery, z, false);
    else if (!water && (cage_flags & CAGE_WATER_FILLED))
      make_building_job(*this, FILL_AQUARIUM_JOB, centerx, centery, z, false);
  }

  // Bringing the assigned in, one at a time.
  if (jobs.empty())
    for (int32_t id : assigned_units) {
      if (id_listed(caged_units, id)) continue;
      unitst *u = find_unit_by_id(world.units_all, id);
      if (u == nullptr) continue;
      int16_t ux, uy, uz;
      get_unit_position(*u, ux, uy, uz);
      // Creatures that cannot be reached or are already the target of a job are passed over, and
      // the next assigned one is tried.
      if (!shares_walk_group(*this, ux, uy, uz) || unit_is_job_target(*u)) continue;
      make_building_job(*this, CAGE_JOB, centerx, centery, z, false)->add_general_ref(GENERAL_REF_UNIT_CAGEE, u->id);
      break;
    }
  if (jobs.empty())
    for (int32_t id : assigned_items) {
      if (id_listed(caged_items, id)) continue;
      itemst *item = find_item_by_id(world.items.all_items, id);
      if (item == nullptr) continue;
      int16_t ix, iy, iz;
      item->get_map_position(ix, iy, iz);
      if (!shares_walk_group(*this, ix, iy, iz) || (item->flags & (UNMOVABLE_ITEM | ITEM_FLAG_IN_BUILDING)) ||
          (item->flags2 & (1u << 3)))
        continue;
      make_building_job(*this, CAGE_SMALL_JOB, centerx, centery, z, false)->add_item(item, JOB_ROLE_HAULED, -1, -1);
      break;
    }
  // The flag is cleared only by a pass that ends without jobs. Until then the cage is checked
  // every tick, so the next creature follows soon after the last.
  if (jobs.empty()) cage_flags &= ~CAGE_ACT_NOW;
}

// A chain holds one creature, so comparing two pointers does the work of the cage's id lists. With
// A assigned and B chained, B gets an unchaining job first; once the chain is empty that job is
// dropped and A can be fetched.
void building_chainst::update_tick()
{
  if (construction_stage != get_stage_count()) return;
  if (chain_value & RESTRAINT_RELEASE) {
    remove_from_world(false, false, false);
    return;
  }
  if (is_dungeon_restraint() || first_item_has_flag19()) return;
  for (size_t i = jobs.size(); i-- > 0;) {
    jobst *job = i < jobs.size() ? jobs[i] : nullptr;
    if (job == nullptr) continue;
    const unitst *u = job_creature(*job);
    if (job->job_type == CHAIN_JOB) {
      // Fetching is pointless once the assignment has changed or the chain is taken.
      if (u != assigned_unit || chained_unit != nullptr) delete_job(job);
    } else if (job->job_type == UNCHAIN_JOB) {
      if (u == assigned_unit || chained_unit == nullptr) delete_job(job);
    }
  }
  // While a creature is on the chain this branch always returns, so the assigned one is not sent
  // for until the chain is free.
  if (chained_unit != nullptr) {
    if (chained_unit == assigned_unit || !jobs.empty()) return;
    if (named_by_world_job(*chained_unit, UNCHAIN_JOB, UNCHAIN_PET_JOB)) return;
    make_building_job(*this, UNCHAIN_JOB, centerx, centery, z, false)
        ->add_general_ref(GENERAL_REF_UNIT_CAGEE, chained_unit->id);
    return;
  }
  if (assigned_unit == nullptr || !jobs.empty()) return;
  int16_t ux, uy, uz;
  get_unit_position(*assigned_unit, ux, uy, uz);
  if (!shares_walk_group(*this, ux, uy, uz) || unit_is_job_target(*assigned_unit)) return;
  make_building_job(*this, CHAIN_JOB, centerx, centery, z, false)
      ->add_general_ref(GENERAL_REF_UNIT_CAGEE, assigned_unit->id);
}
