// The flag word the graphics map draws a unit's sprite with, and the guts
// trail a unit with spilled contents keeps as it steps.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/skills.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/support/local_map.h"

namespace {

class unit_map_sprite : public local_map_test {
protected:
    unit_map_sprite()
    {
        make_map(1, 1, 3);
        u.pos = {5, 5, 1};
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    }
    unitst u;
};

TEST_F(unit_map_sprite, UnderFullWaterUnlessItFloatsWithOpenAirAbove)
{
    EXPECT_EQ(u.get_map_sprite_flags(0) & UNIT_SPRITE_UNDER_WATER, 0);
    set_liquid_at(5, 5, 1, 7, 0);
    EXPECT_NE(u.get_map_sprite_flags(0) & UNIT_SPRITE_UNDER_WATER, 0);
    // A unit at the surface (flags2 bit 0) is under only with water above,
    // or when its kind swims beneath.
    u.flags2 |= 1u;
    EXPECT_EQ(u.get_map_sprite_flags(0) & UNIT_SPRITE_UNDER_WATER, 0);
    set_liquid_at(5, 5, 2, 1, 0);
    EXPECT_NE(u.get_map_sprite_flags(0) & UNIT_SPRITE_UNDER_WATER, 0);
    set_liquid_at(5, 5, 2, 0, 0);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_AQUATIC_UNDERSWIM);
    EXPECT_NE(u.get_map_sprite_flags(0) & UNIT_SPRITE_UNDER_WATER, 0);
    // Depth 6 is not under; nor is a caged or flying unit.
    set_liquid_at(5, 5, 1, 6, 0);
    EXPECT_EQ(u.get_map_sprite_flags(0) & UNIT_SPRITE_UNDER_WATER, 0);
    set_liquid_at(5, 5, 1, 7, 0);
    u.flags1 |= UNIT_FLAGS1_CAGED;
    EXPECT_EQ(u.get_map_sprite_flags(0) & UNIT_SPRITE_UNDER_WATER, 0);
}

TEST_F(unit_map_sprite, BurningGhostsAnimatedDeadAndTheAdventurer)
{
    u.body_part_status = {BODY_PART_STATUS_BURNING | BODY_PART_STATUS_MISSING};
    EXPECT_EQ(u.get_map_sprite_flags(0), 0);  // a burning part that is gone does not count
    u.body_part_status = {BODY_PART_STATUS_BURNING};
    EXPECT_EQ(u.get_map_sprite_flags(0), UNIT_SPRITE_BURNING);
    u.body_part_status.clear();

    unit_undead_infost undead;
    u.undead_info = &undead;
    EXPECT_EQ(u.get_map_sprite_flags(0), UNIT_SPRITE_ANIMATED_DEAD);
    u.flags3 |= UNIT_FLAGS3_GHOST;  // a ghost is drawn as a ghost only
    EXPECT_EQ(u.get_map_sprite_flags(0), UNIT_SPRITE_GHOST);
    u.undead_info = nullptr;
    u.flags3 = 0;

    world.adventurer = &u;
    EXPECT_EQ(u.get_map_sprite_flags(0), 0);  // the keepstead has no adventurer
    gamemode = GAMEMODE_ADVENTURE;
    EXPECT_EQ(u.get_map_sprite_flags(0), UNIT_SPRITE_ADVENTURER);
    world.adventurer = nullptr;
}

TEST_F(unit_map_sprite, ACitizenOfLegendarySkillFlashesAThirdOfEachSecond)
{
    plotinfo.civ_id = 3;
    u.civ_id = 3;
    unit_soulst soul;
    unit_skill climbing, mining;
    climbing.skill = SKILL_CLIMBING;
    climbing.rating = 20;
    mining.skill = SKILL_MINING;
    mining.rating = 14;
    soul.skills = {&climbing, &mining};
    u.current_soul = &soul;
    const uint16_t flash = UNIT_SPRITE_FLASH | UNIT_SPRITE_FLASH_WHITE;
    EXPECT_EQ(u.get_map_sprite_flags(100) & flash, 0);  // climbing never counts, mining is short of 15
    mining.rating = 15;
    EXPECT_NE(u.get_map_sprite_flags(1100) & flash, 0);
    EXPECT_NE(u.get_map_sprite_flags(332) & flash, 0);
    EXPECT_EQ(u.get_map_sprite_flags(333) & flash, 0);
    u.civ_id = 4;  // a stranger of such skill does not flash
    EXPECT_EQ(u.get_map_sprite_flags(100) & flash, 0);
    soul.skills.clear();
    u.current_soul = nullptr;
    plotinfo.civ_id = -1;
}

TEST_F(unit_map_sprite, SpilledGutsKeepTheLastTwoStepsAndAJumpStartsAfresh)
{
    u.move_to_tile(6, 5, 1, false);
    EXPECT_EQ(u.remembered_pos[0].x, -30000);  // nothing kept while whole
    u.flags2 |= UNIT_FLAGS2_GUTS_SPILLED;
    u.move_to_tile(7, 5, 1, false);
    EXPECT_EQ(u.remembered_pos[0], (map_posst{6, 5, 1}));
    u.move_to_tile(7, 6, 1, false);
    EXPECT_EQ(u.remembered_pos[0], (map_posst{7, 5, 1}));
    EXPECT_EQ(u.remembered_pos[1], (map_posst{6, 5, 1}));
    u.move_to_tile(10, 6, 1, false);
    EXPECT_EQ(u.remembered_pos[0], (map_posst{10, 6, 1}));
    EXPECT_EQ(u.remembered_pos[1], (map_posst{10, 6, 1}));
    u.shift_coordinates(2, 0, 0);
    EXPECT_EQ(u.remembered_pos[1], (map_posst{12, 6, 1}));
}

}  // namespace
