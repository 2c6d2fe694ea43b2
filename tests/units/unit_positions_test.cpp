// What a noble's offices ask and allow, and the demands, mandates and price
// changes that follow from them.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/squad.h"
#include "units/actions/action_fixture.h"
#include "units/unit_demands.h"
#include "units/unit_positions.h"
#include "units/unit_soul.h"

namespace {

// Checks how offices held through a historical figure turn into rights, limits, room requirements,
// demands, mandates and price changes. The fixture seats one figure in two entities and gives the
// noble that figure's id, so a test only has to set fields on the two shared offices and call the
// function under test. Wishes depend on random draws, so those tests call the update repeatedly
// and zero the countdown before each call. Nearly all the state is global, and the destructor has
// to undo it before the fixture's own members go away.
constexpr int32_t CIV = 1, OTHER = 2;

// Two entities, the player's civilisation and another; the noble holds an
// office in each (seat 10 in the civilisation, seat 20 in the other).
class noble_offices : public unit_action_map {
protected:
    // Saves each global setting before overwriting it, since the destructor restores from these
    // copies. Seeding the generator makes the random wishes repeat from run to run.
    noble_offices()
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        saved_civ_ = plotinfo.civ_id;
        plotinfo.civ_id = CIV;
        saved_periods_[0] = plotinfo.difficulty.demand_period;
        saved_periods_[1] = plotinfo.difficulty.mandate_period;
        plotinfo.difficulty.demand_period = plotinfo.difficulty.mandate_period = 0;
        seed_random_from_tick(5);
        civ_office = add_office(civ, CIV, 10);
        other_office = add_office(other, OTHER, 20);
        figure.global_id = 77;
        link(CIV, 10);
        link(OTHER, 20);
        world.history.figures.push_back(&figure);
        noble = &make_unit(1, 2, 2, 0, "Urist");
        noble->hist_figure_id = 77;
        noble->civ_id = CIV;
        noble->current_soul = &soul;
    }
    // The soul, figure and entities are members of this class, so they die before the base class
    // is torn down. Every pointer to them has to leave the unit and the world lists here.
    ~noble_offices() override
    {
        noble->current_soul = nullptr;
        for (unit_preference *p : soul.preferences) delete p;
        soul.preferences.clear();
        for (historical_entityst *e : {&civ, &other}) {
            std::erase(world.entities, e);
            for (auto *o : e->positions.own) delete o;
            for (auto *s : e->positions.assignments) delete s;
            // Replaces the whole record, so the entity is not left holding pointers to the offices
            // and seats just freed.
            e->positions = entity_positionsst();
        }
        for (histfig_entity_linkst *l : figure.entity_links) delete l;
        figure.entity_links.clear();
        std::erase(world.history.figures, &figure);
        for (mandatest *m : world.mandates) delete m;
        world.mandates.clear();
        world.reports.reports.clear();
        for (auto &list : plotinfo.price_factors) list.clear();
        for (auto &list : plotinfo.price_setters) list.clear();
        plotinfo.economy_active = 0;
        plotinfo.difficulty.demand_period = saved_periods_[0];
        plotinfo.difficulty.mandate_period = saved_periods_[1];
        plotinfo.civ_id = saved_civ_;
        gamemode = saved_gamemode_;
    }

