/*
 * Holds the behaviour of a world's parameter set: its defaults, deep copying, and its binary form
 * in a compressed file. Defaults are computed from dim_x and dim_y, so the size has to be chosen
 * before set_defaults is called, and that call also drops the preset grids. A set owns its presets
 * object, which in turn owns one lazily made grid per field kind. Writing and reading go through
 * shared lists of member pointers, which keeps those parts of the file in the same order on both
 * sides; the remaining fields are listed by hand in each and must be kept in step.
 */
#include "worldgen/world_gen_params.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/compressed_file.h"

world_gen_presetsst::~world_gen_presetsst() { clear_grids(); }

// The first request for a valid kind creates its grid filled with zeros, so merely asking makes
// has_preset true for that kind. An invalid kind gives null.
int16_t *world_gen_presetsst::grid(int32_t kind)
{
    allocate_grid(kind, true);
    return kind < 0 || kind >= WORLD_FIELD_KIND_COUNT ? nullptr : grids[kind];
}

// Nulling the pointers lets allocate_grid make new grids afterwards, for instance once dim_x and
// dim_y have changed.
void world_gen_presetsst::clear_grids()
{
    for (int16_t *&g : grids) {
        delete[] g;
        g = nullptr;
    }
}

// Sized from dim_x and dim_y, which must be set first. An existing grid is left as it is, contents
// and size. A dimension of 0 or below gives an array without values but still a non-null pointer,
// so the kind counts as present.
void world_gen_presetsst::allocate_grid(int32_t kind, bool zero_fill)
{
    if (kind < 0 || kind >= WORLD_FIELD_KIND_COUNT || grids[kind]) return;
    const size_t values = dim_x > 0 && dim_y > 0 ? size_t(dim_x) * size_t(dim_y) : 0;
    grids[kind] = zero_fill ? new int16_t[values]() : new int16_t[values];
}

world_gen_param_setst::world_gen_param_setst()
{
    seed = history_seed = name_seed = creature_seed = "Seed text";
    // Reads the dimensions and deletes presets, so those members need valid initial values before
    // the constructor's body runs.
    set_defaults();
}

world_gen_param_setst::~world_gen_param_setst()
{
    delete presets;
}

void world_gen_param_setst::copy_from(const world_gen_param_setst &other)
{
    // Without this test, copying a set onto itself would delete the presets it is about to copy.
    if (this == &other) return;
    // Assigns only the plain values of the base part. The presets pointer lies outside it and is
    // handled below, since sharing it would have two destructors delete the same object.
    static_cast<world_gen_param_valuesst &>(*this) = other;
    delete presets;
    presets = nullptr;
    if (!other.presets) return;
    presets = new world_gen_presetsst();
    // The dimensions go in before the first call of grid, which sizes the new arrays from them.
    presets->dim_x = other.presets->dim_x;
    presets->dim_y = other.presets->dim_y;
    const size_t n = size_t(presets->dim_x) * size_t(presets->dim_y);
    // Only grids that exist in the source are made, so has_preset answers the same for the copy.
    for (int32_t k = 0; k < WORLD_FIELD_KIND_COUNT; ++k)
        if (const int16_t *g = other.presets->grids[k]) std::copy(g, g + n, presets->grid(k));
}

// Looks at the pointer directly, because calling grid would create the grid being asked about.
bool world_gen_param_setst::has_preset(int32_t kind) const
{
    return presets && kind >= 0 && kind < WORLD_FIELD_KIND_COUNT && presets->grids[kind];
}

