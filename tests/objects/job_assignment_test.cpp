// The job assignment pass over a small floor: who is gathered, what a pass
// without workers leaves alone, the 500-worker limit, where a designation
// worker is sent, and that passing over workers by place hands out what
// scoring every worker does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/labors.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/occupation.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_assignment.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr uint16_t FLOOR = 43;

struct job_assignment : local_map_test {
  std::vector<std::unique_ptr<unitst>> units;

  job_assignment()
  {
    make_map(1, 1, 1, FLOOR);
    world.walk_groups_dirty = true;
  }
  ~job_assignment() override
  {
    world.units_active.clear();
    for (auto &u : units) u->current_job = nullptr;
    world.job_handler.clear();
    world.job_handler.postings.clear();
  }
  unitst &add_worker(int16_t x, int16_t y)
  {
    units.push_back(std::make_unique<unitst>());
    unitst &u = *units.back();
    u.id = (int32_t)units.size();
    u.pos.x = x, u.pos.y = y, u.pos.z = 0;
    u.flags1 |= UNIT_FLAGS1_TAME;  // counted with the player's civilisation
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.labors[LABOR_HERBALIST] = 1;  // the gathering jobs' labor
    world.units_active.push_back(&u);
    return u;
  }
  jobst *post_gathering(int16_t x, int16_t y)
  {
    jobst *job = new_job();
    job->job_type = 12;  // Gather plants: worked from its own tile
    job->pos.x = x, job->pos.y = y, job->pos.z = 0;
    assign_job_slot(world.job_handler, job);
    return job;
  }
};

TEST_F(job_assignment, APassWithoutWorkersChangesNothing)
{
  unitst &dead = add_worker(2, 2);
  dead.flags1 |= UNIT_FLAGS1_INACTIVE;
  unitst &moody = add_worker(3, 2);
  moody.mood = 2;
  unitst &unable = add_worker(4, 2);
  unable.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  EXPECT_FALSE(unit_is_job_candidate(dead));
  EXPECT_FALSE(unit_is_job_candidate(moody));
  EXPECT_FALSE(unit_is_job_candidate(unable));
  jobst *job = post_gathering(5, 5);
  world.job_handler.postings[0].applicant_count = 7;
  handle_job_applications(world);
  EXPECT_EQ(world.job_handler.postings[0].applicant_count, 7);
  EXPECT_EQ(job->posting_index, 0);
  for (auto &u : units) EXPECT_EQ(u->current_job, nullptr);
}

TEST_F(job_assignment, OnlyTheFirstFiveHundredWorkersGetWork)
{
  for (int i = 0; i < 600; ++i) add_worker((int16_t)(i % 16), (int16_t)((i / 16) % 16));
  for (int i = 0; i < 600; ++i) post_gathering((int16_t)(i % 16), (int16_t)((i / 16) % 16));
  handle_job_applications(world);
  int working = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    if (!units[i]->current_job) continue;
    ++working;
    EXPECT_LT(i, 500u) << "worker " << i << " was not gathered";
  }
  EXPECT_GT(working, 0);
  EXPECT_LE(working, 500);
}

TEST_F(job_assignment, ADesignationWorkerIsSentToTheAccessTileAndTheJobLeavesThePostings)
{
  unitst &worker = add_worker(1, 1);
  ASSERT_TRUE(unit_is_job_candidate(worker));
  ASSERT_TRUE(can_stand_at(world, 9, 4, 0, false, 0));
  ASSERT_EQ(get_walk_group(world, 9, 4, 0), get_walk_group(world, 1, 1, 0));
  // Without the labor of digging, a dig gets no application.
  jobst *dig = post_gathering(5, 5);
  dig->job_type = 5;
  handle_job_applications(world);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(dig->posting_index, 0);
  world.job_handler.remove_job(dig);
  jobst *job = post_gathering(9, 4);
  handle_job_applications(world);
  ASSERT_EQ(worker.current_job, job);
  EXPECT_EQ(job->posting_index, -1);
  EXPECT_TRUE(world.job_handler.postings[0].flags & JOB_POSTING_FREE);
  EXPECT_EQ(worker.path_goal.x, 9);
  EXPECT_EQ(worker.path_goal.y, 4);
  EXPECT_EQ(worker.path_goal_kind, PATH_GOAL_GATHER_PLANT);
  // A worker already holding work is passed by for a job without top priority.
  jobst *second = post_gathering(3, 3);
  handle_job_applications(world);
  EXPECT_EQ(worker.current_job, job);
  EXPECT_EQ(second->posting_index, 0);
}