    // Gives each entity one office with id 0 and one seat that puts figure 77 in it. The equal
    // office ids do not clash, because a seat's position_id refers to an office of its own entity.
    // The destructor frees both objects.
    entity_positionst *add_office(historical_entityst &e, int32_t id, int32_t seat_id)
    {
        e.id = id;
        world.entities.push_back(&e);
        auto *office = new entity_positionst();
        office->id = 0;
        office->flags.resize(32);
        e.positions.own.push_back(office);
        auto *seat = new entity_position_assignmentst();
        seat->id = seat_id;
        seat->histfig = 77;
        seat->position_id = 0;
        e.positions.assignments.push_back(seat);
        return office;
    }
    // The link carries the entity and the seat's id, not the office's: link(OTHER, 20) leads to
    // seat 20, whose position_id 0 leads to the office.
    void link(int32_t entity_id, int32_t seat)
    {
        histfig_entity_linkst *l = make_histfig_entity_link(HISTFIG_ENTITY_LINK_POSITION);
        l->entity_id = entity_id;
        l->added[0] = seat;
        figure.entity_links.push_back(l);
    }
    // For the liked items used here (kind 4), the first id is the item type, the second its
    // subtype and the last the material index; -1 leaves an id open. The destructor frees the
    // preference.
    void like(int16_t kind, int32_t a, int32_t b, int32_t c, int32_t d)
    {
        auto *p = new unit_preference();
        p->type = kind;
        p->ids[0] = a;
        p->ids[1] = b;
        p->ids[2] = c;
        p->ids[3] = d;
        p->flags = 1;
        soul.preferences.push_back(p);
    }
    // Looks for a fragment anywhere in any report's text, so a test need not spell out the name in
    // front of it. Reports stay until the destructor clears them, so a hit may come from any
    // earlier step of the same test.
    bool said(const char *text) const
    {
        for (const reportst *r : world.reports.reports)
            if (r->text.find(text) != std::string::npos) return true;
        return false;
    }

    historical_entityst civ, other;
    entity_positionst *civ_office = nullptr, *other_office = nullptr;
    history_figurest figure;
    unit_soulst soul;
    unitst *noble = nullptr;

private:
    int32_t saved_gamemode_ = 0, saved_civ_ = -1, saved_periods_[2] = {};
};

}  // namespace

TEST_F(noble_offices, ALawOfficeCountsForTheUnitOrElseForItsSquadLeader)
{
    other_office->responsibilities[1] = 1;  // keeps the law in the other entity
    EXPECT_TRUE(has_entity_role_or_squad_leader_has(*noble, OTHER));
    // An entity of -1 accepts an office in any entity, so the one in the other entity is enough.
    EXPECT_TRUE(has_entity_role_or_squad_leader_has(*noble, -1));
    EXPECT_FALSE(has_entity_role_or_squad_leader_has(*noble, CIV));

    // A soldier without a figure: only its squad's first position counts.
    unitst &soldier = make_unit(2, 4, 4, 0, "Soldier");
    EXPECT_FALSE(has_entity_role_or_squad_leader_has(soldier, OTHER)) << "outside any squad";
    // From here each step supplies one more link in the chain from soldier to squad to first
    // position to occupant, and the answer must stay false until the chain is complete.
    auto *squad = new squadst();
    squad->id = 5;
    world.squads.push_back(squad);
    soldier.squad_id = 5;
    EXPECT_FALSE(has_entity_role_or_squad_leader_has(soldier, OTHER)) << "a squad without positions";
    squad->positions.push_back(new squad_positionst());
    EXPECT_FALSE(has_entity_role_or_squad_leader_has(soldier, OTHER)) << "a vacant first position";
    // 77 is the noble's figure, so the soldier now gains what the noble's offices give: the law in
    // the other entity, but not in the civilisation.
    squad->positions[0]->occupant = 77;
    EXPECT_TRUE(has_entity_role_or_squad_leader_has(soldier, OTHER));
    EXPECT_FALSE(has_entity_role_or_squad_leader_has(soldier, CIV));
    soldier.squad_id = 6;
    EXPECT_FALSE(has_entity_role_or_squad_leader_has(soldier, OTHER)) << "a squad that does not exist";
    std::erase(world.squads, squad);
    delete squad;
}

