// A departing unit's records: its caravan and invasion, its mandates and
// demands, its training assignments, the units following it, the traps it
// knew, its diplomat meeting, the worker lists and its offices and squad.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/mandate.h"
#include "keepstead/squad.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/tax_collection.h"
#include "keepstead/visit_records.h"
#include "units/actions/action_fixture.h"
#include "units/proposers/invader_shared.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_meetings.h"

namespace {

// Checks how remove_from_bookkeeping takes a unit out of the records that name it by unit id,
// pointer, civilisation or historical figure. Its second argument is false for a unit leaving
// alive and true for a lost one, and several records end differently for the two. Tests plant the
// unit's records, often beside others that must stay untouched, and look at both after the call.
// The records sit in global lists shared by all tests, so whatever a test adds has to be cleared
// by the fixture or by the test itself. Where a test calls twice, the second call works on what
// the first one left.
constexpr uint32_t CAME_WITH_CARAVAN = 1u << 6;

// Switches the global game mode for the length of a test and restores it afterwards. The
// destructor deletes the caravans, invasions, mandates, meetings and squads still listed, so a
// test that pushes one with new hands over its ownership.
class unit_bookkeeping : public unit_action_map {
protected:
    unit_bookkeeping()
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    ~unit_bookkeeping() override
    {
        for (caravan_recordst *c : plotinfo.caravans) delete c;
        plotinfo.caravans.clear();
        for (invasionst *i : plotinfo.invasions.list) delete i;
        plotinfo.invasions.list.clear();
        for (mandatest *m : world.mandates) delete m;
        world.mandates.clear();
        plotinfo.section_values.training_assignments.clear();
        world.reports.reports.clear();
        for (diplomat_meetingst *m : plotinfo.diplomat_meetings) delete m;
        plotinfo.diplomat_meetings.clear();
        world.building_handler.clear();
        // Figures are dropped without being deleted, because a test may list the address of a
        // local one.
        world.history.figures.clear();
        for (squadst *q : world.squads) delete q;
        world.squads.clear();
        gamemode = saved_gamemode_;
    }
    // The list holds pointers, so a returned reference stays valid when further caravans are
    // added. The fixture deletes the caravan.
    caravan_recordst &caravan(int32_t entity)
    {
        auto *c = new caravan_recordst();
        c->entity_id = entity;
        plotinfo.caravans.push_back(c);
        return *c;
    }

private:
    int32_t saved_gamemode_ = 0;
};

}  // namespace

TEST_F(unit_bookkeeping, ACaravanMemberMarksItsCaravanLeftOrLost)
{
    caravan_recordst &other = caravan(4);
    caravan_recordst &own = caravan(5);
    unitst &trader = make_unit(1, 2, 2);
    // Matches the entity of the second caravan; the first, with entity 4, must stay unmarked.
    trader.civ_id = 5;
    trader.flags1 |= CAME_WITH_CARAVAN;
    unitst &follower = make_unit(2, 3, 3);
    follower.follow_unit = trader.id;

    remove_from_bookkeeping(trader, false);
    EXPECT_EQ(own.flags, 0x1 | 0x8);
    EXPECT_EQ(other.flags, 0);
    EXPECT_EQ(follower.follow_unit, -1);

    // Cleared so that the second call shows only its own bits: 0x1 comes either way, with 0x8 for
    // a unit leaving alive and 0x2 for a lost one.
    own.flags = 0;
    remove_from_bookkeeping(trader, true);
    EXPECT_EQ(own.flags, 0x1 | 0x2);
}

