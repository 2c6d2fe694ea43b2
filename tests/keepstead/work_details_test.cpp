// A unit's labors from the work details: babies and strangers get none,
// children their chores, everybody else the labors the details give.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/site_world_vocab.h"
#include "history/entity.h"
#include "history/occupation.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "defs/labors.h"
#include "keepstead/work_details.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Runs apply_work_details_to_unit on one fixture unit and reads the result from its labor flags.
// Work details go into the global plotinfo through the detail helper, so a test registers them
// first, applies them, and then checks with on or has. The later tests vary the unit's office,
// age, civilisation and current job to see when the details are overruled, and the fixture puts
// the shared globals back afterwards.
constexpr int32_t CIV = 7;

class work_details_test : public ::testing::Test {
 protected:
  work_details_test() : saved_mode_(gamemode), saved_civ_(plotinfo.civ_id), saved_group_(plotinfo.group_id) {
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = CIV;
    // This id is what the assigned lists below name: a detail with {5} is assigned to the unit,
    // one with {9} to somebody else.
    unit.id = 5;
    unit.civ_id = CIV;
  }
  ~work_details_test() override {
    plotinfo_clear_labor_settings(plotinfo.standing_orders);
    // A test may have put the address of a local entity in this list, and that entity is gone by
    // the time the destructor runs.
    world.entities.clear();
    gamemode = saved_mode_;
    plotinfo.civ_id = saved_civ_;
    plotinfo.group_id = saved_group_;
    game.external_flag = 0;
  }
  static work_detailst *detail(int32_t mode, std::initializer_list<int32_t> labors, std::vector<int32_t> assigned = {}) {
    auto *d = new work_detailst();
    // The mode sits in the upper bits of flags, so mode 0 leaves the whole word zero, which is the
    // zeroed case the first test needs.
    d->flags = mode << WORK_DETAIL_MODE_SHIFT;
    for (int32_t l : labors) d->labors[l] = 1;
    d->assigned = std::move(assigned);
    plotinfo.standing_orders.work_details.push_back(d);
    return d;
  }
  // Labors come out in ascending index order, so the vectors they are compared with must be sorted
  // too.
  std::vector<int32_t> on() const {
    std::vector<int32_t> out;
    for (int32_t l = 0; l < LABOR_OPTION_COUNT; ++l)
      if (unit.labors[l]) out.push_back(l);
    return out;
  }
  bool has(int32_t labor) const { return unit.labors[labor] != 0; }

  unitst unit;

 private:
  int32_t saved_mode_, saved_civ_, saved_group_;
};

TEST_F(work_details_test, details_clear_before_they_give_whatever_their_order) {
  detail(WORK_DETAIL_EVERYBODY, {12});                  // stonecutting for all
  detail(WORK_DETAIL_ONLY_SELECTED, {LABOR_MINE}, {5});
  detail(WORK_DETAIL_ONLY_SELECTED, {LABOR_HUNT}, {9});
  // Labor 12 is both given by the first detail and taken by this later one. If each detail were
  // applied in list order, this one would win and 12 would end up off.
  detail(WORK_DETAIL_NOBODY, {14, 12});                 // also names stonecutting
  detail(0, {39});                                      // a zeroed mode counts as nobody
  apply_work_details_to_unit(unit);
  EXPECT_TRUE(has(12)) << "the everybody detail gives back what the nobody detail took";
  EXPECT_TRUE(has(LABOR_MINE));
  EXPECT_FALSE(has(LABOR_HUNT));
  EXPECT_FALSE(has(14));
  EXPECT_FALSE(has(39));
  // No detail here names these labors, yet they stay off, unlike 1 and 93 below, which are on
  // without being named.
  for (int32_t never : {LABOR_CUTWOOD, LABOR_DIAGNOSE, LABOR_SURGERY, LABOR_BONE_SETTING, LABOR_FISH})
    EXPECT_FALSE(has(never)) << never;
  EXPECT_TRUE(has(1) && has(93)) << "what no detail names is on for a worker";
  // The six are LABOR_HUNT, whose detail selects only unit 9, and the five in the loop above. With
  // 14 and 39 that makes eight labors off.
  EXPECT_EQ(on().size(), size_t(LABOR_OPTION_COUNT - 8));  // six never given, 14 and 39

  // A surgeon gets surgery from the occupation.
  occupationst surgeon;
  surgeon.type = OCCUPATION_SURGEON;
  unit.occupations = {&surgeon};
  apply_work_details_to_unit(unit);
  EXPECT_TRUE(has(LABOR_SURGERY));
  EXPECT_FALSE(has(LABOR_DIAGNOSE));
  // The list points at a local that dies before the fixture's unit does, so it is emptied here.
  unit.occupations.clear();
}

