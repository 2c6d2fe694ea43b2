#pragma once
// Creature definitions: creature_rawst with its castes (caste_rawst), and the
// creature handler that owns them in definition order. Only the tokens, the
// lists, the materials and the appearance gene kinds are declared so far.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/flagarray.h"
#include "defs/material.h"

struct caste_rawst {
    std::string token; // "MALE", "FEMALE", "DEFAULT", ...
    // The temperatures the caste stands, set when the definitions are finished.
    uint16_t safe_low_temp = TEMPERATURE_NONE;
    uint16_t safe_high_temp = TEMPERATURE_NONE;
};

// What each appearance gene of a creature stands for.
enum appearance_gene_kind : int32_t {
    APPEARANCE_GENE_BODY_MODIFIER = 0,  // BODY_APPEARANCE_MODIFIER
    APPEARANCE_GENE_PART_MODIFIER = 1,  // BP_ or TISSUE_LAYER_APPEARANCE_MODIFIER
    APPEARANCE_GENE_COLOR_MODIFIER = 2, // TL_COLOR_MODIFIER
    APPEARANCE_GENE_STYLE_UNIT = 3,     // TISSUE_STYLE_UNIT
};

struct creature_rawst {
    std::string token;
    flagarrayst flags; // creature_raw_flag bits: 17 bytes

    // The three name forms of NAME: singular, plural and adjective.
    std::string name[3] = {"nothing", "nothing", "nothing"};
    int32_t min_depth = 0, max_depth = 0; // UNDERGROUND_DEPTH: cavern layers it lives in
    std::vector<caste_rawst *> caste; // owned, in creation order
    // Owned; material j is the material_reference (19 + j, creature index).
    std::vector<materialst *> material;

    // One entry per appearance gene in definition order; the position is the
    // gene index that every caste's copy of the modifier shares.
    int32_t appearance_gene_count = 0;
    std::vector<int32_t> appearance_gene_kinds;  // appearance_gene_kind values
    std::vector<int32_t> appearance_gene_values; // 0 when made

    creature_rawst();
    ~creature_rawst();
    creature_rawst(const creature_rawst &) = delete;
    creature_rawst &operator=(const creature_rawst &) = delete;
};

struct creature_handlerst {
    std::vector<creature_rawst *> creatures; // owned, in creation order
    // Race of each historical figure asked for so far (figure id -> race),
    // filled on demand by get_creature_material and not refreshed when a
    // figure's race changes later.
    mutable std::unordered_map<int32_t, int16_t> figure_race_cache;

    creature_handlerst() = default;
    ~creature_handlerst();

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

    creature_handlerst(const creature_handlerst &) = delete;
    creature_handlerst &operator=(const creature_handlerst &) = delete;
};

// The creature's token, ":" and the caste's token, as crash reports name a
// race; a part whose index is not valid (or a null handler) stays empty.
std::string race_caste_line(const creature_handlerst *creatures, int32_t race, int32_t caste);

// The BIOME_ creature flag that says a creature lives in biome `biome` (0 to
// 50), or -1 for any other number.
int32_t biome_to_creature_flag(int32_t biome);
