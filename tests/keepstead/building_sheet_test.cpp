// The building sheet drawn on a text-mode grid: the forbidden title, the
// construction and removal status in place of the buttons, the progress
// words, the tall-sheet divider and lower area, the lever's tabs, the item
// buttons and the task list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/enabler.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/job_menu.h"
#include "keepstead/sheet_render.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_job_types.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "objects/machine.h"
#include "keepstead/work_order.h"
#include "world/calendar.h"
#include "keepstead/visit_records.h"
#include "objects/item_kinds.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "render/interface_icons.h"
#include "render/texture_indices.h"
#include "ui/support/grid_reading.h"
#include "ui/support/unit_list_world.h"

namespace {

// Draws one building's sheet on a screen 200 columns wide and lets the tests read the cells back.
// ROWS decides the layout: 70 rows give the tall sheet with a lower area, 51 the short one without
// it. GRAPHICS lets tests look at textures instead of characters.
template <int32_t ROWS, bool GRAPHICS = false>
struct building_sheet_fixture : testing::Test {
  scoped_screen screen{200, ROWS, GRAPHICS};
  unit_list_world records;
  view_sheetst sheet;
  // Owns the jobs that add_job makes; a building's own list holds bare pointers to them.
  std::vector<std::unique_ptr<jobst>> jobs;
  // The sheet's left and right columns and its top row on this screen. The tests give positions
  // relative to these, so a change of layout shows up as a shifted offset.
  static constexpr int32_t L = 102, R = 162, T = 4;
  building_sheet_fixture() {
    game.main_interface.reset(0);
    sheet.open = true;
    sheet.kind = VIEW_SHEET_BUILDING;
  }
  ~building_sheet_fixture() override { game.main_interface.reset(0); }
  void draw(buildingst &b) {
    // Without this, text left over from the previous draw could satisfy a check or break one that
    // expects a blank.
    blank_grids();
    sheet.id = b.id;
    render_view_sheet(sheet, 0, 0, 199);
  }
  template <typename B>
  std::unique_ptr<B> make(int32_t id, const std::string &name, bool built = true) {
    // The caller owns the building while the world's list gets a bare pointer, which is how draw
    // finds it again by id. Passing built as false leaves the building at its first stage, so the
    // sheet shows construction status.
    auto b = std::make_unique<B>();
    b->id = id;
    b->name = name;
    if (built) b->set_stage(b->get_stage_count());
    world.building_handler.all.push_back(b.get());
    return b;
  }
  jobst &add_job(buildingst &b, int16_t type, uint32_t flags = 0, int32_t counter = -1) {
    jobs.push_back(std::make_unique<jobst>());
    jobst &job = *jobs.back();
    job.job_type = type;
    job.flags = flags;
    job.completion_timer = counter;
    b.jobs.push_back(&job);
    return job;
  }
  test_creature_item &hold(buildingst &b, int32_t id, const std::string &label, int16_t use = 0) {
    // The item belongs to records; the building gets a new record pointing at it. The tests pass
    // use mode 2 for a building's own parts and 0 for its contents. The item starts as a rock, so
    // a test that needs another type changes kind afterwards.
    test_creature_item &item = records.add_item(id, label, ITEM_TYPE_ROCK);
    auto *held = new building_itemst();
    held->item = &item;
    held->use_mode = use;
    b.contained_items.push_back(held);
    return item;
  }
};

using BuildingSheetTest = building_sheet_fixture<70>;

// The row shows exactly the text from the column: what follows is blank.
testing::AssertionResult reads(int32_t row, int32_t column, const std::string &text) {
  // An empty text turns this into a check that the cell at the column is blank.
  const std::string seen = seen_row(row, column, int32_t(text.size()));
  // Looks one cell past the text, because a plain comparison would let "Assigned" pass on a row
  // that says "Assigned and chained". Mind the argument order: seen_char takes the column first,
  // seen_row the row first.
  const uint8_t after = seen_char(column + int32_t(text.size()), row);
  if (seen == text && (after == 0 || after == ' ')) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "row " << row << " reads \"" << seen_row(row, column, int32_t(text.size()) + 8)
                                     << "\", not \"" << text << "\"";
}
using ShortBuildingSheetTest = building_sheet_fixture<51>;

TEST_F(BuildingSheetTest, ForbiddenTitleSitsBetweenTwoMarksAndNeedsAContainedItem) {
  auto table = make<building_tablest>(30, "stone table");
  draw(*table);
  EXPECT_EQ(seen_row(T + 2, L + 8, 11), "Stone table") << "first word capitalised";
  EXPECT_FALSE(shows("*** Forbidden ***"));
  table->name.clear();
  table->contained_items.clear();
  auto forbidden = make<building_tablest>(31, "oak table");
  // The marks come from the forbid flag on the part the building holds. They frame the title from
  // the rows above and below it, which stay unmarked for the first table, as it holds nothing.
  itemst &part = hold(*forbidden, 2, "oak table", 2);
  part.flags |= ITEM_FLAG_FORBID;
  draw(*forbidden);
  EXPECT_EQ(seen_row(T + 1, L + 8, 17), "*** Forbidden ***");
  EXPECT_EQ(seen_row(T + 2, L + 8, 9), "Oak table");
  EXPECT_EQ(seen_row(T + 3, L + 8, 17), "*** Forbidden ***");
}

TEST_F(BuildingSheetTest, TheNameBeingTypedShowsRawWithABlinkingMark) {
  auto table = make<building_tablest>(30, "");
  // The name is empty, so the mark falls on the first column of the title.
  sheet.building_name_edit = true;
  draw(*table);  // time 0: the mark shows
  EXPECT_EQ(seen_char(L + 8, T + 2), '_');
}

TEST_F(BuildingSheetTest, ProgressWordsAtTheirBounds) {
  // The lower bounds belong to the band they open: 0.33 is already partial and 0.66 nearly done,
  // while 0.65 still falls in the middle band. Exactly 0 has words of its own.
  const struct {
    double ratio;
    const char *words;
  } cases[] = {{0.0, "Waiting for construction..."}, {0.1, "Construction initiated."},
               {0.33, "Partially constructed."},     {0.65, "Partially constructed."},
               {0.66, "Construction nearly done."},  {1.0, "Construction nearly done."}};
  for (const auto &c : cases) EXPECT_STREQ(construction_progress_words(c.ratio), c.words) << c.ratio;
}

TEST_F(BuildingSheetTest, ConstructionStatusReplacesTheButtonsAndOffersCancelThenRemove) {
  auto workshop = make<building_workshopst>(40, "carpenter's workshop", false);
  ASSERT_EQ(workshop->get_stage_count(), 3);
  // The timer of 5 comes out as 5 of 30, about 0.17, which lies above 0 and below 0.33.
  add_job(*workshop, JOB_CONSTRUCT_BUILDING, 0, 5);
  draw(*workshop);
  const int32_t x0 = L + 2, y0 = T + 7;
  EXPECT_EQ(seen_row(y0, x0, 23), "Construction initiated.") << "5 of three weights of 10";
  EXPECT_EQ(seen_row(y0 + 2, x0, 22), "Construction inactive.");
  EXPECT_EQ(seen_row(y0 + 5, x0 + 2, 20), "Suspend construction");
  EXPECT_EQ(seen_row(y0 + 8, x0 + 2, 19), "Cancel construction");
  EXPECT_FALSE(shows("Tasks")) << "no tabs while it is built";
  workshop->jobs[0]->flags |= JOB_FLAG_SUSPENDED;
  // A timer of -1 counts as no progress, so the ratio falls back to 0 and the words return to
  // waiting, while the suspended flag changes the second line and the first button.
  workshop->jobs[0]->completion_timer = -1;
  draw(*workshop);
  EXPECT_EQ(seen_row(y0, x0, 27), "Waiting for construction...");
  EXPECT_EQ(seen_row(y0 + 2, x0, 23), "Construction suspended.");
  EXPECT_EQ(seen_row(y0 + 5, x0 + 2, 19), "Resume construction");

  // One stage of three done and no job: a third, and the remove wording.
  auto depot = make<building_tradedepotst>(41, "trade depot", false);
  ASSERT_EQ(depot->get_stage_count(), 3);
  // One stage of three is 0.333, just past the 0.33 bound, so the words are already those of the
  // middle band.
  depot->set_stage(1);
  draw(*depot);
  EXPECT_EQ(seen_row(y0, x0, 22), "Partially constructed.");
  EXPECT_FALSE(shows("Construction inactive.")) << "no job, no suspension line";
  EXPECT_EQ(seen_row(y0 + 8, x0 + 2, 15), "Remove building");
  EXPECT_EQ(depot->get_stage(), 1) << "the stage is put back after stepping";
  // The building lets go of its jobs before it dies, as they belong to the fixture.
  workshop->jobs.clear();
}

TEST_F(BuildingSheetTest, ADestroyJobShowsRemovalAndHidesTheTabs) {
  auto workshop = make<building_workshopst>(40, "carpenter's workshop");
  // Drawn once without the job, so that the missing tabs further down can be put down to the
  // destroy job and not to the workshop.
  draw(*workshop);
  EXPECT_TRUE(shows("Tasks"));
  EXPECT_TRUE(shows("Add new task"));
  add_job(*workshop, JOB_TYPE_DESTROY_BUILDING);
  draw(*workshop);
  EXPECT_EQ(seen_row(T + 7, L + 2, 18), "Slated for removal");
  EXPECT_EQ(seen_row(T + 9, L + 2, 17), "Removal inactive.");
  // The button takes the row that Suspend construction has on a building being built: T + 12 is
  // the same as y0 + 5 there.
  EXPECT_EQ(seen_row(T + 12, L + 4, 14), "Cancel removal");
  EXPECT_FALSE(shows("Tasks"));
  EXPECT_FALSE(shows("Add new task"));
  workshop->jobs.clear();
}

TEST_F(BuildingSheetTest, ALeverWithoutLinksStillGetsTheTwoTabsAndALowerList) {
  auto lever = make<building_trapst>(50, "lever");
  lever->trap_type = TRAP_LEVER;
  hold(*lever, 3, "mechanism", 2);
  draw(*lever);
  // The tabs push the lower area down three rows, from T + 38 to T + 41. An item's name stands on
  // the second of its three rows, hence T + 42 for the lever and T + 39 for the table below.
  EXPECT_EQ(seen_row(T + 39, L + 3, 21), "Show linked buildings");
  EXPECT_EQ(seen_row(T + 39, L + 33, 10), "Show items");
  EXPECT_EQ(seen_row(T + 42, L + 8, 11), "a mechanism") << "lower area from top+41";
  EXPECT_TRUE(shows("Link lever"));
  EXPECT_TRUE(shows("Pull lever"));

  // A plain table lists its items from top+38, without tabs.
  auto table = make<building_tablest>(51, "table");
  hold(*table, 4, "granite table", 2);
  draw(*table);
  EXPECT_FALSE(shows("Show items"));
  EXPECT_EQ(seen_row(T + 39, L + 8, 15), "a granite table");
}

TEST_F(BuildingSheetTest, LinkedBuildingsListSkipsGoneBuildings) {
  auto door = make<building_doorst>(60, "door");
  auto lever = make<building_trapst>(61, "lever");
  lever->trap_type = TRAP_LEVER;
  itemst &mech = hold(*lever, 5, "mechanism", 2);
  // No building has id 99, and it comes first on purpose: a list that kept a gap for it would put
  // the door three rows lower, at T + 45.
  for (int32_t target : {99, 60}) {
    auto *ref = new general_ref_building_triggertargetst();
    ref->building_id = target;
    mech.general_refs.push_back(ref);
  }
  EXPECT_EQ(building_link_count(*lever), 1);
  // Switches the lower area from the held items to the linked buildings, so the mechanism that
  // carries the links is itself no longer listed.
  sheet.show_linked_buildings = true;
  draw(*lever);
  EXPECT_EQ(seen_row(T + 42, L + 8, 4), "door") << "the vanished building took no row";
  EXPECT_FALSE(shows("a mechanism"));
}

TEST_F(ShortBuildingSheetTest, A44RowSheetHasNoLowerArea) {
  auto table = make<building_tablest>(30, "table");
  // On 51 rows the sheet runs from row 4 to row 47, which makes the 44 rows of the test's name.
  // The held item has nowhere to go and is left out, while the title still shows.
  hold(*table, 2, "granite table", 2);
  draw(*table);
  EXPECT_TRUE(shows("Table"));
  EXPECT_FALSE(shows("a granite table"));
}

TEST_F(BuildingSheetTest, LowerListRightEdgeMovesForEachListWithABar) {
  auto chest = make<building_boxst>(70, "chest");
  for (int32_t i = 0; i < 8; ++i) hold(*chest, 10 + i, "pebble");
  // The area starts at row 42 and the sheet ends at row 66. The 24 rows between them hold 8
  // entries of three rows, exactly the number of pebbles.
  const building_lower_areast a = building_lower_area(*chest, T, 66, R);
  EXPECT_EQ(a.top, T + 38);
  EXPECT_EQ(a.page, (66 - (T + 38)) / 3);
  ASSERT_EQ(a.page, 8);
  EXPECT_EQ(a.right, R - 1) << "exactly a page: no bar";
  // The ninth pebble overflows the page, and the scroll bar takes two columns from the list: its
  // right edge moves from 161 to 159.
  hold(*chest, 30, "pebble");
  EXPECT_EQ(building_lower_area(*chest, T, 66, R).right, R - 3);
}

TEST_F(BuildingSheetTest, TasksShowTheAddButtonBelowTenOnly) {
  auto workshop = make<building_workshopst>(40, "carpenter's workshop");
  sheet.tab = 7;  // out of range: the Tasks body
  // Nine tasks is the highest count that still leaves room for one more. At three rows a task they
  // fill 27 rows from T + 7, so the button's words land on the second row after them.
  for (int32_t i = 0; i < 9; ++i) add_job(*workshop, JOB_CONSTRUCT_BUILDING);
  draw(*workshop);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("Add new task", x, y));
  EXPECT_EQ(y, T + 7 + 28);
  add_job(*workshop, JOB_CONSTRUCT_BUILDING);
  draw(*workshop);
  EXPECT_FALSE(shows("Add new task"));
  workshop->jobs.clear();
}

