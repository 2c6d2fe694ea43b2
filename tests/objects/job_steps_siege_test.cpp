// The siege engines' fire steps: what is aimed at (range, angle, ties,
// facing, practice), the operator's post, the shot, the empty engine and the
// bolt thrower's turning.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_siege.h"
#include "support/job_worker.h"
#include "units/actions/unit_situation.h"
#include "units/projectile.h"

namespace {

// Stands in for the engine's ammunition. It overrides get_type alone, which is enough for the fire
// steps to recognise it.
struct ammo_for_test : itemst_for_test {
  int16_t get_type() const override { return ITEM_TYPE_AMMO; }
};

// Holds one engine at (30, 30, 1) with its items, the enemies and the list of seen units. A test
// calls make_engine first, because man and aim both use the engine pointer, then places a worker
// and enemies, and calls aim or a fire step. The engine's entries point at items that held owns,
// so the two have to be parted before the members are destroyed.
class siege_fire : public job_worker_test {
protected:
  static constexpr int16_t CX = 30, CY = 30, CZ = 1;
  building_siegeenginest *engine = nullptr;
  std::vector<std::unique_ptr<ammo_for_test>> held;
  std::vector<std::unique_ptr<unitst>> others;
  unit_situationst situation;

  siege_fire()
  {
    // The shots are read off the front of the list: start it empty.
    while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
    make_map(4, 4, 3, TILETYPE_SOIL_FLOOR_1);
    // Every tile gets walk group 1, so no two places on the map differ in their group.
    for (map_blockst *b : world.map_blocks)
      for (auto &row : b->walk_group)
        for (uint32_t &g : row) g = 1;
  }
  ~siege_fire() override
  {
    // The next link is read before the deletion, since delete_projectile takes the link out of the
    // list, as the constructor's loop relies on. The item pointer is cleared first because the
    // ammunition belongs to held.
    for (proj_list_linkst *l = world.proj_list.next; l;) {
      proj_list_linkst *next = l->next;
      if (auto *p = dynamic_cast<proj_itemst *>(l->projectile)) p->item = nullptr;
      delete_projectile(l->projectile);
      l = next;
    }
    // The entries were allocated in make_engine and are freed here; the items they point at stay
    // with held. Clearing the list afterwards leaves no pointer to a freed entry.
    if (engine)
      for (building_itemst *entry : engine->contained_items) delete entry;
    if (engine) engine->contained_items.clear();
    for (auto &item : held) item->general_refs.clear();
  }
  // Byte 0 takes the facing, counted clockwise from 0 for up, so 2 is east; byte 2 takes the
  // action. The items get the ids 100, 101 and so on. Each call replaces the engine pointer, so a
  // test that builds several engines must free the entries of the earlier ones itself.
  building_siegeenginest &make_engine(int16_t kind, int8_t action, int8_t facing, int32_t items)
  {
    engine = static_cast<building_siegeenginest *>(building_handlerst_create_building(BUILDING_TYPE_SIEGEENGINE));
    engine->engine_type = kind;
    engine->engine_bytes[0] = facing;
    engine->engine_bytes[2] = action;
    engine->x1 = engine->x2 = engine->centerx = CX;
    engine->y1 = engine->y2 = engine->centery = CY;
    engine->z = CZ;
    // The last stage, so the engine counts as fully built.
    engine->set_stage(engine->get_stage_count());
    for (int32_t i = 0; i < items; ++i) {
      held.push_back(std::make_unique<ammo_for_test>());
      held.back()->id = 100 + i;
      engine->contained_items.push_back(new building_itemst{held.back().get(), 0});
    }
    return *engine;
  }
  // A worker at (x, y) on the engine's level holding the fire job.
  void man(int16_t job_type, int16_t x, int16_t y)
  {
    // set_up_worker creates the job, so it comes first. The link is then made from both sides: the
    // job names the engine as its holder and the engine lists the job.
    set_up_worker(x, y, CZ, job_type);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, engine->id);
    engine->add_job(job, false);
  }
  unitst &enemy_at(int32_t dx, int32_t dy, int32_t dz)
  {
    others.push_back(std::make_unique<unitst>());
    unitst &u = *others.back();
    u.id = 10 + int32_t(others.size());
    u.pos.x = int16_t(CX + dx), u.pos.y = int16_t(CY + dy), u.pos.z = int16_t(CZ + dz);
    u.flags1 |= UNIT_FLAGS1_INVADER_A;
    // The steps see the first seen_count units. Setting the count back to 0 makes them forget the
    // enemies, while others keeps the units alive.
    situation.seen_units[situation.seen_count++] = &u;
    return u;
  }
  siege_aimst aim() { return find_siege_engine_aim(worker, *engine, &situation); }
  projst *first_projectile() const { return world.proj_list.next ? world.proj_list.next->projectile : nullptr; }
};

