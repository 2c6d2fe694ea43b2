// Room envy: an office holder whose office calls for a marketplace resents
// a lower-ranked owner's room of a kind its offices ask for, the more the
// greater the gap in rank; a shared room counts the spouse's rank, and the
// envy waits on its draw and on counter 8.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/personality.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit_soul.h"
#include "world/next_ids.h"

namespace {

constexpr int32_t GOVERNMENT = 5;

// Puts a noble, an owner and the owner's spouse on one map and ties them to a government through
// offices, so that feel_room_envy can work out a rank for each. A test grants rooms with room()
// and offices with hold(), then calls envy(), which runs the proposer many times and reports the
// strength of what the noble felt. The entity and the figures are members that the global world
// only points at, so the destructor has to take them out again.
class room_envy : public unit_action_map {
protected:
    historical_entityst government;
    history_figurest noble_figure, owner_figure, spouse_figure;
    unitst *noble = nullptr, *owner = nullptr, *spouse = nullptr;
    // Member initialisers run before the constructor body, so this keeps the old value before the
    // body overwrites it; the saved building id relies on the same order.
    historical_entityst *saved_government = plotinfo.site_government;
    const int32_t saved_next_id = next_building_global_id;

    room_envy()
    {
        government.id = GOVERNMENT;
        world.entities.push_back(&government);
        plotinfo.site_government = &government;
        noble = &make_unit(1, 2, 2);
        owner = &make_unit(2, 4, 4);
        spouse = &make_unit(3, 5, 5);
        // The link is set on the owner's side alone; the noble compares itself with the owner, and
        // the spouse is found from there.
        owner->relationship_ids[1] = spouse->id;
        noble->create_soul();
        // The noble's office: rank (30001 - 25501) / 150 + 1 = 31.
        entity_positionst &office = hold(*noble, noble_figure, 77, 25501);
        // Both settings matter: flag 24 makes the office one that calls for a marketplace, and a
        // non-zero bedroom demand makes bedrooms the kind of room to resent.
        office.flags.set_flag(24);
        office.req_bedroom = 100;
    }
    ~room_envy() override
    {
        // Ownership is undone on both sides, zone and unit, before the handler is cleared, so
        // neither is left naming the other.
        for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
            auto *zone = static_cast<building_civzonest *>(b);
            zone->owner_id = -1;
        }
        for (auto &u : units) u->owned_buildings.clear();
        world.building_handler.clear();
        next_building_global_id = saved_next_id;
        // hold() allocates offices and seats with new, so they are deleted here; the empty
        // positions record assigned afterwards leaves no dangling pointers in the entity.
        for (auto *o : government.positions.own) delete o;
        for (auto *s : government.positions.assignments) delete s;
        government.positions = entity_positionsst();
        std::erase(world.entities, &government);
        plotinfo.site_government = saved_government;
        // A figure that a test never passed to hold() has no links and is not in the world's list,
        // so the same steps do nothing for it.
        for (history_figurest *f : {&noble_figure, &owner_figure, &spouse_figure}) {
            for (histfig_entity_linkst *l : f->entity_links) delete l;
            f->entity_links.clear();
            std::erase(world.history.figures, f);
        }
    }
    // Gives a unit an office by building the whole chain: unit to figure, figure to position link,
    // link to seat, seat to office. Call it once per figure, since each call adds the figure to
    // the world again.
    entity_positionst &hold(unitst &u, history_figurest &figure, int32_t figure_id, int32_t precedence)
    {
        figure.global_id = figure_id;
        world.history.figures.push_back(&figure);
        u.hist_figure_id = figure_id;
        auto *office = new entity_positionst();
        office->id = (int32_t)government.positions.own.size();
        office->flags.resize(32);
        office->precedence = precedence;
        government.positions.own.push_back(office);
        auto *seat = new entity_position_assignmentst();
        // Seat ids start at 100 so that they cannot be mistaken for office ids: the noble's office
        // 0 has seat 100, the next office 1 has seat 101. The link must carry the seat's id.
        seat->id = 100 + office->id;
        seat->histfig = figure_id;
        seat->position_id = office->id;
        government.positions.assignments.push_back(seat);
        histfig_entity_linkst *l = make_histfig_entity_link(HISTFIG_ENTITY_LINK_POSITION);
        l->entity_id = GOVERNMENT;
        l->added[0] = seat->id;
        figure.entity_links.push_back(l);
        return *office;
    }
    building_civzonest &room(int32_t kind, unitst &holder)
    {
        auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        zone->set_zone_type(kind);
        zone->z = 0;
        world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(zone);
        // Zone and holder must both record the ownership; the destructor undoes the same two
        // entries.
        zone->owner_id = holder.id;
        holder.owned_buildings.push_back(zone);
        return *zone;
    }
    // The envy felt over 3000 looks (one in 500 goes ahead): the level of the
    // last emotion of kind 103, 0 for none.
    int32_t envy()
    {
        // Old emotions are dropped first, so a level left by an earlier call cannot be read as a
        // new one.
        std::vector<emotion_entryst *> &emotions = noble->current_soul->personality.emotions;
        for (emotion_entryst *e : emotions) delete e;
        emotions.clear();
        // The fixed seed gives each call the same draws; at one in 500, 3000 looks let about six
        // through.
        push_random_seed(3);
        for (int i = 0; i < 3000; ++i) feel_room_envy(*noble);
        pop_random_generator();
        int32_t level = 0;
        for (const emotion_entryst *e : emotions)
            if (e->kind == 103) {
                EXPECT_EQ(e->subject, BUILDING_TYPE_CIVZONE);
                level = e->subject2;
            }
        return level;
    }
};