TEST_F(unit_bookkeeping, MandatesDemandsAndTrainingGoWithTheUnit)
{
    unitst &noble = make_unit(1, 2, 2, 0, "Urist");
    unitst &other = make_unit(2, 3, 3);
    // Two neighbouring mandates belong to the noble, so a removal that skips the entry after an
    // erased one would leave one behind.
    for (unitst *issuer : {&noble, &noble, &other}) {
        auto *m = new mandatest();
        m->unit = issuer;
        world.mandates.push_back(m);
    }
    noble.demands.resize(2);
    auto &training = plotinfo.section_values.training_assignments;
    // The column decides what happens. The row with the noble first is removed, the row with the
    // noble second stays with -1 in that place, and the third is untouched, leaving {7, -1, 0} and
    // {8, other.id, 0}.
    training = {{noble.id, other.id, 0}, {7, noble.id, 0}, {8, other.id, 0}};
    auto *invasion = new invasionst();
    invasion->id = 3;
    plotinfo.invasions.list.push_back(invasion);
    // Ties the noble to the invasion with id 3, which the last two checks look at.
    noble.keepstead_group_id = 3;

    remove_from_bookkeeping(noble, true);
    ASSERT_EQ(world.mandates.size(), 1u);
    EXPECT_EQ(world.mandates[0]->unit, &other);
    EXPECT_TRUE(noble.demands.empty());
    bool said = false;
    for (const reportst *r : world.reports.reports) said |= r->text.find("'s mandates have ended.") != std::string::npos;
    EXPECT_TRUE(said);
    ASSERT_EQ(training.size(), 2u);
    EXPECT_EQ(training[0][0], 7);
    EXPECT_EQ(training[0][1], -1);
    EXPECT_EQ(training[1][1], other.id);
    // Only a unit leaving alive marks its invasion.
    EXPECT_EQ(invasion->flags, 0);
    remove_from_bookkeeping(noble, false);
    EXPECT_EQ(invasion->flags, 0x100);
}

TEST_F(unit_bookkeeping, TheTaxCollectorEndsItsTourAndAnAmbusherLeavesItsInvasion)
{
    unitst &collector = make_unit(1, 2, 2);
    unitst &ambusher = make_unit(2, 3, 3);
    tax_collectionst &tax = plotinfo.tax_collection;
    tax.collector = &collector;
    tax.active = 1;
    tax.pause = 0;
    auto *invasion = new invasionst();
    invasion->id = 5;
    plotinfo.invasions.list.push_back(invasion);
    // The counts start at 2 and 1, so one ambusher leaving must bring them to 1 and 0.
    invasion_active_count(*invasion) = 2;
    invasion_second_wave_count(*invasion) = 1;
    ambusher.invasion_id = 5;
    ambusher.flags1 |= UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_INVADER_B;

    remove_from_bookkeeping(ambusher, true);
    EXPECT_EQ(tax.collector, &collector) << "only the collector's departure ends the tour";
    EXPECT_EQ(tax.active, 1);
    EXPECT_FALSE(ambusher.flags1 & UNIT_FLAGS1_INVADER_A);
    EXPECT_EQ(invasion_active_count(*invasion), 1);
    EXPECT_EQ(invasion_second_wave_count(*invasion), 0);

    // The collector's going clears the pointer, ends the active state and sets the pause from 0 to
    // 5000.
    remove_from_bookkeeping(collector, false);
    EXPECT_EQ(tax.collector, nullptr);
    EXPECT_EQ(tax.active, 0);
    EXPECT_EQ(tax.pause, 5000);
    EXPECT_EQ(invasion_active_count(*invasion), 1) << "a unit of no invasion changes no count";
    // The fixture does not reset this global record, so the pause of 5000 would otherwise carry
    // over into later tests.
    tax = tax_collectionst{};
}

