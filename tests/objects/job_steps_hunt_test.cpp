// Hunting and catching small creatures: which vermin can be trapped or
// hunted, the catch underfoot, eating, the trap fetch and the kill's way to
// the butcher.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "core/game_mode.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_steps_hunt.h"
#include "support/job_worker.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tile_flags.h"
#include "world/vermin.h"

namespace {

// Trapping, eating, carrying a kill and fishing are tested on a small floor, with one stub item
// that serves as trap and also as the kill. Each test sets up a worker with a job type, places
// vermin or buildings, calls the matching step and reads the outcome from the path goal, the job
// and the world lists. A second fixture, further down, tests hunting with a bow and when the
// hunter hides. The items are members of the fixtures while the world and the worker hold plain
// pointers to them, so each fixture unlinks them before it is destroyed.
struct trap_for_test : itemst_for_test {
  int16_t get_type() const override { return ITEM_TYPE_ANIMALTRAP; }
};

// Holds one creature for each kind of vermin the rules tell apart, and the trap. The trap is in no
// world list at first; tests add it to the ones their step searches.
class hunting : public job_worker_test {
protected:
  // The values double as race indexes: the constructor adds the creatures in this order, so NOMEAT
  // is race 3.
  enum { PLAIN, SOIL, MICRO, NOMEAT };
  trap_for_test trap;

