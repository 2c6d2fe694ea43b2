#pragma once
// Creature definitions: creature_rawst with its castes (caste_rawst), and the
// creature handler that owns them in definition order. The records hold their
// defaults; the creature reader fills them. The handler also answers the
// text-display characters and colours of a race and caste.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/flagarray.h"
#include "defs/caste_body.h"
#include "defs/creature/owned_list.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/material.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"

struct forced_appearancest;
struct caste_appearance_modifierst;
struct caste_color_modifierst;
struct caste_material_force_multiplierst;
struct caste_part_appearance_modifierst;
struct caste_secretionst;
struct caste_shearable_tissue_layerst;
struct caste_soundst;
struct caste_tissue_style_unitst;
struct tissuest;
struct unit_genesst;

inline constexpr int32_t CASTE_FLAG_BYTES = 23;
inline constexpr int32_t CASTE_MANNERISM_FLAG_BYTES = 9;
inline constexpr int32_t CASTE_SPEECH_FLAG_BYTES = 2;
inline constexpr int32_t CREATURE_FLAG_BYTES = 17;
inline constexpr int32_t CASTE_SKILL_RATES = 149;

// One caste of a creature (a sex, life form or role) with everything that can
// differ between castes. A new caste and a reset caste hold the values below.
// A caste is copied only through copy_from, which gives the copy its own
// body and lists and no graphics record.
// The size of the body regions each kind of armour covers, by its steps, in
// item volume units: a region's share of the adult body size times (4 + the
// step sum) / 4. A value of 0 is a table not derived yet.
struct caste_equipment_sizesst {
    int32_t body_armor[4][4] = {};  // [UBSTEP step][LBSTEP step]
    int32_t legwear[4] = {};
    int32_t helm = 0;
    int32_t shield[4] = {};
    int32_t shoes[4] = {};
    int32_t gloves[4] = {};
};

struct caste_rawst {
    std::string token; // "MALE", "FEMALE", "DEFAULT", ...
    caste_equipment_sizesst equipment_sizes;
    std::string caste_name = "nothing", caste_name_plural = "nothing", caste_name_adj = "nothing";
    std::string vermin_bite, gnaw;
    std::string baby, baby_plural, child, child_plural;
    std::string itemcorpse_type, itemcorpse_subtype, itemcorpse_mat_1, itemcorpse_mat_2, itemcorpse_mat_3;
    std::string remains = "chunk", remains_plural = "chunks";
    std::string description;
    std::string mannerism_finger, mannerism_fingers, mannerism_nose, mannerism_ear, mannerism_head,
        mannerism_eyes, mannerism_mouth, mannerism_hair, mannerism_knuckles, mannerism_lips, mannerism_cheek,
        mannerism_nails, mannerism_feet, mannerism_arms, mannerism_hands, mannerism_tongue, mannerism_leg;

    uint8_t tile = 1, soldier_tile = 0, alttile = 0, soldier_alttile = 0, glowtile = 0;

    uint16_t homeotherm = TEMPERATURE_NONE;
    // The temperatures the caste stands, set when the definitions are finished.
    uint16_t safe_low_temp = TEMPERATURE_NONE, safe_high_temp = TEMPERATURE_NONE;
    uint16_t fixed_temp = TEMPERATURE_NONE;

    int16_t screenf = 0, screenb = 0, screenbright = 0;
    int16_t litter_max = 3, litter_min = 1;
    int16_t penetratepower = 0, vermin_bitechance = 0;
    int16_t grasstrample = 5, buildingdestroyer = 0;
    int16_t itemcorpse_itemtype = 0, itemcorpse_itemsubtype = 0, itemcorpse_material = 0,
            itemcorpse_matgloss = 0;
    int16_t itemcorpse_quality = 0;
    int16_t remains_screenf = 5, remains_screenb = 0, remains_screenbright = 0;
    int16_t difficulty = 1;
    int16_t glowf = 0, glowb = 0, glowbright = 0;
    int16_t beach_frequency = 0, clutch_size_min = 1, clutch_size_max = 3;
    int16_t vision_arc_full = 60, vision_arc_peripheral = 120;

