// The per-tick update of workshops: a farmer's workshop gelds and a butcher's
// shop slaughters the animals the player marked, a fishery asks for a raw
// fish to be prepared and a butcher's shop for a corpse to be butchered, each on its own
// phase of the hundred-tick cycle while the player's standing order is on,
// and only one such job at a time over every shop of the kind; a loom
// collects webs and weaves the silk, plant thread and yarn it finds; tanner's
// shops, kitchens and custom workshops start their automatic reactions.

#include <cstdint>

#include "world/calendar.h"
#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/general_ref.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "objects/job_requirements.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/standing_orders.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int16_t WORKSHOP_FARMER = 1, WORKSHOP_BUTCHER = 10, WORKSHOP_TANNER = 12, WORKSHOP_FISHERY = 14,
                  WORKSHOP_LOOM = 16, WORKSHOP_KITCHEN = 19, WORKSHOP_CUSTOM = 23;
constexpr int16_t SHOP_JOB_SLAUGHTER = 183, SHOP_JOB_GELD = 229;
constexpr uint32_t ANIMAL_DEAD_OR_MARKED = (1u << 1) | (1u << 8);
constexpr uint32_t GELDING_MARK = 1u << 29;     // third flag word
constexpr uint32_t SLAUGHTER_MARK = 1u << 17;   // second flag word
constexpr int16_t SHOP_JOB_COLLECT_WEBS = 14, SHOP_JOB_DESTROY = 88, SHOP_JOB_BUTCHER = 104,
                  SHOP_JOB_PREPARE_FISH = 105, SHOP_JOB_WEAVE = 115;
constexpr uint32_t SEARCH_BUTCHERABLE = 0x2, SEARCH_UNROTTEN = 0x10, SEARCH_UNDISTURBED = 0x20,
                   SEARCH_COLLECTED = 0x40, SEARCH_NEARBY = 0x400000;
constexpr uint32_t SEARCH_DYED = 0x4, SEARCH_PLANT = 0x4000, SEARCH_SILK = 0x8000, SEARCH_YARN = 0x80000000u;
constexpr int32_t WEAVING_THREAD_AMOUNT = 15000;
constexpr uint8_t LOOM_DYED_THREAD_ONLY = 1;
// Any bit of the weaving job's item category marks it "dyed only".
constexpr uint32_t WEAVE_DYED_ONLY = 0x1;

bool reachable(const building_workshopst &shop)
{
  return get_walk_group(world, int16_t(shop.centerx), int16_t(shop.centery), int16_t(shop.z)) != 0;
}

bool any_shop_has_job(int32_t list, int16_t job_type)
{
  for (const buildingst *b : world.building_handler.lists[list])
    if (b && building_has_job_of_type(*b, job_type)) return true;
  return false;
}

// The nearest item for the shop under the criteria, searched from its centre.
itemst *find_for_shop(building_workshopst &shop, item_match_criteriast criteria)
{
  criteria.building.type = shop.get_type();
  criteria.building.id = shop.id;
  criteria.origin_x = int16_t(shop.centerx);
  criteria.origin_y = int16_t(shop.centery);
  criteria.origin_z = int16_t(shop.z);
  return find_nearest_item(criteria);
}

void make_shop_job(building_workshopst &shop, int16_t job_type)
{
  make_building_job(shop, job_type, shop.centerx, shop.centery, shop.z, false);
}

// A living animal of the player's people, marked as asked, standing (or
// caged) where the shop's workers walk, and not yet worked on by a job.
bool candidate_animal(const unitst &u, uint32_t shop_group, bool gelding)
{
  if (u.flags1 & ANIMAL_DEAD_OR_MARKED) return false;
  if (!(gelding ? (u.flags3 & GELDING_MARK) : (u.flags2 & SLAUGHTER_MARK))) return false;
  if (!u.is_player_civ_member()) return false;
  int16_t x, y, z;
  get_unit_position(u, x, y, z);
  if (get_walk_group(world, x, y, z) != shop_group) return false;
  return !unit_is_job_target(u);
}

// The first candidate animal gets the job, naming it, and leaves every cage
// and chain it was meant for.
void make_animal_job(building_workshopst &shop, int16_t job_type, int32_t ref_type, bool gelding)
{
  const uint32_t group = get_walk_group(world, int16_t(shop.centerx), int16_t(shop.centery), int16_t(shop.z));
  for (unitst *u : world.units_active) {
    if (!u || !candidate_animal(*u, group, gelding)) continue;
    jobst *job = new_job();
    job->job_type = job_type;
    job->pos.x = int16_t(shop.centerx);
    job->pos.y = int16_t(shop.centery);
    job->pos.z = int16_t(shop.z);
    job->add_general_ref(ref_type, u->id);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, shop.id);
    shop.add_job(job, false);
    make_item_requirements(*job);
    for (int32_t list : {BUILDING_LIST_CAGE, BUILDING_LIST_CHAIN})
      for (buildingst *b : world.building_handler.lists[list])
        if (b) b->unassign_unit(u);
    return;
  }
}

void update_farmer(building_workshopst &shop)
{
  if (!reachable(shop) || season_count % 100 != 60 || building_has_job_of_type(shop, SHOP_JOB_GELD)) return;
  make_animal_job(shop, SHOP_JOB_GELD, GENERAL_REF_UNIT_GELDEE, true);
}