// A pick for the digging tests: a weapon whose skill is mining.
struct held_pickst : itemst {
  int16_t subtype = 0;
  int16_t get_type() const override { return ITEM_TYPE_WEAPON; }
  int16_t get_subtype() const override { return subtype; }
  void get_display_name(std::string &out, uint8_t) const override { out += "pick"; }
};

TEST_F(job_assignment, ADigGoesOnlyToAMinerWithAPickInHand)
{
  const int16_t pick_def = (int16_t)world.raws.itemdefs.weapons.size();
  auto *def = new itemdef_weaponst();
  def->melee_skill = SKILL_MINING;
  world.raws.itemdefs.weapons.push_back(def);
  held_pickst pick;
  pick.subtype = pick_def;

  unitst &bare = add_worker(2, 2);
  unitst &miner = add_worker(12, 12);
  for (unitst *u : {&bare, &miner}) u->labors[LABOR_MINE] = 1;
  auto *entry = new unit_inventory_itemst();
  entry->item = &pick;
  entry->mode = INVENTORY_WEAPON;
  miner.inventory.push_back(entry);
  jobst *dig = post_gathering(3, 3);
  dig->job_type = 5;
  world.map_blocks[0]->tiletype[3][3] = TILETYPE_LAYER_ROUGH_WALL;
  world.walk_groups_dirty = true;
  handle_job_applications(world);
  EXPECT_EQ(bare.current_job, nullptr) << "nearer, but with no pick";
  EXPECT_EQ(miner.current_job, dig);

  miner.current_job = nullptr;
  miner.inventory.clear();
  delete entry;
  delete world.raws.itemdefs.weapons.back();
  world.raws.itemdefs.weapons.pop_back();
}

TEST_F(job_assignment, AWorkshopProfileDecidesWhoMayWorkThere)
{
  auto *shop = static_cast<building_workshopst *>(building_handlerst_create_building(BUILDING_TYPE_WORKSHOP));
  shop->x1 = shop->x2 = shop->centerx = 8, shop->y1 = shop->y2 = shop->centery = 8, shop->z = 0;
  shop->set_stage(shop->get_stage_count());
  shop->add_to_kind_lists(true);
  unitst &listed = add_worker(2, 2);
  unitst &carpenter = add_worker(9, 9);
  carpenter.labors[LABOR_CARPENTER] = 1;
  listed.flags4 |= 1u << 10;  // works wherever a profile names it
  shop->profile.permitted_workers = {listed.id};
  auto post_chair = [&] {
    jobst *job = new_job();
    job->job_type = 70;  // Make chair: a carpenter's job
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, shop->id);
    assign_job_slot(world.job_handler, job);
    return job;
  };
  jobst *chair = post_chair();
  handle_job_applications(world);
  EXPECT_EQ(listed.current_job, chair) << "named by the profile, no labor needed";
  EXPECT_EQ(carpenter.current_job, nullptr) << "the labor, but not on the list";

  // Without a list the skill range holds: an unskilled carpenter is kept out.
  listed.current_job = nullptr;
  shop->profile.permitted_workers.clear();
  shop->profile.profile_value1 = 5;
  jobst *second = post_chair();
  handle_job_applications(world);
  EXPECT_EQ(carpenter.current_job, nullptr);
  EXPECT_NE(second->posting_index, -1) << "still posted";
  shop->profile.profile_value1 = 0;
  handle_job_applications(world);
  EXPECT_EQ(carpenter.current_job, second);
}

