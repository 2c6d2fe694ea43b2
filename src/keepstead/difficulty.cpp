/*
 * Fills a difficulty record from built-in preset tables and moves it to and from a compressed save
 * file. A preset index in the record picks a column, whose numbers are copied into the enemy or
 * economy fields; an index without a column leaves them as they are. Saving writes one fixed
 * sequence of values, and loading walks the same sequence with version checks for what older saves
 * lack. The two must change together, since a value added to one side alone shifts those after it.
 */
#include "keepstead/difficulty.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "core/compressed_file.h"

namespace {

// Both arrays share the one N, so a table row of the wrong length fails to compile instead of
// running past the end.
template <size_t N>
void copy_values(int32_t (&to)[N], const int32_t (&from)[N])
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}

// Expects a column of 0 to 2, which indexes the three-entry tables unchecked; apply_enemy_preset
// does the checking. With Hard (2), for example, the werebeast period becomes 8 and the siege
// frequency 50.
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
    // 255 is the sum of the eight difficulty_attack_flag bits, 1 up to 128. A set bit forbids its
    // thing, so Off forbids all eight, while Normal and Hard forbid none.
    static const uint32_t attacks[3] = {255, 0, 0};
    static const int32_t speed[3] = {10, 50, 100};

    // Folds three columns into the two rows of the trigger tables: Off (0) and Normal (1) give row
    // 0, Hard (2) gives row 1.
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

