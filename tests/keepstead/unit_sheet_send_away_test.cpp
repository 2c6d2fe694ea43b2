// Sending a citizen away from its sheet: who may leave, who leaves along,
// the clicks through the panel, and what an expulsion leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/enabler.h"
#include "defs/entity_raw.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/unit_sheet_send_away.h"
#include "keepstead/view_sheet.h"
#include "keepstead/view_sheet_input.h"
#include "units/unit.h"
#include "units/unit_sub_records.h"
#include "world/world.h"
#include "ui/support/grid_reading.h"
#include "ui/support/unit_list_world.h"

namespace {

// Opening the panel follows a unit's figure to its relatives and offices and writes the outcome to
// the sheet: a refusal, or the units that would leave and the sites on offer. Confirming turns
// that stored outcome into exit and departure records, plus a history event for an expulsion. The
// tests build the relatives and offices by hand and use the sheet of the main interface, because
// the input function is given no sheet of its own. World lists hold bare pointers to figures and
// entities that the fixture frees.
struct SendAwayTest : testing::Test {
  scoped_screen screen{200, 70};
  unit_list_world units;
  view_sheetst &sheet = game.main_interface.view_sheet;
  std::vector<history_figurest *> figures;
  std::vector<historical_entityst *> entities;
  // The number of events at the start marks where this test's own events begin; the destructor
  // frees those from here on and keeps the older ones.
  const size_t events_before = world.history.events.size();
  const int32_t saved_group = plotinfo.group_id, saved_site = plotinfo.site_id;
  // The sheet at area_right 199: L = 102, R = 162, T = 4, bottom 66.
  static constexpr int32_t L = 102, R = 162, T = 4, Y = 66;

  SendAwayTest() {
    game.main_interface.reset(0);
    plotinfo.group_id = 30;
    plotinfo.site_id = 5;
  }
  ~SendAwayTest() override {
    for (size_t i = events_before; i < world.history.events.size(); ++i) delete world.history.events[i];
    world.history.events.resize(events_before);
    world.history.figures.clear();
    for (history_figurest *f : figures) delete f;
    world.entities.clear();
    for (historical_entityst *e : entities) delete e;
    plotinfo.group_id = saved_group;
    plotinfo.site_id = saved_site;
    enabler.mouse_left_click = false;
    game.main_interface.reset(0);
  }