  hunting()
  {
    make_walkable_floor();
    world.walk_groups_dirty = false;
    for (int kind = PLAIN; kind <= NOMEAT; ++kind) {
      auto *creature = new creature_rawst();
      creature->flags.resize(17 * 8);
      auto *caste = new caste_rawst();
      caste->caste_flags.resize(23 * 8);
      // The soil mark belongs to the creature, the other two to its caste, so the checks have to
      // look at both.
      if (kind == SOIL) creature->flags.set_flag(CREATURE_RAW_FLAG_VERMIN_SOIL);
      if (kind == MICRO) caste->caste_flags.set_flag(CASTE_RAW_FLAG_VERMIN_MICRO);
      if (kind == NOMEAT) caste->caste_flags.set_flag(CASTE_RAW_FLAG_NOMEAT);
      creature->caste.push_back(caste);
      world.raws.creatures.creatures.push_back(creature);
    }
    trap.id = 40;
  }
  ~hunting() override
  {
    // The trap goes before the base fixture lets go of the worker's things.
    while (!worker.inventory.empty()) worker.remove_inventory_item(0);
    worker.current_job = nullptr;
    world.job_handler.clear();
    // Does nothing when a test never listed the trap, so it fits them all.
    world.items.all_items.erase(std::remove(world.items.all_items.begin(), world.items.all_items.end(), &trap),
                                world.items.all_items.end());
    trap.general_refs.clear();
    world.raws.creatures.clear_creatures();
  }
  verminst &vermin(int kind, int16_t x, int16_t y)
  {
    auto *v = new verminst();
    v->race = int16_t(kind), v->caste = 0;
    v->x = x, v->y = y, v->z = 0;
    world.vermin.push_back(v);
    return *v;
  }
  // Call set_up_worker first, since this writes to its job. The trap has to be both on the job and
  // in the worker's inventory to count as fetched.
  void hold_trap()
  {
    job->add_item(&trap, 0, -1, -1);
    trap.remove_all_refs(2);
    worker.add_inventory_item(&trap, 0, -1, -1, true);
  }
};

// The two checks differ only for NOMEAT: a creature without meat can be put in a trap but is not
// worth eating.
TEST_F(hunting, SoilAndMicroVerminCanBeNeitherTrappedNorHuntedAndNoMeatOnlyTrapped)
{
  struct {
    int kind;
    bool trapped, hunted;
  } cases[] = {{PLAIN, true, true}, {SOIL, false, false}, {MICRO, false, false}, {NOMEAT, true, false}};
  for (const auto &c : cases) {
    verminst v;
    v.race = int16_t(c.kind), v.caste = 0;
    EXPECT_EQ(vermin_can_be_caught(v.race, v.caste), c.trapped) << c.kind;
    EXPECT_EQ(vermin_is_huntable(v), c.hunted) << c.kind;
  }
}

TEST_F(hunting, ATrapperOnATileWithCatchableVerminCatchesItAtOnce)
{
  set_up_worker(5, 5, 0, 33);
  set_grasps(2);
  world.items.all_items.push_back(&trap);
  // The soil dweller is listed first on the same tile, so taking simply the first vermin found
  // there would fail the test.
  vermin(SOIL, 5, 5);
  vermin(PLAIN, 5, 5);
  hold_trap();
  job_catch_live_land_animal(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "caught and finished";
  ASSERT_EQ(world.vermin.size(), 1u);
  EXPECT_EQ(world.vermin[0]->race, SOIL) << "the soil dweller stays";
  EXPECT_TRUE(trap.has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM));
}

// From (2,2) the micro vermin is one tile off, the one without meat four and the plain one seven.
// The first cannot be caught, so x = 6 wins, although the plain one comes earlier in the list.
TEST_F(hunting, ATrapperWalksToTheNearestCatchableVerminWithin20)
{
  set_up_worker(2, 2, 0, 33);
  set_grasps(2);
  world.items.all_items.push_back(&trap);
  hold_trap();
  vermin(MICRO, 3, 2);
  vermin(PLAIN, 9, 2);
  vermin(NOMEAT, 6, 2);
  job_catch_live_land_animal(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 6) << "no meat is no bar to a trap";
  EXPECT_EQ(worker.path_goal_kind, 113);
  // While the trapper walks, the target shows only in its path goal; the job's own position stays
  // unset.
  EXPECT_EQ(job->pos.x, -30000);
}

TEST_F(hunting, ATrapJobFindsAnEmptyTrapOrEnds)
{
  set_up_worker(2, 2, 0, 33);
  // Even a repeating job ends when there is no trap to be found.
  job->flags |= JOB_FLAG_REPEAT;
  job_catch_live_land_animal(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "no trap";
  set_up_worker(2, 2, 0, 33);
  trap.move_to_ground(8, 8, 0);
  world.items.play_items.push_back(&trap);
  // Finding and fetching take a call each: this one only attaches the trap to the job, the next
  // sets the goal to (8,8).
  job_catch_live_land_animal(worker, nullptr);
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, &trap);
  job_catch_live_land_animal(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 8);
  EXPECT_EQ(worker.path_goal_kind, 112);
}

// The creature without meat is left alone and the job stays open. The plain one is eaten, which
// takes hunger from 80000 to 50000, not to zero, and leaves the other vermin in the world.
TEST_F(hunting, AHungryUnitEatsHuntableVerminUnderfoot)
{
  set_up_worker(5, 5, 0, 27);
  worker.hunger_timer = 80000;
  vermin(NOMEAT, 5, 5);
  job_hunt_small_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, job) << "nothing to eat in a creature without meat";
  EXPECT_EQ(world.vermin.size(), 1u);
  vermin(PLAIN, 5, 5);
  job_hunt_small_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(worker.hunger_timer, 50000);
  EXPECT_EQ(world.vermin.size(), 1u);
}

// The nearest vermin, one tile off, has no meat, so the hunter goes for the plain one five tiles
// away.
TEST_F(hunting, AHunterOfVerminWalksToTheNearestHuntable)
{
  set_up_worker(2, 2, 0, 27);
  vermin(NOMEAT, 3, 2);
  vermin(PLAIN, 7, 2);
  job_hunt_small_creature(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 7);
  EXPECT_EQ(worker.path_goal_kind, 116);
}