TEST_F(BuildingSheetTest, WorkersTabWithoutAMaster) {
  auto workshop = make<building_workshopst>(40, "carpenter's workshop");
  sheet.tab = 1;
  draw(*workshop);
  EXPECT_EQ(seen_row(T + 8, L + 9, 41), "This workshop is free for anybody to use.");
  // No unit has this id, yet the list is not empty, and that is enough to bring up the line about
  // the single master.
  workshop->profile.permitted_workers = {404};  // gone
  draw(*workshop);
  EXPECT_EQ(seen_row(T + 11, L + 9, 49), "Only one master may be assigned to each workshop.");
  auto table = make<building_tablest>(41, "table");
  // Asked directly, without a draw: the tabs depend on the kind of building.
  EXPECT_FALSE(building_has_task_tabs(*table));
}

TEST_F(BuildingSheetTest, DoorAndHatchLines) {
  // A closed hatch gets no extra word; a missing closed flag adds ", Open". The mechanism flag
  // replaces the whole first line, even with the closed flag missing. Invaders and intruders fill
  // the second and third lines, whose noun follows the kind of building.
  const struct {
    bool hatch;
    uint16_t flags;
    const char *first, *second, *third;
  } cases[] = {
      {false, DOOR_FLAG_CLOSED, "Passable", "", ""},
      {true, DOOR_FLAG_CLOSED, "Passable", "", ""},
      {true, 0, "Passable, Open", "", ""},
      {true, DOOR_FLAG_FORBIDDEN, "Forbidden, Open", "", ""},
      {true, DOOR_FLAG_MECHANISM, "Operated by Mechanisms", "", ""},
      {false, DOOR_FLAG_CLOSED | DOOR_FLAG_FORBIDDEN | DOOR_FLAG_TAKEN_BY_INVADERS, "Forbidden",
       "DOOR TAKEN BY INVADERS", "Retake door to forbid it."},
      {true, DOOR_FLAG_CLOSED | DOOR_FLAG_USED_BY_INTRUDER, "Passable", "HATCH USED BY INTRUDER",
       "Retake hatch to forbid it."},
  };
  auto door = make<building_doorst>(80, "door");
  auto hatch = make<building_hatchst>(81, "hatch");
  const int32_t x0 = L + 2, y0 = T + 7;
  for (const auto &c : cases) {
    // The same two buildings serve all cases, so the flags are overwritten whole each time. The
    // empty strings in the table make reads check that no second or third line is left.
    buildingst &b = c.hatch ? static_cast<buildingst &>(*hatch) : *door;
    (c.hatch ? hatch->door_flags : door->door_flags) = c.flags;
    draw(b);
    EXPECT_TRUE(reads(y0, x0, c.first)) << c.flags;
    EXPECT_TRUE(reads(y0 + 2, x0, c.second)) << c.flags;
    EXPECT_TRUE(reads(y0 + 4, x0, c.third)) << c.flags;
  }
}