    int32_t modvalue = 1, petvalue = 1;
    int32_t milkcounter = 100800;
    int32_t viewrange = 20;
    int32_t maxage_min = -1, maxage_max = -1; // years
    int32_t babyleaveage = 0, childleaveage = 0;
    int32_t trade_capacity = 1000;
    int32_t army_strength = 0;
    int32_t pop_ratio = 50;
    int32_t general_size = 0;
    int32_t forced_material = 0, forced_matgloss = 0;
    int32_t stockpile_index_fish = -1, stockpile_index_egg = -1;
    int32_t attack_trigger_population = 0, attack_trigger_exported_wealth = 0, attack_trigger_created_wealth = 0;
    int32_t egg_size = 50;
    int32_t graze_amount = 0;
    int32_t petvalue_divisor = 1, prone_to_rage = 0;
    int32_t general_material_force_multiplier = 1, general_material_force_divisor = 1;
    // Numbers no definition sets, kept with the caste and copied with it.
    int32_t misc_reserved[29] = {};

    int16_t personality_min[FACET_COUNT];
    int16_t personality_med[FACET_COUNT];
    int16_t personality_max[FACET_COUNT];

    flagarrayst caste_flags; // caste_raw_flag bits, 23 bytes
    int32_t combined_id = 0; // running number among every caste of every creature

    caste_body_infost body_info;
    // How clearly the caste's plain tracks show, 0 to 100 and more.
    int16_t print_value = 0;

    std::vector<int32_t> slain_speech_index; // text sets of slain_speech, when finished
    std::vector<std::string> slain_speech;   // SLAIN_CASTE_SPEECH

    int32_t skill_rate_improve[CASTE_SKILL_RATES];
    int32_t skill_rate_last_used[CASTE_SKILL_RATES];
    int32_t skill_rate_rust[CASTE_SKILL_RATES];
    int32_t skill_rate_demotion[CASTE_SKILL_RATES];
    int32_t phys_att_range[6][7];
    int32_t ment_att_range[13][7];
    int32_t phys_att_rates[6][4];
    int32_t ment_att_rates[13][4];
    int32_t phys_att_cap_perc[6];
    int32_t ment_att_cap_perc[13];

    int8_t sex = -1; // 0 female, 1 male
    int32_t orientation_male[3] = {-1, -1, -1};
    int32_t orientation_female[3] = {-1, -1, -1};
    std::vector<int32_t> body_size, body_size_day;
    owned_listst<caste_appearance_modifierst> body_appearance_modifiers;
    owned_listst<caste_part_appearance_modifierst> bp_appearance_modifiers;
    // One entry per (part, layer) pair of every part appearance modifier, and
    // per styleable layer, when finished.
    std::vector<int32_t> bp_mod_slot_modifier;
    std::vector<int16_t> bp_mod_slot_part, bp_mod_slot_layer;
    std::vector<int16_t> styleable_parts, styleable_layers;
    std::vector<int32_t> styleable_length_slots;
    owned_listst<caste_color_modifierst> color_modifiers;
    owned_listst<caste_tissue_style_unitst> tissue_style_units;
    owned_listst<caste_shearable_tissue_layerst> shearable_tissue_layers;
    // By rate scale (DAILY, WEEKLY, MONTHLY, YEARLY), what changes over time.
    std::vector<int32_t> body_mods_by_rate_scale[4];
    std::vector<int32_t> bp_slots_by_rate_scale[4];
    int32_t appearance_slot_count = 0, color_slot_count = 0;

    // NATURAL_SKILL, parallel.
    std::vector<int16_t> natural_skill_id;
    std::vector<int32_t> natural_skill_exp;
    std::vector<int32_t> natural_skill_lvl;

    std::string caste_profession_name_singular[PROFESSION_COUNT];
    std::string caste_profession_name_plural[PROFESSION_COUNT];

    // EXTRACT: the words, and the materials when finished.
    std::vector<int16_t> extract_mat_type;
    std::vector<int32_t> extract_mat_index;
    std::vector<std::string> extract_mat_1, extract_mat_2, extract_mat_3;
    // The substances of MILKABLE, WEBBER, VERMIN_BITE, TENDONS and LIGAMENTS:
    // the words, and the materials when finished.
    int16_t milk_mat_type = -1;
    int32_t milk_mat_index = -1;
    std::string milk_mat_1, milk_mat_2, milk_mat_3;
    int16_t webber_mat_type = -1;
    int32_t webber_mat_index = -1;
    std::string webber_mat_1, webber_mat_2, webber_mat_3;
    int16_t vermin_bite_mat_type = -1;
    int32_t vermin_bite_mat_index = -1;
    int16_t vermin_bite_mat_state = -1;
    std::string vermin_bite_mat_1, vermin_bite_mat_2, vermin_bite_mat_3;
    int16_t tendons_mat_type = -1;
    int32_t tendons_mat_index = -1;
    std::string tendons_mat_1, tendons_mat_2, tendons_mat_3;
    int32_t tendons_value = 0;
    int16_t ligaments_mat_type = -1;
    int32_t ligaments_mat_index = -1;
    std::string ligaments_mat_1, ligaments_mat_2, ligaments_mat_3;
    int32_t ligaments_value = 0;

