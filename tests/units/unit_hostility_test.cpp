// Whom a unit turns on when it sees them: its group's rule, a wild
// creature's encounter, and strangers met on or off its people's ground.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "units/actions/action_fixture.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/personality.h"
#include "units/unit_hostility.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The unit belongs to the people holding the site (embark tile 0, 0) it
// stands in and meets a stranger there or one embark tile away.
struct meetingst {
    // False moves the stranger to x 50, past the single embark tile the site covers.
    bool stranger_on_our_ground;
    // The unit's personal answer on killing neutrals. Its people's answer stays at required in
    // each case, so a different outcome comes from this one.
    int16_t own_response;
    bool stranger_has_figure;
    // The conflict level expected after the first sighting, -1 for no conflict at all.
    int32_t level;
    int encounters;
};

// Sets up people, groups, entities and a held site, and hands units a list of what they see. The
// fixture owns the controllers, entities, raws, links and figures; the world's lists only borrow
// them. Tests that need a controller found by its id put it into the world's list themselves and
// empty that list before they end.
class unit_hostility : public unit_action_map {
protected:
    unit_hostility() : saved_mode_(gamemode) { gamemode = GAMEMODE_ADVENTURE; }
    ~unit_hostility() override
    {
        // Only this fixture's own pointers are taken out of the world, and this happens before the
        // members that own the objects are destroyed.
        for (history_figurest *f : figures_) std::erase(world.history.figures, f);
        for (auto &e : entities_) std::erase(world.entities, e.get());
        if (world.world_data)
            for (world_sitest *s : world.world_data->sites) s->entity_links.clear();
        gamemode = saved_mode_;
    }

    // The learning and speaking flags set a person apart from the plain units that stand in for
    // beasts.
    unitst &person(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
        return u;
    }
    // The seen units are an array with a count, so a test that starts over resets the whole
    // situation before adding new ones.
    void sees(unitst &s)
    {
        situation.seen_units[situation.seen_count++] = &s;
    }
    army_controllerst &group(unitst &u, int32_t kind)
    {
        controllers_.push_back(std::make_unique<army_controllerst>());
        army_controllerst &c = *controllers_.back();
        // The controller is already in the list when its id is made, so the ids start at 101.
        c.id = 100 + int32_t(controllers_.size());
        c.kind = kind;
        // A second call for the same unit moves it to the newer group; the earlier one stays alive
        // and can serve as a parent.
        u.army_controller = &c;
        u.army_controller_id = c.id;
        return c;
    }
    historical_entityst &entity(int32_t id, int16_t kill_neutral)
    {
        raws_.push_back(std::make_unique<entity_rawst>());
        raws_.back()->base_ethic[ETHIC_KILL_NEUTRAL] = kill_neutral;
        entities_.push_back(std::make_unique<historical_entityst>());
        historical_entityst &e = *entities_.back();
        e.id = id;
        e.type = 0;
        e.entity_raw = raws_.back().get();
        world.entities.push_back(&e);
        return e;
    }
    void give_figure(unitst &u, int32_t figure_id, int32_t member_of)
    {
        auto *f = new history_figurest;
        f->global_id = figure_id;
        // A figure made with -1 belongs to no entity, which leaves the stranger without ties to
        // the unit's people.
        if (member_of != -1) f->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, member_of, 100);
        world.history.figures.push_back(f);
        figures_.push_back(f);
        owned_figures_.emplace_back(f);
        u.hist_figure_id = figure_id;
    }
    // A site on the first embark tile of the map, held by the entity.
    void site_held_by(int32_t owner)
    {
        world.world_data = new world_datast();
        auto *site = new world_sitest();
        site->id = 7;
        // Both corners are 0, so the site covers exactly one embark tile.
        site->global_x1 = site->global_y1 = 0;
        site->global_x2 = site->global_y2 = 0;
        links_.push_back(std::make_unique<entity_site_linkst>());
        // The link names the site by the same id 7 and is also hung on the site itself, so the
        // owner can be found from either side.
        links_.back()->site_id = 7;
        links_.back()->entity_id = owner;
        links_.back()->flags = 1;
        site->entity_links.push_back(links_.back().get());
        world.world_data->sites.push_back(site);
    }
    static void wants_strangers_confronted(unitst &u, int16_t response)
    {
        u.souls.push_back(new unit_soulst());
        u.current_soul = u.souls.back();
        u.current_soul->personality.ethic.push_back(new personality_ethicst{ETHIC_KILL_NEUTRAL, response});
    }
    // Counts encounter events about the given unit, looking only at activities the first unit
    // takes part in. The binary search relies on the unit's activity ids being in ascending order.
    static int encounters_about(const unitst &u, int32_t unit_id)
    {
        int n = 0;
        for (activity_entryst *a : world.activities)
            if (a->type == ACTIVITY_KIND_ENCOUNTER && std::binary_search(u.activities.begin(), u.activities.end(), a->id))
                for (activity_eventst *e : a->events)
                    n += static_cast<activity_event_encounterst *>(e)->is_about(unit_id);
        return n;
    }

    void meet(const meetingst &c);

    unit_situationst situation{};