TEST_F(unit_bookkeeping, ALeaverTellsItsPeopleOfItsTrapsOnceAndLeavesTheWorkerLists)
{
    auto *plate = static_cast<building_trapst *>(building_handlerst_create_building(BUILDING_TYPE_TRAP));
    auto *lever = static_cast<building_trapst *>(building_handlerst_create_building(BUILDING_TYPE_TRAP));
    // The plate already lists civilisation 9 and the lever does not, so telling the visitor's
    // people must add to one list and leave no duplicate in the other.
    plate->trap_ids = {9};
    // The visitor's id, 1, stands here twice, at index 1 and at the end.
    lever->profile.permitted_workers = {3, 1, 4, 1};
    unitst &visitor = make_unit(1, 2, 2);
    visitor.civ_id = 9;
    visitor.known_building_ids = {plate->id, lever->id};

    // A lost unit tells nobody about the traps, but it still comes off the worker list.
    remove_from_bookkeeping(visitor, true);
    EXPECT_EQ(lever->trap_ids, std::vector<int32_t>{});
    // Only the last entry naming the unit goes, once per building.
    EXPECT_EQ(lever->profile.permitted_workers, (std::vector<int32_t>{3, 1, 4}));

    // Called twice to show that the second departure does not enter 9 again.
    remove_from_bookkeeping(visitor, false);
    remove_from_bookkeeping(visitor, false);
    EXPECT_EQ(plate->trap_ids, std::vector<int32_t>{9});
    EXPECT_EQ(lever->trap_ids, std::vector<int32_t>{9});

    // Without a civilisation there is nobody to tell, and -1 must not be entered as if it were
    // one.
    visitor.civ_id = -1;
    plate->trap_ids.clear();
    remove_from_bookkeeping(visitor, false);
    EXPECT_TRUE(plate->trap_ids.empty());
}

TEST_F(unit_bookkeeping, ADiplomatLeavesItsMeetingWhichGoesOnceNobodyIsLeft)
{
    constexpr uint32_t DIPLOMAT = 1u << 11;
    auto *both = new diplomat_meetingst();
    both->diplomat_id = 40;
    both->associate_id = 41;
    auto *alone = new diplomat_meetingst();
    alone->diplomat_id = 40;
    // Both meetings name figure 40. The first still has its associate 41 and stays with the
    // diplomat set to -1, while the second has nobody else and is removed.
    plotinfo.diplomat_meetings = {both, alone};
    unitst &diplomat = make_unit(1, 2, 2);
    diplomat.hist_figure_id = 40;
    diplomat.flags1 |= DIPLOMAT;

    remove_from_bookkeeping(diplomat, false);
    ASSERT_EQ(plotinfo.diplomat_meetings.size(), 1u);
    EXPECT_EQ(plotinfo.diplomat_meetings[0], both);
    EXPECT_EQ(both->diplomat_id, -1);
    EXPECT_EQ(both->associate_id, 41);
}

TEST_F(unit_bookkeeping, ALeavingDiplomatConcludesItsLatestMeetingAndALostOneVoidsIt)
{
    constexpr uint32_t DIPLOMAT = 1u << 11;
    auto *older = new diplomat_meetingst();
    older->diplomat_id = 40;
    older->ids22 = {7}, older->ids23 = {100}, older->ids24 = {5};
    auto *latest = new diplomat_meetingst();
    latest->diplomat_id = 40;
    latest->ids22 = {8}, latest->ids23 = {101}, latest->ids24 = {6};
    auto *contact = new diplomat_meetingst();
    contact->diplomat_id = 50;
    contact->values[MEETING_KIND_VALUE] = 1;
    plotinfo.diplomat_meetings = {older, latest, contact};
    unitst &diplomat = make_unit(1, 2, 2);
    diplomat.hist_figure_id = 40;
    diplomat.flags1 |= DIPLOMAT;
    unitst &envoy = make_unit(2, 3, 3);
    envoy.hist_figure_id = 50;
    envoy.flags1 |= DIPLOMAT;

    // Two meetings name the diplomat, yet leaving alive records a single event, of type 6. The
    // lost envoy's meeting gives one of type 7. The order of these calls is the order of the
    // events checked below.
    remove_from_bookkeeping(diplomat, false);
    remove_from_bookkeeping(envoy, true);
    std::vector<int32_t> types;
    for (const history_eventst *e : world.history.events) types.push_back(e->get_type());
    // The fixture does not free the history events, so the test does it, after copying out their
    // types.
    clear_owned_pointer_list(world.history.events);
    EXPECT_EQ(types, (std::vector<int32_t>{6, 7})) << "the latest meeting's contact, then the refused one";
    EXPECT_TRUE(plotinfo.diplomat_meetings.empty());
}

