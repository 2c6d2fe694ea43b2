// Outings to locations: what a citizen's needs or a visitor's calling make
// it want, and whom a location's access lets in.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "history/abstract_building.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "core/game_mode.h"
#include "units/personality.h"
#include "units/proposers/location_outings.h"
#include "units/unit.h"
#include "units/activity_visit_agenda.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/actions/unit_situation.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Checks how wishes for an outing arise and how a location is judged fit for a unit. outing_wishes
// takes a unit and a visitor switch and returns a set of flags: a citizen's come from the needs in
// its soul and its research aims, a visitor's from its visit record or, without one, its
// profession. location_admits and library_named_by_aims then rule on one place, and
// propose_location_outing runs the whole choice and may change the visitor's plan. The fixture
// lends the unit a soul, while some tests also set the global date, game mode or history.
struct OutingWishesTest : ::testing::Test {
  unitst unit;
  unit_soulst soul;
  OutingWishesTest() { unit.current_soul = &soul; }
  ~OutingWishesTest() override
  {
    // The entries were allocated in needs(), so they are freed here and the list emptied before
    // the soul itself is destroyed.
    for (need_entryst *n : soul.personality.need) delete n;
    soul.personality.need.clear();
    // Members are destroyed in reverse order, the soul before the unit, so the unit must let go of
    // the pointer first.
    unit.current_soul = nullptr;
  }
  // Replaces the whole set of needs instead of adding to it, so each step of a test starts afresh
  // and an empty list leaves the soul without needs.
  void needs(std::initializer_list<int32_t> types)
  {
    for (need_entryst *n : soul.personality.need) delete n;
    soul.personality.need.clear();
    for (int32_t t : types) {
      auto *n = new need_entryst();
      n->type = t;
      soul.personality.need.push_back(n);
    }
  }
};

TEST_F(OutingWishesTest, ACitizensNeedsChooseItsWishes)
{
  needs({});
  EXPECT_TRUE(outing_wishes(unit, false).none());
  needs({NEED_PRAY_TO_HF});
  outing_wishesst w = outing_wishes(unit, false);
  EXPECT_TRUE(w.pray);
  EXPECT_FALSE(w.social || w.any || w.reading || w.learn);
  needs({NEED_BE_WITH_PEOPLE});
  w = outing_wishes(unit, false);
  EXPECT_TRUE(w.social && w.any);
  // The need to learn asks for reading, not for the learn wish; a citizen gets that one from a
  // research aim.
  needs({NEED_LEARN_SOMETHING});
  w = outing_wishes(unit, false);
  EXPECT_TRUE(w.reading && w.any);
  EXPECT_FALSE(w.learn);
  // Wishes of several needs add up: these two together give reading and social, and neither brings
  // in the wish for any place.
  needs({NEED_THINK_ABSTRACTLY, NEED_DO_SOMETHING_CREATIVE});
  w = outing_wishes(unit, false);
  EXPECT_TRUE(w.reading && w.social);
  EXPECT_FALSE(w.any);
}

TEST_F(OutingWishesTest, AVisitorsAgendaChoosesItsWishesOverItsCalling)
{
  unit.id = 77;
  unit.profession = PROFESSION_SAGE;
  // The stay ends in year 50, tick 0. Of the two steps prayer is already done, so mingling is what
  // remains to wish for.
  auto *agenda = new unit_visit_recordst{50, 0, 0, -1, -1, {{VISIT_STEP_PRAY, VISIT_GOAL_DONE}, {VISIT_STEP_MINGLE}}};
  set_visit_record(unit, agenda);
  year = 10;
  season_count = 0;
  outing_wishesst w = outing_wishes(unit, true);
  EXPECT_TRUE(w.social);
  EXPECT_FALSE(w.pray) << "the prayers it came for are done";
  EXPECT_FALSE(w.learn) << "the agenda, not the calling";
  // The date now equals the end of the stay exactly. Asking for the wishes is enough to set the
  // departure flag on the record, so the call is no mere query.
  year = 50;
  w = outing_wishes(unit, true);
  EXPECT_TRUE(w.none()) << "its stay is over";
  EXPECT_TRUE(agenda->flags & VISIT_DEPARTURE_DUE);
  set_visit_record(unit, nullptr);
}

TEST_F(OutingWishesTest, AVisitorsCallingChoosesItsWishes)
{
  // Each row expects exactly one of the two wishes. The unit has no visit record here, so its
  // profession decides.
  struct casest {
    int16_t profession;
    bool learn, social;
  };
  const casest cases[] = {
      {PROFESSION_SAGE, true, false},     {PROFESSION_GEOGRAPHER, true, false}, {PROFESSION_DOCTOR, true, false},
      {PROFESSION_PERFORMER, false, true}, {PROFESSION_TAVERN_KEEPER, false, true},
      // A calling outside the lists still wants company.
      {PROFESSION_MINER, false, true},
  };
  for (const casest &c : cases) {
    unit.profession = c.profession;
    const outing_wishesst w = outing_wishes(unit, true);
    EXPECT_EQ(w.learn, c.learn) << c.profession;
    EXPECT_EQ(w.social, c.social) << c.profession;
    EXPECT_FALSE(w.pray || w.any);
  }
}