// Care goes to a worker with the care's labor, and an animal's care to an
// animal caretaker.
TEST_F(job_assignment, CareGoesToWorkersWithItsLabor)
{
  unitst &plain = add_worker(2, 2);
  unitst &healer = add_worker(9, 9);
  healer.labors[LABOR_DRESSING_WOUNDS] = 1;
  unitst &patient = add_worker(3, 3);
  patient.mood = 1;  // not a worker itself
  world.units_all = {&plain, &healer, &patient};
  jobst *care = new_job();
  care->job_type = 167;  // Dress wound
  care->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
  assign_job_slot(world.job_handler, care);
  handle_job_applications(world);
  EXPECT_EQ(plain.current_job, nullptr);
  EXPECT_EQ(healer.current_job, care);
  healer.current_job = nullptr;
  // A patient that cannot learn is an animal: dressers do not tend it.
  patient.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  jobst *animal = new_job();
  animal->job_type = 167;
  animal->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
  assign_job_slot(world.job_handler, animal);
  handle_job_applications(world);
  EXPECT_EQ(healer.current_job, nullptr);
  plain.labors[LABOR_ANIMALCARE] = 1;
  handle_job_applications(world);
  EXPECT_EQ(plain.current_job, animal);
  world.units_all.clear();
}

// A person lying in a hospital is diagnosed only by the hospital's staff; out
// of it, by anyone with the labor.
TEST_F(job_assignment, InAHospitalOnlyItsStaffTreatAPerson)
{
  world.world_data = new world_datast();
  auto *site = new world_sitest();
  site->id = 5;
  site->buildings.push_back(new abstract_buildingst(ABSTRACT_BUILDING_HOSPITAL));
  site->buildings.back()->id = 0;
  world.world_data->sites.push_back(site);
  auto *ward = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
  ward->zone_flags = CIVZONE_FLAG_ACTIVE;
  ward->site_id = 5, ward->location_id = 0;
  ward->z = 0, ward->room.x = 2, ward->room.y = 2, ward->room.width = 3, ward->room.height = 3;
  ward->room.extents = new uint8_t[9];
  std::fill_n(ward->room.extents, 9, uint8_t(1));
  world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(ward);

  unitst &stranger = add_worker(4, 6);
  unitst &staff = add_worker(12, 12);
  unitst &patient = add_worker(3, 3);
  patient.mood = 1;
  for (unitst *u : {&stranger, &staff}) u->labors[LABOR_DIAGNOSE] = 1;
  occupationst post;
  post.site_id = 5;  // any location of the site
  staff.occupations.push_back(&post);
  world.units_all = {&stranger, &staff, &patient};
  auto diagnose = [&] {
    jobst *job = new_job();
    job->job_type = 165;
    job->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
    assign_job_slot(world.job_handler, job);
    return job;
  };
  jobst *inside = diagnose();
  handle_job_applications(world);
  EXPECT_EQ(stranger.current_job, nullptr) << "nearer, but not on the staff";
  EXPECT_EQ(staff.current_job, inside);

  staff.current_job = nullptr;
  patient.pos.x = 9, patient.pos.y = 9;  // out of the ward
  jobst *outside = diagnose();
  handle_job_applications(world);
  EXPECT_TRUE(stranger.current_job == outside || staff.current_job == outside);
  EXPECT_NE(stranger.current_job == outside, staff.current_job == outside);
  staff.occupations.clear();
  world.units_all.clear();
}

