// Answers to residency and citizenship petitions: by the standing orders when
// the info window closes, and by hand on the petitions panel.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/petition_answers.h"
#include "keepstead/petition_panel.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "defs/labors.h"
#include "ui/support/grid_reading.h"
#include "render/screen.h"
#include "units/unit.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "world/standing_orders.h"
#include "world/world.h"
#include "world/next_ids.h"

namespace {

// Ids of the three entities SetUp creates. CIV and GROUP are also written into plotinfo as the
// player's civilization and group, while OTHER_TOWN is a stranger to both.
constexpr int32_t CIV = 10, GROUP = 11, OTHER_TOWN = 12;

// Runs each test in an emptied world. SetUp swaps the global lists with empty members of the
// fixture, the helpers fill them through raw pointers, and TearDown deletes what the tests left
// there and swaps the old contents back. Figures and units are the exception: the fixture's
// unique_ptrs own them and the world only points at them.
class PetitionAnswersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Swapping with an empty vector does two jobs at once: the old list is kept aside without
        // a copy and the test starts with none.
        saved_agreements.swap(world.agreements);
        saved_figures.swap(world.history.figures);
        saved_units_all.swap(world.units_all);
        saved_units_active.swap(world.units_active);
        saved_occupations.swap(world.occupations);
        saved_entities.swap(world.entities);
        saved_events.swap(world.history.events);
        saved_petitions.swap(plotinfo.petitions);
        saved_details.swap(plotinfo.standing_orders.work_details);
        saved_civ = plotinfo.civ_id;
        saved_group = plotinfo.group_id;
        saved_site = plotinfo.site_id;
        // The 6 here, the size of saved_orders and the length of the list in orders() must agree,
        // or the loops miss an order or run past the end.
        for (size_t i = 0; i < 6; ++i) saved_orders[i] = *orders()[i];
        // 1 is prompt, 0 rejects and 2 accepts. With prompt throughout, a petition is answered
        // only if the test changes an order or answers by hand.
        for (uint8_t *order : orders()) *order = 1;
        plotinfo.civ_id = CIV;
        plotinfo.group_id = GROUP;
        plotinfo.site_id = -1;
        // This list is not kept aside like the others; it is emptied here and again in TearDown.
        plotinfo.resident_races.clear();
        add_entity(CIV, 0);
        add_entity(GROUP, 1);
        add_entity(OTHER_TOWN, 1);
    }
    void TearDown() override
    {
        // The visit records are dropped first, while the units they are looked up by still exist;
        // the units themselves go with the fixture, after TearDown.
        for (auto &u : units) set_visit_record(*u, nullptr);
        // The deletes must come before the swaps below. Once swapped, these lists hold the world's
        // own objects again, and a delete would destroy those instead of the test's.
        for (agreementst *a : world.agreements) delete a;
        for (occupationst *o : world.occupations) delete o;
        for (historical_entityst *e : world.entities) delete e;
        for (work_detailst *d : plotinfo.standing_orders.work_details) delete d;
        for (history_eventst *e : world.history.events) delete e;
        world.agreements.swap(saved_agreements);
        world.history.figures.swap(saved_figures);
        world.units_all.swap(saved_units_all);
        world.units_active.swap(saved_units_active);
        world.occupations.swap(saved_occupations);
        world.entities.swap(saved_entities);
        world.history.events.swap(saved_events);
        plotinfo.petitions.swap(saved_petitions);
        plotinfo.standing_orders.work_details.swap(saved_details);
        plotinfo.civ_id = saved_civ;
        plotinfo.group_id = saved_group;
        plotinfo.site_id = saved_site;
        plotinfo.resident_races.clear();
        for (size_t i = 0; i < 6; ++i) *orders()[i] = saved_orders[i];
        game.main_interface.petitions_open = 0;
        game.main_interface.petition_ids.clear();
    }

    // Gives the addresses of the six orders, so that one loop can save, set or restore them. The
    // sequence must stay fixed, since saved_orders is matched to it by index.
    static std::vector<uint8_t *> orders()
    {
        return {&standingorder_petition_resident_monster_hunter, &standingorder_petition_resident_performer,
                &standingorder_petition_resident_mercenary,     &standingorder_petition_resident_scholar,
                &standingorder_petition_resident_sanctuary,     &standingorder_petition_citizenship};
    }

    // The world's list is the sole holder of the new entity, and TearDown deletes it from there.
    void add_entity(int32_t id, int16_t type)
    {
        auto *e = new historical_entityst();
        e->id = id;
        e->type = type;
        world.entities.push_back(e);
    }

    // A visiting unit with its figure; ids ascend with each call.
    unitst &visitor(int16_t profession = 102)
    {
        // The id comes from the number of units so far: the first visitor is unit 100 with figure
        // 600, the second unit 101 with figure 601. Unit and figure name each other by these ids.
        const int32_t id = 100 + int32_t(units.size());
        auto figure = std::make_unique<history_figurest>();
        figure->global_id = 500 + id;
        figure->unit_id = id;
        auto u = std::make_unique<unitst>();
        u->id = id;
        // Tests rely on this number: race 3 is expected in resident_races and at index 3 of
        // creatures_seen.
        u->race = 3;
        u->profession = profession;
        u->hist_figure_id = figure->global_id;
        // Every labor starts switched on, so that a test can see an accepted calling switch it
        // off.
        std::fill(std::begin(u->labors), std::end(u->labors), uint8_t(1));
        auto *record = new unit_visit_recordst();
        record->goals.push_back({7, 0, -1, -1});  // seeking work as a scholar
        set_visit_record(*u, record);
        // The raw pointers are handed out before the unique_ptrs move. Moving those leaves the
        // objects where they are, so the pointers, and the reference returned below, hold even
        // when the vectors grow.
        world.history.figures.push_back(figure.get());
        world.units_all.push_back(u.get());
        world.units_active.push_back(u.get());
        figures.push_back(std::move(figure));
        units.push_back(std::move(u));
        return *units.back();
    }

    // A petition whose party names the unit's figure; added to the waiting
    // list.
    agreementst &petition(const unitst &u, int32_t type, int32_t reason)
    {
        auto *a = new agreementst();
        // Ids count up from 1 in the order of the calls, which lets tests write them as plain
        // numbers. An answered agreement still counts as long as it stays in world.agreements.
        a->id = int32_t(world.agreements.size()) + 1;
        a->last_value = AGREEMENT_PENDING;
        auto *party = new agreement_partyst();
        party->id = 0;
        party->figure_ids.push_back(u.hist_figure_id);
        a->parties.push_back(party);
        auto *detail = new agreement_detailst();
        detail->id = 0;
        // The type has to be set before the payload is written: nothing in this helper allocates a
        // payload, and the next lines write through it.
        agreement_detail_set_type(*detail, type);
        // Only a residency petition stores the reason. Other types ignore it, which is why their
        // callers pass -1.
        if (type == PETITION_DETAIL_RESIDENCY) {
            detail->payload->values[0] = reason;
            detail->payload->values[1] = 0;
        } else {
            detail->payload->values[0] = 0;
        }
        a->details.push_back(detail);
        world.agreements.push_back(a);
        plotinfo.petitions.push_back(a->id);
        return *a;
    }

    // From SetUp to TearDown these hold the world's real contents. After the swap back they hold
    // stale pointers, which are dropped without being followed.
    std::vector<agreementst *> saved_agreements;
    std::vector<history_figurest *> saved_figures;
    std::vector<unitst *> saved_units_all, saved_units_active;
    std::vector<occupationst *> saved_occupations;
    std::vector<historical_entityst *> saved_entities;
    std::vector<history_eventst *> saved_events;
    std::vector<int32_t> saved_petitions;
    std::vector<work_detailst *> saved_details;
    int32_t saved_civ = -1, saved_group = -1, saved_site = -1;
    uint8_t saved_orders[6] = {};
    // Both vectors grow together in visitor(), so equal indexes belong together and figures.back()
    // is the figure of the newest unit.
    std::vector<std::unique_ptr<history_figurest>> figures;
    std::vector<std::unique_ptr<unitst>> units;
};