TEST_F(room_envy, TheGapInRankSetsTheEnvy)
{
    // Each has a bedroom of the same tier, so the rooms cancel out and the ranks alone decide: 30
    // / 15 + 1 = 3.
    room(CIVZONE_TYPE_BEDROOM, *noble);
    room(CIVZONE_TYPE_BEDROOM, *owner);
    EXPECT_EQ(envy(), 3) << "ranks 31 and 0 over rooms of one tier: (31 - 0 - 1) / 15 + 1";

    // The owner's spouse ranks 28 (precedence 25951): (31 - 28 - 1) / 15 + 1.
    hold(*spouse, spouse_figure, 79, 25951);
    // Whole-number division takes 2 / 15 down to 0, which leaves the smallest envy, 1.
    EXPECT_EQ(envy(), 1);
    // Precedence 25501 gives the owner rank 31 as well, and envy needs a lower-ranked owner.
    hold(*owner, owner_figure, 78, 25501);
    EXPECT_EQ(envy(), 0) << "an owner of equal rank";
}

TEST_F(room_envy, OnlyRoomsItsOfficesAskForAndOnlyWhileFree)
{
    room(CIVZONE_TYPE_OFFICE, *owner);
    EXPECT_EQ(envy(), 0) << "the noble's offices ask for no office room";
    room(CIVZONE_TYPE_BEDROOM, *owner);
    noble->set_status_counter(8, 100);
    EXPECT_EQ(envy(), 0) << "counter 8 holds it back";
    // Each obstacle is lifted before the next is set, so every zero has a single cause.
    noble->remove_status_entry(8);
    noble->mood = 1;
    EXPECT_EQ(envy(), 0) << "nor in a mood";
    noble->mood = -1;
    EXPECT_EQ(envy(), 4) << "with no bedroom of its own: (31 - 1) / 15 + tier 1 - 0 + 1";
    // Office 0 is the noble's, made in the constructor; the bedroom demand and the rooms stay as
    // they were, so the flag alone makes the difference.
    government.positions.own[0]->flags.clear_flag(24);
    EXPECT_EQ(envy(), 0) << "an office without the marketplace flag";
}

}  // namespace