TEST_F(noble_offices, TheHighestOfficeMayBeTheSpouses)
{
    // A lower number is more senior, so 50 in the civilisation beats 60 in the other entity.
    civ_office->precedence = 50;
    other_office->precedence = 60;
    // Starts as true so that the false expected below proves the function writes the flag even
    // when no spouse is involved.
    bool is_spouse = true;
    historical_entityst *entity = nullptr;
    entity_position_assignmentst *seat = nullptr;
    EXPECT_EQ(get_highest_position_or_spouse(*noble, -1, is_spouse, &entity, &seat), civ_office);
    EXPECT_FALSE(is_spouse);
    EXPECT_EQ(entity, &civ);
    EXPECT_EQ(seat->id, 10);

    // The spouse sits in the other entity; its office counts only when it
    // is more senior, and the noble's own wins a tie.
    history_figurest spouse;
    spouse.global_id = 88;
    world.history.figures.push_back(&spouse);
    auto *married = make_histfig_hf_link(HISTFIG_HF_LINK_SPOUSE);
    married->target_hf = 88;
    figure.histfig_links.push_back(married);
    // This second office takes id 1 because the noble's office in the same entity already has id
    // 0. The office and its seat are freed by the fixture along with the rest of that entity.
    auto *office = new entity_positionst();
    office->id = 1;
    office->precedence = 50;
    other.positions.own.push_back(office);
    auto *spouse_seat = new entity_position_assignmentst();
    spouse_seat->id = 30;
    spouse_seat->histfig = 88;
    spouse_seat->position_id = 1;
    other.positions.assignments.push_back(spouse_seat);
    EXPECT_EQ(get_highest_position_or_spouse(*noble, -1, is_spouse, &entity, &seat), civ_office);
    EXPECT_FALSE(is_spouse);
    // With 40 against the noble's 50 the spouse's office wins, and the entity and seat returned
    // must be the spouse's as well.
    office->precedence = 40;
    EXPECT_EQ(get_highest_position_or_spouse(*noble, -1, is_spouse, &entity, &seat), office);
    EXPECT_TRUE(is_spouse);
    EXPECT_EQ(entity, &other);
    EXPECT_EQ(seat->id, 30);
    // Limited to the civilisation, only the noble's own office is there.
    EXPECT_EQ(get_highest_position_or_spouse(*noble, CIV, is_spouse, &entity, &seat), civ_office);
    EXPECT_FALSE(is_spouse);

    unitst &nobody = make_unit(3, 6, 6, 0, "Nobody");
    is_spouse = true;
    EXPECT_EQ(get_highest_position_or_spouse(nobody, -1, is_spouse, &entity, &seat), nullptr);
    EXPECT_FALSE(is_spouse);

    // The fixture frees only entity links, so the marriage link is released here, after the figure
    // has let go of it. The spouse is a local object and must leave the world's list before the
    // test returns.
    figure.histfig_links.clear();
    delete married;
    std::erase(world.history.figures, &spouse);
}

TEST_F(noble_offices, OfficesGivePrecedenceLimitsAndRoomValues)
{
    civ_office->precedence = 1000;
    other_office->precedence = 400;
    civ_office->demand_max = 2;
    other_office->demand_max = 9;  // not an office of the keepstead's people
    civ_office->required_cabinet = 3;
    civ_office->req_bedroom = 50;
    other_office->req_bedroom = 80;
    other_office->req_tomb = 10;
    other_office->flags.set_flag(4);
    other_office->responsibilities[5] = 1;

    // The best precedence is the smallest one: 400 across both entities, but 1000 when only the
    // civilisation is asked about.
    EXPECT_EQ(get_best_precedence(*noble, -1, -1), 400);
    EXPECT_EQ(get_best_precedence(*noble, CIV, -1), 1000);
    // Worked through, 30001 - 1000 = 29001, which divided by 150 gives 193 in whole numbers, plus
    // 1 makes level 194. An entity where the noble has no office gives 0, below anything this
    // formula yields for a real office.
    EXPECT_EQ(get_precedence_level(*noble, CIV, -1), (30001 - 1000) / 150 + 1);
    EXPECT_EQ(get_precedence_level(*noble, 99, -1), 0);
    EXPECT_TRUE(holds_position_with_flag(*noble, 4, -1, -1));
    EXPECT_FALSE(holds_position_with_flag(*noble, 4, CIV, -1));
    // A flag number far beyond the 32 the fixture sized the flags for must simply read as not set.
    EXPECT_FALSE(holds_position_with_flag(*noble, 4000, -1, -1));
    // Demand limits count only offices of the player's civilisation, hence 2 and not 9 or 11.
    EXPECT_EQ(get_demand_max(*noble), 2);
    EXPECT_EQ(get_mandate_max(*noble), 0);
    EXPECT_EQ(get_required_cabinets(*noble), 3);
    // Room requirements, unlike the limits, take in both entities, and each room gets the largest
    // value asked for: 50 and 80 give a bedroom of 80, not 130.
    const room_valuesst req = get_held_position_room_requirements(*noble);
    EXPECT_EQ(req.bedroom, 80);
    EXPECT_EQ(req.tomb, 10);
    EXPECT_EQ(req.office, 0);
    EXPECT_TRUE(holds_responsibility(*noble, 5, OTHER));
    EXPECT_FALSE(holds_responsibility(*noble, 5, CIV));

    // Offices are reached through the historical figure, so without one the noble has no
    // precedence even though the seats still exist.
    noble->hist_figure_id = -1;
    EXPECT_EQ(get_best_precedence(*noble, -1, -1), PRECEDENCE_NONE);
}