void update_fishery(building_workshopst &shop)
{
  if (!reachable(shop) || season_count % 100 != 50 || !standingorder_fishery) return;
  if (any_shop_has_job(BUILDING_LIST_WORKSHOP_FISHERY, SHOP_JOB_PREPARE_FISH)) return;
  item_match_criteriast fish;
  fish.item_type = ITEM_TYPE_FISH_RAW;
  fish.flags1 = SEARCH_UNROTTEN;
  fish.candidates = item_type_list_number(ITEM_TYPE_FISH_RAW);
  if (find_for_shop(shop, fish)) make_shop_job(shop, SHOP_JOB_PREPARE_FISH);
}

void update_butcher(building_workshopst &shop)
{
  if (!reachable(shop) || season_count % 100 != 20) return;
  if (!building_has_job_of_type(shop, SHOP_JOB_SLAUGHTER) && standingorder_slaughter)
    make_animal_job(shop, SHOP_JOB_SLAUGHTER, GENERAL_REF_UNIT_SLAUGHTEREE, false);
  if (!standingorder_butcher) return;
  if (any_shop_has_job(BUILDING_LIST_WORKSHOP_BUTCHER, SHOP_JOB_BUTCHER)) return;
  item_match_criteriast corpse;
  corpse.flags1 = SEARCH_BUTCHERABLE | SEARCH_UNROTTEN | SEARCH_NEARBY;
  corpse.candidates = WORLD_ITEM_LIST_BUTCHERY_CANDIDATES;
  if (find_for_shop(shop, corpse)) make_shop_job(shop, SHOP_JOB_BUTCHER);
}

// A weaving job of the material class: the class is set before its item
// requirements are made, since they ask for thread of that class.
void make_weaving_job(building_workshopst &loom, uint32_t material_category, bool dyed_only)
{
  jobst *job = new_job();
  job->job_type = SHOP_JOB_WEAVE;
  job->pos.x = int16_t(loom.centerx);
  job->pos.y = int16_t(loom.centery);
  job->pos.z = int16_t(loom.z);
  job->material_category = material_category;
  if (dyed_only) job->item_category = WEAVE_DYED_ONLY;
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, loom.id);
  loom.add_job(job, false);
  make_item_requirements(*job);
}

void update_loom(building_workshopst &loom)
{
  if (season_count % 100 != 40) return;
  if (!building_has_job_of_type(loom, SHOP_JOB_COLLECT_WEBS) && standingorder_collect_web) {
    item_match_criteriast webs;
    webs.item_type = ITEM_TYPE_THREAD;
    webs.flags1 = SEARCH_UNDISTURBED;
    webs.candidates = item_type_list_number(ITEM_TYPE_THREAD);
    if (find_for_shop(loom, webs)) make_shop_job(loom, SHOP_JOB_COLLECT_WEBS);
  }
  if (building_has_job_of_type(loom, SHOP_JOB_WEAVE) || !standingorder_loom) return;
  const bool dyed_only = standingorder_loom == LOOM_DYED_THREAD_ONLY;
  const struct {
    uint32_t search_bit, material_category;
  } kinds[] = {{SEARCH_SILK, JOB_MATERIAL_SILK}, {SEARCH_PLANT, JOB_MATERIAL_PLANT}, {SEARCH_YARN, JOB_MATERIAL_YARN}};
  for (const auto &kind : kinds) {
    item_match_criteriast thread;
    thread.item_type = ITEM_TYPE_THREAD;
    thread.flags1 = SEARCH_COLLECTED;
    thread.flags2 = kind.search_bit | (dyed_only ? SEARCH_DYED : 0);
    thread.use_flags2 = true;
    thread.min_dimension = WEAVING_THREAD_AMOUNT;
    thread.candidates = item_type_list_number(ITEM_TYPE_THREAD);
    if (find_for_shop(loom, thread)) make_weaving_job(loom, kind.material_category, dyed_only);
  }
}

}  // namespace

void building_workshopst::update_tick()
{
  int32_t reaction_list = -1;
  if (workshop_type == WORKSHOP_TANNER) reaction_list = BUILDING_LIST_WORKSHOP_TANNER;
  else if (workshop_type == WORKSHOP_KITCHEN) reaction_list = BUILDING_LIST_WORKSHOP_KITCHEN;
  else if (workshop_type == WORKSHOP_CUSTOM) reaction_list = BUILDING_LIST_WORKSHOP_CUSTOM;
  else if (workshop_type != WORKSHOP_FARMER && workshop_type != WORKSHOP_BUTCHER &&
           workshop_type != WORKSHOP_FISHERY && workshop_type != WORKSHOP_LOOM)
    return;
  if (!workshop_at_work(*this)) return;
  if (reaction_list != -1) start_automatic_reactions(*this, reaction_list);
  else if (workshop_type == WORKSHOP_FARMER) update_farmer(*this);
  else if (workshop_type == WORKSHOP_FISHERY) update_fishery(*this);
  else if (workshop_type == WORKSHOP_BUTCHER) update_butcher(*this);
  else update_loom(*this);
}