TEST_F(BuildingSheetTest, AWellWithoutABucketSaysSo) {
  auto well = make<building_wellst>(90, "well");
  draw(*well);
  EXPECT_EQ(seen_row(T + 7, L + 2, 19), "There is no bucket.");
}

TEST_F(BuildingSheetTest, MoodClaimDemandsInTheWordsOfItsKind) {
  auto workshop = make<building_workshopst>(40, "craftsdwarf's workshop");
  // The unit below is put on the workshop's centre, (10, 11, 2). That match is needed for the
  // demand lines: moving the unit to x = 12 later leaves just the claim.
  workshop->centerx = 10;
  workshop->centery = 11;
  workshop->z = 2;
  unitst &urist = records.add_unit(7, "");
  urist.pos.x = 10;
  urist.pos.y = 11;
  urist.pos.z = 2;
  jobst &job = add_job(*workshop, 55);
  // The claimant is found through the job: this reference carries unit id 7, which leads to urist
  // and to the mood that picks the wording.
  auto *worker = new general_ref_unit_workerst();
  worker->unit_id = 7;
  job.general_refs.push_back(worker);
  auto *bones = new job_item_requirementst();
  // With these bits the requirement is worded as bones. Mood 1 turns that into pictures of
  // skeletons, mood 2 names the bones, and mood 3 speaks only of certain things.
  bones->flags1 = (1u << 25) | (1u << 17);
  job.job_items.push_back(bones);
  const int32_t x0 = L + 2, y0 = T + 7;
  const struct {
    int16_t mood;
    const char *first, *second;
  } cases[] = {{1, "pictures of skeletons.", ""}, {2, "\" needs", "bones...  yes...\""},
               {3, "\"Leave me.  I need... ", "things...  certain things.\""}};
  for (const auto &c : cases) {
    urist.mood = c.mood;
    draw(*workshop);
    EXPECT_EQ(seen_row(y0, x0, 17), "This building has");
    EXPECT_EQ(seen_row(y0 + 2, x0, 15), "been claimed by");
    EXPECT_TRUE(reads(y0 + 6, x0, c.first)) << c.mood;
    EXPECT_TRUE(reads(y0 + 7, x0, c.second)) << c.mood;
    EXPECT_FALSE(shows("Tasks")) << "the claim stands in for the tabs";
  }
  urist.pos.x = 12;  // gone from the workshop: the claim lines only
  draw(*workshop);
  EXPECT_TRUE(shows("been claimed by"));
  EXPECT_TRUE(reads(y0 + 6, x0, ""));
  urist.pos.x = 10;
  urist.mood = 0;
  // With the unit back on the centre tile and this bit set on the job, the demand lines give way
  // to the words for a worker at work, on the same row y0 + 6.
  job.flags |= 1u << 2;
  draw(*workshop);
  EXPECT_EQ(seen_row(y0 + 6, x0, 16), "works furiously!");
  workshop->jobs.clear();
}

TEST(MoodDemand, EachRequirementShowsForTwoSeconds) {
  // The index is the number of whole two-second spans modulo the count. At 1999 ms that is span 0
  // and at 2000 ms span 1; 13999 ms is span 6, and 6 modulo 3 is 0 again.
  const struct {
    uint64_t ms;
    size_t index;
  } cases[] = {{0, 0}, {1999, 0}, {2000, 1}, {4000, 2}, {6000, 0}, {13999, 0}};
  for (const auto &c : cases) EXPECT_EQ(mood_demand_index(c.ms, 3), c.index) << c.ms;
  // A job without requirements has a count of 0, which must give index 0 and not a division by
  // zero.
  EXPECT_EQ(mood_demand_index(5000, 0), 0u);
}

TEST_F(BuildingSheetTest, NestBoxClaimant) {
  auto box = make<building_nest_boxst>(95, "nest box");
  box->nest_box_id = 12;  // not a unit
  draw(*box);
  EXPECT_TRUE(reads(T + 7, L + 2, "Nest box unclaimed"));
  // The box itself is not touched between the draws. Its stored id becomes a claim once a unit
  // with id 12 exists.
  records.add_unit(12, "Hen");
  draw(*box);
  EXPECT_TRUE(reads(T + 7, L + 2, "Nest box claimed by"));
}

TEST_F(BuildingSheetTest, DisplayCaseListsItsItemsAssignedOrOnDisplay) {
  auto display_case = make<building_display_furniturest>(96, "display case");
  records.add_item(20, "gold goblet", ITEM_TYPE_ROCK);
  itemst &shown = records.add_item(21, "silver crown", ITEM_TYPE_ROCK);
  // The state of an item comes from the item, not from the case: a holder reference naming
  // building 96 makes the crown read On display, while the goblet has none and reads Assigned.
  auto *holder = new general_ref_building_holderst();
  holder->building_id = 96;
  shown.general_refs.push_back(holder);
  // An id keeps its three rows even when its item is gone, so the crown stays at y0 + 7. This
  // differs from a lever's linked buildings, where a vanished entry takes no row.
  display_case->displayed_items = {20, 404, 21};  // 404 is gone: blank rows
  const int32_t x0 = L + 2, y0 = T + 7;
  draw(*display_case);
  EXPECT_TRUE(reads(y0 + 1, x0 + 7, "a gold goblet"));
  EXPECT_TRUE(reads(y0 + 2, x0 + 7, "Assigned"));
  EXPECT_TRUE(reads(y0 + 4, x0 + 7, ""));
  EXPECT_TRUE(reads(y0 + 7, x0 + 7, "a silver crown"));
  EXPECT_TRUE(reads(y0 + 8, x0 + 7, "On display"));
  EXPECT_TRUE(reads(T + 29, x0 + 2, "Assign new display items"));
  display_case->displayed_items.clear();
  draw(*display_case);
  EXPECT_TRUE(reads(T + 29, x0 + 2, "Assign new display items")) << "shown even when empty";
}

TEST_F(BuildingSheetTest, AChainedAssigneeTakesOneRow) {
  auto chain = make<building_chainst>(97, "chain");
  unitst &dog = records.add_unit(30, "Rex");
  // Both pointers lead to the same unit, so the two states are merged into one row and the second
  // row at T + 12 stays blank. With a different chained unit below, the rows split.
  chain->assigned_unit = &dog;
  chain->chained_unit = &dog;
  draw(*chain);
  EXPECT_TRUE(reads(T + 9, L + 8, "Assigned and chained"));
  EXPECT_TRUE(reads(T + 12, L + 8, ""));
  unitst &cat = records.add_unit(31, "Tom");
  chain->chained_unit = &cat;
  draw(*chain);
  EXPECT_TRUE(reads(T + 9, L + 8, "Assigned"));
  EXPECT_TRUE(reads(T + 12, L + 8, "Chained"));
  chain->assigned_unit = chain->chained_unit = nullptr;
}