TEST_F(noble_offices, ANobleDemandsFurnitureForTheRoomsItsOfficeAsksFor)
{
    civ_office->demand_max = 1;
    civ_office->req_bedroom = 10;
    // A single call may end without a demand, so the loop retries up to 300 times and stops at the
    // first one. The countdown is zeroed each time because an update sets it back to 1000.
    for (int i = 0; i < 300 && noble->demands.empty(); ++i) {
        noble->demand_countdown = 0;
        update_demands(*noble);
    }
    ASSERT_EQ(noble->demands.size(), 1u);
    const unit_demandst &d = noble->demands[0];
    // The bedroom is the only room with a requirement, so it is the only place the demand can be
    // for.
    EXPECT_EQ(d.place, 1);
    // A bedroom has its bed anyway, and a coffin belongs in a tomb.
    EXPECT_NE(d.item_type, ITEM_TYPE_BED);
    EXPECT_NE(d.item_type, ITEM_TYPE_COFFIN);
    EXPECT_NE(d.item_type, -1);
    if (d.item_type == ITEM_TYPE_WINDOW) { EXPECT_TRUE(d.mat_type >= 3 && d.mat_type <= 5); }
    EXPECT_GE(d.timeout, 10080);
    EXPECT_TRUE(said(" has a new demand."));
    EXPECT_EQ(noble->demand_countdown, 1000);

    // At its limit the noble asks for nothing more.
    for (int i = 0; i < 50; ++i) {
        noble->demand_countdown = 0;
        update_demands(*noble);
    }
    EXPECT_EQ(noble->demands.size(), 1u);
}

TEST_F(noble_offices, NoOfficeLimitNoDemandAndAnUnfitNobleWaits)
{
    // The room requirement alone is not enough: demand_max is still 0, so a hundred due updates
    // must produce nothing.
    civ_office->req_bedroom = 10;
    for (int i = 0; i < 100; ++i) {
        noble->demand_countdown = 0;
        update_demands(*noble);
    }
    EXPECT_TRUE(noble->demands.empty());

    civ_office->demand_max = 3;
    // A mood of 0 makes the noble unfit to wish. The countdown then stays at 0 and does not
    // restart at 1000, so the update remains due for when the noble is fit again.
    noble->mood = 0;
    noble->demand_countdown = 0;
    update_demands(*noble);
    EXPECT_EQ(noble->demand_countdown, 0);
    EXPECT_FALSE(fit_to_wish(*noble));
}