TEST_F(work_details_test, a_specialized_worker_does_only_what_it_is_assigned) {
  detail(WORK_DETAIL_EVERYBODY, {12});
  detail(WORK_DETAIL_EVERYBODY, {14}, {5});
  detail(WORK_DETAIL_ONLY_SELECTED, {LABOR_MINE}, {5});
  unit.flags4 |= UNIT_FLAGS4_SPECIALIZED;
  apply_work_details_to_unit(unit);
  // Labor 12 is missing although its detail is for everybody, because unit 5 is not in its
  // assigned list. Labor 14 has the same mode but names the unit, so it stays.
  EXPECT_EQ(on(), (std::vector<int32_t>{LABOR_MINE, 14}));

  // So does the holder of an office exempt from menial work.
  unit.flags4 = 0;
  historical_entityst group;
  group.id = 3;
  auto *office = new entity_positionst();
  office->id = 1;
  office->flags.resize(POSITION_FLAG_COUNT);
  office->flags.set_flag(POSITION_FLAG_MENIAL_WORK_EXEMPTION);
  auto *seat = new entity_position_assignmentst();
  // The exemption is reached in steps: the unit's figure 40 matches this seat, the seat's
  // position_id 1 matches the office, and the office carries the flag. The group itself is found
  // by id 3 through plotinfo.group_id.
  seat->histfig = 40;
  seat->position_id = 1;
  group.positions.own.push_back(office);
  group.positions.assignments.push_back(seat);
  world.entities = {&group};
  plotinfo.group_id = 3;
  unit.hist_figure_id = 40;
  EXPECT_TRUE(is_menial_work_exempt(unit));
  apply_work_details_to_unit(unit);
  EXPECT_EQ(on(), (std::vector<int32_t>{LABOR_MINE, 14}));
  unit.hist_figure_id = 41;
  EXPECT_FALSE(is_menial_work_exempt(unit));
}

TEST_F(work_details_test, babies_strangers_and_children) {
  detail(WORK_DETAIL_EVERYBODY, {12});
  unit.profession = PROFESSION_BABY;
  // A labor already on shows that the call clears old flags, not merely that it adds none.
  unit.labors[3] = 1;
  apply_work_details_to_unit(unit);
  EXPECT_TRUE(on().empty());

  unit.profession = PROFESSION_CHILD;
  plotinfo.standing_orders.mode = 1;  // children do chores: labors 1-9, 23, 37, 74, 75 and 77
  apply_work_details_to_unit(unit);
  // Labor 12 is absent: the everybody detail does not reach a child, whose labors come from the
  // chores alone.
  EXPECT_EQ(on(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 23, 37, 74, 75, 77}));
  // The list holds unit ids, and 5 is this unit, so it loses the chores although the mode is still
  // on.
  plotinfo.standing_orders.extra = {2, 5};  // excused
  apply_work_details_to_unit(unit);
  EXPECT_TRUE(on().empty());

  unit.profession = 102;
  unit.civ_id = CIV + 1;
  unit.labors[3] = 1;
  apply_work_details_to_unit(unit);
  EXPECT_TRUE(on().empty()) << "not of the player's civilisation";

  // The outside switch leaves the flags alone.
  unit.civ_id = CIV;
  unit.labors[3] = 1;
  game.external_flag = 1;
  apply_work_details_to_unit(unit);
  // Labor 3 survives and 12 is not added, so the call returns before it either clears or gives.
  EXPECT_EQ(on(), (std::vector<int32_t>{3}));
}

TEST_F(work_details_test, a_changed_tool_labor_asks_for_an_equipment_look_and_drops_an_unwanted_tool) {
  work_detailst *mining = detail(WORK_DETAIL_ONLY_SELECTED, {LABOR_MINE}, {5});
  work_detailst *felling = detail(WORK_DETAIL_ONLY_SELECTED, {LABOR_CUTWOOD});
  apply_work_details_to_unit(unit);
  // Mining went from off to on. The second call finds the same labors as before and so must not
  // raise the request again.
  EXPECT_TRUE(unit.item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST);
  unit.item_list_flags = 0;
  apply_work_details_to_unit(unit);
  EXPECT_EQ(unit.item_list_flags, 0u) << "no tool labor changed";

  itemdef_weaponst pick_def, sword_def;
  pick_def.melee_skill = SKILL_MINING;
  sword_def.melee_skill = SKILL_SWORD;
  // Puts the unit in the middle of fetching a weapon of the given kind. The weapon and the job
  // stay behind after the check, so each use is followed by its own cleanup.
  auto fetch = [&](itemdef_weaponst &def) {
    auto *weapon = new item_weaponst(false);
    weapon->subtype_def = &def;
    jobst *job = new_job();
    job->job_type = 51;  // pick up equipment
    job->add_item(weapon, 1, -1, -1);
    unit.current_job = job;
    return weapon;
  };
  // From mining to felling: the pick is no longer wanted, a sword still is.
  item_weaponst *sword = fetch(sword_def);
  jobst *sword_job = unit.current_job;
  mining->assigned.clear();
  felling->assigned = {5};
  apply_work_details_to_unit(unit);
  EXPECT_EQ(unit.current_job, sword_job);
  EXPECT_TRUE(unit.item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST);
  // The sword job survived the call, so the unit's pointer to it is dropped by hand before the job
  // list is cleared. In the pick case below the call has already done so.
  unit.current_job = nullptr;
  world.job_handler.clear();
  delete sword;
  // Mining has to be in force again before the pick is fetched, or the last call would see no
  // change away from it.
  mining->assigned = {5};
  felling->assigned.clear();
  apply_work_details_to_unit(unit);
  item_weaponst *pick = fetch(pick_def);
  mining->assigned.clear();
  felling->assigned = {5};
  apply_work_details_to_unit(unit);
  // The same change of labors that kept the sword job ends this one, because the pick's melee
  // skill is mining and the unit no longer mines.
  EXPECT_EQ(unit.current_job, nullptr);
  world.job_handler.clear();
  delete pick;
}

}  // namespace