// Five ids wait: 1 to 4 from petition() and 77 by hand. The window is closed twice, first with
// prompts only and then with mixed orders, and the ids still waiting tell which petitions were
// answered.
TEST_F(PetitionAnswersTest, ClosingTheInfoWindowAnswersByTheStandingOrders)
{
    unitst &scholar = visitor();
    unitst &slayer = visitor();
    unitst &stranger = visitor();
    unitst &resident = visitor();
    agreementst &study = petition(scholar, PETITION_DETAIL_RESIDENCY, RESIDENCY_SCHOLAR);
    petition(slayer, PETITION_DETAIL_RESIDENCY, RESIDENCY_MONSTER_SLAYER);
    petition(stranger, PETITION_DETAIL_RESIDENCY, 50);  // a reason without an order
    petition(resident, PETITION_DETAIL_CITIZENSHIP, -1);
    plotinfo.petitions.push_back(77);  // its agreement is gone

    // Everything on prompt changes nothing.
    const std::vector<int32_t> before = plotinfo.petitions;
    close_info_window();
    EXPECT_EQ(plotinfo.petitions, before);

    // Accept is set throughout before the two exceptions. Petition 3 therefore stays because no
    // order covers reason 50, not because an order says prompt.
    for (uint8_t *order : orders()) *order = 2;
    standingorder_petition_resident_monster_hunter = 1;
    standingorder_petition_citizenship = 0;
    close_info_window();
    // The scholar and the citizen are answered; the slayer waits for the
    // player, the unknown reason and the lost agreement stay.
    EXPECT_EQ(plotinfo.petitions, (std::vector<int32_t>{2, 3, 77}));
    EXPECT_EQ(visit_record_of(scholar), nullptr);
    EXPECT_EQ(scholar.civ_id, CIV);
    // Acceptance clears the pending bit; a refusal does not, as the test of refusals below shows.
    EXPECT_EQ(study.last_value & AGREEMENT_PENDING, 0);
    EXPECT_NE(visit_record_of(slayer), nullptr);
    // The citizenship order is 0, so this petition was refused. Counter 64 is the trace of that
    // refusal, and the panel's Deny leaves it as well. The ASSERT guards the dereference that
    // follows.
    ASSERT_NE(resident.get_status_counter(64), nullptr);
    EXPECT_EQ(*resident.get_status_counter(64), 403200);
    EXPECT_EQ(world.history.events.size(), 1u) << "only the accepted residency is recorded";
}