    int16_t blood_state = -1, blood_mat_type = -1;
    int32_t blood_mat_index = -1;
    std::string blood_mat_1, blood_mat_2, blood_mat_3;
    int16_t pus_state = -1, pus_mat_type = -1;
    int32_t pus_mat_index = -1;
    std::string pus_mat_1, pus_mat_2, pus_mat_3;

    // EGG_MATERIAL: the words, and the materials when finished.
    std::vector<int16_t> egg_mat_type;
    std::vector<int32_t> egg_mat_index;
    std::vector<std::string> egg_material_1, egg_material_2, egg_material_3;
    // LAYS_UNUSUAL_EGGS: the words, and what they name when finished.
    std::vector<int16_t> unusual_egg_item_type, unusual_egg_item_subtype, unusual_egg_mat_type;
    std::vector<int32_t> unusual_egg_mat_index;
    std::vector<std::string> unusual_egg_item, unusual_egg_subtype, unusual_egg_mat_1, unusual_egg_mat_2,
        unusual_egg_mat_3;
    owned_listst<caste_secretionst> secretions;

    std::vector<std::string> creature_class;
    std::vector<std::string> syndrome_dilution_identifier; // parallel to syndrome_dilution_factor
    std::vector<int32_t> syndrome_dilution_factor;
    std::vector<std::string> gobble_vermin_class, gobble_vermin_creature, gobble_vermin_caste;
    std::vector<int32_t> syndromes_injected, syndromes_contact, syndromes_inhaled, syndromes_ingested;

    flagarrayst mannerism_flags; // 9 bytes, set when finished
    flagarrayst speech_flags;    // 2 bytes

    // The sizes of the body's parts by kind, when finished.
    int32_t size_upper_body[4][4] = {};
    int32_t size_lower_body[4] = {};
    int32_t size_head = 0;
    int32_t size_grasp[2][4] = {};
    int32_t size_stance[4] = {};

    // The materials of the caste's tissues with their amounts, for butchery.
    std::vector<int16_t> butcher_mat_type;
    std::vector<int32_t> butcher_mat_index;
    std::vector<int16_t> butcher_mat_state;
    std::vector<bool> butcher_small;
    std::vector<int32_t> butcher_amount;
    std::vector<int32_t> butcher_kind;
    int16_t meat_mat_type = -1;
    int32_t meat_mat_index = -1;

    int32_t habit_num_min = 10000, habit_num_max = 10000;
    std::vector<int16_t> habit_type; // parallel to habit_probability
    std::vector<int32_t> habit_probability;
    std::vector<int16_t> lair_type;
    std::vector<int32_t> lair_probability;
    std::vector<int16_t> lair_characteristic_type;
    std::vector<int32_t> lair_characteristic_probability;
    std::vector<int32_t> lair_hunter_speech_index;
    std::vector<std::string> lair_hunter_speech;

    std::vector<int32_t> specific_food_creature_ids, specific_food_plant_ids;
    std::vector<std::string> specific_food_creature, specific_food_plant;
    owned_listst<caste_soundst> sounds;
    // The positions in `sounds` of the sounds of kind 0 (ALERT) and 1
    // (PEACEFUL_INTERMITTENT).
    std::vector<int32_t> sound_index_by_type[2];
    owned_listst<caste_material_force_multiplierst> material_force_multipliers;

    int32_t smell_trigger = 50, odor_level = 50;
    std::string odor_string;
    int32_t low_light_vision = 0;
    std::vector<std::string> sense_creature_class;
    std::vector<uint8_t> sense_creature_class_tile;
    std::vector<int16_t> sense_creature_class_fg, sense_creature_class_bg, sense_creature_class_bright;

    // Owned; made on first use by the graphics files or by
    // PROCEDURAL_CREATURE_GRAPHICS:CASTE.
    creature_graphicsst *graphics = nullptr;
    // A statue of the caste: its upper and lower tile
    // (STATUE_CREATURE_CASTE_GRAPHICS), 0 when unset.
    int32_t statue_top_texture = 0, statue_bottom_texture = 0;
    uint64_t unused_value = 0;