TEST(LocationAccess, VisitorsNeedTheAllVisitorsBitAndResidentsTheResidentsBit)
{
  abstract_building_inn_tavernst tavern;
  unitst unit;
  // The flags are assigned whole, so each step tests one bit by itself: the residents' bit does
  // nothing for a visitor.
  tavern.flags = ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS;
  EXPECT_FALSE(location_admits(tavern, unit, true));
  EXPECT_TRUE(location_admits(tavern, unit, false));
  tavern.flags = ABSTRACT_BUILDING_FLAG_ACCESS_ALL_VISITORS;
  EXPECT_TRUE(location_admits(tavern, unit, true));
  // Citizens only: a unit with no figure is no member of the government.
  tavern.flags = 0;
  EXPECT_FALSE(location_admits(tavern, unit, false));
}

// A visitor standing where no place serves its plan gives up those steps;
// with nothing else left its plan is over.
TEST_F(OutingWishesTest, AVisitorWithNoPlaceForItsPlanGivesItsStepsUp)
{
  history_figurest figure;
  figure.global_id = 40;
  // The history holds the address of a local variable, so the list has to be emptied before the
  // test returns.
  world.history.figures.push_back(&figure);
  unit.id = 78;
  unit.hist_figure_id = 40;
  unit.flags3 |= UNIT_FLAGS3_GUEST;
  unit.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
  unit.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  // The unit already stands at its target, so it is not on its way to anywhere when the outing is
  // proposed.
  unit.target_pos = {5, 5, 0};
  unit.pos = {5, 5, 0};
  auto *plan = new unit_visit_recordst();
  plan->goals = {{VISIT_STEP_MINGLE}, {VISIT_STEP_STUDY}, {4}};  // 4: a petition
  set_visit_record(unit, plan);
  unit_behaviour_choicest choice;
  unit_situationst situation;
  // The call returns false because no outing was found, yet it has written to the plan: both steps
  // that need a place are marked done.
  EXPECT_FALSE(propose_location_outing(unit, choice, situation));
  EXPECT_TRUE(plan->goals[0].flags & VISIT_GOAL_DONE);
  EXPECT_TRUE(plan->goals[1].flags & VISIT_GOAL_DONE);
  EXPECT_FALSE(plan->goals[2].flags & VISIT_GOAL_DONE) << "a petition is not an outing";
  EXPECT_FALSE(plan->flags & VISIT_DEPARTURE_DUE) << "the petition is still open";
  // The petition is closed and the mingling reopened by clearing its flags. The next call gives
  // the mingling up again, and with all three goals done it marks the departure as due.
  plan->goals[2].flags |= VISIT_GOAL_DONE;
  plan->goals[0].flags = 0;
  propose_location_outing(unit, choice, situation);
  EXPECT_TRUE(plan->flags & VISIT_DEPARTURE_DUE);
  set_visit_record(unit, nullptr);
  world.history.figures.clear();
}

// A citizen's research aims: an aim at a library makes it want to learn, and
// only a library the aims name will do.
TEST_F(OutingWishesTest, ResearchAimsSendACitizenToTheLibraryTheyName)
{
  needs({});
  EXPECT_FALSE(outing_wishes(unit, false).learn);
  // The aim reads type, group 7, site 3, library 5. Its type is not the library type, so it
  // neither wakes the learn wish nor narrows the choice of library.
  unit.research_goals = {{1, 7, 3, 5}};
  EXPECT_FALSE(outing_wishes(unit, false).learn) << "an aim of another type";
  abstract_building_libraryst library;
  library.id = 5;
  building_civzonest zone;
  zone.site_id = 3;
  EXPECT_TRUE(library_named_by_aims(unit, zone, library)) << "no library aims: any library";
  unit.research_goals = {{RESEARCH_GOAL_LIBRARY, 7, 3, 5}};
  EXPECT_TRUE(outing_wishes(unit, false).learn);

  const int32_t saved_mode = gamemode, saved_group = plotinfo.group_id;
  // In adventure mode the aim is matched by place: site 3 with library 5 passes, while a wrong
  // site or a wrong library fails. In keepstead mode it is matched by group: group 7 passes even
  // at site 4 with library 6, and group 8 fails even at the aim's own site and library.
  struct casest {
    int32_t mode, group, site, library;
    bool named;
  } cases[] = {
      {GAMEMODE_ADVENTURE, -1, 3, 5, true}, {GAMEMODE_ADVENTURE, -1, 4, 5, false},
      {GAMEMODE_ADVENTURE, -1, 3, 6, false}, {GAMEMODE_KEEPSTEAD, 7, 4, 6, true},
      {GAMEMODE_KEEPSTEAD, 8, 3, 5, false},
  };
  for (const casest &c : cases) {
    gamemode = c.mode;
    plotinfo.group_id = c.group;
    zone.site_id = c.site;
    library.id = c.library;
    EXPECT_EQ(library_named_by_aims(unit, zone, library), c.named)
        << "mode " << c.mode << " site " << c.site << " library " << c.library;
  }
  // Both globals outlive the test, so later tests would otherwise run in the last row's mode and
  // group.
  gamemode = saved_mode;
  plotinfo.group_id = saved_group;
}

}  // namespace