// Two scholars are accepted in turn with one post free. The first fills the existing post and the
// second finds it taken, so a new one of the same type and group is made.
TEST_F(PetitionAnswersTest, ScholarsTakeAVacantPostBeforeANewOne)
{
    auto *vacant = new occupationst();
    vacant->id = 1;
    vacant->type = 2;
    vacant->group_id = GROUP;
    world.occupations.push_back(vacant);
    next_occupation_global_id = 2;  // ids are handed out past the ones held

    unitst &first = visitor();
    accept_residency_petition(petition(first, PETITION_DETAIL_RESIDENCY, RESIDENCY_SCHOLAR));
    ASSERT_EQ(first.occupations.size(), 1u);
    // Compares pointers: the unit must hold the very post from the world's list, not a copy of it.
    EXPECT_EQ(first.occupations[0], vacant);
    EXPECT_EQ(vacant->unit_id, first.id);
    EXPECT_EQ(first.labors[0], 0) << "a calling keeps no labors";
    EXPECT_EQ(plotinfo.resident_races, std::vector<int32_t>{3});

    unitst &second = visitor();
    accept_residency_petition(petition(second, PETITION_DETAIL_RESIDENCY, RESIDENCY_SCHOLAR));
    ASSERT_EQ(world.occupations.size(), 2u);
    ASSERT_EQ(second.occupations.size(), 1u);
    EXPECT_NE(second.occupations[0], vacant);
    EXPECT_EQ(second.occupations[0]->type, 2);
    EXPECT_EQ(second.occupations[0]->group_id, GROUP);
    EXPECT_LT(world.occupations[0]->id, world.occupations[1]->id) << "kept in id order";
    EXPECT_TRUE(plotinfo.petitions.empty());
}