    caste_rawst();
    ~caste_rawst();
    caste_rawst(const caste_rawst &) = delete;
    // Frees what the caste owns (its graphics, its body and its records) and
    // empties its lists; plain values stay.
    void clear();
    // Back to the values of a new caste, flag arrays keeping their lengths.
    void reset();
    // How dangerous the caste is at `age` days (-1 for adult size) against a
    // target (race -1 for none): its best attack, its size and material, and
    // its abilities. At least 1.
    int32_t strength_value(int32_t age, int32_t target_race, int32_t target_caste, int32_t flags) const;
    // army_strength := the strength at adult size against no target.
    int32_t compute_army_strength();
    // Whether the caste can die in the way the death cause names (1 starved,
    // 2 thirst, 31 beheaded ... 53 drowned); true for any other cause.
    bool can_die_by(int32_t cause) const;

    // Becomes a copy of `source`, sharing nothing with it; its own combined
    // id, genetic slot counters and unused value stay, and it has no
    // graphics record.
    void copy_from(const caste_rawst &source);

private:
    // Every start value but the flag arrays' storage.
    explicit caste_rawst(int);
    // Only the reset moves a fresh caste's values in, after the clear, and
    // only copy_from copies one (the body deeply, the graphics pointer never
    // kept).
    caste_rawst &operator=(caste_rawst &&) = default;
    caste_rawst &operator=(const caste_rawst &) = default;
};

// What each appearance gene of a creature stands for.
enum appearance_gene_kind : int32_t {
    APPEARANCE_GENE_BODY_MODIFIER = 0,  // BODY_APPEARANCE_MODIFIER
    APPEARANCE_GENE_PART_MODIFIER = 1,  // BP_ or TISSUE_LAYER_APPEARANCE_MODIFIER
    APPEARANCE_GENE_COLOR_MODIFIER = 2, // TL_COLOR_MODIFIER
    APPEARANCE_GENE_STYLE_UNIT = 3,     // TISSUE_STYLE_UNIT
};

// Who a numbered name is about: how many, and bit 0 undead, bit 1 ghost.
struct numbered_name_subjectst {
    int32_t count = 1;
    uint32_t flags = 0;
};

struct creature_rawst {
    std::string token;
    // The three name forms of NAME: singular, plural and adjective.
    std::string name[3] = {"nothing", "nothing", "nothing"};
    std::string baby_name, baby_name_plural, child_name, child_name_plural;
    std::string temporary_simple_name;
    uint8_t tile = 1, soldier_tile = 0, alttile = 0, soldier_alttile = 0, glowtile = 0;
    uint16_t safe_low_temp = TEMPERATURE_NONE, safe_high_temp = TEMPERATURE_NONE;
    int16_t frequency = 50;
    int16_t population_max = 1, population_min = 1;
    int16_t cluster_max = 1, cluster_min = 1;
    int16_t triggerable_group_max = 0, triggerable_group_min = 0;
    int16_t color[3] = {0, 0, 0}; // foreground, background, bright
    int16_t glowf = 0, glowb = 0, glowbr = 0;
    int32_t general_size = 0;
    std::vector<std::string> prefstring;
    std::vector<int16_t> sphere;
    std::vector<caste_rawst *> caste; // owned, in creation order
    flagarrayst flags; // creature_raw_flag bits: 17 bytes
    // Owned; made on first use by the graphics files or by
    // PROCEDURAL_CREATURE_GRAPHICS.
    creature_graphicsst *graphics = nullptr;
    // A statue of the creature: its upper and lower tile
    // (STATUE_CREATURE_GRAPHICS), 0 when unset.
    int32_t statue_top_texture = 0, statue_bottom_texture = 0;
    std::vector<std::string> slain_speech;   // emptied when finished
    std::vector<int32_t> slain_speech_index; // their text sets, when finished
    std::vector<int32_t> caste_pop_ratios;   // each caste's POP_RATIO, when finished
    // Owned; material j is the material_reference (19 + j, creature index).
    std::vector<materialst *> material;
    std::vector<tissuest *> tissue; // owned, in creation order
    std::string singular[PROFESSION_COUNT]; // a name per profession
    std::string plural[PROFESSION_COUNT];
    // HIVE_PRODUCT, one entry per tag in every list: the number made and the
    // time it takes, then the item and material words.
    struct hive_productsst {
        std::vector<int32_t> number, time;
        std::vector<std::string> item, subtype, mat_1, mat_2, mat_3;
    } hive_products;
    // The items and materials of the hive products that resolved, in
    // parallel with what stays of `number` and `time`; when finished.
    std::vector<int16_t> hive_product_item_type, hive_product_item_subtype, hive_product_mat_type;
    std::vector<int32_t> hive_product_mat_index;
    int32_t min_depth = 0, max_depth = 0;
    int32_t source_hfid = -1, source_enid = -1;