TEST_F(BuildingSheetTest, CageListsOccupantsOnceThenAssigneesAndScrolls) {
  auto cage = make<building_cagest>(98, "cage");
  // Occupants are found through references on an item the cage holds, here its own frame, while
  // assignees are listed on the building.
  itemst &frame = hold(*cage, 40, "cage", 2);
  for (int32_t id : {50, 51}) {
    records.add_unit(id, "Beast" + std::to_string(id));
    auto *ref = new general_ref_contains_unitst();
    ref->unit_id = id;
    frame.general_refs.push_back(ref);
  }
  records.add_unit(52, "Beast52");
  // Unit 51 is both inside and assigned and must not be listed twice. The order is 50 at y0 + 2,
  // 51 at y0 + 5 and 52 at y0 + 8, so the next row at y0 + 11 is empty.
  cage->assigned_units = {51, 52};
  const int32_t x0 = L + 2, y0 = T + 7;
  draw(*cage);
  EXPECT_TRUE(reads(y0 + 2, x0 + 7, "Unassigned occupant"));
  EXPECT_TRUE(reads(y0 + 5, x0 + 7, "Occupant")) << "inside and assigned: once";
  EXPECT_TRUE(reads(y0 + 8, x0 + 7, "Assigned")) << "assigned, not yet inside: after the occupants";
  EXPECT_TRUE(reads(y0 + 11, x0 + 7, ""));

  // Seven more assignees make ten entries, counted from 0: units 50, 51 and 52, then 60 to 66 as
  // entries 3 to 9. A page shows seven of them.
  for (int32_t id = 60; id < 67; ++id) {
    records.add_unit(id, "Beast" + std::to_string(id));
    cage->assigned_units.push_back(id);
  }
  sheet.occupant_scroll = 3;  // ten entries: 3 to 9 show
  draw(*cage);
  EXPECT_EQ(sheet.occupant_scroll, 3);
  EXPECT_TRUE(shows("Beast61")) << "entry 3";
  EXPECT_TRUE(shows("Beast66")) << "entry 9";
  EXPECT_FALSE(shows("Beast52")) << "entry 2";
  // Past the end on purpose. The last page starts at 10 - 7 = 3, and the draw writes that value
  // back into the sheet, so drawing changes the sheet's state.
  sheet.occupant_scroll = 9;
  draw(*cage);
  EXPECT_EQ(sheet.occupant_scroll, 3) << "clamped to the last page";
}

TEST_F(BuildingSheetTest, AnimalTrapShowsItsCatchOrBait) {
  auto trap = make<building_animaltrapst>(99, "animal trap");
  hold(*trap, 70, "animal trap", 2);
  draw(*trap);
  EXPECT_TRUE(reads(T + 7, L + 2, "Desired bait: Nothing"));
  // In spite of its name the field holds an item type, the wanted bait. Left at its starting value
  // it reads as Nothing.
  trap->trap_flags = ITEM_TYPE_MEAT;
  draw(*trap);
  EXPECT_TRUE(reads(T + 7, L + 2, "Desired bait: Meat"));
  trap->trap_flags = ITEM_TYPE_GEM;
  draw(*trap);
  EXPECT_TRUE(reads(T + 7, L + 2, "Desired bait: Large gem"));
  records.add_item(71, "cave rat", ITEM_TYPE_VERMIN);
  // Built by hand because hold makes rocks, and it is the vermin type that makes an item a catch.
  // The bait is still set to a gem here, so the catch takes precedence over the bait line.
  auto *held = new building_itemst();
  held->item = find_item_by_id(world.items.all_items, 71);
  trap->contained_items.push_back(held);
  draw(*trap);
  EXPECT_TRUE(reads(T + 7, L + 2, "Trap Occupied:"));
  EXPECT_TRUE(reads(T + 8, L + 2, "a cave rat"));
}

TEST_F(BuildingSheetTest, SiegeEngineOrdersAndABoltThrowerWithNoReach) {
  auto ballista = make<building_siegeenginest>(100, "ballista");
  ballista->engine_type = 1;
  const int32_t x0 = L + 2, y0 = T + 7;
  // The order is kept in engine_bytes[2]. Of the orders tried, only 4 brings the line with the
  // star; engine type 2 adds the warning about bolts to it. Order 9 is not a known one and falls
  // back to Not in use.
  const struct {
    int16_t engine;
    int8_t order;
    const char *words;
    bool stars;
  } cases[] = {{1, 4, "Practice fire", true},
               {2, 4, "Practice fire (uses many bolts!)", true},
               {1, 3, "Fire at enemies", false},
               {1, 1, "Keep loaded but do not stand ready", false},
               {1, 9, "Not in use", false}};
  for (const auto &c : cases) {
    ballista->engine_type = c.engine;
    ballista->engine_bytes[2] = c.order;
    draw(*ballista);
    EXPECT_TRUE(reads(y0, x0, c.words)) << int(c.order);
    EXPECT_EQ(reads(y0 + 2, x0, "* Will also target enemies"), c.stars) << int(c.order);
  }
  ballista->engine_type = 2;
  ballista->engine_bytes[2] = 0;
  // The kind is changed after the fact, since hold makes rocks and the loaded count looks for
  // ammunition. Two items of one bolt give 2.
  hold(*ballista, 110, "bolts").kind = ITEM_TYPE_AMMO;
  hold(*ballista, 111, "bolts").kind = ITEM_TYPE_AMMO;
  draw(*ballista);
  EXPECT_TRUE(reads(y0 + 5, x0, "Resting orientation"));
  EXPECT_TRUE(reads(y0 + 9, x0, "Bolts loaded: 2"));
  EXPECT_TRUE(reads(y0 + 10, x0, "Bolts nearby and available: 0")) << "no walk group around: nothing in reach";
}

TEST_F(BuildingSheetTest, RoomBlockOfCoffinsAndChains) {
  building_civzonest bedroom, tomb;
  bedroom.type = 92;
  tomb.type = 97;
  auto coffin = make<building_coffinst>(120, "coffin");
  const int32_t x0 = L + 2, y0 = T + 7;
  // The block depends on the related zones: none asks for a tomb, a bedroom alone prints nothing,
  // two zones are summed up in one line, and a single tomb is named.
  draw(*coffin);
  EXPECT_TRUE(reads(y0, x0, "You must designate a tomb"));
  coffin->relations = {&bedroom};
  draw(*coffin);
  EXPECT_TRUE(reads(y0, x0, "")) << "a bedroom only: nothing";
  coffin->relations = {&bedroom, &tomb};
  draw(*coffin);
  EXPECT_TRUE(reads(y0, x0, "This furniture is a part of multiple rooms."));
  EXPECT_TRUE(reads(y0 + 1, x0, ""));
  coffin->relations = {&tomb};
  draw(*coffin);
  EXPECT_TRUE(reads(y0, x0, "This furniture is a part of")) << "an unassigned tomb: the room lines only";
  EXPECT_TRUE(reads(y0 + 3, x0 + 6, "Unnamed tomb"));
  unitst &buried = records.add_unit(33, "Urist");
  // An owner turns the tomb into a resting place. Those lines come first, so the room lines that
  // began at y0 move down to y0 + 9.
  tomb.owner_id = 33;
  draw(*coffin);
  EXPECT_TRUE(reads(y0, x0, "This is the resting place of"));
  EXPECT_TRUE(reads(y0 + 6, x0 + 6, "")) << "alive: not deceased";
  EXPECT_TRUE(reads(y0 + 9, x0, "This furniture is a part of"));
  // The word Deceased hangs on this flag on the unit; having a tomb is not enough.
  buried.flags1 |= UNIT_FLAGS1_INACTIVE;
  draw(*coffin);
  EXPECT_TRUE(reads(y0 + 6, x0 + 6, "Deceased"));
  coffin->relations.clear();

  auto chain = make<building_chainst>(121, "chain");
  // For a chain the room lines start at T + 31, because the rows further up belong to its assigned
  // and chained animals. Here a bedroom alone is shown, unlike on a coffin, and its own name
  // replaces the default one.
  chain->relations = {&bedroom};
  bedroom.name = "Urist's room";
  draw(*chain);
  EXPECT_TRUE(reads(T + 31, x0, "This furniture is a part of"));
  EXPECT_TRUE(reads(T + 34, x0 + 6, "Urist's room"));
  chain->relations.clear();
}

TEST_F(BuildingSheetTest, MeetingAreaNamesByWhatItHolds) {
  building_coffinst coffin;
  building_statuest statue1, statue2;
  building_display_furniturest display_case;
  building_cagest cage;
  // A coffin beside a statue gives a memorial hall even with a display case present. Without a
  // coffin, two statues against one display case give a sculpture garden, while one against one
  // gives a museum. A cage alone makes a zoo, and an empty area falls back to meeting hall.
  const struct {
    std::vector<buildingst *> inside;
    const char *name;
  } cases[] = {{{&coffin, &statue1, &display_case}, "Unnamed memorial hall"},
               {{&statue1, &statue2, &display_case}, "Unnamed sculpture garden"},
               {{&statue1, &display_case}, "Unnamed museum"},
               {{&cage}, "Unnamed zoo"},
               {{}, "Unnamed meeting hall"}};
  building_civzonest zone;
  zone.type = 87;
  for (const auto &c : cases) {
    zone.contained_buildings = c.inside;
    EXPECT_EQ(zone_default_name(zone), c.name);
  }
  zone.contained_buildings.clear();
  // With another zone type the contents are not asked about, and the name is the plain one.
  zone.type = 81;
  EXPECT_EQ(zone_default_name(zone), "Unnamed zone");
}