// Hard raises the value thresholds, threefold for temples and guildhalls and fivefold for the
// production and trade triggers, and halves the mandate and demand periods. The population
// triggers and unit counts are the same in both columns.
void apply_economy_column(difficultyst &d, int column)
{
    static const int32_t pop[5] = {20, 50, 80, 110, 140};
    static const int32_t prod[2][5] = {{5000, 25000, 100000, 200000, 300000},
                                       {25000, 125000, 500000, 1000000, 1500000}};
    static const int32_t trade[2][5] = {{500, 2500, 10000, 20000, 30000}, {2500, 12500, 50000, 100000, 150000}};
    const bool hard = column == DIFFICULTY_ECONOMY_HARD;

    copy_values(d.economy_pop_trigger, pop);
    // The column doubles as the row index, which relies on the enum giving Normal the value 0 and
    // Hard the value 1.
    copy_values(d.economy_prod_trigger, prod[column]);
    copy_values(d.economy_trade_trigger, trade[column]);
    for (int level = 0; level < 10; ++level) {
        d.land_holder_pop_trigger[level] = 20;
        // Thresholds grow in equal steps by level. On Normal, level 0 gets 1 * 100000 and level 9
        // gets 10 * 100000 = 1000000; on Hard, level 9 reaches 5000000, well inside an int32_t.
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

// The index comes from the record, so the caller sets enemy_preset first. The test keeps Custom
// (3) and stray values away from the column tables, which have entries for 0 to 2 only.
void apply_enemy_preset(difficultyst &difficulty)
{
    const int32_t preset = difficulty.enemy_preset;
    if (preset == DIFFICULTY_ENEMY_OFF || preset == DIFFICULTY_ENEMY_NORMAL || preset == DIFFICULTY_ENEMY_HARD)
        apply_enemy_column(difficulty, preset);
}

// Custom is 2 here and would index past the two-row tables, so it is turned away before the column
// function runs.
void apply_economy_preset(difficultyst &difficulty)
{
    const int32_t preset = difficulty.economy_preset;
    if (preset == DIFFICULTY_ECONOMY_NORMAL || preset == DIFFICULTY_ECONOMY_HARD)
        apply_economy_column(difficulty, preset);
}

namespace {

// First versions of the difficulty rows the reader gates.
constexpr int32_t FORGOTTEN_BEAST_ROW_VERSION = 2060;
// This one gate covers two places in the stream: the two wilderness values and, further on, the
// three raid and siege values.
constexpr int32_t WILDERNESS_ROW_VERSION = 2061;
constexpr int32_t WILDERNESS_DECAY_VERSION = 2065;
constexpr int32_t INVASION_ROW_VERSION = 3538;
constexpr int32_t INVADER_ROWS_VERSION = 3504;
constexpr int32_t VERTICAL_DIG_VERSION = 3508;
constexpr int32_t CONSTRUCT_AVERSION_VERSION = 3506;
constexpr int32_t DIG_SPEED_VERSION = 3539;

// Interleaved rows: entry n of each array in turn.
template <size_t N>
void write_rows(compressed_filest &file, const int32_t (&a)[N], const int32_t (&b)[N], const int32_t (&c)[N])
{
    // For N = 5 this gives a[0], b[0], c[0], a[1] and so on, 15 values in all. The length is not
    // stored, so resizing an array changes the file layout.
    for (size_t i = 0; i < N; ++i) {
        file.write_int32(a[i]);
        file.write_int32(b[i]);
        file.write_int32(c[i]);
    }
}
template <size_t N> void read_rows(compressed_filest &file, int32_t (&a)[N], int32_t (&b)[N], int32_t (&c)[N])
{
    for (size_t i = 0; i < N; ++i) {
        file.read_int32(a[i]);
        file.read_int32(b[i]);
        file.read_int32(c[i]);
    }
}

void write_values(compressed_filest &file, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) file.write_int32(v);
}
void read_values(compressed_filest &file, std::initializer_list<int32_t *> values)
{
    for (int32_t *v : values) file.read_int32(*v);
}

} // namespace

// Writes the newest layout only and stores no version itself, so the caller of read_file has to
// know which version the data has. A new value here needs a matching read behind a version check
// if older files are still to load.
void difficultyst::write_file(compressed_filest &file) const
{
    write_rows(file, enemy_pop_trigger, enemy_prod_trigger, enemy_trade_trigger);
    write_values(file, {megabeast_attack_period, forgotten_beast_sensitivity, forgotten_beast_irritation_min,
                        forgotten_beast_wealth_divisor, wilderness_sensitivity, wilderness_irritation_min,
                        wilderness_irritation_decay, werebeast_attack_period, vampire_migrant_fraction,
                        invasion_creature_cap});
    for (int32_t v : invasion_difficulty) file.write_int32(v);
    write_values(file, {min_raids_before_first_siege, min_raids_between_sieges, siege_frequency, cavern_dweller_scale,
                        cavern_dweller_max_attackers, tree_fell_count_untamed, tree_fell_count});
    file.write_uint32(attack_flags);
    write_values(file, {invader_deconstruct_speed, invader_deconstruct_aversion, invader_dig_speed,
                        invader_horizontal_dig_aversion, invader_vertical_dig_aversion,
                        invader_vertical_dig_delay_days});
    for (int32_t v : invader_death_aversion) file.write_int32(v);
    write_values(file, {invader_construct_speed, invader_construct_aversion});
    write_rows(file, economy_pop_trigger, economy_prod_trigger, economy_trade_trigger);
    write_rows(file, land_holder_pop_trigger, land_holder_prod_trigger, land_holder_trade_trigger);
    write_values(file, {temple_value, temple_complex_value, priesthood_unit_count, high_priesthood_unit_count,
                        guildhall_value, grand_guildhall_value, guild_unit_count, grand_guild_unit_count,
                        mandate_period, demand_period, resident_dig_speed});
}

// Values that the given version lacks and that have no fallback keep what the record held before
// the call. At version 2062, for instance, the first two wilderness values are read, but
// wilderness_irritation_decay, gated at 2065, is not touched.
bool difficultyst::read_file(compressed_filest &file, int32_t version)
{
    read_rows(file, enemy_pop_trigger, enemy_prod_trigger, enemy_trade_trigger);
    file.read_int32(megabeast_attack_period);
    if (version >= FORGOTTEN_BEAST_ROW_VERSION)
        read_values(file, {&forgotten_beast_sensitivity, &forgotten_beast_irritation_min,
                           &forgotten_beast_wealth_divisor});
    if (version >= WILDERNESS_ROW_VERSION) read_values(file, {&wilderness_sensitivity, &wilderness_irritation_min});
    if (version >= WILDERNESS_DECAY_VERSION) file.read_int32(wilderness_irritation_decay);
    read_values(file, {&werebeast_attack_period, &vampire_migrant_fraction});
    if (version >= INVASION_ROW_VERSION) {
        file.read_int32(invasion_creature_cap);
        for (int32_t &v : invasion_difficulty) file.read_int32(v);
    } else {
        // The older layout's six values here mean nothing to this one.
        int32_t dropped = 0;
        // The six old values must still be consumed, or the reads after them would be out of step.
        // What replaces them, 140 and the four numbers in fixed, matches the Normal preset.
        for (int i = 0; i < 6; ++i) file.read_int32(dropped);
        invasion_creature_cap = 140;
        const int32_t fixed[4] = {50, 300, 1000, 500};
        copy_values(invasion_difficulty, fixed);
    }
    if (version >= WILDERNESS_ROW_VERSION)
        read_values(file, {&min_raids_before_first_siege, &min_raids_between_sieges, &siege_frequency});
    if (version >= FORGOTTEN_BEAST_ROW_VERSION)
        read_values(file, {&cavern_dweller_scale, &cavern_dweller_max_attackers});
    read_values(file, {&tree_fell_count_untamed, &tree_fell_count});
    file.read_int32(attack_flags);
    // At version 3505, for example, the vertical dig values fall back to 1000 and 84, the death
    // aversions and construct speed are read, and the construct aversion falls back to 5.
    if (version >= INVADER_ROWS_VERSION) {
        read_values(file, {&invader_deconstruct_speed, &invader_deconstruct_aversion, &invader_dig_speed,
                           &invader_horizontal_dig_aversion});
        if (version >= VERTICAL_DIG_VERSION) {
            read_values(file, {&invader_vertical_dig_aversion, &invader_vertical_dig_delay_days});
        } else {
            invader_vertical_dig_aversion = 1000;
            invader_vertical_dig_delay_days = 84;
        }
        for (int32_t &v : invader_death_aversion) file.read_int32(v);
        file.read_int32(invader_construct_speed);
        if (version >= CONSTRUCT_AVERSION_VERSION)
            file.read_int32(invader_construct_aversion);
        else
            invader_construct_aversion = 5;
    } else {
        // With no invader rows in the file, each value takes its Normal preset number, repeated
        // here by hand from apply_enemy_column.
        invader_deconstruct_speed = 50;
        invader_deconstruct_aversion = 20;
        invader_dig_speed = 50;
        invader_horizontal_dig_aversion = 50;
        invader_vertical_dig_aversion = 1000;
        invader_vertical_dig_delay_days = 84;
        const int32_t aversion[10] = {0, 0, 0, 0, 5, 6, 8, 10, 20, 100};
        copy_values(invader_death_aversion, aversion);
        invader_construct_speed = 50;
        invader_construct_aversion = 5;
    }
    read_rows(file, economy_pop_trigger, economy_prod_trigger, economy_trade_trigger);
    read_rows(file, land_holder_pop_trigger, land_holder_prod_trigger, land_holder_trade_trigger);
    read_values(file, {&temple_value, &temple_complex_value, &priesthood_unit_count, &high_priesthood_unit_count,
                       &guildhall_value, &grand_guildhall_value, &guild_unit_count, &grand_guild_unit_count,
                       &mandate_period, &demand_period});
    // The last value of the record; 100 is what both economy presets set.
    if (version >= DIG_SPEED_VERSION)
        file.read_int32(resident_dig_speed);
    else
        resident_dig_speed = 100;
    // Failure is looked at once, after all the reads. Nothing is rolled back, so after a false
    // result the record may hold a mix of old and new values.
    return !file.failed();
}

// Each index has to be stored before its apply call, which reads it from the record. Together the
// two calls set all the values of both groups, so nothing of the record's earlier state remains.
void difficultyst::set_missing_defaults()
{
    enemy_preset = DIFFICULTY_ENEMY_NORMAL;
    apply_enemy_preset(*this);
    economy_preset = DIFFICULTY_ECONOMY_NORMAL;
    apply_economy_preset(*this);
}