private:
    int32_t saved_mode_;
    std::vector<std::unique_ptr<army_controllerst>> controllers_;
    std::vector<std::unique_ptr<entity_rawst>> raws_;
    std::vector<std::unique_ptr<historical_entityst>> entities_;
    std::vector<std::unique_ptr<entity_site_linkst>> links_;
    std::vector<history_figurest *> figures_;
    std::vector<std::unique_ptr<history_figurest>> owned_figures_;
};

TEST_F(unit_hostility, AGroupFightsASoldierItSeesAtTheLevelOfItsKind)
{
    struct casest {
        int32_t mode, kind, level;
    } const cases[] = {
        {GAMEMODE_ADVENTURE, 6, 6}, {GAMEMODE_ADVENTURE, 0, 5}, {GAMEMODE_ADVENTURE, 15, 5},
        {GAMEMODE_KEEPSTEAD, 0, 6}, {GAMEMODE_ADVENTURE, 1, -1}, {GAMEMODE_ADVENTURE, 10, -1},
    };
    int32_t id = 1;
    for (const casest &c : cases) {
        gamemode = c.mode;
        // Fresh ids give each case its own pair, so a conflict from an earlier case cannot be
        // taken for this one's result.
        unitst &u = person(id++, 2, 2);
        unitst &s = person(id++, 4, 2);
        s.race = u.race + 1;  // a raiding band of kind 6 leaves its own kind alone
        s.profession = 75;
        army_controllerst &g = group(u, c.kind);
        if (c.kind == 15) {
            g.payload = new army_controller_payloadst();
            // Kind 15 gets twelve payload values, all -1, so that the payload exists and names
            // nothing.
            g.payload->values.assign(12, -1);
        }
        situation = {};
        sees(s);
        u.advance_group_orders(situation);
        EXPECT_EQ(get_conflict_level(u, s), c.level) << "mode " << c.mode << " kind " << c.kind;
    }
}

TEST_F(unit_hostility, AGroupLeavesAloneWhomItNeedNotFight)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    // A civilian it has no quarrel with.
    unitst &u = person(1, 2, 2);
    unitst &civilian = person(2, 4, 2);
    group(u, 0);
    sees(civilian);
    u.advance_group_orders(situation);
    EXPECT_EQ(get_conflict_level(u, civilian), -1);
    // The same civilian already in a fight with it is fought to the end.
    start_conflict_between(&u, &civilian, 3);
    u.advance_group_orders(situation);
    // The conflict was opened at level 3 and has to be raised to 6, not merely kept.
    EXPECT_EQ(get_conflict_level(u, civilian), 6);

    // A member that spares everyone, and a sneaking thief, start nothing.
    unitst &soldier = person(3, 6, 2);
    soldier.profession = 75;
    unitst &spares = person(4, 2, 4);
    // Bit 7 is the only thing that separates this unit from one that would fight; its group kind
    // is the same 0 that fights soldiers in keepstead mode.
    spares.flags4 |= 1u << 7;
    group(spares, 0);
    unitst &thief = person(5, 2, 6);
    thief.profession = 101;
    // Profession and hiding are set together, so the test speaks for a thief who is sneaking, not
    // for thieves in general.
    thief.flags1 |= UNIT_FLAGS1_HIDDEN;
    group(thief, 0);
    situation = {};
    sees(soldier);
    spares.advance_group_orders(situation);
    thief.advance_group_orders(situation);
    EXPECT_EQ(get_conflict_level(spares, soldier), -1);
    EXPECT_EQ(get_conflict_level(thief, soldier), -1);
}