// Leaves the dimensions, title and seeds alone. Divisions are whole-number ones, so small maps
// often come to 0 and need the floors and special cases below.
void world_gen_param_setst::set_defaults()
{
    const int32_t W = dim_x, H = dim_y, A = W * H;
    constexpr int32_t FULL = 66049;  // 257 x 257
    // A count meant for a full 257 x 257 map, reduced by area but never under its floor. Peaks, at
    // 50 per full map, come to 12 on 129 x 129 and to 0 on 17 x 17, where the floor makes it 1.
    auto scaled = [A](int32_t per_full, int32_t floor) { return std::max(floor, A * per_full / FULL); };

    embark_points = 1504;
    max_year = 250;
    // The limits are the areas of square maps with sides 17, 33, 65 and 129.
    min_year = A <= 289 ? 30 : A <= 1089 ? 50 : A <= 4225 ? 100 : A <= 16641 ? 200 : 300;
    megabeast_perc = 80;
    reveal_all_history = 1;
    cull_historical_figures = A > 16641 ? 1 : 0;
    const int32_t used_fields[] = {WORLD_FIELD_ELEVATION, WORLD_FIELD_RAINFALL, WORLD_FIELD_TEMPERATURE,
                                   WORLD_FIELD_GEOLOGY, WORLD_FIELD_VOLCANISM, WORLD_FIELD_SAVAGERY};
    // Both arrays follow the order of used_fields: elevation runs from 1 to 400, temperature from
    // 25 to 75. Field kinds not listed there keep the ranges they had.
    const int32_t mins[] = {1, 0, 25, 0, 0, 0};
    const int32_t maxs[] = {400, 100, 75, 100, 100, 100};
    for (int i = 0; i < 6; ++i) {
        const int32_t k = used_fields[i];
        const int32_t spread = k == WORLD_FIELD_ELEVATION ? 800 : 400;
        minfield[k] = mins[i];
        maxfield[k] = maxs[i];
        // The variance follows the side, not the area: a width of 129 gives 401 for elevation and
        // 200 for the other fields.
        varfield_x[k] = W * spread / 257;
        varfield_y[k] = H * spread / 257;
    }
    for (int32_t *freq : {elevation_frequency, rain_frequency, drainage_frequency, savagery_frequency,
                          temperature_frequency, volcanism_frequency})
        std::fill(freq, freq + 6, 1);
    pole_type = H <= 33 ? 1 : 2;
    mineral_scarcity = 100;
    megabeast_cap = scaled(75, 1);
    semimegabeast_cap = scaled(150, 2);
    // One titan on a 17 x 17 map, 33 on a full one.
    titan_def_number = A / 2048 + 1;
    titan_attack_trigger_population = 3;
    titan_attack_trigger_exported_wealth = 0;
    titan_attack_trigger_created_wealth = 3;
    demon_def_number = interaction_def_number_secret = interaction_def_number_regional =
        interaction_def_number_disturbance = A / 2048 + 20;
    night_creature_def_number_troll = night_creature_def_number_bogeyman = night_creature_def_number_nightmare =
        interaction_def_number_deity_curse_vampire = interaction_def_number_deity_curse_werebeast =
            evil_cloud_number = evil_rain_number = A / 4096 + 10;
    werebeast_attack_trigger_population = werebeast_attack_trigger_exported_wealth =
        werebeast_attack_trigger_created_wealth = 2;
    use_divine_materials = use_mythical_materials = allow_mythical_healing = allow_divination =
        allow_demonic_experiments = allow_necromancer_experiments = allow_necromancer_lieutenants =
            allow_necromancer_ghouls = allow_necromancer_summons = 1;
    // On this smallest area the general formula would give 0 small regions and 4 middle ones, so
    // the counts are set by hand to one small good and one small evil region.
    if (A == 289) {
        good_region_sq_count_small = evil_region_sq_count_small = 1;
        good_region_sq_count_mid = evil_region_sq_count_mid = 0;
        good_region_sq_count_large = evil_region_sq_count_large = 0;
    } else {
        good_region_sq_count_small = evil_region_sq_count_small = A * 100 / FULL;
        good_region_sq_count_mid = evil_region_sq_count_mid = A * 1000 / FULL;
        // Maps up to 33 x 33, an area of 1089, get no large regions.
        good_region_sq_count_large = evil_region_sq_count_large = A < 1090 ? 0 : A * 2000 / FULL;
    }
    peak_number_min = scaled(50, 1);
    partial_ocean_edge_min = scaled(2, 1);
    complete_ocean_edge_min = 0;
    volcano_min = scaled(15, 1);
    erosion_cycle_count = 250;
    river_start_min = river_start_2_min = scaled(400, 1);
    periodically_erode_extreme = orographic_precip = 1;
    subregion_max = 2750;
    cavern_layer_count = 3;
    cavern_layer_open_min = cavern_layer_passage_min = cavern_layer_water_min = 0;
    cavern_layer_open_max = cavern_layer_passage_max = cavern_layer_water_max = 100;
    have_bottom_layer_1 = have_bottom_layer_2 = 1;
    levels_above_ground = 15;
    levels_above_layer_1 = 5;
    levels_above_layer_2 = levels_above_layer_3 = levels_above_layer_4 = 1;
    levels_above_layer_5 = 2;
    levels_at_bottom = 1;
    cave_min_size = 5;
    cave_max_size = 25;
    mountain_cave_min = scaled(100, 1);
    non_mountain_cave_min = mythical_site_num = scaled(200, 2);
    all_caves_visible = 0;
    show_embark_tunnel = 2;
    // The floor depends on the map's area and the cap is 40. A 33 x 33 map works out at 2 and is
    // raised to 5, 65 x 65 gives 10, 129 x 129 gives 40, and a full map is cut from 160 to 40.
    int32_t civs = A * 160 / FULL;
    if (A <= 1089) civs = std::max(civs, 5);
    else if (A <= 4225) civs = std::max(civs, 10);
    else if (A <= 16641) civs = std::max(civs, 24);
    total_civ_number = std::min(civs, 40);
    total_population = 15000;
    // One site per 16 squares, 1040 on 129 x 129, until the cap settles at 1500.
    site_cap = A > 23999 ? 1500 : A / 16;
    playable_civilization_required = 1;
    // The three elevation minimums together claim about half the map and leave the rest free.
    el_mid_min = A / 4;
    el_low_min = el_hi_min = A / 8;

    // Maps under 65 x 65 squares in area have no minimums for the other fields. At exactly that
    // area the three bands claim about a quarter of the map, above it about half.
    int32_t mid = 0, low = 0;
    if (A == 4225) {
        mid = A / 8;
        low = A / 16;
    } else if (A > 4225) {
        mid = A / 4;
        low = A / 8;
    }
    rain_mid_min = geo_mid_min = sav_mid_min = vol_mid_min = mid;
    rain_low_min = rain_hi_min = geo_low_min = geo_hi_min = sav_low_min = sav_hi_min = vol_low_min = vol_hi_min = low;
    // Per region kind: initial squares as a fraction of the map, then the
    // initial and final region counts per full-size map. LAKE keeps its value.
    struct region_defaultst {
        int32_t kind, square_divisor, initial_per_full, final_per_full;
    };
    constexpr region_defaultst REGIONS[] = {
        {0, 64, 7, 6}, {1, 64, 7, 6}, {2, 16, 13, 12}, {3, 8, 9, 9}, {4, 8, 7, 6},
        {6, 0, 0, 0},  {7, 0, 0, 0},  {8, 8, 13, 12},  {9, 8, 13, 12},
    };
    for (const region_defaultst &r : REGIONS) {
        // Kind 2 on a 129 x 129 map gets 1040 initial squares and 3 regions both before and after.
        // A divisor of 0, or an area below 4225, sets the three minimums to 0.
        const bool counted = A >= 4225 && r.square_divisor > 0;
        initial_reg_square_min[r.kind] = counted ? A / r.square_divisor : 0;
        pre_region_count_min[r.kind] = counted ? r.initial_per_full * A / FULL : 0;
        post_region_count_min[r.kind] = counted ? r.final_per_full * A / FULL : 0;
    }

    // Grids made for an earlier size would no longer fit, so presets have to be filled in after
    // this call.
    delete presets;
    presets = nullptr;
}

