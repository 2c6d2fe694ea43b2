// Ranged weapon timings: the shot delay and the readying time by skill.

#include <gtest/gtest.h>

#include "defs/item/itemdef_weapon.h"
#include "objects/item_kinds.h"
#include "units/combat/attack_options.h"
#include "units/unit.h"

TEST(RangedTiming, ReadyingSpeedsUpWithSkillAndNeverStopsShortOfTheFastTime)
{
    // Skill 0 gives the slow time and 15 the fast one, and values outside that range act like the
    // nearest end: 11/10 at -4 is still 11, at 20 it is 10. Slow 30, fast 0 shows the last step, 2
    // at skill 14 and 0 at 15. A slow time below the fast one does not win: 2/5 at skill 0 gives
    // 5.
    struct {
        int32_t slow, fast, skill, time;
    } cases[] = {{11, 10, 0, 11}, {11, 10, 1, 9},  {11, 10, 14, 9}, {11, 10, 15, 10}, {11, 10, 20, 10},
                 {11, 10, -4, 11}, {7, 3, 0, 7},   {7, 3, 8, 4},    {7, 3, 15, 3},    {3, 3, 0, 3},
                 {2, 5, 0, 5},     {30, 0, 14, 2}, {30, 0, 15, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(weapon_ready_time_at_skill(c.slow, c.fast, c.skill), c.time)
            << c.slow << "/" << c.fast << " at " << c.skill;
}

TEST(RangedTiming, OnlyRangedWeaponsHaveTimes)
{
    itemdef_weaponst bow;
    bow.initiate_shot_time = 4;
    bow.ammo_hold = ITEMDEF_AMMO_HOLD_NOCKED;
    bow.ammo_hold_a = 11;
    bow.ammo_hold_b = 10;
    item_weaponst weapon(true);
    weapon.subtype_def = &bow;
    item_rockst rock(true);
    unitst archer;
    EXPECT_EQ(get_weapon_fire_delay(&weapon), 4);
    // The archer has been given no skill, so the slow time in ammo_hold_a comes back.
    EXPECT_EQ(get_weapon_ready_time(archer, &weapon), 11);
    EXPECT_EQ(get_weapon_fire_delay(&rock), 0);
    EXPECT_EQ(get_weapon_ready_time(archer, &rock), 0);
    EXPECT_EQ(get_weapon_fire_delay(nullptr), 0);
    // The times 11 and 10 stay in the definition, so the hold kind alone decides this zero.
    bow.ammo_hold = ITEMDEF_AMMO_HOLD_NONE;
    EXPECT_EQ(get_weapon_ready_time(archer, &weapon), 0);
    weapon.subtype_def = nullptr;
}