    // Every tag of the definition as rebuilt text, in order: the first pass
    // stores and edits them, the second pass interprets them.
    std::vector<std::string> raws;

    // One entry per appearance gene in definition order; the position is the
    // gene index that every caste's copy of the modifier shares.
    int32_t appearance_gene_count = 0;
    std::vector<int32_t> appearance_gene_kinds;  // appearance_gene_kind values
    std::vector<int32_t> appearance_gene_values; // 0 when made

    // Fills `genes` (whatever it held is replaced) for a creature of caste
    // `caste`, from the genes of the mother and the father where they are
    // given and their castes are castes of this creature, and by draws
    // elsewhere, inside the ranges of `forced` where it has them
    // (defs/creature/creature_appearance.cpp).
    void inherit_genes(unit_genesst &genes, int16_t caste, const unit_genesst *mother_genes, int16_t mother_caste,
                       const unit_genesst *father_genes, int16_t father_caste, const forced_appearancest *forced) const;

    creature_rawst();
    ~creature_rawst();
    creature_rawst(const creature_rawst &) = delete;
    creature_rawst &operator=(const creature_rawst &) = delete;
};

// A filter on castes, as entities and positions write them: a creature token
// (empty: any creature), its caste tokens (empty: any caste) and the classes
// a caste must and must not have.
struct creature_selectorst {
    std::string creature;
    std::vector<std::string> castes;
    std::vector<std::string> required_classes;
    std::vector<std::string> forbidden_classes;
};

// Whether creature a beats creature b in a contest of material and size:
// two equal creatures win one time in twenty.
bool roll_creature_force_contest(int32_t race_a, int32_t caste_a, int32_t race_b, int32_t caste_b);

struct itemst;

struct creature_handlerst {
    std::vector<creature_rawst *> creatures; // owned, in creation order
    // Every creature, sorted by lower-case name; rebuilt by each finalisation.
    std::vector<creature_rawst *> creatures_by_name;
    // Combined caste ids handed out so far, and for each id its creature and
    // its caste index.
    int32_t caste_count = 0;
    std::vector<int32_t> caste_creature, caste_index;
    // The names of gaits, which gaits store by position; the list only grows.
    std::vector<std::string> gait_names;
    // Race of each historical figure asked for so far (figure id -> race),
    // filled on demand by get_creature_material and not refreshed when a
    // figure's race changes later.
    mutable std::unordered_map<int32_t, int16_t> figure_race_cache;

    creature_handlerst() = default;
    virtual ~creature_handlerst();
    // Frees every creature definition and empties the lists that refer to them.
    void clear_creatures();
    // Deletes, last first, the creatures that world generation made.
    void remove_generated_creatures();
    // The last creature with that token and its index, or null and -1.
    creature_rawst *find_creature(const std::string &token, int16_t &index) const;
    // The position of the gait name, which is added when it is new.
    int32_t gait_name_index(const std::string &name);

    // Finishes the creatures first to end - 1 (see defs/creature/creature_finalize.h).
    void finalize_creatures(int32_t first, int32_t end);