// The rows sit on the limits. (24, 7) is exactly 25 away, as 576 + 49 = 625, and still counts. One
// level up at one tile out is exactly 45 degrees and is allowed, while three levels up at about
// 2.2 tiles out is too steep.
TEST_F(siege_fire, AnEnemyCountsUpTo25TilesAwayNeverStraightAboveOrSteeperThan45Degrees)
{
  struct {
    int32_t dx, dy, dz;
    bool target;
  } cases[] = {{25, 0, 0, true}, {26, 0, 0, false}, {0, 0, 1, false}, {1, 0, 1, true},
               {1, 0, -1, true}, {2, 1, 3, false}, {24, 7, 0, true}};
  make_engine(SIEGE_ENGINE_BALLISTA, SIEGE_ACTION_FIRE, 2, 4);
  set_up_worker(CX, CY + 1, CZ, -1);
  for (const auto &c : cases) {
    situation.seen_count = 0;
    unitst &u = enemy_at(c.dx, c.dy, c.dz);
    const siege_aimst a = aim();
    EXPECT_EQ(a.enemy == &u, c.target) << c.dx << "," << c.dy << "," << c.dz;
    EXPECT_EQ(a.has_point, c.target) << c.dx << "," << c.dy << "," << c.dz;
  }
}

// The two eastern enemies are 10 and about 10.05 tiles away (the root of 101). They tie only
// because the comparison drops the fraction; with exact distances the first would win.
TEST_F(siege_fire, OfEquallyNearEnemiesTheLaterInTheListIsAimedAtAndOnlyAlongTheFacing)
{
  make_engine(SIEGE_ENGINE_BALLISTA, SIEGE_ACTION_FIRE, 2, 4);
  set_up_worker(CX, CY + 1, CZ, -1);
  enemy_at(10, 0, 0);
  unitst &later = enemy_at(10, 1, 0);
  enemy_at(0, 5, 0);  // nearer, but south of an engine facing east
  EXPECT_EQ(aim().enemy, &later);
  situation.seen_count = 0;
  enemy_at(0, 5, 0);
  EXPECT_FALSE(aim().has_point);
}

// All four stand due east within range, so neither facing nor distance can rule them out. Each is
// left with a single reason for being passed over, and one check covers them together.
TEST_F(siege_fire, UnitsThatAreLedCagedUnconsciousOrFriendlyAreNotTargets)
{
  make_engine(SIEGE_ENGINE_BALLISTA, SIEGE_ACTION_FIRE, 2, 4);
  set_up_worker(CX, CY + 1, CZ, -1);
  enemy_at(5, 0, 0).led_by_unit_id = 3;
  enemy_at(6, 0, 0).flags1 |= UNIT_FLAGS1_CAGED;
  enemy_at(7, 0, 0).unconscious = 10;
  enemy_at(8, 0, 0).flags1 &= ~UNIT_FLAGS1_INVADER_A;  // a plain resident
  EXPECT_EQ(aim().enemy, nullptr);
}

