#pragma once
// The keepstead difficulty record (`difficultyst`) and its two presets: one for
// enemies (Off, Normal, Hard) and one for the economy (Normal, Hard). Applying a
// preset fills its group of values from the record's own preset index; a custom
// index leaves the values alone.
#include <cstdint>

class compressed_filest;

enum difficulty_enemy_preset : int32_t {
    DIFFICULTY_ENEMY_OFF = 0,
    DIFFICULTY_ENEMY_NORMAL = 1,
    DIFFICULTY_ENEMY_HARD = 2,
    DIFFICULTY_ENEMY_CUSTOM = 3,
};

enum difficulty_economy_preset : int32_t {
    DIFFICULTY_ECONOMY_NORMAL = 0,
    DIFFICULTY_ECONOMY_HARD = 1,
    DIFFICULTY_ECONOMY_CUSTOM = 2,
};

// Bits of `difficultyst::attack_flags`: a set bit forbids the thing.
enum difficulty_attack_flag : uint32_t {
    DIFFICULTY_NO_CIV_ATTACKS = 1,
    DIFFICULTY_NO_MEGABEAST_ATTACKS = 2,
    DIFFICULTY_NO_WEREBEAST_ATTACKS = 4,
    DIFFICULTY_NO_WILDERNESS_TROUBLE = 8,
    DIFFICULTY_NO_INVADER_DIGGING = 16,
    DIFFICULTY_NO_INVADER_WALL_BREAKING = 32,
    DIFFICULTY_NO_INVADER_BUILDING = 64,
    DIFFICULTY_NO_INVADER_CAGE_FREEING = 128,
};

struct difficultyst {
    int32_t enemy_preset = DIFFICULTY_ENEMY_NORMAL;
    int32_t economy_preset = DIFFICULTY_ECONOMY_NORMAL;

    // The enemy group.
    int32_t enemy_pop_trigger[5] = {};
    int32_t enemy_prod_trigger[5] = {};
    int32_t enemy_trade_trigger[5] = {};
    int32_t megabeast_attack_period = 0;
    int32_t forgotten_beast_sensitivity = 0;
    int32_t forgotten_beast_irritation_min = 0;
    int32_t forgotten_beast_wealth_divisor = 0;
    int32_t wilderness_sensitivity = 0;
    int32_t wilderness_irritation_min = 0;
    int32_t wilderness_irritation_decay = 0;
    int32_t werebeast_attack_period = 0;
    int32_t vampire_migrant_fraction = 0;
    int32_t invasion_creature_cap = 0;
    int32_t invasion_difficulty[4] = {};
    int32_t min_raids_before_first_siege = 0;
    int32_t min_raids_between_sieges = 0;
    int32_t siege_frequency = 0;
    int32_t cavern_dweller_scale = 0;
    int32_t cavern_dweller_max_attackers = 0;
    int32_t tree_fell_count_untamed = 0;
    int32_t tree_fell_count = 0;
    uint32_t attack_flags = 0;
    int32_t invader_deconstruct_speed = 0;
    int32_t invader_deconstruct_aversion = 0;
    int32_t invader_dig_speed = 0;
    int32_t invader_horizontal_dig_aversion = 0;
    int32_t invader_vertical_dig_aversion = 0;
    int32_t invader_vertical_dig_delay_days = 0;
    int32_t invader_death_aversion[10] = {};
    int32_t invader_construct_speed = 0;
    int32_t invader_construct_aversion = 0;

    // The economy group.
    int32_t economy_pop_trigger[5] = {};
    int32_t economy_prod_trigger[5] = {};
    int32_t economy_trade_trigger[5] = {};
    int32_t land_holder_pop_trigger[10] = {};
    int32_t land_holder_prod_trigger[10] = {};
    int32_t land_holder_trade_trigger[10] = {};
    int32_t temple_value = 0;
    int32_t temple_complex_value = 0;
    int32_t priesthood_unit_count = 0;
    int32_t high_priesthood_unit_count = 0;
    int32_t guildhall_value = 0;
    int32_t grand_guildhall_value = 0;
    int32_t guild_unit_count = 0;
    int32_t grand_guild_unit_count = 0;
    int32_t mandate_period = 0;
    int32_t demand_period = 0;
    int32_t resident_dig_speed = 0;

    // The saved form (the presets are not saved). The reader converts older
    // layouts: rows an older file lacks keep their values or take fixed ones.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t version);
    // A file too old to hold the record: the Normal enemy and economy presets.
    void set_missing_defaults();

    bool operator==(const difficultyst &other) const = default;
};

// Fills the enemy group from the column of the record's enemy_preset (Off,
// Normal, Hard); custom or any other index changes nothing.
void apply_enemy_preset(difficultyst &difficulty);
// Fills the economy group from the record's economy_preset (Normal, Hard);
// custom or any other index changes nothing.
void apply_economy_preset(difficultyst &difficulty);