    // Caste questions of the simulation (defs/creature/creature_caste_queries.cpp);
    // an invalid creature or caste answers the stated none value.
    // Blood: the caste's material type, index and state; only `out_type` is
    // set, to -1, for an invalid caste.
    void get_blood_material(int32_t race, int32_t caste, int16_t &out_type, int32_t &out_index,
                            int16_t &out_state) const;
    // Appends the caste's tissue materials that items can be made of (leather,
    // soft, hard, barred or scaled), last first; the lists are not emptied.
    void get_craftable_tissue_materials(int32_t race, int32_t caste, std::vector<int16_t> &out_types,
                                        std::vector<int32_t> &out_indexes) const;
    // Adds the skills of the caste's main attacks to an ascending list
    // without repeats.
    void get_main_attack_skills(int32_t race, int32_t caste, std::vector<int16_t> &skills) const;
    // The wild creatures that suit a place, last creature first: no
    // megabeasts, titans, feature beasts, unique demons or non-existent ones,
    // and no entity race unless flag_b asks for it; the depth range, flag_a
    // (and flag_b unless -1), the two temperatures (60001: any) and the
    // place's alignment must all fit.
    void list_wild_creatures(std::vector<int16_t> &out, int32_t flag_a, int32_t flag_b, bool want_savage,
                             bool want_evil, bool want_good, uint16_t low_temperature, uint16_t high_temperature,
                             int32_t min_depth, int32_t max_depth) const;
    // One such creature at random, never a savage one; -1 when none fits.
    int16_t pick_random_wild_creature(int32_t flag_a, int32_t flag_b, bool want_evil, bool want_good,
                                      uint16_t low_temperature, uint16_t high_temperature, int32_t min_depth,
                                      int32_t max_depth) const;
    bool matches_creature_selector(const creature_selectorst &selector, int32_t race, int32_t caste) const;
    // Whether every counting caste (active ones only with `only_active`,
    // those with caste flag `flag_a` unless -1) has caste flag `flag_b`;
    // with `flag_b` -1, whether no caste counts. An invalid creature: true.
    bool all_active_castes_have_flag(int32_t race, int32_t map_row, bool only_active, int32_t flag_a,
                                     int32_t flag_b) const;
    int32_t get_frequency(int32_t race) const;
    int32_t get_petvalue(int32_t race, int32_t caste) const;

    // Material uses and syndrome targets (defs/creature/creature_material_uses.cpp).
    // Enters the materials of creatures first to end - 1 in the use lists
    // (type 19 + j, the creature's index) and their fish and egg castes in
    // lists 1 to 3.
    void register_material_uses(int32_t first, int32_t end);
    // What a small creature handled as an item yields when it is butchered,
    // appended to `items` (owned by the caller, not placed): a piece of meat
    // for each meat material of its butchery list, last first, then a corpse
    // piece for each body part marked VERMIN_BUTCHER_ITEM, last first, each a
    // whole body with every other part gone. Nothing for an invalid creature
    // or caste (defs/creature/vermin_butcher_items.cpp).
    void make_vermin_butcher_items(int32_t race, int32_t caste, std::vector<itemst *> &items) const;
    // Adds the syndrome's id to the matching syndrome lists of every caste it
    // can reach; a null syndrome does nothing.
    void register_syndrome_targets(const syndromest *syndrome);
    // Whether the syndrome reaches the caste: an immune creature entry always
    // wins, an affected creature entry beats an immune class.
    bool syndrome_affects_caste(const syndromest &syndrome, int32_t race, int32_t caste) const;

    // The material of a creature material reference, or null: for types 19 to
    // 218 material (type - 19) of creature `mat_index`; for 219 to 418 material
    // (type - 219) of the creature of the historical figure whose id is
    // `mat_index`, the figure's race remembered in `figure_race_cache`.
    // Anything out of range, an unknown figure or another type gives null.
    materialst *get_creature_material(int16_t mat_type, int32_t mat_index) const;
    // The creature index of a creature material reference: `mat_index` for
    // types 19 to 218, the race of the historical figure whose id is
    // `mat_index` for 219 to 418, and -1 for any other type or a figure that
    // does not exist.
    static int32_t creature_index_of_material(int16_t mat_type, int32_t mat_index);
    // Whether creature `race` has creature flag `flag` (0 to 135); false for an
    // invalid race or flag.
    bool creature_has_flag(int32_t race, int32_t flag) const;

    // Counting and picking creatures by flags (defs/creature/creature_selection.cpp).
    int32_t get_creature_count() const { return (int32_t)creatures.size(); }
    // A plain creature of full size: none of the equipment, fanciful, small,
    // power, beast, titan, demon or supernatural flags, and an average adult
    // body size over its castes of at least 1000.
    bool is_ordinary_large_creature(int16_t race) const;
    // Fills the two lists in parallel with every (creature, caste) pair whose
    // creature has `creature_flag` and whose caste has `caste_flag`; -1 passes
    // any, another negative flag passes none.
    void list_castes_with_flags(std::vector<int16_t> &out_creatures, std::vector<int16_t> &out_castes,
                                int32_t creature_flag, int32_t caste_flag) const;

