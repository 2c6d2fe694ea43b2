/*
 * Builds the list of editable lines for a world-generation parameter set, in the order the player
 * sees them. The screen function empties the screen's list, picks the selected set and passes both
 * to the list builder, which appends the entries through a small helper class. An entry holds the
 * address of its field, so an edit writes straight into the set, which must stay in place while
 * the list is in use. Limits that depend on the map size are worked out once per build, so changed
 * dimensions need a new list.
 */
#include "screens/world_gen_param_editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "defs/converters/biome_converters.h"
#include "defs/geology_vocab.h"
#include "screens/world_gen_param.h"
#include "worldgen/viewscreen_new_region.h"
#include "worldgen/world_gen_params.h"

namespace {

// The entries are appended through these, so that the table below reads
// as the list the player sees.
class param_entry_buildst {
public:
    explicit param_entry_buildst(world_gen_param_entry_list &entries) : entries(entries) {}

    // A number in [minimum, maximum]; a default text makes it resettable.
    world_gen_param_memberst &number(const std::string &label, int32_t &field, int32_t minimum, int32_t maximum,
                                     const char *default_text = nullptr, int32_t default_value = 0)
    {
        auto entry = std::make_unique<world_gen_param_memberst>();
        entry->label = label;
        // The current value is not checked against the limits here: an End Year of 20000 is shown
        // as it is until typed text replaces it or a step forward wraps it to 2.
        entry->value = &field;
        entry->minimum = minimum;
        entry->maximum = maximum;
        // A null text means no default: has_default() stays false and the `default_value` argument
        // is ignored. With a text, that text replaces the number on display, so a cap of -1 reads
        // "No Cap", and typing "No Cap" stores -1.
        if (default_text) {
            entry->has_default_value = true;
            entry->default_text = default_text;
            entry->default_value = default_value;
        }
        // Taken before the move, which leaves `entry` null. The object itself stays where it is on
        // the heap, so callers can add choices through the reference until the list drops the
        // entry.
        world_gen_param_memberst &made = *entry;
        entries.push_back(std::move(entry));
        return made;
    }

    // A number 0..1 shown as "No" and "Yes".
    void yes_no_number(const std::string &label, int32_t &field)
    {
        // Value 0 is the default and reads "No"; value 1 is found among the choices and reads
        // "Yes". The entry stays numeric, so a typed 5 is clamped to 1.
        choice(number(label, field, 0, 1, "No", 0), "Yes", 1);
    }

    // A one-byte switch: the default off and "Yes" on.
    void yes_switch(const std::string &label, int8_t &field, const char *off_text)
    {
        auto entry = std::make_unique<world_gen_param_charst>();
        entry->label = label;
        entry->value = &field;
        // With limits 0 and 1, next() and previous() both flip the value, because stepping past
        // one end lands on the other. A typed number is cut to a byte and clamped, so 7 becomes 1.
        entry->minimum = 0;
        entry->maximum = 1;
        entry->has_default_value = true;
        entry->default_text = off_text;
        entry->default_value = 0;
        entry->choice_names.push_back("Yes");
        entry->choice_values.push_back(1);
        entries.push_back(std::move(entry));
    }

    void text(const std::string &label, std::string &field)
    {
        // The seed kind serves for other short strings too: an empty one shows as "None", and only
        // the first 20 bytes of typed text are kept, which also limits the custom world name.
        auto entry = std::make_unique<world_gen_param_seedst>();
        entry->label = label;
        entry->text = &field;
        entries.push_back(std::move(entry));
    }

    static void choice(world_gen_param_memberst &entry, const char *name, int32_t value)
    {
        // The two lists are matched by index, so a name and its value must be pushed together.
        // Typed text has to equal a name exactly, and the first match wins.
        entry.choice_names.push_back(name);
        entry.choice_values.push_back(value);
    }

private:
    world_gen_param_entry_list &entries;
};

// The seed-use flags are bytes of 0 or 1, which the switch reads as signed.
int8_t &switch_byte(uint8_t &flag) { return reinterpret_cast<int8_t &>(flag); }

// The largest mesh size a map of this size can use.
int32_t largest_mesh_size(int32_t width, int32_t height)
{
    // The longer side decides, so a 129 x 65 map gets 5. The result is the stored mesh code, not a
    // width: 2 stands for "2 x 2" and 6 for "32 x 32".
    const int32_t side = std::max(width, height);
    if (side <= 17)
        return 2;
    if (side <= 33)
        return 3;
    if (side <= 65)
        return 4;
    if (side <= 129)
        return 5;
    return 6;
}

} // namespace