TEST_F(unit_bookkeeping, OnlyALostUnitGivesUpItsOfficesAndItsSquadPlace)
{
    history_figurest figure;
    figure.global_id = 70;
    // The list now holds the address of a local, so it has to be emptied before the figure goes
    // out of scope, as the last line does.
    world.history.figures.push_back(&figure);
    figure.add_entity_link(HISTFIG_ENTITY_LINK_POSITION, 5, 100);
    figure.add_entity_link(HISTFIG_ENTITY_LINK_POSITION_CLAIM, 5, 100);
    figure.add_entity_link(HISTFIG_ENTITY_LINK_OCCUPATION, 5, 100);
    figure.add_entity_link(HISTFIG_ENTITY_LINK_SQUAD, 5, 100);
    auto *squad = new squadst();
    squad->id = 2;
    squad->positions.push_back(new squad_positionst());
    squad->positions[0]->occupant = 70;
    world.squads.push_back(squad);
    unitst &captain = make_unit(1, 2, 2);
    captain.hist_figure_id = 70;
    captain.squad_id = 2;
    captain.squad_position = 0;

    // Collects the figure's link types in sorted order, so the comparisons do not depend on where
    // a replaced link ends up in the list.
    auto kinds = [&] {
        std::vector<int32_t> out;
        for (const histfig_entity_linkst *l : figure.entity_links) out.push_back(l->get_type());
        std::sort(out.begin(), out.end());
        return out;
    };
    // Taken before the first call as the baseline: a captain leaving alive keeps every link and
    // the squad place.
    const std::vector<int32_t> held = kinds();
    remove_from_bookkeeping(captain, false);
    EXPECT_EQ(kinds(), held);
    EXPECT_EQ(captain.squad_id, 2);
    EXPECT_EQ(squad->positions[0]->occupant, 70);

    remove_from_bookkeeping(captain, true);
    // Four links become three. Position, squad and occupation each turn into their former kind,
    // while the claim to a position goes without leaving one. The list is written in ascending
    // type order to match the sort.
    EXPECT_EQ(kinds(), (std::vector<int32_t>{HISTFIG_ENTITY_LINK_FORMER_POSITION, HISTFIG_ENTITY_LINK_FORMER_SQUAD,
                                             HISTFIG_ENTITY_LINK_FORMER_OCCUPATION}));
    EXPECT_EQ(captain.squad_id, -1);
    EXPECT_EQ(captain.squad_position, -1);
    EXPECT_EQ(squad->positions[0]->occupant, -1);
    world.history.figures.clear();
}

TEST_F(unit_bookkeeping, ALeaverEndsItsMeetingsAndLeavesTheQueue)
{
    unitst &leaver = make_unit(1, 2, 2);
    unitst &official = make_unit(3, 2, 2);
    unitst &other = make_unit(5, 2, 2);
    // Both pairs share the same official, so only the one with the leaver may go, and the
    // official's meeting with the other unit must survive.
    add_meeting_pair(leaver, official, 0);
    meeting_pairst *kept = add_meeting_pair(other, official, 0);
    plotinfo.meeting.waiting_ids = {other.id, leaver.id};

    remove_from_bookkeeping(leaver, false);
    EXPECT_EQ(plotinfo.meeting.pairs, std::vector<meeting_pairst *>{kept});
    EXPECT_EQ(plotinfo.meeting.waiting_ids, std::vector<int32_t>{other.id});
    EXPECT_FALSE(has_meeting_link(leaver));
    // The fixture does not clear the meeting records, so the remaining pair and the queue are
    // removed here.
    remove_meeting_pair(kept);
    plotinfo.meeting.waiting_ids.clear();
}