    // Random counts for spawning the creature (defs/creature/creature_counts.cpp):
    // uniform between the minimum and maximum of POPULATION_NUMBER or
    // CLUSTER_NUMBER (the minimum when the maximum is not above it); 0 for an
    // index outside the definitions.
    int16_t roll_population_number(int16_t race) const;
    int16_t roll_group_size(int16_t race) const;
    // The size of a new vermin colony: uniform in TRIGGERABLE_GROUP.
    int16_t roll_triggerable_group_size(int16_t race) const;
    // The young of one birth: LITTERSIZE, except that a caste with
    // MULTIPLE_LITTER_RARE has more than the minimum only once in 500; 0 for
    // an unknown race or caste.
    int16_t roll_litter_size(int32_t race, int32_t caste) const;

    // The random traits of a new creature (defs/creature/creature_traits.cpp).
    // The number and order of the draws are fixed, so a pushed seed repeats
    // them. A reversed range of a definition is drawn in order.
    // A random creature, any (flag -1) or one with creature flag `flag`; -1
    // when none qualifies.
    int32_t pick_random_creature(int32_t flag) const;
    // A caste weighted by population ratio, among those of sex `sex_filter`
    // (-2 any) with caste flag `caste_flag` (-1 any), or among all when none
    // passes; -1 and 255 for an invalid race or a creature without castes.
    void pick_random_caste(int32_t race, int16_t &out_caste, uint8_t &out_sex, int32_t sex_filter,
                           int32_t caste_flag) const;
    // Attraction bits: 2 or 4 towards males, 8 or 16 towards females.
    void roll_orientation(int32_t race, int32_t caste, uint32_t &out_bits) const;
    // Years: -1 for a caste that does not die of age, 0 for an invalid caste.
    int32_t roll_max_age(int32_t race, int32_t caste) const;
    void roll_personality(int32_t race, int32_t caste, int16_t out_facets[FACET_COUNT]) const;
    // Adds habit types to an ascending list without repeats.
    void roll_habits(int32_t race, int32_t caste, std::vector<int16_t> &out_habits) const;
    // Attribute `attribute` (mental or physical) and its maximum.
    void roll_attribute(int32_t race, int32_t caste, int32_t attribute, bool mental, int32_t &out_value,
                        int32_t &out_max) const;

    // The queries below take any numbers: an index is invalid when it is
    // negative as a 16-bit number or past its list, and then they answer
    // none, false, 0, -1 or 255.
    creature_rawst *get_creature(int32_t race) const;
    const caste_rawst *get_caste(int32_t race, int32_t caste) const;
    // The caste's body plan; null when the race or caste is out of range.
    const caste_body_infost *get_caste_body_info(int32_t race, int32_t caste) const;
    // Caste flag 0 to 182.
    bool caste_has_flag(int32_t race, int32_t caste, int32_t flag) const;
    // 0 female, 1 male, 255 none.
    uint8_t get_caste_sex(int32_t race, int32_t caste) const;
    // The caste's n-th 16-bit value (0 screenf ... 25 vision_arc_peripheral).
    int16_t get_caste_param(int32_t race, int32_t caste, int32_t n) const;
    // The caste's n-th 32-bit value (1 modvalue ... 26
    // general_material_force_divisor; the others no tag sets).
    int32_t get_caste_misc_value(int32_t race, int32_t caste, int32_t n) const;
    // `out` := the creature's n-th leading name (0 token, 1 name, 2 plural,
    // 3 adjective, 4 and 5 baby, 6 and 7 child, 8 the temporary simple name);
    // false when it is empty or there is none. With `capitalize` a leading
    // a to z is raised.
    bool get_creature_name(std::string &out, int32_t race, int32_t n, bool capitalize) const;
    // Whether the caste (an invalid caste index: the creature alone) or its
    // creature has its own word for the unit type (profession, 0 to 134).
    bool has_profession_name(int32_t race, int32_t caste, int32_t unit_type) const;
    // `out` := that word, singular or plural, the caste's before the
    // creature's, its first letter raised on request; false when there is
    // none (the caller then uses the general word, such as "craftsman").
    bool get_profession_name(std::string &out, int32_t race, int32_t caste, int32_t unit_type, bool plural,
                             bool capitalize) const;
    bool has_creature_name(int32_t race, int32_t n) const;
    bool creature_lives_in_biome(int32_t race, int32_t biome) const;
    // Lives only in the three subterranean biomes.
    bool is_subterranean_only(int32_t race) const;
    // Appends the slain speech text sets of the creature, then of the caste.
    void collect_slain_speech(int32_t race, int32_t caste, std::vector<int32_t> &out) const;
    // Appends, last caste first, the castes that pass: active now at world x
    // (with `only_active`), having `with_flag` and lacking `without_flag`
    // (-1 for no test).
    void list_castes(int32_t race, std::vector<int16_t> &out, int32_t x, bool only_active, int32_t with_flag,
                     int32_t without_flag) const;
    // The thickness of a layer for a strength and stored energy, when its
    // tissue thickens on them; the plain thickness for an invalid caste.
    int32_t get_layer_thickness(int32_t race, int32_t caste, int32_t thickness, int32_t strength, int32_t energy,
                                bool thickens_on_strength, bool thickens_on_energy) const;
    // Combat choices from the caste's attacks: 3 when its last attack has an
    // edge, else 0; and 7 when it has any attack.
    void add_attack_edge_choice(int32_t race, int32_t caste, std::vector<int16_t> &out, int32_t target_race,
                                int32_t target_caste, int32_t flags) const;
    void add_attack_choice(int32_t race, int32_t caste, std::vector<int16_t> &out, int32_t target_race,
                           int32_t target_caste, int32_t flags) const;

