/*
 * Checks who takes a seat when hold_elections runs, and what winning, keeping or losing it leaves
 * behind. Tests add positions, seats that name a position by id, and citizens made of a unit, a
 * figure and a nemesis record that refer to one another. hold_elections takes only a flag, true
 * for the founding, and finds the rest through the globals that the fixture fills. Results are
 * read back from the seats, the figures' links, the status counters and the last report. Because
 * that state is global, the fixture restores the settings it saved and unhooks its own objects
 * before they are destroyed.
 */
#include "keepstead/elections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/entity_vocab.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/figure_profiles.h"
#include "history/histfig_links.h"
#include "history/intrigue_plot.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "world/pooled_stores.h"
#include "world/world.h"

namespace {

constexpr int32_t CIV = 10, GROUP = 30;
constexpr int16_t ANNOUNCEMENT_ELECTION_RESULTS = 266;

// A keepstead group with seats and citizens whose figures are its members.
class Elections : public ::testing::Test {
 protected:
  Elections()
  {
    saved_mode_ = gamemode;
    saved_civ_ = plotinfo.civ_id;
    saved_group_ = plotinfo.group_id;
    saved_progress_ = plotinfo.progress_flags;
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = CIV;
    plotinfo.group_id = GROUP;
    // The government is the fixture's own group_, so the destructor must set this pointer back to
    // null before the object goes.
    plotinfo.site_government = &group_;
    plotinfo.progress_flags = 0;
    group_.id = GROUP;
    world.entities.push_back(&group_);
    // One creature with one caste, marked as able to learn. The citizens' figures use race 0 and
    // caste 0, which refer to this entry.
    auto *creature = new creature_rawst();
    creature->caste = {new caste_rawst()};
    creature->caste[0]->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    creature->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    world.raws.creatures.creatures.push_back(creature);
    saved_flags_ = d_init.announcement_flags[ANNOUNCEMENT_ELECTION_RESULTS];
    d_init.announcement_flags[ANNOUNCEMENT_ELECTION_RESULTS] = 0x78;
  }
  ~Elections() override
  {
    d_init.announcement_flags[ANNOUNCEMENT_ELECTION_RESULTS] = saved_flags_;
    world.units_active.clear();
    world.units_all.clear();
    // References are deleted first and the lists cleared next, so no unit is destroyed while still
    // holding pointers to freed references.
    for (auto &unit : units_)
      for (general_refst *ref : unit->general_refs) delete ref;
    for (auto &unit : units_) unit->general_refs.clear();
    units_.clear();
    // The units are the test's own, not the unit store's.
    for (nemesis_recordst *r : world.nemesis.all) r->unit = nullptr;
    // Walks a copy, so that releasing a slot may change the world's list without disturbing the
    // loop.
    for (nemesis_recordst *r : std::vector<nemesis_recordst *>(world.nemesis.all)) nemesis_pool_release_slot(r->pool_slot);
    world.nemesis.all.clear();
    for (history_figurest *f : world.history.figures) delete f;
    world.history.figures.clear();
    clear_owned_pointer_list(world.history.events);
    std::erase(world.entities, &group_);
    world.raws.creatures.clear_creatures();
    // The reports belong to their pool.
    world.reports.reports.clear();
    world.reports.announcements.clear();
    plotinfo.site_government = nullptr;
    plotinfo.group_id = saved_group_;
    plotinfo.civ_id = saved_civ_;
    plotinfo.progress_flags = saved_progress_;
    gamemode = saved_mode_;
  }

  // An empty appointed_by means that no office appoints this one, which is what opens its seats to
  // a vote at the founding.
  entity_positionst &add_position(int32_t id, bool elected, std::vector<int32_t> appointed_by = {})
  {
    auto *p = new entity_positionst();
    p->id = id;
    p->name[0] = "mayor";
    p->precedence = 100;
    p->flags.resize(32);
    if (elected) p->flags.set_flag(POSITION_FLAG_ELECTED);
    p->appointed_by = std::move(appointed_by);
    group_.positions.own.push_back(p);
    return *p;
  }

  // A holder of -1 leaves the seat vacant. Naming a holder fills only the seat's side; the figure
  // needs its own position link as well.
  entity_position_assignmentst &add_seat(int32_t id, int32_t position, int32_t holder = -1)
  {
    auto *a = new entity_position_assignmentst();
    a->id = id;
    a->position_id = position;
    a->histfig = holder;
    a->flags.resize(8);
    a->flags.set_flag(0);
    group_.positions.assignments.push_back(a);
    return *a;
  }

  // A citizen whose figure (id = unit id + 100) belongs to the group.
  unitst &add_citizen(int32_t id, int16_t profession = PROFESSION_STANDARD)
  {
    auto *figure = new history_figurest();
    figure->global_id = id + 100;
    figure->race = figure->caste = 0;
    figure->unit_id = id;
    figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, GROUP, 100);
    // Appended without sorting, so the figures stay in id order only if citizens are added with
    // rising ids.
    world.history.figures.push_back(figure);
    nemesis_recordst *record = new_nemesis_record();
    record->figure = figure;
    record->unit_id = id;
    auto unit = std::make_unique<unitst>();
    unit->id = id;
    unit->civ_id = CIV;
    unit->profession = profession;
    unit->hist_figure_id = figure->global_id;
    unit->caste_flags.resize(CASTE_FLAG_BYTES * 8);
    unit->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    record->unit = unit.get();
    // The unit carries its nemesis record's id in this reference, and the record points back to
    // the unit, so each leads to the other.
    general_refst *ref = make_general_ref(GENERAL_REF_IS_NEMESIS);
    ref->set_id(record->id);
    unit->general_refs.push_back(ref);
    world.units_active.push_back(unit.get());
    world.units_all.push_back(unit.get());
    units_.push_back(std::move(unit));
    return *units_.back();
  }

