// The proposers on the ladder: a wild visitor without a soul roams through
// the short ladder, a pet follows its owner there, and in the keepstead an
// egg layer goes to its nest box while a hungry grazer goes to grass, each
// at its rung's priority; invaders advance and intruders leave through the
// hostile rung.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// The fixture places a unit and its owner on a small floor map and runs the whole behaviour
// choice. Tests can therefore check which rung won, by kind and priority, instead of calling a
// proposer directly.
class ladder_rungs : public local_map_test {
protected:
    unitst u, owner;
    unit_situationst situation;
    ladder_rungs()
    {
        make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
        world.walk_groups_dirty = true;
        u.id = 1;
        u.pos = {5, 5, 0};
        u.target_pos = {5, 5, 0};
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        owner.id = 2;
        owner.pos = {12, 5, 0};
        // The list points at fixture members, so the destructor empties it and does not delete
        // them.
        world.units_all = {&u, &owner};
    }
    ~ladder_rungs() override
    {
        world.units_all.clear();
        for (general_refst *ref : u.general_refs) delete ref;
        u.general_refs.clear();
    }
    unit_behaviour_choicest choose()
    {
        unit_behaviour_choicest choice;
        u.choose_behaviour(choice, situation);
        return choice;
    }
};

TEST_F(ladder_rungs, TheShortLadderAsksTheVisitAndFollowProposers)
{
    u.visit.id = 3;
    u.wild_timer = 100;
    unit_behaviour_choicest c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_KEEP_TO_PATH);
    EXPECT_EQ(c.priority, PRIORITY_MAIN);

    // The visit is withdrawn so that following is what answers. The id 2 is the owner's, seven
    // tiles to the east.
    u.visit.id = -1;
    u.follow_unit = 2;
    c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_FOLLOW_LEADER);
    EXPECT_EQ(c.priority, PRIORITY_FOLLOW);
}

TEST_F(ladder_rungs, TheKeepsteadTailSendsHensToNestBoxesAndGrazersToGrass)
{
    // Having a soul takes the unit out of the short ladder and into the keepstead's.
    u.create_soul();
    u.caste_flags.set_flag(CASTE_RAW_FLAG_LAYS_EGGS);
    auto *box = static_cast<building_nest_boxst *>(building_handlerst_create_building(BUILDING_TYPE_NEST_BOX));
    box->centerx = box->x1 = box->x2 = 8;
    box->centery = box->y1 = box->y2 = 5;
    box->z = 0;
    // Moving to the last stage makes the nest box a finished building.
    box->set_stage(box->get_stage_count());
    world.building_handler.lists[BUILDING_LIST_NEST_BOX].push_back(box);
    unit_behaviour_choicest c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_LAY_EGGS);
    EXPECT_EQ(c.priority, PRIORITY_CLOTHING);

    // Egg laying is switched off first; otherwise the nest box would remain a possible answer
    // beside the grass.
    u.caste_flags.clear_flag(CASTE_RAW_FLAG_LAYS_EGGS);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_GRAZER);
    u.flags1 |= UNIT_FLAGS1_TAME;
    u.hunger_timer = 20000;
    set_tile(6, 6, 0, 50);
    // The grass is on (6, 6), diagonally next to the unit at (5, 5), so the hungry grazer has food
    // close by.
    block_at(6, 6, 0)->set_grass_amount(6, 6, 0, 9);
    c = choose();
    EXPECT_EQ(c.kind, BEHAVIOUR_GO_TO_GOAL_168);
    EXPECT_EQ(c.priority, PRIORITY_DAILY);
}

TEST_F(ladder_rungs, TheHostileRungSendsInvadersAfterCitizensAndIntrudersOnNoMissionAway)
{
    u.flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL;
    u.civ_id = 9;
    EXPECT_EQ(choose().kind, BEHAVIOUR_LEAVE_MAP_2) << "no invasion, no mission";

    u.flags1 |= UNIT_FLAGS1_INVADER_A;
    u.invasion_id = -1;
    bool advanced = false;
    // The advance passes its gate about one time in ten, so up to 200 choices are tried and the
    // loop stops at the first success.
    for (int i = 0; i < 200 && !advanced; ++i) advanced = choose().kind == BEHAVIOUR_KEEP_TO_PATH;
    EXPECT_TRUE(advanced) << "without an invasion or anyone in reach it keeps to the path";
}

} // namespace
