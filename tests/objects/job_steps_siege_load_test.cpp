// Loading siege engines and weapon traps: the ammunition search, the walk
// with the item, the bolt gathering near other bolts, the unloading into a
// bolt thrower and the fire job that follows.

#include <gtest/gtest.h>

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_siege.h"
#include "support/job_worker.h"
#include "units/unit_records.h"

namespace {

// Tests two loading steps: one brings a single piece of ammunition of a named class to a site, the
// other gathers bolts and puts them into a bolt thrower. A test makes the engine first, then
// take() gives a worker at (10, 10) a job tied to it, and lay() puts ammunition on the ground. The
// job's item links carry the state from call to call: a piece is claimed, fetched, and in the bolt
// thrower's case unlinked once loaded. The retry delay and the timer are set by hand to skip
// searches and waits.
class siege_load : public job_worker_test {
protected:
  building_siegeenginest *engine = nullptr;
  itemdefst *bolt_def = nullptr, *other_ammo_def = nullptr, *ballista_def = nullptr;
  int32_t next_id = 500;

  siege_load()
  {
    make_map(3, 3, 1, TILETYPE_SOIL_FLOOR_1);
    for (map_blockst *b : world.map_blocks)
      for (auto &row : b->walk_group)
        for (uint32_t &g : row) g = 1;
    // The walk groups were filled in by hand just above; marking them as up to date keeps a
    // rebuild from replacing them.
    world.walk_groups_dirty = false;
    itemdef_handlerst &defs = world.raws.itemdefs;
    bolt_def = defs.create(ITEMDEF_TYPE_AMMO);
    // The class name is what a loading job asks for through its reaction_name, so the spelling
    // must match the one the tests put there.
    static_cast<itemdef_ammost *>(bolt_def)->iclass = "BOLT";
    other_ammo_def = defs.create(ITEMDEF_TYPE_AMMO);
    static_cast<itemdef_ammost *>(other_ammo_def)->iclass = "ARROW";
    ballista_def = defs.create(ITEMDEF_TYPE_SIEGEAMMO);
    static_cast<itemdef_siegeammost *>(ballista_def)->iclass = "BALLISTA";
  }
  ~siege_load() override
  {
    if (engine) {
      for (building_itemst *entry : engine->contained_items) delete entry;
      engine->contained_items.clear();
    }
    worker.current_job = nullptr;
    world.job_handler.clear();
    for (itemst *item : world.items.all_items) item->general_refs.clear();
    world.raws.itemdefs.clear();
  }
  building_siegeenginest &make_engine(int16_t kind, int8_t action)
  {
    engine = static_cast<building_siegeenginest *>(building_handlerst_create_building(BUILDING_TYPE_SIEGEENGINE));
    engine->engine_type = kind;
    // Byte 2 holds the engine's action. It decides whether a fire job follows once the loading is
    // done.
    engine->engine_bytes[2] = action;
    engine->x1 = engine->x2 = engine->centerx = 20;
    engine->y1 = engine->y2 = engine->centery = 20;
    engine->z = 0;
    engine->set_stage(engine->get_stage_count());
    return *engine;
  }
  template <class T>
  T &lay(itemdefst *def, int16_t x, int16_t y, int32_t stack = 1)
  {
    auto *item = new T(true);
    item->id = next_id++;
    item->subtype_def = def;
    item->stack_size = stack;
    item->move_to_ground(x, y, 0);
    world.items.all_items.push_back(item);
    world.items.play_items.push_back(item);
    return *item;
  }
  itemst &bolt(int16_t x, int16_t y, int32_t stack = 1) { return lay<item_ammost>(bolt_def, x, y, stack); }
  // The engine must exist before this is called. The job is tied to it both ways, by a reference
  // on the job and by an entry in the engine's own job list.
  void take(int16_t type)
  {
    set_up_worker(10, 10, 0, type);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, engine->id);
    engine->add_job(job, false);
    set_grasps(2);
  }
  itemst *hauled() const { return worker.get_hauled_item(); }
  int32_t role_count(int32_t role) const
  {
    int32_t n = 0;
    for (const job_item_linkst *link : job->items) n += link->role == role;
    return n;
  }
};

// The bolt at x 11 is nearest to the worker at x 10 but is ordinary ammunition, so the choice
// falls between x 12 and x 14, although the farther piece was laid first. Asking for CATAPULT
// afterwards finds no piece of that class, and the job ends.
TEST_F(siege_load, ABallistaLoadTakesTheNearestPieceOfItsClassOrEnds)
{
  make_engine(SIEGE_ENGINE_BALLISTA, SIEGE_ACTION_FIRE);
  take(136);
  job->reaction_name = "BALLISTA";
  lay<item_siegeammost>(ballista_def, 14, 10);
  itemst &nearer = lay<item_siegeammost>(ballista_def, 12, 10);
  lay<item_ammost>(bolt_def, 11, 10);  // ordinary ammunition: not for a ballista
  job_step_load_item(worker, nullptr);
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, &nearer);
  EXPECT_EQ(job->items[0]->role, 1);

  set_up_worker(10, 10, 0, 136);
  job->reaction_name = "CATAPULT";
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, engine->id);
  job_step_load_item(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "no ammunition of the class";
}

