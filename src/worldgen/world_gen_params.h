#pragma once
// world_gen_param_setst: one world-generation parameter set: a title, up to
// four seeds, the map dimensions and the requirements and limits the world
// generator works to, with the painted preset grids that may hang off it.
// Also its defaults for given dimensions and its record in the world section
// of a save or an exported world.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "defs/geology_vocab.h"

class compressed_filest;

inline constexpr int32_t WORLD_FIELD_KIND_COUNT = WORLD_FIELD_SLOT_COUNT;
inline constexpr int32_t WORLD_REGION_KIND_COUNT = REGION_TYPE_COUNT;

// The painted preset values: per world field kind, null or a grid of
// dim_x x dim_y values indexed [x][y].
struct world_gen_presetsst {
    int32_t dim_x = 0, dim_y = 0;
    int16_t *grids[WORLD_FIELD_KIND_COUNT] = {};

    world_gen_presetsst() = default;
    ~world_gen_presetsst();
    world_gen_presetsst(const world_gen_presetsst &) = delete;
    world_gen_presetsst &operator=(const world_gen_presetsst &) = delete;

    // A zero-filled grid for the kind, made when missing.
    int16_t *grid(int32_t kind);
    // Every slot empty; the sizes stay. The grids are freed.
    void clear_grids();
    // A grid of dim_x x dim_y values for the kind (0 to 23), zeroed when
    // asked; a kind that has one keeps it and its values. A size of 0 or
    // below gives a grid without values.
    void allocate_grid(int32_t kind, bool zero_fill);
};

// The plain values of a parameter set; copied as a whole when a generation
// takes its own copy of the chosen set.
struct world_gen_param_valuesst {
    std::string title;
    std::string seed, history_seed, name_seed, creature_seed;
    int32_t dim_x = 257, dim_y = 257;
    std::string custom_name;
    uint8_t use_seed = 0, use_history_seed = 0, use_name_seed = 0, use_creature_seed = 0;
    int32_t embark_points = 0;
    int32_t peak_number_min = 0;
    int32_t partial_ocean_edge_min = 0;
    int32_t complete_ocean_edge_min = 0;
    int32_t volcano_min = 0;
    int32_t initial_reg_square_min[WORLD_REGION_KIND_COUNT] = {};
    int32_t pre_region_count_min[WORLD_REGION_KIND_COUNT] = {};
    int32_t post_region_count_min[WORLD_REGION_KIND_COUNT] = {};
    int32_t river_start_min = 0, river_start_2_min = 0;
    int32_t subregion_max = 0;
    int32_t cavern_layer_count = 0;
    int32_t cavern_layer_open_min = 0, cavern_layer_open_max = 0;
    int32_t cavern_layer_passage_min = 0, cavern_layer_passage_max = 0;
    int32_t cavern_layer_water_min = 0, cavern_layer_water_max = 0;
    int8_t have_bottom_layer_1 = 0, have_bottom_layer_2 = 0;
    int32_t levels_above_ground = 0;
    int32_t levels_above_layer_1 = 0, levels_above_layer_2 = 0, levels_above_layer_3 = 0;
    int32_t levels_above_layer_4 = 0, levels_above_layer_5 = 0;
    int32_t levels_at_bottom = 0;
    int32_t cave_min_size = 0, cave_max_size = 0;
    int32_t mountain_cave_min = 0, non_mountain_cave_min = 0;
    int32_t mythical_site_num = 0;
    int32_t total_civ_number = 0;
    int32_t rain_mid_min = 0, rain_low_min = 0, rain_hi_min = 0;
    int32_t geo_mid_min = 0, geo_low_min = 0, geo_hi_min = 0;
    int32_t sav_mid_min = 0, sav_low_min = 0, sav_hi_min = 0;
    int32_t vol_mid_min = 0, vol_low_min = 0, vol_hi_min = 0;
    int32_t minfield[WORLD_FIELD_KIND_COUNT] = {};
    int32_t maxfield[WORLD_FIELD_KIND_COUNT] = {};
    int32_t varfield_x[WORLD_FIELD_KIND_COUNT] = {};
    int32_t varfield_y[WORLD_FIELD_KIND_COUNT] = {};
    int32_t min_year = 0, max_year = 0, megabeast_perc = 0;
    int32_t total_population = 0;
    int32_t site_cap = 0;
    int32_t el_mid_min = 0, el_low_min = 0, el_hi_min = 0;
    int32_t mineral_scarcity = 0;
    int32_t megabeast_cap = 0, semimegabeast_cap = 0;
    int32_t titan_def_number = 0;
    int32_t titan_attack_trigger_population = 0, titan_attack_trigger_exported_wealth = 0,
            titan_attack_trigger_created_wealth = 0;
    int32_t demon_def_number = 0;
    int32_t night_creature_def_number_troll = 0, night_creature_def_number_bogeyman = 0,
            night_creature_def_number_nightmare = 0;
    int32_t interaction_def_number_deity_curse_vampire = 0, interaction_def_number_deity_curse_werebeast = 0;
    int32_t werebeast_attack_trigger_population = 0, werebeast_attack_trigger_exported_wealth = 0,
            werebeast_attack_trigger_created_wealth = 0;
    int32_t interaction_def_number_secret = 0, interaction_def_number_regional = 0,
            interaction_def_number_disturbance = 0;
    int32_t evil_cloud_number = 0, evil_rain_number = 0;
    int8_t use_divine_materials = 0, use_mythical_materials = 0, allow_mythical_healing = 0, allow_divination = 0,
           allow_demonic_experiments = 0, allow_necromancer_experiments = 0, allow_necromancer_lieutenants = 0,
           allow_necromancer_ghouls = 0, allow_necromancer_summons = 0;
    int32_t good_region_sq_count_small = 0, evil_region_sq_count_small = 0;
    int32_t good_region_sq_count_mid = 0, evil_region_sq_count_mid = 0;
    int32_t good_region_sq_count_large = 0, evil_region_sq_count_large = 0;
    int32_t elevation_frequency[6] = {};
    int32_t rain_frequency[6] = {};
    int32_t drainage_frequency[6] = {};
    int32_t savagery_frequency[6] = {};
    int32_t temperature_frequency[6] = {};
    int32_t volcanism_frequency[6] = {};
    int32_t reveal_all_history = 0;
    int32_t cull_historical_figures = 0;
    int32_t erosion_cycle_count = 0;
    int32_t periodically_erode_extreme = 0;
    int32_t orographic_precip = 0;
    int32_t playable_civilization_required = 0;
    int32_t all_caves_visible = 0;
    int32_t show_embark_tunnel = 0;
    int32_t pole_type = 0;
    bool unedited = false;  // not saved
};