TEST_F(unit_hostility, AWildCreatureWithoutAlarmCallsStillMeetsItsFoeAtEncounter)
{
    unitst &beast = make_unit(1, 2, 2);
    beast.flags2 |= 1u << 30;  // the wild mark
    beast.soldier_mood = 0;  // already in a trance: never enraged again
    unitst &prey = person(2, 4, 2);
    prey.caste_flags.set_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE);
    // Checked first because the rest means nothing unless the beast already counts the prey as a
    // foe.
    ASSERT_TRUE(beast.is_hostile_to(prey));
    sees(prey);
    // Many rounds give a step that happens only now and then the chance to show. The level must
    // still be 0, an encounter, and not have climbed.
    for (int i = 0; i < 200; ++i) beast.advance_group_orders(situation);
    EXPECT_EQ(get_conflict_level(beast, prey), 0);
    EXPECT_EQ(beast.soldier_mood, 0);
}

// Runs one meeting from start to end: the unit's people hold the site, the stranger is placed by
// the case, and one sighting is played out. It then checks the conflict level and the number of
// encounters, and plays the sighting again.
void unit_hostility::meet(const meetingst &c)
{
    historical_entityst &civ = entity(10, ETHIC_RESPONSE_REQUIRED);
    unitst &u = person(1, 2, 2);
    u.civ_id = civ.id;
    wants_strangers_confronted(u, c.own_response);
    give_figure(u, 500, civ.id);
    unitst &s = person(2, 5, 5);
    if (c.stranger_has_figure) give_figure(s, 501, -1);
    site_held_by(civ.id);
    // Only the x coordinate changes, so cases on and off the site differ in nothing but the
    // ground.
    if (!c.stranger_on_our_ground) s.pos.x = 50;
    // A value of 0 confirms the two have no standing relation, so the stranger rule is what gets
    // tested.
    ASSERT_EQ(u.get_cached_relationship_value(s), 0);
    sees(s);
    u.advance_group_orders(situation);
    EXPECT_EQ(get_conflict_level(u, s), c.level);
    EXPECT_EQ(encounters_about(u, s.id), c.encounters);
    // Seeing the stranger again opens no second encounter.
    u.advance_group_orders(situation);
    EXPECT_EQ(encounters_about(u, s.id), c.encounters);
}

TEST_F(unit_hostility, AStrangerOnItsPeoplesGroundDrawsAnEncounter)
{
    // The baseline: on owned ground a stranger with a figure leads to one recorded encounter and
    // no conflict.
    meet({true, ETHIC_RESPONSE_REQUIRED, true, -1, 1});
}

TEST_F(unit_hostility, AStrangerOutsideAnyOwnedSiteIsFoughtToTheEnd)
{
    // Only the ground differs from the baseline, and that turns the encounter into a conflict at
    // level 6.
    meet({false, ETHIC_RESPONSE_REQUIRED, true, 6, 0});
}

TEST_F(unit_hostility, AStrangerWithoutAFigureIsFoughtEvenOnItsOwnGround)
{
    // Here the missing figure is the only difference from the baseline. No encounter is recorded
    // and the unit fights at once.
    meet({true, ETHIC_RESPONSE_REQUIRED, false, 6, 0});
}

TEST_F(unit_hostility, AUnitNotRequiredToKillStrangersNeverConfrontsThem)
{
    // Same setting as the fight outside the site, but the unit's own answer is acceptable instead
    // of required, and level 6 becomes -1. The people's stricter answer does not override it.
    meet({false, ETHIC_RESPONSE_ACCEPTABLE, true, -1, 0});
}

}  // namespace