// A cart of a hauling route is pushed by a vehicle hauler; a job whose route
// has no vehicle left is dropped.
TEST_F(job_assignment, AVehicleJobGoesToAHaulerOfVehiclesWhileItsRouteRuns)
{
  auto *route = new hauling_routest();
  route->id = 3;
  auto *stop = new hauling_stopst();
  stop->x = 6, stop->y = 6, stop->z = 0;
  route->stops.push_back(stop);
  route->first_ids = {1};
  route->second_ids = {0};
  plotinfo.hauling_routes.list.push_back(route);
  itemst_for_test cart;
  cart.pos.x = 8, cart.pos.y = 8, cart.pos.z = 0;
  cart.flags |= ITEM_FLAG_ON_GROUND;
  auto push = [&] {
    jobst *job = new_job();
    job->job_type = 226;
    job->spec_id = route->id;
    job->add_item(&cart, 2, -1, -1);
    job->flags |= JOB_FLAG_OPEN_HAUL;
    assign_job_slot(world.job_handler, job);
    return job;
  };
  unitst &plain = add_worker(7, 7);
  unitst &hauler = add_worker(12, 12);
  hauler.labors[LABOR_HANDLE_VEHICLES] = 1;
  jobst *job = push();
  handle_job_applications(world);
  EXPECT_EQ(plain.current_job, nullptr) << "nearer, but no vehicle hauler";
  EXPECT_EQ(hauler.current_job, job);

  hauler.current_job = nullptr;
  route->first_ids.clear();
  jobst *orphan = push();
  handle_job_applications(world);
  EXPECT_EQ(hauler.current_job, nullptr);
  for (const job_list_linkst *node = world.job_handler.list.next; node; node = node->next)
    EXPECT_NE(node->item, orphan) << "a route without vehicles drops its job";
  for (auto &u : units) u->current_job = nullptr;
  world.job_handler.clear();
  plotinfo_new_game_reset(plotinfo);
}

// Many workers and jobs on a wide floor (children, busy workers, jobs of top
// priority, a wall that keeps some workers from some jobs): the pass that
// skips workers by place gives every worker the job and goal the pass over
// every worker gives, over several passes in a row.
TEST_F(job_assignment, PassingOverWorkersByPlaceHandsOutTheSameJobs)
{
  free_local_map(world);
  make_map(6, 6, 1, FLOOR);
  for (int16_t y = 0; y < 96; ++y) set_tile(40, y, 0, 265);
  using outcome = std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>>;
  auto run = [&](job_scan scan, uint64_t seed) {
    world.units_active.clear();
    units.clear();
    world.job_handler.clear();
    world.job_handler.postings.clear();
    world.walk_groups_dirty = true;
    auto next = [&seed]() {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      return seed;
    };
    auto tile = [&](int16_t &x, int16_t &y) {
      do {
        x = (int16_t)(next() % 96);
        y = (int16_t)(next() % 96);
      } while (x == 40);
    };
    for (int i = 0; i < 300; ++i) {
      int16_t x, y;
      tile(x, y);
      unitst &u = add_worker(x, y);
      if (next() % 7 == 0) u.profession = 103;
    }
    std::vector<jobst *> jobs;
    for (int pass = 0; pass < 3; ++pass) {
      for (int j = 0; j < 400; ++j) {
        int16_t x, y;
        tile(x, y);
        jobst *job = post_gathering(x, y);
        if (next() % 25 == 0) job->flags |= JOB_FLAG_TOP_PRIORITY;
        jobs.push_back(job);
      }
      handle_job_applications(world, scan);
    }
    outcome out;
    for (auto &u : units) {
      const auto held = std::find(jobs.begin(), jobs.end(), u->current_job);
      out.push_back({u->current_job ? (int32_t)(held - jobs.begin()) : -1, u->path_goal.x, u->path_goal.y,
                     u->path_goal.z, u->path_goal_kind});
      u->current_job = nullptr;
    }
    for (size_t i = 0; i < world.job_handler.postings.size(); ++i)
      out.push_back({(int32_t)i, world.job_handler.postings[i].applicant_count, 0, 0, 0});
    return out;
  };
  for (uint64_t seed : {3u, 41u}) {
    const outcome plain = run(job_scan::every_worker, seed);
    const outcome indexed = run(job_scan::indexed, seed);
    ASSERT_EQ(plain.size(), indexed.size());
    int working = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(plain[i], indexed[i]) << "entry " << i << " seed " << seed;
      working += i < 300 && std::get<0>(plain[i]) != -1;
    }
    EXPECT_GT(working, 30);
  }
}

}  // namespace