TEST_F(PetitionAnswersTest, ARefugeMinerJoinsOnlyTheBuiltInMiningDetails)
{
    auto add_detail = [](int32_t flags, bool mining) {
        auto *d = new work_detailst();
        d->flags = flags;
        d->labors[LABOR_MINE] = mining ? 1 : 0;
        plotinfo.standing_orders.work_details.push_back(d);
        return d;
    };
    // The three details separate the two conditions: the first is built in and has mining, the
    // second has mining without the flag, the third has the flag without mining. Only the first
    // may take the miner.
    work_detailst *built_in = add_detail(WORK_DETAIL_BUILT_IN, true);
    work_detailst *custom = add_detail(0, true);
    work_detailst *hauling = add_detail(WORK_DETAIL_BUILT_IN, false);
    // Profession 0 replaces the default 102; it is what matches this unit to the mining detail.
    unitst &miner = visitor(0);
    // The mode is a global the fixture does not save, so it is changed only around the preparation
    // and the call, and put back before the checks.
    const auto mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    // Four entries are the fewest that include index 3, the visitors' race.
    plotinfo.known_materials.creatures_seen.assign(4, 0);
    accept_residency_petition(petition(miner, PETITION_DETAIL_RESIDENCY, RESIDENCY_SANCTUARY));
    gamemode = mode;
    EXPECT_EQ(plotinfo.known_materials.creatures_seen[3], 1) << "the keepstead knows its new people's kind";
    // Emptied by hand, since TearDown does not touch this list.
    plotinfo.known_materials.creatures_seen.clear();
    EXPECT_TRUE(miner.occupations.empty()) << "a refuge is no calling";
    EXPECT_EQ(built_in->assigned, std::vector<int32_t>{miner.id});
    EXPECT_TRUE(custom->assigned.empty());
    EXPECT_TRUE(hauling->assigned.empty());
}

TEST_F(PetitionAnswersTest, RefusingSettlesOnlyAPetitionAim)
{
    unitst &pilgrim = visitor();
    // visitor() gives a goal of kind 7, a scholar's; with kind 0 the refusal has no matching aim
    // to settle, so the goal must stay unfinished.
    visit_record_of(pilgrim)->goals[0].kind = 0;  // came to pray
    reject_residency_petition(petition(pilgrim, PETITION_DETAIL_RESIDENCY, RESIDENCY_SCHOLAR));
    EXPECT_EQ(visit_record_of(pilgrim)->goals[0].flags & VISIT_GOAL_DONE, 0);
    EXPECT_TRUE(plotinfo.petitions.empty());

    unitst &scholar = visitor();
    agreementst &asked = petition(scholar, PETITION_DETAIL_RESIDENCY, RESIDENCY_SCHOLAR);
    reject_residency_petition(asked);
    // A refused visitor keeps its visit record, with the goal marked done, whereas acceptance
    // removes the record.
    EXPECT_NE(visit_record_of(scholar)->goals[0].flags & VISIT_GOAL_DONE, 0);
    EXPECT_NE(visit_record_of(scholar)->flags & VISIT_DEPARTURE_DUE, 0) << "nothing left to stay for";
    EXPECT_NE(asked.last_value & AGREEMENT_PENDING, 0) << "a refusal leaves the agreement open";
}

TEST_F(PetitionAnswersTest, ANewCitizenLeavesItsOldTownsGovernment)
{
    unitst &u = visitor();
    history_figurest &figure = *figures.back();
    // The old membership has strength 50 and the new ones are expected at 100, so the strengths
    // below cannot come from the old link.
    figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, OTHER_TOWN, 50);
    accept_citizenship_petition(petition(u, PETITION_DETAIL_CITIZENSHIP, -1));
    // The old link is not just dropped: membership of the other town turns into former membership,
    // and the figure joins both the civilization and the group.
    EXPECT_EQ(figure.find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, OTHER_TOWN), nullptr);
    EXPECT_NE(figure.find_entity_link(HISTFIG_ENTITY_LINK_FORMER_MEMBER, OTHER_TOWN), nullptr);
    EXPECT_EQ(figure.get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, CIV), 100);
    EXPECT_EQ(figure.get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, GROUP), 100);
    EXPECT_TRUE(plotinfo.petitions.empty());

    // A petition of another kind, or one without its figure, is left alone.
    agreementst &odd = petition(u, PETITION_DETAIL_RESIDENCY, RESIDENCY_SCHOLAR);
    accept_citizenship_petition(odd);
    EXPECT_EQ(plotinfo.petitions, std::vector<int32_t>{odd.id});
}