  // With a unit given, both directions are set, unit to figure and figure to unit. Without one,
  // the figure exists in history but is away from the map.
  history_figurest &figure(int32_t id, unitst *unit = nullptr) {
    auto *f = new history_figurest();
    f->global_id = id;
    figures.push_back(f);
    world.history.figures.push_back(f);
    if (unit) {
      unit->hist_figure_id = id;
      f->unit_id = unit->id;
    }
    return *f;
  }
  // The link is stored on one side only. A test that needs the other person's view has to add a
  // second link.
  template <typename Link> void link(history_figurest &from, int32_t to) {
    auto *l = new Link();
    l->target_hf = to;
    from.histfig_links.push_back(l);
  }
  // The site government with one office of that definition flag, held by
  // the figure.
  void give_office(history_figurest &holder, int32_t flag) {
    auto *e = new historical_entityst();
    e->id = plotinfo.group_id;
    auto *position = new entity_positionst();
    position->id = 1;
    // The flag array has to be sized before a flag is set in it.
    position->flags.resize(64);
    position->flags.set_flag(flag);
    e->positions.own.push_back(position);
    auto *seat = new entity_position_assignmentst();
    seat->id = 2;
    seat->histfig = holder.global_id;
    seat->position_id = 1;
    e->positions.assignments.push_back(seat);
    entities.push_back(e);
    world.entities.push_back(e);
    auto *l = new histfig_entity_link_positionst();
    l->entity_id = e->id;
    // The holder's link names the assignment, 2, and not the position, 1. The assignment then
    // leads to the position and back to the figure.
    l->added[0] = 2;
    holder.entity_links.push_back(l);
  }
  void click(int32_t col, int32_t row) {
    main_input_framest frame;
    frame.mouse_col = col;
    frame.mouse_row = row;
    // Columns 0 to 199 match the grid's width, which puts the sheet at the L and R used for the
    // clicks.
    frame.left_col = 0;
    frame.right_col = 199;
    enabler.mouse_in_grid = true;
    // The click is raised again for every call, so one click does not depend on what the last left
    // in the flag.
    enabler.mouse_left_click = true;
    ui_key_set keys;
    view_sheet_input(frame, keys);
  }
};

TEST_F(SendAwayTest, AnAbsentSpouseOrBabyRefusesButAnAdultChildAwayDoesNot) {
  unitst &u = units.add_unit(1, "Urist");
  history_figurest &me = figure(100, &u);
  figure(101);  // the spouse, alive with no unit here
  link<histfig_hf_link_spousest>(me, 101);
  open_send_away_panel(sheet, u);
  EXPECT_TRUE(sheet.send_away_open);
  EXPECT_EQ(sheet.refusal, SEND_AWAY_SPOUSE_ABSENT);
  // A refusal leaves nobody on the list of leavers.
  EXPECT_TRUE(sheet.leaving_unit_ids.empty());

  me.histfig_links.clear();
  figure(102).u_type = 104;  // a baby away
  link<histfig_hf_link_childst>(me, 102);
  open_send_away_panel(sheet, u);
  EXPECT_EQ(sheet.refusal, SEND_AWAY_CHILD_ABSENT);

  // The last figure made is 102, the child. Its absence stops mattering once it is grown, and it
  // does not join the leavers either.
  figures.back()->u_type = 80;  // grown up: it does not hold the family back
  open_send_away_panel(sheet, u);
  EXPECT_EQ(sheet.refusal, SEND_AWAY_ALLOWED);
  EXPECT_EQ(sheet.leaving_unit_ids, (std::vector<int32_t>{1}));
  EXPECT_TRUE(sheet.destination_site_ids.empty()) << "no linked site: expelling is all there is";
}

TEST_F(SendAwayTest, OfficesRefuseTheUnitOrItsFamilyByTheirKind) {
  unitst &u = units.add_unit(1, "Urist");
  unitst &spouse = units.add_unit(2, "Kadol");
  history_figurest &me = figure(100, &u);
  history_figurest &partner = figure(101, &spouse);
  link<histfig_hf_link_spousest>(me, 101);
  give_office(me, POSITION_RAW_SUCCESSION_BY_HEIR);
  open_send_away_panel(sheet, u);
  EXPECT_EQ(sheet.refusal, SEND_AWAY_NOBILITY);

  // The first office is taken apart completely because the next one creates an entity with the
  // same id. Emptying the fixture's own list as well keeps the destructor from freeing that entity
  // twice.
  for (histfig_entity_linkst *l : me.entity_links) delete l;
  me.entity_links.clear();
  world.entities.clear();
  for (historical_entityst *e : entities) delete e;
  entities.clear();
  give_office(partner, POSITION_RAW_ELECTED);
  open_send_away_panel(sheet, u);
  EXPECT_EQ(sheet.refusal, SEND_AWAY_SPOUSE_ELECTED);
  for (histfig_entity_linkst *l : me.entity_links) delete l;
  for (histfig_entity_linkst *l : partner.entity_links) delete l;
  me.entity_links.clear();
  partner.entity_links.clear();
}

// Unit 5 opens the panel, spouse 3 joins, and pets 7 and 8 follow their owners. Adult child 9
// stays and so does its pet 12. The result is in ascending order, although the unit itself is 5.
TEST_F(SendAwayTest, TheFamilyAndEveryLeaversPetsGoTogether) {
  unitst &u = units.add_unit(5, "Urist");
  unitst &spouse = units.add_unit(3, "Kadol");
  unitst &adult = units.add_unit(9, "Grown");
  units.add_unit(7, "Rex").relationship_ids[0] = 3;    // the spouse's pet
  units.add_unit(8, "Tib").relationship_ids[0] = 5;    // the unit's own
  units.add_unit(12, "Stray").relationship_ids[0] = 9;  // the adult child's stays
  history_figurest &me = figure(100, &u);
  figure(101, &spouse);
  figure(102, &adult);
  link<histfig_hf_link_spousest>(me, 101);
  link<histfig_hf_link_childst>(me, 102);
  open_send_away_panel(sheet, u);
  ASSERT_EQ(sheet.refusal, SEND_AWAY_ALLOWED);
  EXPECT_EQ(sheet.leaving_unit_ids, (std::vector<int32_t>{3, 5, 7, 8}));
}

TEST_F(SendAwayTest, ThePanelsClicksPickADestinationAndExpelOnConfirm) {
  unitst &u = units.add_unit(1, "Urist");
  figure(100, &u);
  units.add_unit(2, "Kin");
  // Kin was added second, so it sits at index 1.
  history_figurest &kin = figure(200, world.units_all[1]);
  link<histfig_hf_link_childst>(kin, 100);  // Urist is Kin's child
  sheet.open = true;
  sheet.kind = VIEW_SHEET_UNIT;
  sheet.id = 1;
  sheet.tab = 0;
  click(R - 3, T + 5);  // the send-away button
  ASSERT_TRUE(sheet.send_away_open);
  ASSERT_EQ(sheet.refusal, SEND_AWAY_ALLOWED);

  // Offered sites: a click on the second entry (rows h+5..h+7) picks it; a
  // site that no longer exists falls back to expelling.
  sheet.destination_site_ids = {-1, 77};
  // This adds up to row 15, the middle one of the second entry's three rows, 14 to 16.
  click(L + 5, T + 5 + 2 + 3 + 1);
  // Picking an entry empties the list, and the choice is kept in destination_site_id.
  EXPECT_TRUE(sheet.destination_site_ids.empty());
  EXPECT_EQ(sheet.destination_site_id, -1);

  click(R - 5, Y - 2);  // cancel
  EXPECT_FALSE(sheet.send_away_open);
  EXPECT_FALSE(u.exit_record);

  // Cancelling closed the panel, so it has to be opened again before confirming.
  click(R - 3, T + 5);
  click(L + 5, Y - 2);  // confirm: expel
  EXPECT_FALSE(sheet.send_away_open);
  ASSERT_TRUE(u.exit_record);
  EXPECT_TRUE(u.exit_record->flags & UNIT_EXIT_LEAVE_MAP);
  ASSERT_TRUE(u.departure);
  EXPECT_EQ(u.departure->destination_site_id, -1);
  EXPECT_EQ(u.departure_id, u.departure->id);
  EXPECT_TRUE(u.flags2 & UNIT_FLAGS2_VISITOR) << "no longer one of the keepstead's residents";
  ASSERT_EQ(world.history.events.size(), events_before + 1);
  // The cast gives null for any other kind of event, so the assertion below also checks the
  // event's type.
  const auto *event = dynamic_cast<const history_event_entity_expels_hfst *>(world.history.events.back());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->figure, 100);
  EXPECT_EQ(event->entity, 30);
  EXPECT_EQ(event->site, 5);
}

TEST_F(SendAwayTest, SendingToASiteRecordsNoHistory) {
  unitst &u = units.add_unit(1, "Urist");
  figure(100, &u);
  open_send_away_panel(sheet, u);
  // The site is written straight into the sheet in place of a click. With 44 instead of -1 the
  // unit is sent and not expelled, so the event count stays as it was.
  sheet.destination_site_id = 44;
  confirm_send_away(sheet);
  ASSERT_TRUE(u.departure);
  EXPECT_EQ(u.departure->destination_site_id, 44);
  EXPECT_EQ(world.history.events.size(), events_before);
}

}  // namespace