struct world_gen_param_setst : world_gen_param_valuesst {
    world_gen_presetsst *presets = nullptr;  // owned

    // Empty title and name, the seed texts "Seed text", 257 x 257 and the
    // defaults of that size.
    world_gen_param_setst();
    ~world_gen_param_setst();
    world_gen_param_setst(const world_gen_param_setst &) = delete;
    world_gen_param_setst &operator=(const world_gen_param_setst &) = delete;

    // Every value of other, the preset grids copied.
    void copy_from(const world_gen_param_setst &other);
    // True when other holds a whole-map preset grid for the field kind.
    bool has_preset(int32_t kind) const;

    // Every numeric field to the defaults of the current dimensions; the
    // preset grids go.
    void set_defaults();

    // The [WORLD_GEN] block of key lines of the text form, and its reader:
    // false with an error text for a missing block or a damaged line; keys
    // it does not know are skipped and the seeds' use flags follow the SEED
    // lines present.
    void write_text(std::ostream &out) const;
    bool read_text(std::istream &in, std::string &error);
    // One key of the player's parameter file with its arguments (an empty
    // argument is an absent one), with the file's clamps: false for a key it
    // does not know; a key missing an argument changes nothing. The preset
    // rows are the file reader's.
    bool read_key(const std::string &key, const std::vector<std::string> &args);

    // The record in the world section: six texts, the seed flags, every
    // number in file order and the preset grids.
    void write_file(compressed_filest &file) const;
    // False, with the stream's failure set, for a damaged record. Files
    // before 3007 lack the mythical site number, before 3008 the two
    // mythical switches: those keep their values.
    bool read_file(compressed_filest &file, int32_t version);
};
