#include "keepstead/difficulty.h"

#include <algorithm>
#include <iterator>

namespace {

template <size_t N>
void copy_values(int32_t (&to)[N], const int32_t (&from)[N])
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

void apply_enemy_column(difficultyst &d, int column)
{
    // Off and Normal share every trigger; Hard halves them (or thereabouts).
    static const int32_t pop[2][5] = {{20, 50, 80, 110, 140}, {15, 30, 40, 55, 70}};
    static const int32_t prod[2][5] = {{5000, 25000, 100000, 200000, 300000},
                                       {2500, 12500, 50000, 100000, 150000}};
    static const int32_t trade[2][5] = {{500, 2500, 10000, 20000, 30000}, {250, 1250, 5000, 10000, 15000}};
    static const int32_t invasion[3][4] = {{0, 0, 0, 0}, {50, 300, 1000, 500}, {100, 600, 1500, 750}};
    static const int32_t death_aversion[10] = {0, 0, 0, 0, 5, 6, 8, 10, 20, 100};

    // Per column Off, Normal, Hard.
    static const int32_t megabeast[3] = {10, 10, 8};
    static const int32_t beast_irritation[3] = {5000, 5000, 2000};
    static const int32_t wild_irritation[3] = {2000, 2000, 0};
    static const int32_t wild_decay[3] = {500, 500, 100};
    static const int32_t werebeast[3] = {10, 10, 8};
    static const int32_t vampire[3] = {0, 100, 75};
    static const int32_t creature_cap[3] = {0, 140, 140};
    static const int32_t raids_first[3] = {0, 2, 2};
    static const int32_t raids_between[3] = {0, 3, 2};
    static const int32_t siege[3] = {0, 25, 50};
    static const int32_t cavern_scale[3] = {0, 10, 20};
    static const int32_t cavern_max[3] = {0, 50, 75};
    static const int32_t fell_untamed[3] = {5, 5, 1};
    static const int32_t fell[3] = {25, 25, 10};
    static const uint32_t attacks[3] = {255, 0, 0};
    static const int32_t speed[3] = {10, 50, 100};

    const int hard = column == DIFFICULTY_ENEMY_HARD ? 1 : 0;
    copy_values(d.enemy_pop_trigger, pop[hard]);
    copy_values(d.enemy_prod_trigger, prod[hard]);
    copy_values(d.enemy_trade_trigger, trade[hard]);
    d.megabeast_attack_period = megabeast[column];
    d.forgotten_beast_sensitivity = 10000;
    d.forgotten_beast_irritation_min = beast_irritation[column];
    d.forgotten_beast_wealth_divisor = 40;
    d.wilderness_sensitivity = 10000;
    d.wilderness_irritation_min = wild_irritation[column];
    d.wilderness_irritation_decay = wild_decay[column];
    d.werebeast_attack_period = werebeast[column];
    d.vampire_migrant_fraction = vampire[column];
    d.invasion_creature_cap = creature_cap[column];
    copy_values(d.invasion_difficulty, invasion[column]);
    d.min_raids_before_first_siege = raids_first[column];
    d.min_raids_between_sieges = raids_between[column];
    d.siege_frequency = siege[column];
    d.cavern_dweller_scale = cavern_scale[column];
    d.cavern_dweller_max_attackers = cavern_max[column];
    d.tree_fell_count_untamed = fell_untamed[column];
    d.tree_fell_count = fell[column];
    d.attack_flags = attacks[column];
    d.invader_deconstruct_speed = speed[column];
    d.invader_deconstruct_aversion = 20;
    d.invader_dig_speed = speed[column];
    d.invader_horizontal_dig_aversion = 50;
    d.invader_vertical_dig_aversion = 1000;
    d.invader_vertical_dig_delay_days = 84;
    copy_values(d.invader_death_aversion, death_aversion);
    d.invader_construct_speed = speed[column];
    d.invader_construct_aversion = 5;
}

void apply_economy_column(difficultyst &d, int column)
{
    static const int32_t pop[5] = {20, 50, 80, 110, 140};
    static const int32_t prod[2][5] = {{5000, 25000, 100000, 200000, 300000},
                                       {25000, 125000, 500000, 1000000, 1500000}};
    static const int32_t trade[2][5] = {{500, 2500, 10000, 20000, 30000}, {2500, 12500, 50000, 100000, 150000}};
    const bool hard = column == DIFFICULTY_ECONOMY_HARD;

    copy_values(d.economy_pop_trigger, pop);
    copy_values(d.economy_prod_trigger, prod[column]);
    copy_values(d.economy_trade_trigger, trade[column]);
    for (int level = 0; level < 10; ++level) {
        d.land_holder_pop_trigger[level] = 20;
        d.land_holder_prod_trigger[level] = (level + 1) * (hard ? 500000 : 100000);
        d.land_holder_trade_trigger[level] = (level + 1) * (hard ? 50000 : 10000);
    }
    d.temple_value = hard ? 6000 : 2000;
    d.temple_complex_value = hard ? 30000 : 10000;
    d.priesthood_unit_count = 10;
    d.high_priesthood_unit_count = 25;
    d.guildhall_value = hard ? 6000 : 2000;
    d.grand_guildhall_value = hard ? 30000 : 10000;
    d.guild_unit_count = 10;
    d.grand_guild_unit_count = 25;
    d.mandate_period = hard ? 500 : 1000;
    d.demand_period = hard ? 250 : 500;
    d.resident_dig_speed = 100;
}

} // namespace

void apply_enemy_preset(difficultyst &difficulty)
{
    const int32_t preset = difficulty.enemy_preset;
    if (preset == DIFFICULTY_ENEMY_OFF || preset == DIFFICULTY_ENEMY_NORMAL || preset == DIFFICULTY_ENEMY_HARD)
        apply_enemy_column(difficulty, preset);
}

void apply_economy_preset(difficultyst &difficulty)
{
    const int32_t preset = difficulty.economy_preset;
    if (preset == DIFFICULTY_ECONOMY_NORMAL || preset == DIFFICULTY_ECONOMY_HARD)
        apply_economy_column(difficulty, preset);
}
