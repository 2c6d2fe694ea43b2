// The custom difficulty list: one entry per difficulty setting, each editing
// a working copy of the keepstead's record; and the preset match.
#include "screens/difficulty_entries.h"

#include <string>

#include "keepstead/difficulty.h"
#include "screens/world_gen_param.h"

namespace {

using entry_list = difficulty_entry_list;

// A range; with_zero_default adds a reset to 0 shown as "0", which may lie
// below the range (the land holder triggers start at 1).
void add_range(entry_list &entries, const std::string &label, int32_t *value, int32_t lo, int32_t hi,
               bool with_zero_default = false)
{
    // The entry keeps a pointer to the setting and no copy of it, so the record must stay where it
    // is for as long as the entries are in use.
    auto e = std::make_shared<world_gen_param_memberst>();
    e->label = label;
    e->value = value;
    e->minimum = lo;
    e->maximum = hi;
    // The default is set without being held to minimum and maximum, so a range of 1 to 100000000
    // can still be reset to 0.
    if (with_zero_default) {
        e->has_default_value = true;
        e->default_value = 0;
        e->default_text = "0";
    }
    entries.push_back(e);
}

// The array length is deduced, so the list follows the record if an array grows. Labels count from
// 1 while the array counts from 0: values[0] is shown as trigger 1.
template <size_t N>
void add_ranges(entry_list &entries, const std::string &label_stem, int32_t (&values)[N], int32_t lo, int32_t hi,
                bool with_zero_default = false)
{
    for (size_t i = 0; i < N; ++i)
        add_range(entries, label_stem + std::to_string(i + 1), &values[i], lo, hi, with_zero_default);
}

// "Yes" while the mask bit (a prohibition) is clear.
void add_mask(entry_list &entries, const std::string &label, uint32_t *flags, uint32_t mask)
{
    // Several entries can share one flag word, each owning only the bits of its mask.
    auto e = std::make_shared<world_gen_param_flagst>();
    e->label = label;
    e->value = flags;
    e->mask = mask;
    e->choice_names = {"Yes", "No"};
    // The two lists pair up by position: "Yes" stands for 0, the bit cleared, and "No" for the
    // mask itself. Changing the order of one list alone would turn the meaning of the setting
    // round.
    e->choice_values = {0, mask};
    entries.push_back(e);
}

// Land holder triggers 4 and up serve mods.
std::string land_holder_label(const std::string &stem, int32_t n)
{
    // The number 3 gives a label ending in "3", and 4 gives one ending in "4 (mods)".
    return stem + std::to_string(n) + (n >= 4 ? " (mods)" : "");
}

} // namespace