TEST_F(unit_hostility, ACampBreaksUpInTheMorningAndItsUnitsRejoinTheirGroup)
{
    const int32_t saved_tick = season_count, saved_timer = season_timer;
    unitst &u = person(1, 2, 2);
    army_controllerst &parent = group(u, 8);
    // The second call moves the unit into the camp, and the parent remains reachable only through
    // the camp's master value.
    army_controllerst &camp = group(u, 4);
    camp.payload = new army_controller_payloadst();
    camp.payload->values = {-1, 2};  // camping
    camp.values[ARMY_CONTROLLER_MASTER_VALUE] = parent.id;
    // The parent is looked up by id in this list, so without the entry the camp would count as one
    // whose group is gone.
    world.army_controllers = {&parent, &camp};
    season_timer = 25;
    season_count = 2;  // local time 504: still night
    u.advance_group_orders(situation);
    EXPECT_EQ(u.army_controller, &camp);
    // One step of the season count moves local time from 504 to 506, across the hour at which the
    // camp breaks up.
    season_count = 3;  // 506: morning
    u.advance_group_orders(situation);
    EXPECT_EQ(u.army_controller, &parent);
    EXPECT_EQ(u.army_controller_id, parent.id);
    // The camp records that it has broken up by setting bit 4 in the same value that held the
    // camping mark 2.
    EXPECT_TRUE(camp.payload->values[1] & 4);
    // A camp whose group is gone keeps its units for good.
    unitst &v = person(2, 3, 3);
    army_controllerst &orphan = group(v, 4);
    orphan.payload = new army_controller_payloadst();
    orphan.payload->values = {-1, 2};
    orphan.values[ARMY_CONTROLLER_MASTER_VALUE] = 999;
    v.advance_group_orders(situation);
    EXPECT_EQ(v.army_controller, &orphan);
    // The id 999 matches no controller, so the dead link is reset to -1 while the unit stays where
    // it is.
    EXPECT_EQ(orphan.values[ARMY_CONTROLLER_MASTER_VALUE], -1);
    // The controllers die with the fixture, so the global list must not keep pointers to them.
    world.army_controllers.clear();
    season_count = saved_tick;
    season_timer = saved_timer;
}

TEST_F(unit_hostility, ACallToACampUpAChainThatComesBackOnItselfEnds)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    unitst &u = person(1, 2, 2);
    unitst &soldier = person(2, 4, 2);
    soldier.profession = 75;
    army_controllerst &a = group(u, 0);
    army_controllerst &b = group(u, 8);
    // Creating the second group moved the unit into it, so the unit is put back into the first,
    // where the walk is to start.
    u.army_controller = &a;
    u.army_controller_id = a.id;
    a.values[ARMY_CONTROLLER_MASTER_VALUE] = b.id;
    b.values[ARMY_CONTROLLER_MASTER_VALUE] = a.id;  // no camp anywhere up the chain
    world.army_controllers = {&a, &b};
    sees(soldier);
    u.advance_group_orders(situation);  // returns: the walk stops at the repeated id
    // The broken chain must not swallow the sighting: the unit still fights the soldier at the
    // usual level for kind 0.
    EXPECT_EQ(get_conflict_level(u, soldier), 6);
    world.army_controllers.clear();
}

TEST_F(unit_hostility, ASoldierFightsTheUnitsItsKillOrderNames)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    unitst &soldier = person(1, 2, 2);
    // All three units are tame and none has a group, so the kill order is the only reason for a
    // fight.
    soldier.flags1 |= UNIT_FLAGS1_TAME;
    soldier.profession = 75;
    unitst &named = person(2, 4, 2);
    named.flags1 |= UNIT_FLAGS1_TAME;
    unitst &other = person(3, 5, 2);
    other.flags1 |= UNIT_FLAGS1_TAME;
    squadst squad;
    squad.id = 40;
    auto *kill = new squad_order_kill_listst();
    // The order names one of the two seen units; the other serves as the control.
    kill->units = {named.id};
    squad.orders.push_back(kill);
    const std::vector<squadst *> saved_squads = world.squads;
    // The squad is a local object, so the saved list has to be put back before the test returns.
    world.squads = {&squad};
    soldier.squad_id = squad.id;
    sees(named);
    sees(other);
    soldier.advance_group_orders(situation);
    EXPECT_EQ(get_conflict_level(soldier, named), 6);
    EXPECT_EQ(get_conflict_level(soldier, other), -1) << "a fellow it has no order against";
    world.squads = saved_squads;
}