namespace {

// A ward of a hospital over x 2..4, y 2..4, with an optional finished bed at
// its far corner.
building_civzonest &make_ward()
{
  world.world_data = new world_datast();
  auto *site = new world_sitest();
  site->id = 5;
  site->buildings.push_back(new abstract_buildingst(ABSTRACT_BUILDING_HOSPITAL));
  site->buildings.back()->id = 0;
  world.world_data->sites.push_back(site);
  auto *ward = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
  ward->zone_flags = CIVZONE_FLAG_ACTIVE;
  ward->site_id = 5, ward->location_id = 0;
  ward->x1 = 2, ward->y1 = 2, ward->x2 = 4, ward->y2 = 4;
  ward->z = 0, ward->room.x = 2, ward->room.y = 2, ward->room.width = 3, ward->room.height = 3;
  ward->room.extents = new uint8_t[9];
  std::fill_n(ward->room.extents, 9, uint8_t(1));
  world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(ward);
  return *ward;
}

}  // namespace

// A rescuer is sent for the patient once there is somewhere to take it: a
// free bed of a hospital, held for the rescuer, else the ward tile nearest to
// the patient; with neither the rescue is dropped.
TEST_F(job_assignment, ARescueIsHandedOutWithABedOrAWardTileToGoTo)
{
  unitst &rescuer = add_worker(10, 10);
  rescuer.labors[LABOR_RECOVER_WOUNDED] = 1;
  unitst &patient = add_worker(8, 8);
  patient.mood = 1;
  world.units_all = {&rescuer, &patient};
  auto rescue = [&] {
    jobst *job = new_job();
    job->job_type = 164;
    job->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
    assign_job_slot(world.job_handler, job);
    handle_job_applications(world);
    return job;
  };

  // No hospital anywhere: nobody is sent.
  rescue();
  EXPECT_EQ(rescuer.current_job, nullptr);

  building_civzonest &ward = make_ward();
  jobst *to_tile = rescue();
  ASSERT_EQ(rescuer.current_job, to_tile);
  EXPECT_EQ(std::tie(to_tile->pos.x, to_tile->pos.y), std::make_tuple(int16_t(4), int16_t(4)))
      << "the ward tile nearest to the patient";
  EXPECT_EQ(to_tile->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1), nullptr);
  rescuer.current_job = nullptr;

  auto *bed = static_cast<building_bedst *>(building_handlerst_create_building(BUILDING_TYPE_BED));
  bed->x1 = bed->x2 = bed->centerx = 2;
  bed->y1 = bed->y2 = bed->centery = 2;
  bed->z = 0;
  bed->construction_stage = bed->get_stage_count();
  ward.contained_buildings.push_back(bed);
  jobst *to_bed = rescue();
  ASSERT_EQ(rescuer.current_job, to_bed);
  EXPECT_EQ(std::tie(to_bed->pos.x, to_bed->pos.y), std::make_tuple(int16_t(2), int16_t(2)));
  EXPECT_EQ(to_bed->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1), bed);
  ASSERT_EQ(bed->users.size(), 1u);
  EXPECT_EQ(bed->users[0].unit_id, rescuer.id);
  EXPECT_EQ(bed->users[0].role, 4);
  EXPECT_EQ(rescuer.path_goal.x, patient.pos.x) << "the rescuer walks to the patient first";

  // An unfinished bed is passed over for the ward's tiles.
  rescuer.current_job = nullptr;
  bed->users.clear();
  bed->construction_stage = 0;
  jobst *unfinished = rescue();
  ASSERT_EQ(rescuer.current_job, unfinished);
  EXPECT_EQ(unfinished->pos.x, 4);
  ward.contained_buildings.clear();
  world.units_all.clear();
}