namespace {

void write_ints(compressed_filest &file, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) file.write_int32(v);
}

void read_ints(compressed_filest &file, std::initializer_list<int32_t *> fields)
{
    for (int32_t *f : fields) file.read_int32(*f);
}

// The 25 words after the cavern bytes and the 29 after the field table, in
// file order; the reader and the writer walk the same lists.
template <class Set>
auto level_words(Set &p)
{
    // Set may be const or not, and decltype then yields pointers for writing out or for reading
    // in. The order here is the file's order: moving, adding or removing an entry changes the
    // format and needs a version gate in read_file.
    return std::array<decltype(&p.levels_above_ground), 25>{
        &p.levels_above_ground, &p.levels_above_layer_1, &p.levels_above_layer_2, &p.levels_above_layer_3,
        &p.levels_above_layer_4, &p.levels_above_layer_5, &p.levels_at_bottom, &p.cave_min_size,
        &p.cave_max_size, &p.mountain_cave_min, &p.non_mountain_cave_min, &p.mythical_site_num,
        &p.total_civ_number, &p.rain_mid_min, &p.rain_low_min, &p.rain_hi_min, &p.geo_mid_min,
        &p.geo_low_min, &p.geo_hi_min, &p.sav_mid_min, &p.sav_low_min, &p.sav_hi_min, &p.vol_mid_min,
        &p.vol_low_min, &p.vol_hi_min};
}