TEST(PetitionPanel, TheListNarrowsForItsScrollBar)
{
    // Frame 4..92 on a 40-row grid: S = 4 + 89 / 3 = 33, T = 29 / 3 = 9.
    const petition_layoutst fits = petition_layout(0, 120, 40, 9);
    // The division is in whole numbers: 89 / 3 gives 29, and 4 + 29 is 33.
    EXPECT_EQ(fits.split, 33);
    EXPECT_EQ(fits.visible, 9);
    EXPECT_FALSE(fits.scroll_bar);
    EXPECT_EQ(fits.list_right, 31);
    // One petition more than the nine visible brings the bar, which takes two columns from the
    // list: its right edge moves from 31 to 29.
    const petition_layoutst more = petition_layout(0, 120, 40, 10);
    EXPECT_TRUE(more.scroll_bar);
    EXPECT_EQ(more.list_right, 29);
}

TEST(PetitionPanel, AnAnsweredPetitionShowsTheNextOrThePrevious)
{
    game_interfacest gi;
    gi.petition_ids = {4, 6, 9};
    gi.petition_selected = 6;
    // Taking out 6 puts 9 in its place, and 9 is selected. Taking out 9 then leaves nothing after
    // it, so 4 is selected, and with the list empty the selection is -1.
    petition_list_answered(gi, 6);
    EXPECT_EQ(gi.petition_ids, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(gi.petition_selected, 9);
    petition_list_answered(gi, 9);
    EXPECT_EQ(gi.petition_selected, 4) << "after the last, the one before it";
    petition_list_answered(gi, 4);
    EXPECT_EQ(gi.petition_selected, -1);
}

TEST_F(PetitionAnswersTest, ThePanelAnswersAndCyclesTheStandingOrder)
{
    unitst &scholar = visitor();
    unitst &other = visitor();
    agreementst &first = petition(scholar, PETITION_DETAIL_RESIDENCY, RESIDENCY_SCHOLAR);
    petition(other, PETITION_DETAIL_CITIZENSHIP, -1);
    game_interfacest &gi = game.main_interface;
    scoped_screen screen{160, 60, false};

    // Without an official nothing is listed.
    open_petition_panel();
    // The panel opens even though two petitions wait in plotinfo; only its own list stays empty.
    EXPECT_EQ(gi.petitions_open, 1);
    EXPECT_TRUE(gi.petition_ids.empty());
    render_petition_panel(gi, 0, 120);
    int32_t x = 0, y = 0;
    EXPECT_TRUE(find_seen("You do not have an official capable of handling these matters.", x, y));

    // The official and the list are set by hand here, instead of by opening the panel again.
    gi.petitions_official_present = 1;
    gi.petition_ids = {first.id, 2};
    gi.petition_selected = first.id;
    const petition_layoutst l = petition_layout(0, 120, gps.rows, 2);
    ui_key_set keys;
    enabler.mouse_in_grid = true;
    render_petition_panel(gi, 0, 120);
    EXPECT_TRUE(find_seen("Status of", x, y));
    EXPECT_TRUE(find_seen("for the purpose of", x, y));
    EXPECT_TRUE(find_seen("study.", x, y));
    ASSERT_TRUE(find_seen("Future such petitions: prompt", x, y));
    EXPECT_EQ(y, 27);
    auto click = [&](int32_t col, int32_t row) {
        // The button is put down anew for each click, so a click already handled cannot stand in
        // for the next.
        enabler.mouse_left_click = true;
        return petition_panel_mouse(gi, keys, col, row, 0, 120);
    };
    // The standing-order box cycles reject, prompt, accept.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(click(l.split + 5, 27));
    // From prompt, three clicks run 1 to 2, 0 and back to 1; a fourth gives 2.
    EXPECT_EQ(standingorder_petition_resident_scholar, 1);
    EXPECT_TRUE(click(l.split + 5, 27));
    EXPECT_EQ(standingorder_petition_resident_scholar, 2);

    EXPECT_TRUE(click(l.split + 4, 24));  // Approve
    EXPECT_EQ(visit_record_of(scholar), nullptr);
    EXPECT_EQ(plotinfo.petitions, std::vector<int32_t>{2});
    EXPECT_EQ(gi.petition_selected, 2);
    EXPECT_TRUE(click(l.split + 15, 24));  // Deny the citizenship
    ASSERT_NE(other.get_status_counter(64), nullptr);
    EXPECT_TRUE(plotinfo.petitions.empty());
    EXPECT_EQ(gi.petition_selected, -1);

    // A granted parley holds the attackers' invasions off.
    agreementst &parley = petition(other, 4, -1);
    // petition() names only a figure in the party. The parley's side is an entity, and that is
    // what picks out the invasions to hold off.
    parley.parties[0]->entity_ids.push_back(OTHER_TOWN);
    parley.details[0]->payload->values[1] = 0;
    invasionst theirs, others;
    theirs.civ_id = OTHER_TOWN;
    others.civ_id = CIV;
    // The list points at invasions on this test's stack, so it is cleared after each use; the
    // fixture would not do it.
    plotinfo.invasions.list = {&theirs, &others};
    gi.petition_ids = {parley.id};
    gi.petition_selected = parley.id;
    EXPECT_TRUE(click(l.split + 4, 24));
    plotinfo.invasions.list.clear();
    EXPECT_EQ(theirs.flags & 32, 32);
    EXPECT_EQ(others.flags & 32, 0);
    EXPECT_EQ(parley.last_value & AGREEMENT_PENDING, 0);
    EXPECT_TRUE(plotinfo.petitions.empty());

    // A refused one calls their incursions back to the attack, and their
    // warriors with it; the others' stand as they were.
    agreementst &refused = petition(other, 4, -1);
    refused.parties[0]->entity_ids.push_back(OTHER_TOWN);
    refused.details[0]->payload->values[1] = 0;
    theirs.id = 7;
    // The refusal should drop 16, 32 and 64 and keep 1 and 2, so 115 becomes 3. The other
    // invasion's 32 must survive.
    theirs.flags = 1 | 2 | 16 | 32 | 64;
    others.id = 8;
    others.flags = 32;
    unitst &warrior = visitor();
    warrior.invasion_id = 7;
    // Bit 7 is to be cleared and bit 0 kept, 129 becoming 1. The stranger carries bit 7 too but
    // belongs to invasion 8, so its flags stay.
    warrior.flags4 = (1u << 7) | 1u;
    unitst &stranger = visitor();
    stranger.invasion_id = 8;
    stranger.flags4 = 1u << 7;
    plotinfo.invasions.list = {&theirs, &others};
    gi.petition_ids = {refused.id};
    gi.petition_selected = refused.id;
    EXPECT_TRUE(click(l.split + 15, 24));  // Deny
    plotinfo.invasions.list.clear();
    EXPECT_EQ(theirs.flags, 1 | 2);
    EXPECT_EQ(others.flags, 32);
    EXPECT_EQ(warrior.flags4, 1u);
    EXPECT_EQ(stranger.flags4, 1u << 7);
    EXPECT_NE(refused.last_value & AGREEMENT_PENDING, 0);
    EXPECT_TRUE(plotinfo.petitions.empty());

    enabler.mouse_right_click = true;
    EXPECT_TRUE(petition_panel_mouse(gi, keys, 10, 10, 0, 120));
    EXPECT_EQ(gi.petitions_open, 0);
    // The mouse state is global and not restored by the fixture, so it is reset for the tests that
    // follow.
    enabler.mouse_in_grid = false;
    enabler.mouse_left_click = enabler.mouse_right_click = false;
}

} // namespace