TEST_F(BuildingSheetTest, HiveOptionsAndCrowding) {
  auto hive = make<building_hivest>(130, "hive");
  // make enters a building in the list of all buildings alone, so the hive is added to the list of
  // hives by hand. It must be taken out again at the end, as the pointer would outlive the hive.
  auto &hives = world.building_handler.lists[BUILDING_LIST_HIVE];
  hives.push_back(hive.get());
  const int32_t x0 = L + 2, y0 = T + 7;
  draw(*hive);
  EXPECT_TRUE(reads(y0, x0 + 4, "Install colony when ready"));
  EXPECT_TRUE(reads(y0 + 3, x0 + 4, "Gather any products"));
  EXPECT_TRUE(reads(y0 + 9, x0, "Not ready to be split"));
  // This one value drives three lines: the install choice flips, a line about saving the colony
  // appears, and the hive becomes ready to be split.
  hive->hive_values[0] = 4;
  draw(*hive);
  EXPECT_TRUE(reads(y0, x0 + 4, "Do not install colony"));
  EXPECT_TRUE(reads(y0 + 4, x0 + 4, "   * Saves colony for split"));
  EXPECT_TRUE(reads(y0 + 9, x0, "Ready to be split"));

  // The cases sit on both sides of each bound: 40 colonies are still free of any note, 41 to 59
  // restrict the output, and 60 stop it.
  const struct {
    int32_t colonies;
    const char *line;
  } cases[] = {{40, ""}, {41, "* Output restricted"}, {59, "* Output restricted"}, {60, "* No output"}};
  int32_t made = 0;
  for (const auto &c : cases) {
    // The counter runs on across the cases, so a case adds just the difference: 40 colonies, then
    // 1, 18 and 1. They come from hold as rocks, and the loop after this one turns the held items
    // into vermin.
    for (; made < c.colonies; ++made) hold(*hive, 200 + made, "honey bee colony", 0).flags |= ITEM_FLAG_IN_BUILDING;
    for (building_itemst *held : hive->contained_items)
      static_cast<test_creature_item *>(held->item)->kind = ITEM_TYPE_VERMIN;
    draw(*hive);
    EXPECT_TRUE(reads(y0 + 12, x0, c.line)) << c.colonies;
  }
  hives.clear();
}

TEST_F(BuildingSheetTest, AMemorialSlabNamesItsFigure) {
  auto slab = make<building_slabst>(140, "slab");
  // The slab item lives on the stack and its holding record is made by hand, so the test empties
  // the slab's list and deletes the record itself at the end.
  item_slabst stone(false);
  stone.id = 141;
  stone.engraving_type = 0;
  stone.slab_target = 950;
  auto *held = new building_itemst();
  held->item = &stone;
  slab->contained_items.push_back(held);
  draw(*slab);
  EXPECT_TRUE(reads(T + 7, L + 2, "")) << "the figure is not found";
  auto figure = std::make_unique<history_figurest>();
  figure->global_id = 950;
  figure->name.has_name = true;
  figure->name.firstname = "urist";
  // The figure is listed just for the draw and taken out before the checks, so the world's history
  // does not keep a bare pointer to it.
  world.history.figures.push_back(figure.get());
  draw(*slab);
  world.history.figures.clear();
  EXPECT_TRUE(reads(T + 7, L + 2, "This is a memorial to"));
  EXPECT_EQ(seen_char(L + 2, T + 8), 'U');
  stone.engraving_type = 7;  // a sign, not a memorial
  world.history.figures.push_back(figure.get());
  draw(*slab);
  world.history.figures.clear();
  EXPECT_TRUE(reads(T + 7, L + 2, ""));
  slab->contained_items.clear();
  delete held;
}

TEST_F(BuildingSheetTest, TradeDepotButtonsFollowTheMerchants) {
  auto depot = make<building_tradedepotst>(150, "depot");
  const int32_t x0 = L + 2;
  draw(*depot);
  EXPECT_TRUE(reads(T + 8, x0, "There are no merchants trading right now."));
  EXPECT_TRUE(reads(T + 26, x0, "You do not have a broker."));

  auto *caravan = new caravan_recordst();
  caravan->state = 1;  // arriving: goods may move, no trade yet
  plotinfo.caravans.push_back(caravan);
  // Jobs of this type are what the sheet counts as items on their way: one gives "1 item", and the
  // second one added below gives "2 items".
  add_job(*depot, 15);
  draw(*depot);
  EXPECT_TRUE(reads(T + 8, x0 + 2, "Move goods to/from depot"));
  EXPECT_TRUE(reads(T + 8, x0 + 32, "Awaiting 1 item"));
  EXPECT_FALSE(shows("Trade "));
  EXPECT_TRUE(reads(T + 14, x0 + 2, "Broker requested at depot"));

  // State 2 opens trading. The Trade button takes T + 11 and pushes the broker's toggle down three
  // rows, from T + 14 to T + 17.
  caravan->state = 2;
  add_job(*depot, 15);
  draw(*depot);
  EXPECT_TRUE(reads(T + 8, x0 + 32, "Awaiting 2 items"));
  EXPECT_TRUE(reads(T + 11, x0 + 2, "Trade"));
  EXPECT_TRUE(reads(T + 17, x0 + 2, "Broker requested at depot"));

  caravan->flags = 0x100;  // a tribute delivery opens neither
  draw(*depot);
  EXPECT_TRUE(reads(T + 8, x0, "There are no merchants trading right now."));
}

TEST_F(BuildingSheetTest, TradeDepotShowsOneChosenTraderOption) {
  auto depot = make<building_tradedepotst>(151, "depot");
  const int32_t x0 = L + 2, first = T + 14;
  // Packs the three colour bytes of a cell into one number, so that two cells can be compared at
  // once.
  const auto colour = [](int32_t x, int32_t y) {
    const screen_cellst &c = scoped_screen::cell(x, y);
    return (int32_t(c.fg[0]) << 16) | (int32_t(c.fg[1]) << 8) | c.fg[2];
  };
  // Bit 0x1 decides whether a trader is wanted at all. With it, bit 0x2 chooses between the first
  // two options; without it the third is chosen, whatever 0x2 says.
  const struct {
    int32_t flags;
    int32_t chosen;
  } cases[] = {{0x1, 0}, {0x3, 1}, {0x0, 2}, {0x2, 2}};
  for (const auto &c : cases) {
    depot->depot_value1 = c.flags;
    draw(*depot);
    ASSERT_TRUE(reads(first + 6, x0 + 2, "No trader needed at depot"));
    // Checks the choice without naming a colour: the chosen option must differ from the next one
    // in the circle, and two options that are both not chosen must look alike. For a choice of 1,
    // option 0 is skipped, because its neighbour is the chosen one, and option 2 is compared with
    // 0.
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t other = (k + 1) % 3;
      if (k == c.chosen) {
        EXPECT_NE(colour(x0 + 2, first + 3 * k), colour(x0 + 2, first + 3 * other)) << c.flags;
      } else if (other != c.chosen) {
        EXPECT_EQ(colour(x0 + 2, first + 3 * k), colour(x0 + 2, first + 3 * other)) << c.flags;
      }
    }
  }
}

TEST_F(BuildingSheetTest, TheBrokerIsTheGovernmentsFirstTraderOnTheMap) {
  auto depot = make<building_tradedepotst>(152, "depot");
  const int32_t x0 = L + 2, r = T + 25;
  // The broker is found in steps: the group id names the entity, its list for responsibility 5
  // gives the seat, the seat's histfig the figure, and the figure's unit_id the unit. A break at
  // any step leaves the sheet without a broker, and here the missing unit 60 is that break.
  historical_entityst government;
  government.id = 31;
  entity_position_assignmentst seat;
  seat.histfig = 900;
  government.assignments_by_responsibility[5].push_back(&seat);
  world.entities.push_back(&government);
  const int32_t saved_group = plotinfo.group_id;
  plotinfo.group_id = 31;
  history_figurest figure;
  figure.global_id = 900;
  figure.unit_id = 60;
  world.history.figures.push_back(&figure);
  draw(*depot);
  EXPECT_TRUE(reads(r + 1, x0, "You do not have a broker.")) << "the broker is off the map";
  records.add_unit(60, "urist");
  draw(*depot);
  EXPECT_TRUE(reads(r, x0 + 5, "Broker: Urist"));
  EXPECT_TRUE(reads(r + 2, x0 + 5, "Broker cannot access depot"));
  // The entity, seat and figure live on the stack, so the world's lists must drop them before the
  // test returns.
  world.history.figures.clear();
  world.entities.clear();
  government.assignments_by_responsibility[5].clear();
  plotinfo.group_id = saved_group;
}