  static std::string last_report() { return world.reports.reports.empty() ? "" : world.reports.reports.back()->text; }

  historical_entityst group_;
  std::vector<std::unique_ptr<unitst>> units_;
  uint32_t saved_flags_ = 0;
  int32_t saved_mode_ = 0, saved_civ_ = -1, saved_group_ = -1;
  uint32_t saved_progress_ = 0;
};

}  // namespace

TEST_F(Elections, TheFoundingFillsEverySeatNoOfficeAppointsAndSoldiersStandSilently)
{
  // This responsibility is what later gives the winner a counterintelligence plot.
  add_position(0, false).responsibilities[POSITION_RESPONSIBILITY_ESPIONAGE] = 1;
  add_position(1, false, {0});  // appointed by the first office
  entity_position_assignmentst &chosen = add_seat(5, 0), &appointed = add_seat(6, 1);
  unitst &soldier = add_citizen(1, PROFESSION_HAMMERMAN);
  plotinfo.progress_flags = PLOTINFO_PROGRESS_POSITIONS_REQUESTED;
  hold_elections(true);
  EXPECT_EQ(chosen.histfig, 101) << "a soldier stands at the founding";
  EXPECT_EQ(appointed.histfig, -1) << "an appointed office never goes to a vote";
  ASSERT_NE(world.history.find_figure(101)->find_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP), nullptr);
  // The link stores the seat's id, 5, and not the position's id, 0.
  EXPECT_EQ(world.history.find_figure(101)->find_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP)->added[0], 5);
  ASSERT_NE(soldier.get_status_counter(8), nullptr);
  EXPECT_EQ(*soldier.get_status_counter(8), 100800);
  EXPECT_TRUE(world.reports.reports.empty()) << "nothing is announced at the founding";
  EXPECT_EQ(plotinfo.progress_flags & PLOTINFO_PROGRESS_POSITIONS_REQUESTED, 0u);
  // The new spymaster is listed in office and takes up its watch over the group.
  nemesis_recordst *winner = soldier.get_nemesis_record();
  EXPECT_NE(std::find(world.nemesis.in_office.begin(), world.nemesis.in_office.end(), winner),
            world.nemesis.in_office.end());
  const history_figure_relationship_profilest *profile = winner->figure->info->relationship.get();
  ASSERT_TRUE(profile && profile->intrigue);
  ASSERT_EQ(profile->intrigue->plots.size(), 1u);
  EXPECT_EQ(profile->intrigue->plots[0]->type, INTRIGUE_PLOT_COUNTERINTELLIGENCE);
}

TEST_F(Elections, OutsideTheFoundingOnlyElectedSeatsAreContestedAndAReElectionChangesNothing)
{
  add_position(0, true);
  add_position(1, false);
  entity_position_assignmentst &elected = add_seat(5, 0, 101), &other = add_seat(6, 1);
  add_citizen(1);
  // The seat already names figure 101; this link is the matching half, so that the sitting holder
  // is consistent on both sides before the vote.
  world.history.find_figure(101)->add_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP, 100)->added[0] = 5;
  hold_elections(false);
  EXPECT_EQ(elected.histfig, 101);
  EXPECT_EQ(other.histfig, -1) << "an office that is not elected waits for the founding or a request";
  EXPECT_NE(last_report().find(" has been re-elected."), std::string::npos) << last_report();
  // Counter 8 is set when a holder is installed, as in the founding test, so its absence shows
  // that the installation step was skipped.
  EXPECT_EQ(units_[0]->get_status_counter(8), nullptr) << "a re-elected holder is not installed again";
}

TEST_F(Elections, SoldiersStandOnlyWhenNobodyElseMayAndTheNewHolderIsAnnounced)
{
  add_position(0, true);
  entity_position_assignmentst &seat = add_seat(5, 0);
  add_citizen(1, PROFESSION_HAMMERMAN);
  hold_elections(false);
  EXPECT_EQ(seat.histfig, 101) << "with no one else standing the soldier does";
  EXPECT_NE(last_report().find(" has been elected mayor."), std::string::npos) << last_report();

  // With a civilian standing the soldier steps aside, though it still votes,
  // and loses the seat to the one candidate.
  add_citizen(2);
  hold_elections(false);
  EXPECT_EQ(seat.histfig, 102);
  // Losing the seat turns the position link into a former-position link, so the old holder no
  // longer counts as in office but the past term stays on record.
  EXPECT_EQ(world.history.find_figure(101)->find_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP), nullptr);
  EXPECT_NE(world.history.find_figure(101)->find_entity_link(HISTFIG_ENTITY_LINK_FORMER_POSITION, GROUP), nullptr);
}