TEST_F(siege_fire, PracticeFireWithNothingToAimAtShootsAlongTheFacingUnlessTheMapEdgeTurnsIt)
{
  make_engine(SIEGE_ENGINE_CATAPULT, SIEGE_ACTION_PRACTICE, 2, 4);
  set_up_worker(CX - 1, CY, CZ, -1);
  siege_aimst a = aim();
  ASSERT_TRUE(a.has_point);
  // The practice point lies 25 tiles along the facing, 30 + 25 = 55.
  EXPECT_EQ(a.x, CX + 25);
  EXPECT_EQ(a.y, CY);
  EXPECT_FALSE(a.practice);
  // From x = 0, 25 tiles up and left would end at x = -25. Clamped to 0, the point lies straight
  // up, which is direction 0 and no longer the facing 7, so there is no aim.
  engine->centerx = engine->x1 = engine->x2 = 0;
  engine->engine_bytes[0] = 7;  // up and to the left: clamped straight up
  EXPECT_FALSE(aim().has_point);
  engine->engine_bytes[2] = SIEGE_ACTION_FIRE;
  engine->engine_bytes[0] = 2;
  EXPECT_FALSE(aim().has_point) << "the open field is only for practice";
}

// The change to a diagonal falls between 2 and 3 tiles sideways for 5 ahead: (2, -5) is still up,
// (3, -5) is up and right. A zero offset also gives 0, so the result alone does not tell it from
// straight up.
TEST_F(siege_fire, TheDirectionOfAnOffset)
{
  struct {
    int32_t dx, dy;
    int8_t direction;
  } cases[] = {{0, -5, 0}, {2, -5, 0}, {3, -5, 1}, {5, 0, 2}, {5, 2, 2}, {5, 3, 3}, {0, 4, 4},
               {-3, 5, 5}, {-5, 1, 6}, {-5, -3, 7}, {0, 0, 0}};
  for (const auto &c : cases) EXPECT_EQ(siege_direction_of(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
}

TEST_F(siege_fire, AnOperatorAwayFromItsPostIsSentThere)
{
  make_engine(SIEGE_ENGINE_BALLISTA, SIEGE_ACTION_FIRE, 0, 4);
  man(138, CX + 5, CY);
  job_step_fire_ballista(worker, &situation);
  EXPECT_EQ(worker.path_goal.x, CX + 1) << "a ballista facing up is worked from its right";
  EXPECT_EQ(worker.path_goal.y, CY);
  EXPECT_EQ(first_projectile(), nullptr);
}

// The operator already stands at its post, opposite the facing, so the first step shoots at once.
// The shot sets byte 3 to 1, and a second step made straight after it adds no projectile.
TEST_F(siege_fire, ACatapultOnPracticeFireShootsItsFourthItemAndReloads)
{
  make_engine(SIEGE_ENGINE_CATAPULT, SIEGE_ACTION_PRACTICE, 2, 4);
  man(137, CX - 1, CY);
  job_step_fire_catapult(worker, &situation);
  auto *p = dynamic_cast<proj_itemst *>(first_projectile());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->item, held[3].get());
  EXPECT_EQ(p->cur_pos.x, CX + 1) << "it starts one tile out along the facing";
  EXPECT_EQ(p->target_pos.x, CX + 25);
  EXPECT_EQ(p->max_range, 200);
  EXPECT_EQ(p->low_hit_distance, -1);
  EXPECT_EQ(p->firer, nullptr);
  EXPECT_EQ(p->flags & (PROJ_FLAG_BOUNCING | PROJ_FLAG_HEAVY), PROJ_FLAG_BOUNCING | PROJ_FLAG_HEAVY);
  EXPECT_EQ(p->velocity, 200) << "a weightless item flies at the top speed";
  EXPECT_EQ(engine->engine_bytes[3], 1);
  EXPECT_EQ(worker.current_job, job) << "the fire job goes on";
  job_step_fire_catapult(worker, &situation);
  EXPECT_EQ(world.proj_list.next->next, nullptr) << "no second shot before the reload";
}

// The engine is loaded and an enemy stands in range along the facing, so the action alone holds
// the shot back.
TEST_F(siege_fire, StandReadyBringsTheOperatorButDoesNotShoot)
{
  make_engine(SIEGE_ENGINE_CATAPULT, SIEGE_ACTION_STAND_READY, 2, 4);
  man(137, CX - 1, CY);
  enemy_at(10, 0, 0);
  job_step_fire_catapult(worker, &situation);
  EXPECT_EQ(first_projectile(), nullptr);
  EXPECT_EQ(worker.current_job, job);
}

// Three items count as empty; the shot would take the fourth. One step both ends the fire job and
// gives the load job, so the new job is read from the worker and not from the fixture's job
// pointer.
TEST_F(siege_fire, AnEmptyBallistaEndsTheFireJobAndHandsTheOperatorALoadJob)
{
  make_engine(SIEGE_ENGINE_BALLISTA, SIEGE_ACTION_FIRE, 0, 3);
  man(138, CX + 1, CY);
  job_step_fire_ballista(worker, &situation);
  ASSERT_NE(worker.current_job, nullptr);
  EXPECT_EQ(worker.current_job->job_type, 136);
  EXPECT_EQ(worker.current_job->reaction_name, "BALLISTA");
  EXPECT_EQ(worker.current_job->pos.x, CX + 1);
  EXPECT_EQ(worker.current_job->get_ref_building(GENERAL_REF_BUILDING_HOLDER), engine);
}

TEST_F(siege_fire, AKeepLoadedEngineEndsTheFireJobSilently)
{
  make_engine(SIEGE_ENGINE_CATAPULT, SIEGE_ACTION_KEEP_LOADED, 2, 4);
  man(137, CX - 1, CY);
  job_step_fire_catapult(worker, &situation);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(engine->jobs.empty());
}

TEST_F(siege_fire, AJobWithoutItsEngineEndsWithItsReason)
{
  make_engine(SIEGE_ENGINE_CATAPULT, SIEGE_ACTION_FIRE, 2, 4);
  man(138, CX - 1, CY);  // a ballista's job on a catapult
  job_step_fire_ballista(worker, &situation);
  EXPECT_EQ(worker.current_job, nullptr);
  // Setting the worker up again without man gives a job that has no holder reference.
  set_up_worker(CX - 1, CY, CZ, 137);
  job_step_fire_catapult(worker, &situation);
  EXPECT_EQ(worker.current_job, nullptr) << "no holder building";
}

// The target directions are 4, 1, 2 and 6. From 0 to 6 the shorter way wraps round through 7. When
// the target is directly behind, both ways take four steps and the turn follows the plain numbers:
// 0 goes up to 1 on its way to 4, and 5 goes down to 4 on its way to 1.
TEST_F(siege_fire, ABoltThrowerTurnsOneStepAtATimeTheShorterWay)
{
  struct {
    int8_t facing;
    int32_t dx, dy;
    int8_t after;
  } cases[] = {{0, 0, 10, 1}, {5, 10, -10, 4}, {0, 10, 0, 1}, {0, -10, 0, 7}};
  for (const auto &c : cases) {
    make_engine(SIEGE_ENGINE_BOLT_THROWER, SIEGE_ACTION_STAND_READY, c.facing, 5);
    const int8_t toward = siege_direction_of(c.dx, c.dy);
    // This engine's post lies opposite the target, not opposite the facing. For a target to the
    // west, (6 + 4) & 7 = 2 puts the operator one tile east.
    int32_t px = CX, py = CY;
    siege_step_along(int8_t((toward + 4) & 7), 1, px, py);
    man(247, int16_t(px), int16_t(py));
    situation.seen_count = 0;
    enemy_at(c.dx, c.dy, 0);
    job_step_fire_bolt_thrower(worker, &situation);
    EXPECT_EQ(engine->engine_bytes[0], c.after) << int(c.facing) << " toward " << int(toward);
    EXPECT_EQ(engine->engine_flag, 4);
    job_step_fire_bolt_thrower(worker, &situation);
    EXPECT_EQ(engine->engine_bytes[0], c.after) << "no turn while the turn delay runs";
    EXPECT_EQ(first_projectile(), nullptr);
    // The next pass replaces the engine pointer, and the destructor frees the entries of the last
    // engine only.
    for (building_itemst *entry : engine->contained_items) delete entry;
    engine->contained_items.clear();
    worker.current_job = nullptr;
  }
}

}  // namespace