TEST(FarmSoil, PoorSoilWordsGiveTheShareOfPoorTiles) {
  // A share is shown as a whole percentage: 1 of 3 is 33. One tile of 200 is 0.5 percent and one
  // of 201 a little less, and both show 1% and not 0%. A wholly poor plot drops the number, and
  // one without poor tiles has no words.
  const struct {
    int32_t tiles, poor;
    const char *words;
  } cases[] = {{3, 1, "Poor soil 33%"}, {200, 1, "Poor soil 1%"}, {201, 1, "Poor soil 1%"}, {5, 5, "Poor soil"},
               {5, 0, ""}};
  for (const auto &c : cases) EXPECT_EQ(poor_soil_words({c.tiles, c.poor}), c.words) << c.tiles << "/" << c.poor;
}

TEST_F(BuildingSheetTest, FarmPlotCropsAndFertilising) {
  auto plot = make<building_farmplotst>(160, "farm");
  plot->x1 = plot->x2 = 5;
  plot->y1 = plot->y2 = 5;
  const int32_t x0 = L + 2;
  sheet.tab = 1;
  // The season is a global shared with other tests, so it is saved here and put back at the end.
  const int8_t saved_season = season;
  season = 0;
  plot->farm_value2 = 4;
  plot->farm_value3 = 4;  // full: set to fertilize without a job
  draw(*plot);
  EXPECT_TRUE(reads(T + 6, L + 3, "Spring(now)"));  // the current season
  EXPECT_TRUE(reads(T + 6, L + 18, "Summer"));
  EXPECT_TRUE(reads(T + 35, x0 + 5, "Set to fertilize"));
  EXPECT_TRUE(reads(T + 36, x0 + 5, "Current amount: 4/4"));
  EXPECT_TRUE(reads(T + 35, x0 + 31, "Fertilize"));
  EXPECT_TRUE(reads(T + 13, x0 + 7, "")) << "no crops offered: no list";

  // At 3 against 4 the plot is no longer full, and as it has no job either, it now reads as not
  // set to fertilize.
  plot->farm_value2 = 3;
  // The two lists run in step, one seed flag for one choice. The value 65535 is the fallow choice,
  // drawn at T + 13 without a seeds line; choice 0 follows three rows lower and, with its flag
  // false, says No seeds at T + 17.
  plotinfo.crop_choices = {65535, 0};
  plotinfo.crop_seed_flags = {false, false};
  draw(*plot);
  plotinfo.crop_choices.clear();
  plotinfo.crop_seed_flags.clear();
  EXPECT_TRUE(reads(T + 35, x0 + 5, "Not set to fertilize"));
  EXPECT_TRUE(reads(T + 13, x0 + 7, "Leave fallow"));
  EXPECT_TRUE(reads(T + 14, x0 + 7, "")) << "a fallow choice has no seeds line";
  EXPECT_TRUE(reads(T + 17, x0 + 7, "No seeds"));
  season = saved_season;
}

TEST(WorkOrderTab, RepeatingOrdersWaitForTheirNextStart) {
  // The check reads the current date from these globals, set to year 105, tick 1000 for the cases.
  const int32_t saved_year = year, saved_tick = season_count;
  year = 105;
  season_count = 1000;
  work_orderst order;
  // Frequencies 0, 1 and 5 are due whatever the next start says. The others compare the year first
  // and the tick only within the same year: 105:1001 is still to come, 105:1000 is due at once,
  // and year 104 is past even with tick 99999.
  const struct {
    int32_t frequency, next_year, next_tick;
    bool due;
  } cases[] = {{0, 200, 0, true},  {1, 200, 0, true},     {2, 106, 0, false}, {3, 105, 1001, false},
               {4, 105, 1000, true}, {2, 104, 99999, true}, {5, 300, 0, true}};
  for (const auto &c : cases) {
    order.frequency = c.frequency;
    order.next_check_year = c.next_year;
    order.next_check_tick = c.next_tick;
    EXPECT_EQ(work_order_due(order), c.due) << c.frequency << " " << c.next_year << ":" << c.next_tick;
  }
  year = saved_year;
  season_count = saved_tick;
  // A total of 0 is not printed as a number: the same sign stands on both sides of the slash.
  order.amount_total = 0;
  EXPECT_EQ(work_order_amount_words(order), "\xEC/\xEC");
  order.amount_left = 3;
  order.amount_total = 10;
  EXPECT_EQ(work_order_amount_words(order), "3/10");
}

TEST_F(BuildingSheetTest, WorkOrdersTabListsTheShopsOrdersWithGaps) {
  auto shop = make<building_workshopst>(170, "shop");
  const int32_t x0 = L + 2, y0 = T + 7;
  sheet.tab = 2;
  // The first draw has no orders and no manager, and shows the number of general orders a new
  // workshop starts with.
  draw(*shop);
  EXPECT_TRUE(reads(y0 + 1, x0, "A manager is required to add work orders to the shop."));
  EXPECT_TRUE(reads(T + 35, x0, "General work orders allowed: 5"));

  auto *first = new work_orderst();
  first->id = 4;
  first->amount_total = 0;
  auto *second = new work_orderst();
  second->id = 6;
  second->amount_left = 2;
  second->amount_total = 7;
  world.work_orders = {first, second};
  sheet.work_order_ids = {4, 5, 6};  // order 5 was deleted
  // While the number is being edited, the typed text stands in place of the stored 5. The check
  // reads just the 31 cells up to the end of "12" and leaves open what follows.
  sheet.general_orders_edit = 1;
  sheet.general_orders_text = "12";
  draw(*shop);
  EXPECT_TRUE(reads(y0 + 5, x0 + 6, "\xEC/\xEC"));
  EXPECT_TRUE(reads(y0 + 8, x0 + 6, "")) << "the deleted order leaves its rows empty";
  EXPECT_TRUE(reads(y0 + 11, x0 + 6, "2/7"));
  EXPECT_EQ(seen_row(T + 35, x0, 31), "General work orders allowed: 12");
  // The world's list is emptied before the orders are deleted, so it does not hold dangling
  // pointers.
  world.work_orders.clear();
  delete first;
  delete second;

  auto table = make<building_tablest>(171, "table");
  draw(*table);
  EXPECT_FALSE(shows("Work orders cannot")) << "a table has no task tabs at all";
}

TEST_F(BuildingSheetTest, AGlassCageOffersTerrariumOrAquarium) {
  auto cage = make<building_cagest>(180, "cage");
  const int32_t x1 = R - 2;
  draw(*cage);
  EXPECT_FALSE(shows("Terrarium")) << "a cage of no glass";
  materialst **builtin = world.raws.material_registry.builtin_materials;
  // The registry slot is borrowed for a glass material. Whatever it held is freed first, which
  // does no harm if it is null, and right after the draw the new one is freed and the slot left
  // null.
  delete builtin[3];
  builtin[3] = new materialst();
  builtin[3]->flags.set_flag(MATERIAL_FLAG_IS_GLASS);
  cage->mat_type = 3;
  draw(*cage);
  delete builtin[3];
  builtin[3] = nullptr;
  EXPECT_TRUE(reads(T + 29, x1 - 19, "Terrarium"));
  EXPECT_TRUE(reads(T + 29, x1 - 8, "Aquarium"));
}