    // The character that stands for the creature in text display: the soldier
    // character when asked and there is one, else the plain one, the caste's
    // own where its flags say so; with alternate, the alternate character
    // shows in the first half of every 666 ms. '?' for an invalid race.
    virtual uint8_t get_tile(int32_t race, int32_t caste, bool alternate, bool soldier) const;
    // The glow character: the caste's where it has its own. '?' for an
    // invalid race.
    virtual uint8_t get_glow_tile(int32_t race, int32_t caste) const;
    // Sets the screen object's print colours to the creature's, or the caste's
    // where it has its own; a background of 0 becomes default_bg, and a
    // foreground equal to the background is made bright. An invalid race
    // shows red on red. Returns the brightness.
    int16_t apply_color(int32_t race, int32_t caste, int16_t default_bg) const;
    // The same for the caste's remains; without a valid caste, magenta on
    // default_bg.
    void apply_remains_color(int32_t race, int32_t caste, int16_t default_bg) const;

    // Concrete appearance of a new creature of the caste at `age_days`: one
    // value per body appearance modifier, per part modifier slot and per
    // colour modifier (an index into its colours, -1 for none), from `genes`
    // (filled first when empty) or drawn, inside `forced` where it has ranges
    // (defs/creature/creature_appearance.cpp).
    void select_appearance(int32_t race, int32_t caste, std::vector<int32_t> &out_body,
                           std::vector<int32_t> &out_parts, std::vector<int32_t> &out_colors, unit_genesst *genes,
                           int32_t age_days, const forced_appearancest *forced) const;

    // Words and picks for texts (defs/creature/creature_words.cpp).
    // `out_text` := the words for `count` newborns: the caste's or the
    // creature's own baby or child name ("a " and the singular for one),
    // unless `generic`, else "a girl", "a boy", "a child", "twins" ...
    // "quindecaplets" or "many babies".
    void get_birth_text(std::string &out_text, int32_t race, int32_t caste, int32_t count, bool generic) const;
    // Rewrites the tag word of `text` that starts at `position` (up to ":" or
    // "]"): NUMBERED_NAME and its closing bracket become the creature's name,
    // singular for a subject of count 1 and plural otherwise, after "zombie "
    // and "ghostly " as the subject's bits say; for an invalid race any word
    // and its bracket become "creature".
    void replace_numbered_name(int32_t race, std::string &text, size_t position,
                               const numbered_name_subjectst *subject) const;
    // The best-known ordinary creature whose size lies in the range, the
    // keepstead's own race first in keepstead play; -1 when none does.
    int16_t pick_creature_for_size(int32_t min_size, int32_t max_size) const;

    creature_handlerst(const creature_handlerst &) = delete;
    creature_handlerst &operator=(const creature_handlerst &) = delete;
};

// The race of the keepstead in play, asked of the keepstead area, which
// registers the answer at start-up; without it no race is favoured.
void set_keepstead_race_source(int16_t (*source)());

// The creature's token, ":" and the caste's token, as crash reports name a
// race; a part whose index is not valid (or a null handler) stays empty.
std::string race_caste_line(const creature_handlerst *creatures, int32_t race, int32_t caste);

// Whether the caste rests now: a season it sits out (or, late in a season,
// the next one), or, in adventure mode, an hour of the day it is not about at
// horizontal world position x.
bool caste_is_inactive_now(const caste_rawst &caste, int32_t x);

// The BIOME_ creature flag that says a creature lives in biome `biome` (0 to
// 50), or -1 for any other number.
int32_t biome_to_creature_flag(int32_t biome);