template <class Set>
auto history_words(Set &p)
{
    // These words have no version test in read_file, so a new entry here would misread existing
    // files unless one is added.
    return std::array<decltype(&p.min_year), 29>{
        &p.min_year, &p.max_year, &p.megabeast_perc, &p.total_population, &p.site_cap, &p.el_mid_min,
        &p.el_low_min, &p.el_hi_min, &p.mineral_scarcity, &p.megabeast_cap, &p.semimegabeast_cap,
        &p.titan_def_number, &p.titan_attack_trigger_population, &p.titan_attack_trigger_exported_wealth,
        &p.titan_attack_trigger_created_wealth, &p.demon_def_number, &p.night_creature_def_number_troll,
        &p.night_creature_def_number_bogeyman, &p.night_creature_def_number_nightmare,
        &p.interaction_def_number_deity_curse_vampire, &p.interaction_def_number_deity_curse_werebeast,
        &p.werebeast_attack_trigger_population, &p.werebeast_attack_trigger_exported_wealth,
        &p.werebeast_attack_trigger_created_wealth, &p.interaction_def_number_secret,
        &p.interaction_def_number_regional, &p.interaction_def_number_disturbance, &p.evil_cloud_number,
        &p.evil_rain_number};
}

template <class Set>
auto allow_bytes(Set &p)
{
    // The switches are single bytes in the file, unlike the word lists, so the members listed must
    // share the one-byte type.
    return std::array<decltype(&p.use_divine_materials), 9>{
        &p.use_divine_materials, &p.use_mythical_materials, &p.allow_mythical_healing, &p.allow_divination,
        &p.allow_demonic_experiments, &p.allow_necromancer_experiments, &p.allow_necromancer_lieutenants,
        &p.allow_necromancer_ghouls, &p.allow_necromancer_summons};
}

template <class Set>
auto closing_words(Set &p)
{
    // Stored after the preset grids, at the very end of the set's record.
    return std::array<decltype(&p.reveal_all_history), 9>{
        &p.reveal_all_history, &p.cull_historical_figures, &p.erosion_cycle_count, &p.periodically_erode_extreme,
        &p.orographic_precip, &p.playable_civilization_required, &p.all_caves_visible, &p.show_embark_tunnel,
        &p.pole_type};
}

