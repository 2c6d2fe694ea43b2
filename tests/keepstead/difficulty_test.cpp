// The difficulty presets: each fills only its own group, from the record's own
// preset index, and a custom index keeps whatever values are there.
#include <gtest/gtest.h>

#include "keepstead/difficulty.h"

namespace {

// Builds a record with both groups filled. The two apply functions read the preset index from the
// record itself, so the indices must be stored before the calls.
difficultyst with_presets(int32_t enemy, int32_t economy)
{
    difficultyst d;
    d.enemy_preset = enemy;
    d.economy_preset = economy;
    apply_enemy_preset(d);
    apply_economy_preset(d);
    return d;
}

TEST(DifficultyPresets, EnemyColumns)
{
    // The columns take entries from different places in the lists, such as the last population
    // trigger and the fourth invasion value, so a list that is shifted shows up.
    struct {
        int32_t preset;
        int32_t pop_last, prod_first, vampire, cap, invasion_fourth, raids_between, untamed_fell;
        uint32_t attack_flags;
        int32_t dig_speed, decay;
    } cases[] = {
        {DIFFICULTY_ENEMY_OFF, 140, 5000, 0, 0, 0, 0, 5, 255, 10, 500},
        {DIFFICULTY_ENEMY_NORMAL, 140, 5000, 100, 140, 500, 3, 5, 0, 50, 500},
        {DIFFICULTY_ENEMY_HARD, 70, 2500, 75, 140, 750, 2, 1, 0, 100, 100},
    };
    for (const auto &c : cases) {
        // The economy preset is held at normal, so the 300000 checked at the end of the loop must
        // be the same for the three enemy presets.
        const difficultyst d = with_presets(c.preset, DIFFICULTY_ECONOMY_NORMAL);
        SCOPED_TRACE(c.preset);
        EXPECT_EQ(d.enemy_pop_trigger[4], c.pop_last);
        EXPECT_EQ(d.enemy_prod_trigger[0], c.prod_first);
        EXPECT_EQ(d.vampire_migrant_fraction, c.vampire);
        EXPECT_EQ(d.invasion_creature_cap, c.cap);
        EXPECT_EQ(d.invasion_difficulty[3], c.invasion_fourth);
        EXPECT_EQ(d.min_raids_between_sieges, c.raids_between);
        EXPECT_EQ(d.tree_fell_count_untamed, c.untamed_fell);
        EXPECT_EQ(d.attack_flags, c.attack_flags);
        EXPECT_EQ(d.invader_dig_speed, c.dig_speed);
        EXPECT_EQ(d.wilderness_irritation_decay, c.decay);
        // This value and the next have no column because the three presets share them.
        EXPECT_EQ(d.invader_death_aversion[9], 100);
        EXPECT_EQ(d.invader_construct_aversion, 5);
        // The enemy preset never touches the economy group.
        EXPECT_EQ(d.economy_prod_trigger[4], 300000);
    }
}

TEST(DifficultyPresets, EconomyColumns)
{
    const difficultyst normal = with_presets(DIFFICULTY_ENEMY_NORMAL, DIFFICULTY_ECONOMY_NORMAL);
    const difficultyst hard = with_presets(DIFFICULTY_ENEMY_NORMAL, DIFFICULTY_ECONOMY_HARD);
    EXPECT_EQ(normal.land_holder_prod_trigger[0], 100000);
    EXPECT_EQ(normal.land_holder_prod_trigger[9], 1000000);
    // The hard trigger is five times the normal one, as is the last production trigger, 300000
    // against 1500000. The mandate period goes the other way and is halved.
    EXPECT_EQ(hard.land_holder_prod_trigger[9], 5000000);
    EXPECT_EQ(hard.land_holder_trade_trigger[2], 150000);
    EXPECT_EQ(normal.mandate_period, 1000);
    EXPECT_EQ(hard.mandate_period, 500);
    EXPECT_EQ(hard.economy_prod_trigger[4], 1500000);
    EXPECT_EQ(hard.temple_complex_value, 30000);
    EXPECT_EQ(hard.high_priesthood_unit_count, 25);
    // The economy preset never touches the enemy group.
    EXPECT_EQ(hard.enemy_prod_trigger[4], 300000);
}

TEST(DifficultyPresets, CustomIndexKeepsTheValues)
{
    // The record starts with hard values, and two fields, one from each group, are then changed by
    // hand. A preset that was applied after all would overwrite the 7 or the 9.
    difficultyst d = with_presets(DIFFICULTY_ENEMY_HARD, DIFFICULTY_ECONOMY_HARD);
    d.siege_frequency = 7;
    d.demand_period = 9;
    // For the enemy group, indices outside the known presets, here 17 and -1, behave like the
    // custom one.
    for (int32_t enemy : {int32_t(DIFFICULTY_ENEMY_CUSTOM), 17, -1}) {
        d.enemy_preset = enemy;
        d.economy_preset = DIFFICULTY_ECONOMY_CUSTOM;
        apply_enemy_preset(d);
        apply_economy_preset(d);
        EXPECT_EQ(d.siege_frequency, 7) << enemy;
        EXPECT_EQ(d.demand_period, 9);
    }
}

} // namespace