TEST_F(BuildingSheetTest, MachineBlockStateFoundationAndGear) {
  const int32_t x0 = L + 2, y0 = T + 7;
  auto wheel = make<building_water_wheelst>(190, "water wheel");
  wheel->x1 = wheel->x2 = wheel->y1 = wheel->y2 = 3;
  // The wheel knows its network by id alone. No machine 12 is listed yet, so the lookup finds
  // nothing and the foundation line moves up to the first row.
  wheel->machine.machine_id = 12;
  draw(*wheel);
  EXPECT_TRUE(reads(y0, x0, "Hanging")) << "the network is not listed: only the foundation line";

  machinest machine;
  machine.id = 12;
  machine.flags = 0x2;
  machine.produced_power = 100;
  machine.consumed_power = 20;
  world.machine_handler.all.push_back(&machine);
  // Now the machine is found and this tile value is set. The state and the two power lines take
  // three rows, which moves Hanging from y0 to y0 + 3.
  wheel->machine.machine_tile = 1;
  draw(*wheel);
  EXPECT_TRUE(reads(y0, x0, "Frozen Here"));
  EXPECT_TRUE(reads(y0 + 1, x0, "Total Power: 100"));
  EXPECT_TRUE(reads(y0 + 2, x0, "Total Power Needed: 20"));
  EXPECT_TRUE(reads(y0 + 3, x0, "Hanging"));
  machine.flags = 0x1;
  draw(*wheel);
  EXPECT_TRUE(reads(y0, x0, "Active"));

  auto gear = make<building_gear_assemblyst>(191, "gear assembly");
  // The gear joins the same network, so its own line comes after the four rows of state, power and
  // foundation, at y0 + 4. That line appears just for a gear that is disengaged.
  gear->machine.machine_id = 12;
  draw(*gear);
  EXPECT_TRUE(reads(y0 + 4, x0, "")) << "an engaged gear";
  gear->gear_value = 1;
  draw(*gear);
  EXPECT_TRUE(reads(y0 + 4, x0, "Disengaged"));
  world.machine_handler.all.clear();
}

TEST_F(BuildingSheetTest, AScrewPumpWithoutANetworkStillShowsItsControls) {
  const int32_t x0 = L + 2, y0 = T + 7;
  auto pump = make<building_screw_pumpst>(192, "screw pump");
  // An id of -1 means no network at all. The foundation line then stands first, and the controls
  // of the pump follow from y0 + 2 without depending on a machine.
  pump->machine.machine_id = -1;
  pump->direction = 2;
  draw(*pump);
  EXPECT_TRUE(reads(y0, x0, "Hanging"));
  EXPECT_TRUE(reads(y0 + 2, x0 + 4, "Start Pump Manually"));
  EXPECT_TRUE(reads(y0 + 4, x0, "Pumps from the south"));
  pump->pump_flag = 1;
  draw(*pump);
  EXPECT_TRUE(reads(y0 + 2, x0 + 4, "Stop Pumping Manually"));
}

TEST_F(BuildingSheetTest, AMasterWithoutAGovernmentSeatShowsTheAssignedTasksToggle) {
  auto workshop = make<building_workshopst>(42, "craftsman's workshop");
  sheet.tab = 1;
  unitst &master = records.add_unit(405, "urist");
  // The figure id ties the unit to the seat set up below. Until an entity has a seat with histfig
  // 77, the master counts as an ordinary worker and gets the toggle.
  master.hist_figure_id = 77;
  workshop->profile.permitted_workers = {405};
  const int32_t x0 = L + 2, a = T + 10;
  draw(*workshop);
  EXPECT_TRUE(reads(a + 6, x0 + 7, "will do available tasks anywhere"));
  master.flags4 |= UNIT_FLAGS4_SPECIALIZED;
  draw(*workshop);
  EXPECT_TRUE(reads(a + 6, x0 + 7, "will only do assigned tasks"));

  historical_entityst government;
  government.id = 33;
  entity_position_assignmentst seat;
  seat.histfig = 77;
  // This goes into the full list of assignments, not into a list for one responsibility as in the
  // broker test: holding any seat in the player's group is what matters here.
  government.positions.assignments.push_back(&seat);
  world.entities.push_back(&government);
  const int32_t saved_group = plotinfo.group_id;
  plotinfo.group_id = 33;
  draw(*workshop);
  EXPECT_TRUE(reads(a + 6, x0 + 7, "")) << "a noble or administrator gets no toggle";
  plotinfo.group_id = saved_group;
  world.entities.clear();
  government.positions.assignments.clear();
}

// Graphics mode with known piece textures: which of the six item buttons
// show.
struct BuildingSheetGraphicsTest : building_sheet_fixture<70, true> {
  bool saved_holds = gps.interface_tile_set.holds_textures;
  BuildingSheetGraphicsTest() {
    // The indices written below are made up, so the tile set is marked as holding no textures
    // while they are in place. The destructor puts the old value back.
    gps.interface_tile_set.holds_textures = false;
    // A button's picture takes nine slots in a row. All nine get the same number, so whichever
    // cell of the button is read tells which button it is.
    for (int32_t slot : {TS_STOCKS_VIEW_ITEM, TS_STOCKS_FORBID, TS_STOCKS_DUMP, TS_STOCKS_MELT, TS_STOCKS_HIDE,
                         TS_BUILDING_ITEM_INCORPORATED})
      for (int32_t k = 0; k < 9; ++k) gps.texture_indices.slot[slot + k] = 1000 + slot;
  }
  ~BuildingSheetGraphicsTest() override { gps.interface_tile_set.holds_textures = saved_holds; }
  // The grid is stored column by column, so a step to the right is a step of a whole column of
  // rows.
  static int32_t texture_at(int32_t x, int32_t y) { return gps.main_grid.texture[x * gps.rows + y]; }
};

TEST_F(BuildingSheetGraphicsTest, AnItemThatCannotBeDumpedOrMeltedShowsNoButtonsThreeOrFour) {
  auto table = make<building_tablest>(30, "table");
  itemst &part = hold(*table, 2, "granite table", 2);
  // This flag adds the mark at the far left and takes away the dump and melt buttons. The other
  // buttons keep their places, three columns apart, so the row has a gap and does not close up.
  part.flags |= ITEM_FLAG_IN_BUILDING;
  draw(*table);
  const building_lower_areast a = building_lower_area(*table, T, 66, R);
  const int32_t row = a.top + 1;
  EXPECT_EQ(texture_at(a.right - 19, row), 1000 + TS_BUILDING_ITEM_INCORPORATED);
  EXPECT_EQ(texture_at(a.right - 16, row), 1000 + TS_STOCKS_VIEW_ITEM);
  EXPECT_EQ(texture_at(a.right - 13, row), 1000 + TS_STOCKS_FORBID);
  EXPECT_NE(texture_at(a.right - 10, row), 1000 + TS_STOCKS_DUMP);
  EXPECT_NE(texture_at(a.right - 7, row), 1000 + TS_STOCKS_MELT);
  EXPECT_EQ(texture_at(a.right - 4, row), 1000 + TS_STOCKS_HIDE);
  part.flags &= ~ITEM_FLAG_IN_BUILDING;
  draw(*table);
  EXPECT_EQ(texture_at(a.right - 10, row), 1000 + TS_STOCKS_DUMP);
  EXPECT_NE(texture_at(a.right - 19, row), 1000 + TS_BUILDING_ITEM_INCORPORATED);
}

TEST_F(BuildingSheetGraphicsTest, AnEmptyTrapsBaitButtonsMarkTheChosenBait) {
  // Four buttons with two looks each, nine slots a look. In the pairs, the lower offset is the
  // chosen look and the higher one the plain look: with fish as the bait, fish shows 162 and meat
  // shows 153.
  for (int32_t k = 0; k < 9; ++k)
    for (int32_t piece : {144, 153, 162, 171, 180, 189, 198, 207})
      gps.texture_indices.slot[TS_BUILDING_INFO_BUTTON + piece + k] = 2000 + piece;
  auto trap = make<building_animaltrapst>(99, "animal trap");
  hold(*trap, 70, "animal trap", 2);
  trap->trap_flags = ITEM_TYPE_FISH;
  draw(*trap);
  const int32_t x0 = L + 2, row = T + 7 + 4;
  EXPECT_EQ(texture_at(x0, row), 2000 + 153) << "meat, not chosen";
  EXPECT_EQ(texture_at(x0 + 3, row), 2000 + 162) << "fish, chosen";
  EXPECT_EQ(texture_at(x0 + 6, row), 2000 + 189) << "gem";
  EXPECT_EQ(texture_at(x0 + 9, row), 2000 + 207) << "nothing";
}