void build_param_entry_list(world_gen_param_entry_list &entries, world_gen_param_setst &set)
{
    entries.clear();
    param_entry_buildst add(entries);
    // Upper limit of the entries that count map squares: a 129 x 129 map gives 16641.
    const int32_t squares = set.dim_x * set.dim_y;
    const int32_t mesh = largest_mesh_size(set.dim_x, set.dim_y);

    const std::pair<const char *, uint8_t *> seed_uses[4] = {{"Use Seed", &set.use_seed},
                                                             {"Use History Seed", &set.use_history_seed},
                                                             {"Use Name Seed", &set.use_name_seed},
                                                             {"Use Creature Seed", &set.use_creature_seed}};
    std::string *const seeds[4] = {&set.seed, &set.history_seed, &set.name_seed, &set.creature_seed};
    for (int32_t i = 0; i < 4; ++i) {
        add.yes_switch(seed_uses[i].first, switch_byte(*seed_uses[i].second), "Random");
        // This label comes four times, so a label does not identify an entry; the switch just
        // above tells which seed it belongs to.
        add.text(" Seed", *seeds[i]);
    }
    add.text("Custom world name", set.custom_name);
    add.number("Embark Points", set.embark_points, 0, 10000, "None");
    // Without a default text the line reads as a plain number and has_default() is false; the same
    // goes for the other calls that stop after the two limits.
    add.number("End Year", set.max_year, 2, 10000);
    // The default -1 is also the lower limit, which keeps "No Cap" apart from a real cap of 0 and
    // lets a step down from 0 reach it.
    add.number("Population Cap After Civ Creation", set.total_population, -1, 100000, "No Cap", -1);
    add.number("Site Cap After Civ Creation", set.site_cap, -1, 100000, "No Cap", -1);
    add.number("Percentage Beasts Dead For Stoppage", set.megabeast_perc, -1, 100, "Ignore", -1);
    add.number("Year to Begin Checking Megabeast Percentage", set.min_year, 2, 10000);
    add.yes_no_number("Cull Unimportant Historical Figures", set.cull_historical_figures);
    add.yes_no_number("Reveal All Historical Events", set.reveal_all_history);

    // The second member indexes the set's arrays, so the order here affects only the display.
    // Drainage is stored under the geology field.
    const std::pair<const char *, int32_t> limit_fields[6] = {
        {"Elevation", WORLD_FIELD_ELEVATION}, {"Rainfall", WORLD_FIELD_RAINFALL},
        {"Temperature", WORLD_FIELD_TEMPERATURE}, {"Drainage", WORLD_FIELD_GEOLOGY},
        {"Volcanism", WORLD_FIELD_VOLCANISM}, {"Savagery", WORLD_FIELD_SAVAGERY}};
    for (const auto &[word, kind] : limit_fields) {
        const std::string name = word;
        const int32_t low = kind == WORLD_FIELD_ELEVATION ? 1 : kind == WORLD_FIELD_TEMPERATURE ? -1000 : 0;
        const int32_t high = kind == WORLD_FIELD_ELEVATION ? 400 : kind == WORLD_FIELD_TEMPERATURE ? 1000 : 100;
        add.number("Minimum " + name, set.minfield[kind], low, high);
        add.number("Maximum " + name, set.maxfield[kind], low, high);
        add.number(name + " X-Variance", set.varfield_x[kind], 0, 3200, "None");
        add.number(name + " Y-Variance", set.varfield_y[kind], 0, 3200, "None");
    }

    // Each pointer leads to an array whose element 0 is the mesh size code and whose elements 1 to
    // 5 are the weights of five value bands, so it needs six elements.
    const std::pair<const char *, int32_t *> meshes[6] = {
        {"Elevation", set.elevation_frequency}, {"Rain", set.rain_frequency},
        {"Drainage", set.drainage_frequency},   {"Savagery", set.savagery_frequency},
        {"Temperature", set.temperature_frequency}, {"Volcanism", set.volcanism_frequency}};
    for (const auto &[word, frequency] : meshes) {
        const std::string name = word;
        // Code 1 is both the lower limit and the default. The upper limit follows the map size, so
        // with a longer side of 65, stepping forward from 4 wraps to 1, "Ignore".
        world_gen_param_memberst &size = add.number(name + " Mesh Size", frequency[0], 1, mesh, "Ignore", 1);
        const char *const size_names[5] = {"2 x 2", "4 x 4", "8 x 8", "16 x 16", "32 x 32"};
        // All five names are added whatever the map size. Choosing one by name still clamps: "32 x
        // 32" is code 6 and becomes 2 on a map of side 17. A stored code above the limit still
        // shows its own name.
        for (int32_t k = 0; k < 5; ++k)
            param_entry_buildst::choice(size, size_names[k], k + 2);
        for (int32_t k = 0; k < 5; ++k) {
            // Each band is 20 wide: k = 0 is 0-20 in frequency[1], k = 4 is 80-100 in
            // frequency[5].
            const int32_t a = 20 * k;
            add.number(" " + name + " Weighted Range (" + std::to_string(a) + "-" + std::to_string(a + 20) + ")",
                       frequency[k + 1], 0, 10000, "None");
        }
    }

    world_gen_param_memberst &pole = add.number("Pole", set.pole_type, 0, 5, "None");
    // The position fixes the stored value, k + 1, as 0 is taken by "None": "North" at index 2 is
    // stored as 3. Reordering the names would change what stored values mean.
    const char *const pole_names[5] = {"North or South", "North and/or South", "North", "South", "North and South"};
    for (int32_t k = 0; k < 5; ++k)
        param_entry_buildst::choice(pole, pole_names[k], k + 1);
    add.number("Minimum Mountain Peak Number", set.peak_number_min, 0, 200, "None");
    add.number("Minimum Partial Edge Oceans", set.partial_ocean_edge_min, 0, 4, "None");
    add.number("Minimum Complete Edge Oceans", set.complete_ocean_edge_min, 0, 4, "None");
    add.number("Minimum Volcano Number", set.volcano_min, 0, 200, "None");
    add.number("Mineral Scarcity (Low = More minerals)", set.mineral_scarcity, 100, 100000);
    add.number("Max Megabeast Caves", set.megabeast_cap, 0, 100000, "No Beasts");
    add.number("Max Semimegabeast Caves", set.semimegabeast_cap, 0, 100000, "No Beasts");
    add.number("Titan Number", set.titan_def_number, 0, 1000, "None");
    add.number("Titan Attack Population Rating", set.titan_attack_trigger_population, 0, 5, "None");
    add.number("Titan Attack Exported Wealth Rating", set.titan_attack_trigger_exported_wealth, 0, 5, "None");
    add.number("Titan Attack Created Wealth Rating", set.titan_attack_trigger_created_wealth, 0, 5, "None");
    add.number("Number of Demon Types", set.demon_def_number, 0, 1000, "None");
    add.number("Number of Night Troll Types", set.night_creature_def_number_troll, 0, 1000, "None");
    add.number("Number of Bogeyman Types", set.night_creature_def_number_bogeyman, 0, 1000, "None");
    add.number("Number of Nightmare Types", set.night_creature_def_number_nightmare, 0, 1000, "None");
    add.number("Number of Vampire Curse Types", set.interaction_def_number_deity_curse_vampire, 0, 1000, "None");
    add.number("Number of Werebeast Curse Types", set.interaction_def_number_deity_curse_werebeast, 0, 1000, "None");
    add.number("Werebeast Attack Population Rating", set.werebeast_attack_trigger_population, 0, 5, "None");
    add.number("Werebeast Attack Exported Wealth Rating", set.werebeast_attack_trigger_exported_wealth, 0, 5,
               "None");
    add.number("Werebeast Attack Created Wealth Rating", set.werebeast_attack_trigger_created_wealth, 0, 5, "None");
    add.number("Number of Secret Types", set.interaction_def_number_secret, 0, 1000, "None");
    add.number("Number of Regional Interaction Types", set.interaction_def_number_regional, 0, 1000, "None");
    add.number("Number of Disturbance Interaction Types", set.interaction_def_number_disturbance, 0, 1000, "None");
    add.number("Number of Evil Cloud Types", set.evil_cloud_number, 0, 1000, "None");
    add.number("Number of Evil Rain Types", set.evil_rain_number, 0, 1000, "None");
    // These fields are signed bytes already, so they bind directly, unlike the seed-use flags,
    // which go through switch_byte().
    add.yes_switch("Generate Divine Materials", set.use_divine_materials, "No");
    add.yes_switch("Generate Mythical Materials", set.use_mythical_materials, "No");
    add.yes_switch("Allow Mythical Healing", set.allow_mythical_healing, "No");
    add.yes_switch("Allow Divination", set.allow_divination, "No");
    add.yes_switch("Allow Demonic Experiments", set.allow_demonic_experiments, "No");
    add.yes_switch("Allow Necromancer Experiments", set.allow_necromancer_experiments, "No");
    add.yes_switch("Allow Necromancer Lieutenants", set.allow_necromancer_lieutenants, "No");
    add.yes_switch("Allow Necromancer Ghouls", set.allow_necromancer_ghouls, "No");
    add.yes_switch("Allow Necromancer Summons", set.allow_necromancer_summons, "No");
    const std::pair<const char *, int32_t *> subregions[6] = {
        {"Desired Good Square Count in Small Subregions", &set.good_region_sq_count_small},
        {"Desired Good Square Count in Medium Subregions", &set.good_region_sq_count_mid},
        {"Desired Good Square Count in Large Subregions", &set.good_region_sq_count_large},
        {"Desired Evil Square Count in Small Subregions", &set.evil_region_sq_count_small},
        {"Desired Evil Square Count in Medium Subregions", &set.evil_region_sq_count_mid},
        {"Desired Evil Square Count in Large Subregions", &set.evil_region_sq_count_large}};
    for (const auto &[label, field] : subregions)
        add.number(label, *field, 0, squares, "None");

    std::string region_name;
    for (int16_t type = REGION_TYPE_SWAMP; type < REGION_TYPE_COUNT; ++type) {
        // Lakes get no lines. The arrays are indexed by the type itself, not by a running count,
        // so the skip shifts nothing.
        if (type == REGION_TYPE_LAKE)
            continue;
        region_type_word(type, region_name);
        add.number("Minimum Initial " + region_name + " Square Count", set.initial_reg_square_min[type], 0, squares,
                   "None");
        add.number("Minimum Initial " + region_name + " Region Count", set.pre_region_count_min[type], 0, 20, "None");
        add.number("Minimum Final " + region_name + " Region Count", set.post_region_count_min[type], 0, 20, "None");
    }

    add.number("Erosion Cycle Count", set.erosion_cycle_count, 0, 1000, "None");
    add.number("Minimum River Start Locations (Pre-Erosion)", set.river_start_min, 0, 800, "None");
    add.number("Desired River Start Locations (Post-Erosion)", set.river_start_2_min, 0, 800, "None");
    add.yes_no_number("Periodically Erode Extreme Cliffs", set.periodically_erode_extreme);
    add.yes_no_number("Do Orographic Precipitation and Rain Shadows", set.orographic_precip);
    add.number("Maximum Number of Subregions", set.subregion_max, 1, 5000);
    add.number("Cavern Layer Number", set.cavern_layer_count, 0, 3, "None");
    add.number("Cavern Layer Openness Min", set.cavern_layer_open_min, 0, 100);
    add.number("Cavern Layer Openness Max", set.cavern_layer_open_max, 0, 100);
    add.number("Cavern Layer Passage Density Min", set.cavern_layer_passage_min, 0, 100);
    add.number("Cavern Layer Passage Density Max", set.cavern_layer_passage_max, 0, 100);
    add.number("Cavern Layer Water Min", set.cavern_layer_water_min, 0, 100);
    add.number("Cavern Layer Water Max", set.cavern_layer_water_max, 0, 100);
    add.yes_switch("Magma Layer", set.have_bottom_layer_1, "No");
    add.yes_switch("Bottom Layer (Forces Magma)", set.have_bottom_layer_2, "No");
    add.number("Z Levels Above Ground", set.levels_above_ground, 1, 100);
    add.number("Z Levels Above Layer 1", set.levels_above_layer_1, 5, 100);
    add.number("Z Levels Above Layer 2", set.levels_above_layer_2, 1, 100);
    add.number("Z Levels Above Layer 3", set.levels_above_layer_3, 1, 100);
    add.number("Z Levels Above Layer 4", set.levels_above_layer_4, 1, 100);
    add.number("Z Levels Above Layer 5", set.levels_above_layer_5, 2, 100);
    add.number("Z Levels At Bottom", set.levels_at_bottom, 1, 100);
    add.number("Minimum Natural Cave Size", set.cave_min_size, 1, 500);
    add.number("Maximum Natural Cave Size", set.cave_max_size, 1, 500);
    add.number("Number of Mountain Caves", set.mountain_cave_min, 0, 800, "None");
    add.number("Number of Non-Mountain Caves", set.non_mountain_cave_min, 0, 800, "None");
    add.number("Number of Mythical Sites", set.mythical_site_num, 0, 800, "None");
    add.yes_no_number("Make Caves Visible", set.all_caves_visible);
    world_gen_param_memberst &tunnels =
        add.number("Allow Init Embark Options to Show Tunnels", set.show_embark_tunnel, 0, 2, "No");
    // The order of these two calls does not set the stepping order: the entry is numeric, so
    // next() goes from 0 "No" to 1 "Only in Finder", 2 "Always" and back to 0.
    param_entry_buildst::choice(tunnels, "Always", 2);
    param_entry_buildst::choice(tunnels, "Only in Finder", 1);
    add.number("Number of Civilizations", set.total_civ_number, 0, 300, "None");
    add.yes_no_number("Playable Civilization Required", set.playable_civilization_required);

    // The length is written out, so removing a row without lowering 15 would leave null pointers
    // at the end, which the loop below would use. The other pair tables here follow the same rule.
    const std::pair<const char *, int32_t *> minimums[15] = {
        {"Minimum Number of Mid-Elevation Squares", &set.el_mid_min},
        {"Minimum Number of Low-Elevation Squares", &set.el_low_min},
        {"Minimum Number of High-Elevation Squares", &set.el_hi_min},
        {"Minimum Number of Mid-Rain Squares", &set.rain_mid_min},
        {"Minimum Number of Low-Rain Squares", &set.rain_low_min},
        {"Minimum Number of High-Rain Squares", &set.rain_hi_min},
        {"Minimum Number of Mid-Drainage Squares", &set.geo_mid_min},
        {"Minimum Number of Low-Drainage Squares", &set.geo_low_min},
        {"Minimum Number of High-Drainage Squares", &set.geo_hi_min},
        {"Minimum Number of Mid-Savagery Squares", &set.sav_mid_min},
        {"Minimum Number of Low-Savagery Squares", &set.sav_low_min},
        {"Minimum Number of High-Savagery Squares", &set.sav_hi_min},
        {"Minimum Number of Mid-Volcanism Squares", &set.vol_mid_min},
        {"Minimum Number of Low-Volcanism Squares", &set.vol_low_min},
        {"Minimum Number of High-Volcanism Squares", &set.vol_hi_min}};
    for (const auto &[label, field] : minimums)
        add.number(label, *field, 0, squares, "None");
}

void build_param_entries(viewscreen_new_regionst &screen)
{
    // Cleared before the index check, so that an invalid selection leaves an empty list and not
    // entries that still point into the set chosen before.
    screen.param_entries.clear();
    if (screen.cur_param_set < 0 || size_t(screen.cur_param_set) >= screen.param_sets.size())
        return;
    // The entries point into the chosen set itself, so this function has to run again when another
    // set is selected or this one is replaced.
    build_param_entry_list(screen.param_entries, *screen.param_sets[size_t(screen.cur_param_set)]);
}