// The calls claim the bolt, put down the foreign piece and walk to x 12, pick the bolt up and
// clear the goal, then walk to the job's own position at x 21. The goal set by hand at the end
// shows that a walk under way is not redirected.
TEST_F(siege_load, TheLoaderFetchesTheItemThenCarriesItToTheSite)
{
  make_engine(SIEGE_ENGINE_BALLISTA, SIEGE_ACTION_FIRE);
  take(143);
  job->reaction_name = "BOLT";
  job->pos.x = 21, job->pos.y = 20, job->pos.z = 0;
  itemst &piece = bolt(12, 10);
  itemst &foreign = lay<item_ammost>(other_ammo_def, 10, 10);
  foreign.remove_all_refs(2);
  worker.add_inventory_item(&foreign, 0, -1, -1, true);
  job_step_load_item(worker, nullptr);  // claims
  job_step_load_item(worker, nullptr);
  EXPECT_NE(hauled(), &foreign) << "what the job does not want is put down first";
  EXPECT_EQ(worker.path_goal.x, 12);
  EXPECT_EQ(worker.path_goal_kind, 98);
  worker.pos.x = 12;
  job_step_load_item(worker, nullptr);
  EXPECT_EQ(hauled(), &piece);
  EXPECT_EQ(worker.path_goal.x, -30000);
  job_step_load_item(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 21);
  EXPECT_EQ(worker.path_goal_kind, 99);
  worker.set_path_goal(3, 3, 0, 17);
  job_step_load_item(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 3) << "a goal already set stands";
}

// The reach is measured from the claimed bolts: 32 - 11 = 21, one too many. The first call both
// claims and sets the goal; the second finds nothing more and sets the pause.
TEST_F(siege_load, ABoltIsClaimedOnlyWithin20OfTheBoltsAlreadyClaimed)
{
  make_engine(SIEGE_ENGINE_BOLT_THROWER, SIEGE_ACTION_FIRE);
  take(246);
  itemst &first = bolt(11, 10);
  bolt(32, 10);  // 21 from the first
  job_step_load_bolt_thrower(worker, nullptr);
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, &first);
  EXPECT_EQ(job->items[0]->role, 7);
  EXPECT_EQ(worker.path_goal.x, 11);
  job_step_load_bolt_thrower(worker, nullptr);
  EXPECT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->retry_delay, 100) << "nothing found: the search pauses";
}

TEST_F(siege_load, EveryClaimedBoltOnTheTileIsPickedUpAtOnce)
{
  make_engine(SIEGE_ENGINE_BOLT_THROWER, SIEGE_ACTION_FIRE);
  take(246);
  itemst &a = bolt(10, 10, 30);
  itemst &b = bolt(10, 10, 30);
  job->add_item(&a, 7, -1, -1);
  job->add_item(&b, 7, -1, -1);
  // A delay still running holds back the search, so the step works only with the bolts already
  // claimed.
  job->retry_delay = 50;
  job_step_load_bolt_thrower(worker, nullptr);
  int32_t held = 0;
  for (const unit_inventory_itemst *entry : worker.inventory) held += entry->mode == 0;
  EXPECT_EQ(held, 2);
  EXPECT_EQ(role_count(7), 2);
}

// The worker stands beside the engine at (20, 20) with both bolts in hand. A timer of 0 lets one
// bolt go in per call, and the timer then restarts at 10. Once both are in, the third call ends
// the loading and gives the same worker job 247 on the same engine.
TEST_F(siege_load, BoltsGoInOneAtATimeThenAnEngineSetToFireGetsItsOperator)
{
  make_engine(SIEGE_ENGINE_BOLT_THROWER, SIEGE_ACTION_FIRE);
  take(246);
  worker.pos.x = 21, worker.pos.y = 20;
  itemst &a = bolt(21, 20, 40);
  itemst &b = bolt(21, 20, 40);
  for (itemst *bolt_item : {&a, &b}) {
    job->add_item(bolt_item, 7, -1, -1);
    bolt_item->remove_all_refs(2);
    worker.add_inventory_item(bolt_item, 0, -1, -1, true);
  }
  job->retry_delay = 50;
  job->completion_timer = 0;
  job_step_load_bolt_thrower(worker, nullptr);
  ASSERT_EQ(engine->contained_items.size(), 1u);
  EXPECT_EQ(job->completion_timer, 10);
  EXPECT_EQ(role_count(7), 1) << "a loaded bolt is fetched and counted no more";
  job->completion_timer = 0;
  job_step_load_bolt_thrower(worker, nullptr);
  EXPECT_EQ(engine->contained_items.size(), 2u);
  ASSERT_EQ(worker.current_job, job) << "the step ends after each bolt";
  job->completion_timer = 0;
  job_step_load_bolt_thrower(worker, nullptr);
  ASSERT_NE(worker.current_job, nullptr);
  EXPECT_EQ(worker.current_job->job_type, 247);
  EXPECT_EQ(worker.current_job->get_ref_building(GENERAL_REF_BUILDING_HOLDER), engine);
}

// The same state as the last call of the test above, with no bolts left to load, but the engine's
// action differs, so the job ends without a successor.
TEST_F(siege_load, AKeepLoadedBoltThrowerGetsNoFireJob)
{
  make_engine(SIEGE_ENGINE_BOLT_THROWER, SIEGE_ACTION_KEEP_LOADED);
  take(246);
  worker.pos.x = 21, worker.pos.y = 20;
  job->retry_delay = 50;
  job->completion_timer = 0;
  job_step_load_bolt_thrower(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(siege_load, ABoltThrowerJobOnAnotherEngineEnds)
{
  make_engine(SIEGE_ENGINE_CATAPULT, SIEGE_ACTION_FIRE);
  take(246);
  job_step_load_bolt_thrower(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace
