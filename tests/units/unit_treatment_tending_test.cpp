// A patient's own step: lying down where it must rest, getting to a free
// hospital bed (or a free spot of a hospital) and resting there.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "defs/creature_flags.h"
#include "history/abstract_building.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/care_list.h"
#include "units/support/one_caste_creature.h"
#include "units/treatment_requests.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"
#include "world/walk_groups.h"
#include "worldgen/world_data.h"

namespace {

// Drives a patient's own step on a three-level map where every tile shares one walk group, at a
// site with a hospital as location 0 and a mead hall as location 1. choose_hospital_bed proposes
// the nearest free bed or, without one, a standable hospital tile. tend_as_patient uses the health
// record's flags, the mood and the thirst to have the unit lie down, ask for care or rest, and
// choose_behaviour stops when it answers true. The world's lists point at the fixture's unit, so
// the destructor unhooks everything by hand.
class patient_tending : public local_map_test {
protected:
  patient_tending()
  {
    make_map(1, 1, 3, TILETYPE_LAYER_FLOOR_1);
    // The groups are filled in by hand below, so they are marked as up to date. One group for all
    // tiles means that no bed or tile is ruled out as unreachable.
    world.walk_groups_dirty = false;
    for (int16_t z = 0; z < 3; ++z)
      for (int16_t x = 0; x < 16; ++x)
        for (int16_t y = 0; y < 16; ++y) set_walk_group(world, x, y, z, 1);
    world.world_data = new world_datast();
    auto *site = new world_sitest();
    site->id = 5;
    site->buildings.push_back(new abstract_buildingst(ABSTRACT_BUILDING_HOSPITAL));
    // The ids are what a zone's location_id refers to, so 0 makes a zone part of the hospital and
    // 1 part of the mead hall.
    site->buildings.back()->id = 0;
    site->buildings.push_back(new abstract_buildingst(ABSTRACT_BUILDING_MEAD_HALL));
    site->buildings.back()->id = 1;
    world.world_data->sites.push_back(site);
    plotinfo.civ_id = 4;

    u.id = 321;
    u.race = creature.race;
    u.caste = 0;
    // Same civilization as plotinfo.civ_id, which the unit needs to look after itself; the visitor
    // case further down changes only this.
    u.civ_id = 4;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.pos = {5, 5, 0};
    u.health_record = new unit_health_recordst();
    world.units_active = {&u};
    world.units_all = {&u};
  }
  ~patient_tending() override
  {
    // The jobs are gathered first and deleted afterward, because deleting a job takes its link out
    // of the list being walked.
    std::vector<jobst *> jobs;
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
      if (link->item) jobs.push_back(link->item);
    // Cleared before the jobs go, so that the unit never points at a deleted one.
    u.current_job = nullptr;
    for (jobst *job : jobs) delete_job(job);
    for (unit_status_counterst *c : u.status_counters) delete c;
    u.status_counters.clear();
    care_list().clear();
    world.units_active.clear();
    world.units_all.clear();
    plotinfo.civ_id = saved_civ;
  }

  // An active zone of the site's location (0 the hospital) over the square.
  building_civzonest &zone(int32_t location, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t z)
  {
    auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->zone_flags = CIVZONE_FLAG_ACTIVE;
    zone->site_id = 5;
    zone->location_id = location;
    zone->x1 = x1, zone->y1 = y1, zone->x2 = x2, zone->y2 = y2, zone->z = z;
    zone->room.x = x1, zone->room.y = y1;
    // Both corners belong to the zone, so x1 = 7 and x2 = 9 give a width of 3.
    zone->room.width = x2 - x1 + 1, zone->room.height = y2 - y1 + 1;
    zone->room.extents = new uint8_t[size_t(zone->room.width * zone->room.height)];
    // Every square of the rectangle is marked as part of the room.
    std::fill_n(zone->room.extents, zone->room.width * zone->room.height, uint8_t(1));
    auto &zones = world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE];
    // Added only when absent, so the zone is not listed twice should its creation have entered it
    // already.
    if (std::find(zones.begin(), zones.end(), zone) == zones.end()) zones.push_back(zone);
    return *zone;
  }
  buildingst *bed_in(building_civzonest &z, int16_t x, int16_t y)
  {
    buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);
    bed->centerx = bed->x1 = bed->x2 = x;
    bed->centery = bed->y1 = bed->y2 = y;
    bed->z = z.z;
    // Only a finished bed is offered, so each one starts at its last stage; a test sets one back
    // to 0 to have it passed over.
    bed->set_stage(bed->get_stage_count());
    // This list ties the bed to its zone, and so tells a hospital bed from the tavern's.
    z.contained_buildings.push_back(bed);
    return bed;
  }
  int32_t jobs_of_type(int16_t type) const
  {
    int32_t n = 0;
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
      if (link->item && link->item->job_type == type) ++n;
    return n;
  }

  // Member initializers run before the constructor's body, so this keeps the value from before it
  // is set to 4.
  int32_t saved_civ = plotinfo.civ_id;
  one_caste_creature creature;
  unitst u;
};

TEST_F(patient_tending, TheBestFreeHospitalBedIsTheNearestCountingLevels)
{
  // The patient stands at (5, 5, 0), so the tavern's bed at (5, 6) is only 1 away and loses solely
  // because its zone belongs to the mead hall.
  building_civzonest &tavern = zone(1, 4, 4, 6, 6, 0);
  bed_in(tavern, 5, 6);
  building_civzonest &ward = zone(0, 0, 0, 15, 15, 0);
  building_civzonest &upper_ward = zone(0, 0, 0, 15, 15, 2);
  buildingst *far_bed = bed_in(ward, 5, 8);      // 3 away
  buildingst *upstairs = bed_in(upper_ward, 5, 7);  // 2 across, 2 levels up: 4
  // This bed and the taken one are each 1 away and would beat far_bed's 3 if they counted.
  buildingst *unfinished = bed_in(ward, 6, 5);
  unfinished->set_stage(0);
  buildingst *taken = bed_in(ward, 4, 5);

  // Someone else rests on the nearest bed.
  unitst other;
  other.id = 322;
  jobst rest;
  rest.job_type = JOB_REST;
  // Nothing is entered on the bed itself: an active unit's rest job at the bed's tile is enough to
  // make it taken.
  rest.pos = {4, 5, 0};
  other.current_job = &rest;
  world.units_active.push_back(&other);

  unit_behaviour_choicest choice;
  choose_hospital_bed(u, choice, 85);
  EXPECT_EQ(choice.kind, BEHAVIOUR_REST_IN_BED_JOB);
  EXPECT_EQ(choice.priority, 85);
  EXPECT_EQ(choice.target_building, far_bed) << "the tavern's, the unfinished and the taken beds are passed over";

  // Dead, the other no longer holds the bed.
  other.flags1 |= UNIT_FLAGS1_INACTIVE;
  // A fresh choice is needed, since the first now holds priority 85 and would turn away an equal
  // proposal.
  unit_behaviour_choicest again;
  choose_hospital_bed(u, again, 85);
  EXPECT_EQ(again.target_building, taken);
  EXPECT_FALSE(taken->is_in_use_by_other(other)) << "a unit does not keep a bed from itself";
  (void)upstairs;
  other.current_job = nullptr;
}

TEST_F(patient_tending, WithoutABedTheNearestStandableHospitalTileIsTaken)
{
  building_civzonest &ward = zone(0, 7, 5, 9, 5, 0);
  // Tile 7 is the nearest to the unit at x = 5, so only the wall sends it on to 8.
  set_tile(7, 5, 0, TILETYPE_SOIL_WALL);
  unit_behaviour_choicest choice;
  choose_hospital_bed(u, choice, 85);
  EXPECT_EQ(choice.kind, BEHAVIOUR_REST_JOB);
  EXPECT_EQ(choice.x, 8) << "the wall at 7 is no place to lie";
  EXPECT_EQ(choice.y, 5);
  EXPECT_EQ(choice.z, 0);

  // Nothing for a choice already as pressing, nor for a unit in a fight.
  unit_behaviour_choicest pressing;
  // An equal priority is enough to keep the choice: 85 does not displace 85.
  pressing.priority = 85;
  choose_hospital_bed(u, pressing, 85);
  EXPECT_EQ(pressing.kind, BEHAVIOUR_NONE);
  unitst foe;
  u.opponent = &foe;
  unit_behaviour_choicest fighting;
  choose_hospital_bed(u, fighting, 85);
  EXPECT_EQ(fighting.kind, BEHAVIOUR_NONE);
  // foe is local to this test while the unit belongs to the fixture, so the pointer must not stay
  // behind.
  u.opponent = nullptr;
  (void)ward;
}

TEST_F(patient_tending, APatientThatMustRestLiesDownAndRestsOnceInCare)
{
  // Resting alone is no need: a wound that wants dressing keeps it.
  u.health_record->flags = HEALTH_NEEDS_REST | HEALTH_NEEDS_DRESSING;
  unit_behaviour_choicest choice;
  EXPECT_TRUE(tend_as_patient(u, choice));
  EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_PRONE);
  EXPECT_EQ(choice.kind, BEHAVIOUR_KEEP_BUSY);
  EXPECT_EQ(choice.priority, 85);
  EXPECT_EQ(jobs_of_type(164), 1) << "it asks to be carried to care";
  EXPECT_EQ(u.current_job, nullptr) << "not cared for yet: no rest";

  // Lying in a hospital it rests there under a Rest job.
  zone(0, 0, 0, 15, 15, 0);
  // Whatever the first step left in the status counters is zeroed, so that the second step is
  // judged apart from it.
  for (unit_status_counterst *c : u.status_counters) c->value = 0;
  unit_behaviour_choicest in_care;
  EXPECT_TRUE(tend_as_patient(u, in_care));
  ASSERT_NE(u.current_job, nullptr);
  EXPECT_EQ(u.current_job->job_type, JOB_REST);
  // The job is placed on the patient's own tile: already inside the hospital, it rests where it
  // lies.
  EXPECT_EQ(u.current_job->pos.x, 5);
  EXPECT_EQ(u.path_goal_kind, 143);

  u.sleepiness_timer = 150;
  unit_behaviour_choicest resting;
  // Priority 90 beats the patient's 85, so the choice stays empty. The step still answers true and
  // does the resting: unconscious is at least 2 and the sleepiness timer falls from 150 to 0.
  resting.priority = 90;
  EXPECT_TRUE(tend_as_patient(u, resting));
  EXPECT_GE(u.unconscious, 2);
  EXPECT_EQ(u.sleepiness_timer, 0);
  EXPECT_EQ(resting.kind, BEHAVIOUR_NONE) << "a more pressing choice stays";
}

TEST_F(patient_tending, OnlyACitizenLooksAfterItself)
{
  building_civzonest &ward = zone(0, 0, 0, 15, 15, 0);
  buildingst *bed = bed_in(ward, 8, 8);
  u.health_record->flags = HEALTH_NEEDS_BED;
  unit_behaviour_choicest choice;
  // The unchanged unit goes to the bed, so each refusal below comes from the one thing its case
  // changes.
  EXPECT_TRUE(tend_as_patient(u, choice));
  EXPECT_EQ(choice.kind, BEHAVIOUR_REST_IN_BED_JOB);
  EXPECT_EQ(choice.target_building, bed);

  const struct {
    const char *who;
    void (*make)(unitst &);
  } cases[] = {
      {"a visitor", [](unitst &v) { v.civ_id = 9; }},
      {"one that cannot learn", [](unitst &v) { v.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS); }},
      {"one in a mood", [](unitst &v) { v.mood = 2; }},
      {"a caged one", [](unitst &v) { v.flags1 |= UNIT_FLAGS1_CAGED; }},
  };
  for (const auto &c : cases) {
    // These are put back after each case so that the changes do not add up. The learning flag is
    // not among them and is simply set again.
    const int32_t civ = u.civ_id, mood = u.mood;
    const uint32_t flags1 = u.flags1;
    c.make(u);
    // These flags make a citizen lie down at once, as the test above shows, so a unit that stays
    // upright was left alone.
    u.health_record->flags = HEALTH_NEEDS_REST | HEALTH_NEEDS_DRESSING;
    unit_behaviour_choicest none;
    EXPECT_FALSE(tend_as_patient(u, none)) << c.who;
    EXPECT_EQ(none.kind, BEHAVIOUR_NONE) << c.who;
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_PRONE) << c.who;
    u.civ_id = civ, u.mood = mood, u.flags1 = flags1;
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  }
}

TEST_F(patient_tending, AThirstyPatientInItsBedOrInAMoodAsksForWater)
{
  u.thirst_timer = 60000;
  // No need is set in the health record, so the mood is what has the unit cared for here.
  u.mood = 8;
  unit_behaviour_choicest choice;
  EXPECT_TRUE(tend_as_patient(u, choice));
  EXPECT_EQ(jobs_of_type(176), 1);

  // Resting in its bed while other care is under way.
  for (unit_status_counterst *c : u.status_counters) c->value = 0;
  for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
    if (link->item && link->item->job_type == 176) {
      // With the first request gone, a count of 1 further down can only be a new one. The loop
      // must stop here, as the link goes with its job.
      delete_job(link->item);
      break;
    }
  u.mood = -1;
  u.health_record->flags = HEALTH_NEEDS_DRESSING;
  jobst rest;
  rest.job_type = JOB_REST;
  rest.pos = {u.pos.x, u.pos.y, u.pos.z};
  u.current_job = &rest;
  unit_behaviour_choicest resting;
  // The request for water goes out although the step answers false, which leaves the rest of the
  // unit's decision open.
  EXPECT_FALSE(tend_as_patient(u, resting));
  EXPECT_EQ(jobs_of_type(176), 1);
  u.current_job = nullptr;
}

}  // namespace

namespace {

TEST_F(patient_tending, TheDecisionStopsAtAPatientsAnswer)
{
  u.create_soul();
  u.health_record->flags = HEALTH_NEEDS_REST | HEALTH_NEEDS_DRESSING;
  unit_situationst situation;
  unit_behaviour_choicest lying;
  // Same flags as in the test of lying down, but through the whole decision: the patient's
  // proposal comes out unchanged at 85.
  u.choose_behaviour(lying, situation);
  EXPECT_EQ(lying.kind, BEHAVIOUR_KEEP_BUSY);
  EXPECT_EQ(lying.priority, 85);

  // In a mood that has it fed, it asks for food and proposes nothing else,
  // not even to work the job it holds.
  u.health_record->flags = 0;
  u.flags1 &= ~UNIT_FLAGS1_PRONE;
  u.mood = 8;
  u.hunger_timer = 80000;
  jobst chore;
  chore.job_type = 29;
  u.current_job = &chore;
  unit_behaviour_choicest fed;
  u.choose_behaviour(fed, situation);
  EXPECT_EQ(fed.kind, BEHAVIOUR_NONE);
  // The food request proves that the patient's step ran, so the empty choice is its answer and not
  // a decision that did nothing.
  EXPECT_EQ(jobs_of_type(177), 1);
  u.current_job = nullptr;
}

}  // namespace