TEST_F(hunting, AKillGoesIntoTheNearestButchersShop)
{
  auto *shop = building_handlerst_create_building(BUILDING_TYPE_WORKSHOP);
  shop->set_subtype(10);
  // Sets the workshop to its last stage, so that it counts as finished.
  shop->set_stage(shop->get_stage_count());
  // The shop covers 3 by 3 tiles, and the kill is brought to its centre at (10,10).
  shop->x1 = 9, shop->x2 = 11, shop->centerx = 10;
  shop->y1 = 9, shop->y2 = 11, shop->centery = 10;
  shop->z = 0;
  world.building_handler.lists[BUILDING_LIST_WORKSHOP_BUTCHER].push_back(shop);
  set_up_worker(2, 2, 0, 35);
  set_grasps(2);
  world.items.all_items.push_back(&trap);  // stands for the kill
  hold_trap();
  job->items[0]->role = 2;
  job_return_kill(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 10);
  EXPECT_EQ(worker.path_goal_kind, 103);
  worker.pos.x = 10, worker.pos.y = 10;
  job_return_kill(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  ASSERT_EQ(shop->contained_items.size(), 1u);
  EXPECT_EQ(shop->contained_items[0]->item, &trap);
  // The entry points at the trap, a member of the fixture, so only the entry is deleted. The
  // fixture's destructor does not touch this building list, so the test empties it.
  for (building_itemst *entry : shop->contained_items) delete entry;
  shop->contained_items.clear();
  world.building_handler.lists[BUILDING_LIST_WORKSHOP_BUTCHER].clear();
}


// A fisher holding its trap waits while no fishing zone offers a spot, then
// walks to the zone tile beside deep water and fishes there until the water
// is gone.
TEST_F(hunting, AFisherWaitsForASpotBesideWaterWalksThereAndGivesUpWhenTheWaterGoes)
{
  set_up_worker(3, 3, 0, 34);
  world.items.all_items.push_back(&trap);
  hold_trap();
  job->pos.x = -30000;
  job_catch_live_fish(worker, nullptr);
  ASSERT_EQ(worker.current_job, job) << "no zone: it waits";
  EXPECT_EQ(job->pos.x, -30000);

  // The depth sits in the lowest bits of the designation, so or-ing in 3 on a dry tile gives a
  // depth of three; clearing DESIG_LIQUID_DEPTH later dries it again.
  designation(8, 3, 0) |= 3;  // water three deep east of the zone
  auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
  zone->set_zone_type(85);
  zone->zone_flags |= CIVZONE_FLAG_ACTIVE;
  zone->z = 0;
  // The zone is the row x = 5 to 7 at y = 3. The water is at x = 8, so only x = 7 touches it.
  zone->x1 = 5, zone->x2 = 7, zone->y1 = 3, zone->y2 = 3;
  zone->room.x = 5, zone->room.y = 3, zone->room.width = 3, zone->room.height = 1;
  // One byte for each tile of the 3 by 1 room; with all three set, no tile is left out of the
  // zone.
  zone->room.extents = new uint8_t[3]{1, 1, 1};
  world.building_handler.lists[BUILDING_LIST_ZONE_TYPE_0 + 85].push_back(zone);
  job_catch_live_fish(worker, nullptr);
  EXPECT_EQ(job->pos.x, 7) << "the only zone tile beside the water";
  EXPECT_EQ(worker.path_goal.x, 7);
  EXPECT_EQ(worker.path_goal_kind, 120);

  worker.pos.x = 7;
  job_catch_live_fish(worker, nullptr);
  EXPECT_GT(job->completion_timer, 0) << "the work began on the spot";
  designation(8, 3, 0) &= ~DESIG_LIQUID_DEPTH;
  // The spot is checked again while the work is running, so losing the water ends the job even
  // with time left on the timer.
  job_catch_live_fish(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "the water went: the spot is no longer fit";
}
}  // namespace

namespace {

// A hunter with a bow: what it needs before it sets out, and when it
// sneaks.
class stalking : public job_worker_test {
protected:
  // Read before the constructor body changes the mode; the destructor puts it back for later
  // tests.
  int16_t saved_gamemode = gamemode;
  itemdef_weaponst bow_def;
  itemdef_ammost arrow_def;
  item_weaponst bow{true};
  item_ammost arrow{true};
  unitst watcher;

  stalking()
  {
    gamemode = GAMEMODE_KEEPSTEAD;
    make_walkable_floor();
    world.walk_groups_dirty = false;
    set_up_worker(3, 3, 0, 26);
    worker.flags1 |= UNIT_FLAGS1_TAME;
    job->pos.x = 12, job->pos.y = 12, job->pos.z = 0;
    bow_def.range_skill = SKILL_BOW;
    // The bow's ammo_token and the arrow's class hold the same text, which is what matches the
    // arrow to the bow.
    bow_def.ammo_token = "ARROW";
    bow_def.ammo_hold = ITEMDEF_AMMO_HOLD_NOCKED;
    arrow_def.iclass = "ARROW";
    bow.id = 60, bow.subtype_def = &bow_def;
    arrow.id = 61, arrow.subtype_def = &arrow_def;
    watcher.id = 9;
  }
  // Deletes the inventory entries only, as the bow and arrow are members, and empties the list so
  // that the base fixture finds nothing left to drop.
  ~stalking() override
  {
    for (unit_inventory_itemst *e : worker.inventory) delete e;
    worker.inventory.clear();
    std::erase(world.units_active, &watcher);
    gamemode = saved_gamemode;
  }
  // Builds the entry directly instead of calling add_inventory_item, so nothing but the worker's
  // inventory points at the item.
  void carry(itemst &item, int16_t mode)
  {
    auto *e = new unit_inventory_itemst();
    e->item = &item;
    e->mode = mode;
    worker.inventory.push_back(e);
  }
  void arm()
  {
    carry(bow, INVENTORY_WEAPON);
    // One past INVENTORY_HAULED, so the arrow is carried along but is not a hauled load.
    carry(arrow, INVENTORY_HAULED + 1);
  }
};

TEST_F(stalking, AHunterWithoutABowOrWithoutArrowsGivesUp)
{
  job_hunt(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "no weapon";
  // Gives the same job back for the second half, where the bow is there and only ammunition is
  // missing.
  worker.current_job = job;
  carry(bow, INVENTORY_WEAPON);
  job_hunt(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "no ammunition";
  // The worker gives up before it starts to sneak, so neither try leaves it hidden.
  EXPECT_FALSE(worker.flags1 & UNIT_FLAGS1_HIDDEN);
}

// The watcher counts as having noticed the hunter when its opponent is the hunter, unless it is a
// ghost. Hidden or not, the hunter keeps the same goal.
TEST_F(stalking, AnArmedHunterSneaksTowardTheHuntUnlessUndergroundOrNoticed)
{
  struct {
    const char *where;
    bool underground, fought_by_watcher, ghost_watcher;
    bool sneaks;
  } cases[] = {
      {"open ground, unnoticed", false, false, false, true},
      {"below ground", true, false, false, false},
      {"a creature fights it", false, true, false, false},
      {"only a ghost fights it", false, true, true, true},
  };
  arm();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.where);
    // Hidden is set beforehand, so the cases that expect no sneaking show that the step clears it.
    // The check after the loop covers the other direction.
    worker.flags1 |= UNIT_FLAGS1_HIDDEN;
    map_clear_designation_bits(world, 3, 3, 0, DESIG_SUBTERRANEAN);
    if (c.underground) set_designation_flags(world, 3, 3, 0, DESIG_SUBTERRANEAN);
    // Taken out before it is added again, or the watcher would be listed once more with each pass.
    std::erase(world.units_active, &watcher);
    watcher.opponent = c.fought_by_watcher ? &worker : nullptr;
    watcher.flags3 = c.ghost_watcher ? uint32_t(UNIT_FLAGS3_GHOST) : 0u;
    world.units_active.push_back(&watcher);
    job_hunt(worker, nullptr);
    ASSERT_EQ(worker.current_job, job);
    EXPECT_EQ(bool(worker.flags1 & UNIT_FLAGS1_HIDDEN), c.sneaks);
    EXPECT_EQ(worker.path_goal.x, 12);
    EXPECT_EQ(worker.path_goal_kind, PATH_GOAL_SEEK_HUNTING_TARGET);
  }
  watcher.opponent = nullptr;
  worker.flags1 &= ~UNIT_FLAGS1_HIDDEN;
  job_hunt(worker, nullptr);
  EXPECT_TRUE(worker.flags1 & UNIT_FLAGS1_HIDDEN) << "a hunter not yet hiding starts to";
}

}  // namespace