TEST_F(noble_offices, AMandateNamesALikedItemAndKeepsItsWholeMaterialIndex)
{
    civ_office->mandate_max = 1;
    // 70000 does not fit in 16 bits; stored that way it would come back as 4464, which the check
    // on mat_index would catch.
    like(4, ITEM_TYPE_TOY, -1, 0, 70000);
    for (int i = 0; i < 300 && world.mandates.empty(); ++i) {
        noble->mandate_countdown = 0;
        update_mandates(*noble);
    }
    ASSERT_EQ(world.mandates.size(), 1u);
    const mandatest &m = *world.mandates[0];
    EXPECT_EQ(m.unit, noble);
    EXPECT_EQ(m.item_type, ITEM_TYPE_TOY);
    EXPECT_EQ(m.mat_index, 70000);
    EXPECT_TRUE(m.time_limit >= 10080 && m.time_limit <= 20160);
    // The draw decides between a construction order and an export ban, so the test accepts either.
    // Only the order has an amount to check, from 1 to 3.
    if (m.mode == MANDATE_MODE_MAKE) { EXPECT_TRUE(m.amount_left >= 1 && m.amount_left <= 3); }
    EXPECT_TRUE(said(m.mode == MANDATE_MODE_MAKE ? " has mandated the construction of certain goods."
                                                 : " has imposed a ban on certain exports."));

    // With its one mandate live and no money economy, nothing more happens.
    for (int i = 0; i < 50; ++i) {
        noble->mandate_countdown = 0;
        update_mandates(*noble);
    }
    EXPECT_EQ(world.mandates.size(), 1u);
}

TEST_F(noble_offices, ANobleAtItsMandateLimitRaisesThePricesOfWhatItLikes)
{
    // No mandate_max is set, so the noble is at its limit of 0 from the start and can only turn to
    // prices. Subtype 2 of the liked weapon picks entry 2 of the price list.
    like(4, ITEM_TYPE_WEAPON, 2, -1, -1);
    plotinfo.price_factors[1].assign(4, 128);
    plotinfo.economy_active = 1;
    for (int i = 0; i < 300 && plotinfo.price_factors[1][2] == 128; ++i) {
        noble->mandate_countdown = 0;
        update_mandates(*noble);
    }
    EXPECT_GT(plotinfo.price_factors[1][2], 128);
    // The neighbouring entry has to keep its 128, which shows that only the liked subtype was
    // touched.
    EXPECT_EQ(plotinfo.price_factors[1][1], 128);
    // The list of setters starts empty and must grow to the length of the price list, 4, before
    // the noble can be entered at index 2.
    ASSERT_EQ(plotinfo.price_setters[1].size(), 4u);
    EXPECT_EQ(plotinfo.price_setters[1][2], noble);
    EXPECT_TRUE(said(" has altered the prices of goods."));
    EXPECT_TRUE(world.mandates.empty());
}

TEST_F(noble_offices, TheNoblePassCountsDownOnlyForNoblesWithALimit)
{
    unitst &commoner = make_unit(2, 3, 3);
    commoner.civ_id = CIV;
    commoner.demand_countdown = commoner.mandate_countdown = 5;
    noble->demand_countdown = 5;
    noble->mandate_countdown = 5;
    update_noble_demands();  // no office limit yet: nothing counts
    EXPECT_EQ(noble->demand_countdown, 5);

    // A mandate limit alone is enough to make both countdowns run, so each drops from 5 to 4 while
    // the commoner's stays at 5.
    civ_office->mandate_max = 1;
    update_noble_demands();
    EXPECT_EQ(noble->demand_countdown, 4);
    EXPECT_EQ(noble->mandate_countdown, 4);
    EXPECT_EQ(commoner.demand_countdown, 5);

    // A noble looking at its demands again waits out the full countdown.
    civ_office->demand_max = 1;
    // The pass takes 1 down to 0, finds the demands due and restarts the countdown at once, so
    // 1000 is seen and not 0 or 999.
    noble->demand_countdown = 1;
    update_noble_demands();
    EXPECT_EQ(noble->demand_countdown, 1000);

    noble->flags1 |= UNIT_FLAGS1_INACTIVE;  // the dead make no demands
    update_noble_demands();
    EXPECT_EQ(noble->demand_countdown, 1000);
    noble->flags1 &= ~UNIT_FLAGS1_INACTIVE;
}