// Fills the list in the order the entries are shown, each one pointing into d. Edits therefore
// land in d at once, and d must outlive the entries. If the record is copied elsewhere, the list
// has to be built again for the copy.
void build_difficulty_entries(difficultyst &d, difficulty_entry_list &entries)
{
    // Makes a repeated call replace the old entries, which may point into another record, instead
    // of adding to them.
    entries.clear();
    entry_list &e = entries;
    // All eight yes/no entries work on this one word; they differ only in the mask.
    uint32_t *flags = &d.attack_flags;

    add_mask(e, "Civilizations can attack", flags, DIFFICULTY_NO_CIV_ATTACKS);
    add_mask(e, "Megabeasts can attack", flags, DIFFICULTY_NO_MEGABEAST_ATTACKS);
    add_mask(e, "Werebeasts can attack", flags, DIFFICULTY_NO_WEREBEAST_ATTACKS);
    add_mask(e, "Curious wilderness creatures can come to cause trouble", flags, DIFFICULTY_NO_WILDERNESS_TROUBLE);
    add_ranges(e, "Enemy/merchant population trigger ", d.enemy_pop_trigger, 1, 300);
    // A range that includes 0 and also offers it as the default, unlike the population triggers
    // above, which start at 1 and have no reset.
    add_ranges(e, "Enemy/merchant production trigger ", d.enemy_prod_trigger, 0, 100000000, true);
    add_ranges(e, "Enemy/merchant trade trigger ", d.enemy_trade_trigger, 0, 100000000, true);
    add_range(e, "Megabeast attack period (seasons)", &d.megabeast_attack_period, 1, 100);
    add_range(e, "Forgotten beast sensitivity (less = sooner)", &d.forgotten_beast_sensitivity, 1, 100000);
    add_range(e, "Forgotten beast irritation minimum (less = sooner)", &d.forgotten_beast_irritation_min, 1, 100000);
    add_range(e, "Forgotten beast wealth divisor (more = safer)", &d.forgotten_beast_wealth_divisor, 1, 100000);
    add_range(e, "Wilderness sensitivity (less = sooner)", &d.wilderness_sensitivity, 1, 100000);
    add_range(e, "Wilderness irritation minimum (less = sooner)", &d.wilderness_irritation_min, 1, 100000);
    add_range(e, "Wilderness irritation decay (more = safer)", &d.wilderness_irritation_decay, 0, 100000, true);
    add_range(e, "Werebeast attack period (seasons)", &d.werebeast_attack_period, 1, 100);
    add_range(e, "Vampire migrant fraction (more = safer)", &d.vampire_migrant_fraction, 1, 1000);
    add_range(e, "Invasion creature cap (excluding mounts)", &d.invasion_creature_cap, 0, 5000, true);
    const char *const invasion_labels[4] = {"Invasion difficulty (first)", "Invasion difficulty (second)",
                                            "Invasion difficulty (third)", "Invasion difficulty (fourth+ scaling)"};
    // The bound has to match both the label array and the record's array. The fourth value is
    // labelled as a scaling for the fourth and later invasions, so it covers more than one.
    for (int32_t i = 0; i < 4; ++i)
        add_range(e, invasion_labels[i], &d.invasion_difficulty[i], 0, 30000, true);
    add_range(e, "Minimum raids before first siege (per civ)", &d.min_raids_before_first_siege, 0, 500, true);
    add_range(e, "Minimum raids between sieges (per civ)", &d.min_raids_between_sieges, 0, 500, true);
    add_range(e, "Siege frequency (percentage, otherwise raid)", &d.siege_frequency, 0, 100, true);
    add_range(e, "Cavern dweller scale (increase per attack)", &d.cavern_dweller_scale, 0, 100, true);
    add_range(e, "Cavern dweller maximum attackers", &d.cavern_dweller_max_attackers, 0, 500, true);
    add_range(e, "Diplomacy tree-fell count", &d.tree_fell_count, 1, 1000);
    add_range(e, "Diplomacy tree-fell count (untamed wilds)", &d.tree_fell_count_untamed, 1, 1000);
    add_mask(e, "Invaders can break constructed walls", flags, DIFFICULTY_NO_INVADER_WALL_BREAKING);
    add_mask(e, "Invaders can dig natural walls", flags, DIFFICULTY_NO_INVADER_DIGGING);
    add_mask(e, "Invaders can build floors and stairs", flags, DIFFICULTY_NO_INVADER_BUILDING);
    add_mask(e, "Invaders can free creatures from cages", flags, DIFFICULTY_NO_INVADER_CAGE_FREEING);
    add_range(e, "Invader deconstruction speed (smaller = slower)", &d.invader_deconstruct_speed, 1, 1000);
    add_range(e, "Invader deconstruction aversion (smaller = more deconstruct)", &d.invader_deconstruct_aversion, 1,
              1000);
    add_range(e, "Invader digging speed (smaller = slower)", &d.invader_dig_speed, 1, 1000);
    add_range(e, "Invader horizontal digging aversion (smaller = more digging)", &d.invader_horizontal_dig_aversion, 1,
              1000);
    add_range(e, "Invader vertical digging aversion (smaller = more digging)", &d.invader_vertical_dig_aversion, 1,
              1000);
    // The range reaches 0, but no reset is offered; the player has to enter 0 as a value.
    add_range(e, "Invader days to delay vertical natural wall digging", &d.invader_vertical_dig_delay_days, 0, 10000);
    add_range(e, "Invader construction speed (smaller = slower)", &d.invader_construct_speed, 1, 1000);
    add_range(e, "Invader construction aversion (smaller = more construction)", &d.invader_construct_aversion, 1,
              1000);
    const char *const deaths[10] = {"(one death)",   "(two deaths)",   "(three deaths)", "(four deaths)",
                                    "(five deaths)", "(six deaths)",   "(seven deaths)", "(eight deaths)",
                                    "(nine deaths)", "(ten+ deaths)"};
    // Position i holds the value for i + 1 deaths, so index 0 is "(one death)" and index 9 stands
    // for ten or more.
    for (int32_t i = 0; i < 10; ++i)
        add_range(e, std::string("Invader death aversion ") + deaths[i], &d.invader_death_aversion[i], 1, 1000);
    add_ranges(e, "Economy population trigger ", d.economy_pop_trigger, 1, 300);
    add_ranges(e, "Economy production trigger ", d.economy_prod_trigger, 0, 100000000, true);
    add_ranges(e, "Economy trade trigger ", d.economy_trade_trigger, 0, 100000000, true);
    // The loop counts from 1 because the label needs the number shown to the player; the array is
    // read at n - 1.
    for (int32_t n = 1; n <= 10; ++n)
        add_range(e, land_holder_label("Land holder population trigger ", n), &d.land_holder_pop_trigger[n - 1], 1,
                  300);
    // Here the reset to 0 lies below the range: a typed value must be at least 1, and the default
    // is the only way this entry offers to get 0. The trade triggers below work the same way,
    // while the population triggers above have no reset.
    for (int32_t n = 1; n <= 10; ++n)
        add_range(e, land_holder_label("Land holder production trigger ", n), &d.land_holder_prod_trigger[n - 1], 1,
                  100000000, true);
    for (int32_t n = 1; n <= 10; ++n)
        add_range(e, land_holder_label("Land holder trade trigger ", n), &d.land_holder_trade_trigger[n - 1], 1,
                  100000000, true);
    // From here to the end the settings start at 1 and have no reset.
    add_range(e, "Value of temple", &d.temple_value, 1, 100000000);
    add_range(e, "Value of temple complex", &d.temple_complex_value, 1, 100000000);
    add_range(e, "Priesthood unit count", &d.priesthood_unit_count, 1, 300);
    add_range(e, "High priesthood unit count", &d.high_priesthood_unit_count, 1, 300);
    add_range(e, "Value of guildhall", &d.guildhall_value, 1, 100000000);
    add_range(e, "Value of grand guildhall", &d.grand_guildhall_value, 1, 100000000);
    add_range(e, "Guild unit count", &d.guild_unit_count, 1, 300);
    add_range(e, "Grand guild unit count", &d.grand_guild_unit_count, 1, 300);
    add_range(e, "Mandate period (more = fewer)", &d.mandate_period, 1, 10000);
    add_range(e, "Demand period (more = fewer)", &d.demand_period, 1, 10000);
    add_range(e, "Citizen/resident dig speed (more = faster)", &d.resident_dig_speed, 1, 10000);
}