// The frequency arrays as the file holds them: temperature before savagery.
template <class Set>
auto frequency_arrays(Set &p)
{
    return std::array<decltype(&p.elevation_frequency[0]), 6>{
        p.elevation_frequency, p.rain_frequency, p.drainage_frequency, p.temperature_frequency,
        p.savagery_frequency, p.volcanism_frequency};
}

// Preset grids larger than the largest world are damage, not data.
constexpr int32_t PRESET_DIM_MAX = 257;
// First versions of the parameter set's gated fields.
constexpr int32_t MYTHICAL_SITE_VERSION = 3007;
// Files below this version lack the bytes for mythical materials and mythical healing.
constexpr int32_t MYTHICAL_SWITCHES_VERSION = 3008;

} // namespace

// Writes the newest layout without any version test. read_file must take the same fields in the
// same order and widths, as the data carries no field names to recover by.
void world_gen_param_setst::write_file(compressed_filest &file) const
{
    for (const std::string *s : {&title, &seed, &history_seed, &name_seed, &creature_seed, &custom_name})
        file.write_string(*s);
    for (uint8_t b : {use_seed, use_history_seed, use_name_seed, use_creature_seed}) file.write_byte(b);
    write_ints(file, {dim_x, dim_y, embark_points, peak_number_min, partial_ocean_edge_min, complete_ocean_edge_min,
                      volcano_min});
    // Three words per region kind, so a change of WORLD_REGION_KIND_COUNT shifts what follows and
    // breaks existing files; the field table below depends on WORLD_FIELD_KIND_COUNT in the same
    // way.
    for (int k = 0; k < WORLD_REGION_KIND_COUNT; ++k)
        write_ints(file, {initial_reg_square_min[k], pre_region_count_min[k], post_region_count_min[k]});
    write_ints(file, {river_start_min, river_start_2_min, subregion_max, cavern_layer_count, cavern_layer_open_min,
                      cavern_layer_open_max, cavern_layer_passage_min, cavern_layer_passage_max,
                      cavern_layer_water_min, cavern_layer_water_max});
    file.write_byte((uint8_t)have_bottom_layer_1);
    file.write_byte((uint8_t)have_bottom_layer_2);
    for (const int32_t *v : level_words(*this)) file.write_int32(*v);
    for (int k = 0; k < WORLD_FIELD_KIND_COUNT; ++k)
        write_ints(file, {minfield[k], maxfield[k], varfield_x[k], varfield_y[k]});
    for (const int32_t *v : history_words(*this)) file.write_int32(*v);
    for (const int8_t *b : allow_bytes(*this)) file.write_byte((uint8_t)*b);
    write_ints(file, {good_region_sq_count_small, evil_region_sq_count_small, good_region_sq_count_mid,
                      evil_region_sq_count_mid, good_region_sq_count_large, evil_region_sq_count_large});
    for (const int32_t *freq : frequency_arrays(*this))
        for (int i = 0; i < 6; ++i) file.write_int32(freq[i]);
    // A presence byte stands before the presets and another before each grid, so an absent grid
    // costs one byte. A 129 x 129 grid takes its byte and then 16641 values of 16 bits.
    if (!presets) {
        file.write_byte(0);
    } else {
        file.write_byte(1);
        file.write_int32(presets->dim_x);
        file.write_int32(presets->dim_y);
        for (const int16_t *g : presets->grids) {
            file.write_byte(g ? 1 : 0);
            if (!g) continue;
            // Follows the rule of allocate_grid: with a dimension of 0 or below there are no
            // values to write.
            const int32_t values = presets->dim_x > 0 && presets->dim_y > 0 ? presets->dim_x * presets->dim_y : 0;
            for (int32_t i = 0; i < values; ++i) file.write_int16(g[i]);
        }
    }
    for (const int32_t *v : closing_words(*this)) file.write_int32(*v);
}