TEST_F(BuildingSheetGraphicsTest, TaskRowsRaiseAllButTheFirstAndAnOrdersTaskShowsItsQuota) {
  for (int32_t slot : {TS_BUILDING_JOBS_REPEAT, TS_BUILDING_JOBS_QUOTA, TS_BUILDING_JOBS_PRIORITY_UP})
    for (int32_t k = 0; k < 9; ++k) gps.texture_indices.slot[slot + k] = 1000 + slot;
  auto shop = make<building_workshopst>(60, "carpenter's workshop");
  const int32_t y0 = T + 7;
  add_job(*shop, JOB_CONSTRUCT_BUILDING);
  draw(*shop);
  EXPECT_NE(texture_at(R - 14, y0), 1000 + TS_BUILDING_JOBS_PRIORITY_UP) << "a single task cannot be raised";
  // The flag concerns this task's row alone: at R - 20 it shows the quota button where the first
  // task keeps the repeat button. With two tasks the second can move up, so the raise button
  // appears at R - 14.
  add_job(*shop, JOB_CONSTRUCT_BUILDING, JOB_FLAG_BY_WORK_ORDER);
  draw(*shop);
  EXPECT_NE(texture_at(R - 14, y0), 1000 + TS_BUILDING_JOBS_PRIORITY_UP) << "nor the first of two";
  EXPECT_EQ(texture_at(R - 14, y0 + 3), 1000 + TS_BUILDING_JOBS_PRIORITY_UP);
  EXPECT_EQ(texture_at(R - 20, y0), 1000 + TS_BUILDING_JOBS_REPEAT);
  EXPECT_EQ(texture_at(R - 20, y0 + 3), 1000 + TS_BUILDING_JOBS_QUOTA) << "made for a work order";
  shop->jobs.clear();
}

// A menu entry the tests describe themselves.
class test_menu_entry : public interface_button_buildingst {
public:
  void get_label(std::string &out) const override { out = text; }
  bool is_enabled() const override { return enabled; }
  // Hands out the address of a member, so the note stays valid as long as the entry does. It is
  // empty unless a test fills it in.
  const std::string *get_requirement_note() const override { return &reason; }
  void get_description(std::vector<std::string> &lines) const override { lines = {"First line", "Second line"}; }
  std::string text, reason;
  bool enabled = true;
};

TEST_F(BuildingSheetTest, AnUnavailableTaskIsLightRedWithItsReasonAndANarrowScreenHasNoDescription) {
  auto shop = make<building_workshopst>(61, "carpenter's workshop");
  // The entries are not passed to anything, yet they turn up in the menu's list: constructing one
  // is what registers it.
  auto *ready = new test_menu_entry();
  ready->text = "make bed";
  auto *blocked = new test_menu_entry();
  blocked->text = "make door";
  blocked->reason = "Needs wood";
  blocked->enabled = false;
  // The labels are fetched from the entries first, and the list is built after that.
  refresh_job_menu_labels();
  build_job_menu_display_list("");
  ASSERT_TRUE(job_menu_open());
  const auto &shown = building_job_menu().display_list;
  const int32_t S = T + 7, L2 = L + 2;
  // An entry takes three rows, starting three rows below the body's top. The list decides the
  // order, so the blocked entry's place is looked up; as the second entry, for example, it would
  // start at S + 6.
  const int32_t e = S + 3 + 3 * int32_t(std::find(shown.begin(), shown.end(), blocked) - shown.begin());
  const int32_t saved_col = gps.mouse_column, saved_row = gps.mouse_row;
  const bool saved_in = enabler.mouse_in_grid;
  // Puts the mouse on the middle row of the blocked entry, which is what brings up the
  // description. The three mouse values are globals and are restored at the end.
  enabler.mouse_in_grid = true;
  gps.mouse_column = L2 + 4;
  gps.mouse_row = e + 1;
  draw(*shop);
  const auto colour = [](int32_t x, int32_t y) {
    const screen_cellst &c = scoped_screen::cell(x, y);
    return (int32_t(c.fg[0]) << 16) | (int32_t(c.fg[1]) << 8) | c.fg[2];
  };
  EXPECT_TRUE(reads(e + 1, L2 + 1, "make door"));
  EXPECT_TRUE(reads(e + 2, L2 + 2, "Needs wood"));
  // The colours to compare with, printed where the sheet draws nothing.
  sheet_print(0, 0, "x", 4, true);
  // sheet_print takes the row first while colour takes the column first, so this mark is read back
  // as (0, 1).
  sheet_print(1, 0, "x", 4, false);
  EXPECT_EQ(colour(L2 + 1, e + 1), colour(0, 0)) << "light red";
  EXPECT_EQ(colour(L2 + 2, e + 2), colour(0, 1)) << "red";
  EXPECT_TRUE(reads(T + 1, L - 31, "First line")) << "the hovered entry's description beside the sheet";

  // With 30 columns or fewer left of the sheet the box stays away.
  blank_grids();
  // The third argument is the left limit of the drawing space. With L at 102 it is 66 here, which
  // leaves 30 columns and no box; the second draw passes 65, which leaves 31, and the box appears.
  render_view_sheet(sheet, 0, L - 2 - 30 - 4, 199);
  EXPECT_TRUE(reads(T + 1, L - 31, "")) << "no room for the description";
  blank_grids();
  render_view_sheet(sheet, 0, L - 2 - 31 - 4, 199);
  EXPECT_TRUE(reads(T + 1, L - 31, "First line"));
  gps.mouse_column = saved_col;
  gps.mouse_row = saved_row;
  enabler.mouse_in_grid = saved_in;
  // Clears the sheet and menu state, so that the open task menu does not carry over into later
  // tests.
  sheet_state_clear();
}

TEST_F(BuildingSheetGraphicsTest, NineOrdersNarrowTheListAndAMonthlyOrderNotDueWaits) {
  const auto mark = [](interface_icon kind) {
    // An icon takes twelve slots, found from its place in the enum. As with the buttons, all of
    // them get one number, so any cell identifies the icon.
    for (int32_t k = 0; k < 12; ++k) gps.texture_indices.slot[TS_INTERFACE_ICON + int32_t(kind) * 12 + k] = 3000 + int32_t(kind);
  };
  for (interface_icon kind : {interface_icon::WORK_ORDERS_REMOVE, interface_icon::WORK_ORDERS_WAITING,
                              interface_icon::WORK_ORDERS_CHECKING})
    mark(kind);
  const int32_t saved_year = year;
  // Setting the year is enough, as the monthly order's next start is in a different year in both
  // of its cases and the tick never decides.
  year = 100;
  auto shop = make<building_workshopst>(62, "shop");
  sheet.tab = 2;
  const int32_t x0 = L + 2, x1 = R - 2, r = T + 7 + 3;
  std::vector<std::unique_ptr<work_orderst>> orders;
  for (int32_t id = 1; id <= 9; ++id) {
    orders.push_back(std::make_unique<work_orderst>());
    orders.back()->id = id;
    world.work_orders.push_back(orders.back().get());
    // The world has nine orders but the sheet lists the first eight, which still fit. Adding the
    // ninth id later brings the scroll bar and moves the remove buttons two columns left, from x1
    // - 3 to x1 - 5.
    if (id <= 8) sheet.work_order_ids.push_back(id);
  }
  work_orderst &monthly = *orders[0];
  monthly.frequency = 2;  // monthly, next start next year
  monthly.next_check_year = 101;
  // The condition is there from the start, but the start date comes first: while the order is not
  // due it shows the waiting mark, and the checking mark appears once the next year is set to 99.
  monthly.order_conditions.push_back(new work_order_order_conditionst());
  draw(*shop);
  EXPECT_EQ(texture_at(x1 - 3, r), 3000 + int32_t(interface_icon::WORK_ORDERS_REMOVE)) << "eight: no bar";
  EXPECT_NE(texture_at(x1 - 4, r), 3000 + int32_t(interface_icon::WORK_ORDERS_REMOVE));
  EXPECT_EQ(texture_at(x0, r), 3000 + int32_t(interface_icon::WORK_ORDERS_WAITING)) << "conditions or not";
  EXPECT_EQ(texture_at(x0, r + 3), 0) << "a plain order due now is ready, not marked here";
  sheet.work_order_ids.push_back(9);
  draw(*shop);
  EXPECT_EQ(texture_at(x1 - 5, r), 3000 + int32_t(interface_icon::WORK_ORDERS_REMOVE)) << "nine: two columns in";
  monthly.next_check_year = 99;
  draw(*shop);
  EXPECT_EQ(texture_at(x0, r), 3000 + int32_t(interface_icon::WORK_ORDERS_CHECKING)) << "due, with conditions";
  // The orders belong to the vector above, so the world has to drop its pointers before the vector
  // frees them.
  world.work_orders.clear();
  year = saved_year;
}

}  // namespace