// Works out from the values alone which enemy and economy presets the record now equals, and
// overwrites both preset fields with the answer. One changed setting is enough to turn its side to
// custom.
void match_difficulty_presets(difficultyst &difficulty)
{
    // Both fields start as custom, so a side for which no preset matches needs no further step.
    difficulty.enemy_preset = DIFFICULTY_ENEMY_CUSTOM;
    difficulty.economy_preset = DIFFICULTY_ECONOMY_CUSTOM;
    // A preset matches when applying it to a scratch copy changes nothing.
    const auto matches = [&difficulty](int32_t difficultyst::*preset_field, int32_t preset,
                                       void (*apply)(difficultyst &)) {
        // The copy brings the settings of the other side along unchanged, so they only affect the
        // result where the apply function alters them. The record itself is not touched during the
        // test.
        difficultyst scratch = difficulty;
        // The preset is written into the copy before apply runs, so that apply can read it there.
        scratch.*preset_field = preset;
        apply(scratch);
        // The field is put back before comparing; otherwise the preset number alone would make the
        // copy differ and nothing would match.
        scratch.*preset_field = difficulty.*preset_field;
        // The decay follows the enemy preset when applied but is never
        // matched: a record differing only there still reads as the preset.
        scratch.wilderness_irritation_decay = difficulty.wilderness_irritation_decay;
        return scratch == difficulty;
    };
    // The first preset that matches wins and ends the loop, so the order decides if two presets
    // should give the same values.
    for (int32_t preset : {DIFFICULTY_ENEMY_OFF, DIFFICULTY_ENEMY_NORMAL, DIFFICULTY_ENEMY_HARD}) {
        if (matches(&difficultyst::enemy_preset, preset, apply_enemy_preset)) {
            difficulty.enemy_preset = preset;
            break;
        }
    }
    // The enemy preset found above is already in the record by now. Each scratch copy is taken
    // afresh and carries it too, so it can't spoil the comparison.
    for (int32_t preset : {DIFFICULTY_ECONOMY_NORMAL, DIFFICULTY_ECONOMY_HARD}) {
        if (matches(&difficultyst::economy_preset, preset, apply_economy_preset)) {
            difficulty.economy_preset = preset;
            break;
        }
    }
}