// The version selects which later-added fields to expect. A false return can leave the set partly
// read, as fields are stored while reading goes on.
bool world_gen_param_setst::read_file(compressed_filest &file, int32_t version)
{
    for (std::string *s : {&title, &seed, &history_seed, &name_seed, &creature_seed, &custom_name})
        file.read_string(*s);
    for (uint8_t *b : {&use_seed, &use_history_seed, &use_name_seed, &use_creature_seed}) file.read_byte(*b);
    read_ints(file, {&dim_x, &dim_y, &embark_points, &peak_number_min, &partial_ocean_edge_min,
                     &complete_ocean_edge_min, &volcano_min});
    for (int k = 0; k < WORLD_REGION_KIND_COUNT; ++k)
        read_ints(file, {&initial_reg_square_min[k], &pre_region_count_min[k], &post_region_count_min[k]});
    read_ints(file, {&river_start_min, &river_start_2_min, &subregion_max, &cavern_layer_count,
                     &cavern_layer_open_min, &cavern_layer_open_max, &cavern_layer_passage_min,
                     &cavern_layer_passage_max, &cavern_layer_water_min, &cavern_layer_water_max});
    file.read_byte(have_bottom_layer_1);
    file.read_byte(have_bottom_layer_2);
    // Recognised by address, the one word missing from older files is skipped and keeps its
    // current value. Reading it anyway would shift every later field.
    for (int32_t *v : level_words(*this))
        if (v != &mythical_site_num || version >= MYTHICAL_SITE_VERSION) file.read_int32(*v);
    for (int k = 0; k < WORLD_FIELD_KIND_COUNT; ++k)
        read_ints(file, {&minfield[k], &maxfield[k], &varfield_x[k], &varfield_y[k]});
    for (int32_t *v : history_words(*this)) file.read_int32(*v);
    for (int8_t *b : allow_bytes(*this))
        if ((b != &use_mythical_materials && b != &allow_mythical_healing) || version >= MYTHICAL_SWITCHES_VERSION)
            file.read_byte(*b);
    read_ints(file, {&good_region_sq_count_small, &evil_region_sq_count_small, &good_region_sq_count_mid,
                     &evil_region_sq_count_mid, &good_region_sq_count_large, &evil_region_sq_count_large});
    for (int32_t *freq : frequency_arrays(*this))
        for (int i = 0; i < 6; ++i) file.read_int32(freq[i]);
    // Dropped before the presence byte is read, so a record without presets, or a failed read,
    // leaves none of the old grids behind.
    delete presets;
    presets = nullptr;
    if (file.read_presence()) {
        int32_t w = 0, h = 0;
        file.read_int32(w);
        file.read_int32(h);
        // The two sizes are tested only once the file is known to have delivered them.
        if (file.failed()) return false;
        // Checked before anything is allocated. It limits a grid to 66049 values and keeps w * h
        // well within 32 bits.
        if (w > PRESET_DIM_MAX || h > PRESET_DIM_MAX)
            return file.fail_damaged("preset grid size " + std::to_string(w) + " x " + std::to_string(h));
        presets = new world_gen_presetsst();
        presets->dim_x = w;
        presets->dim_y = h;
        // A size of 0 or below gives grids without values.
        const int32_t values = w > 0 && h > 0 ? w * h : 0;
        // A failed file ends the loop, so no grids are allocated for the kinds that remain.
        for (int k = 0; k < WORLD_FIELD_KIND_COUNT && !file.failed(); ++k) {
            if (!file.read_presence()) continue;
            // No zero fill, since the loop below reads into each slot. presets->grids is then used
            // directly because the grid now exists.
            presets->allocate_grid(k, false);
            int16_t *g = presets->grids[k];
            for (int32_t i = 0; i < values; ++i) file.read_int16(g[i]);
        }
    }
    for (int32_t *v : closing_words(*this)) file.read_int32(*v);
    return !file.failed();
}
