#pragma once
// Creature definitions: creature_rawst with its castes (caste_rawst), and the
// creature handler that owns them in definition order. Only the tokens, the
// lists and the appearance gene kinds are declared so far.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct history_figurest;
struct materialst;

struct caste_rawst {
    std::string token; // "MALE", "FEMALE", "DEFAULT", ...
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
    std::vector<caste_rawst *> caste; // owned, in creation order
    // Owned; material i of the creature is the material reference (19 + i,
    // creature index).
    std::vector<materialst *> material;

    // One entry per appearance gene in definition order; the position is the
    // gene index that every caste's copy of the modifier shares.
    int32_t appearance_gene_count = 0;
    std::vector<int32_t> appearance_gene_kinds;  // appearance_gene_kind values
    std::vector<int32_t> appearance_gene_values; // 0 when made

    creature_rawst() = default;
    ~creature_rawst();
    creature_rawst(const creature_rawst &) = delete;
    creature_rawst &operator=(const creature_rawst &) = delete;
};

struct creature_handlerst {
    std::vector<creature_rawst *> creatures; // owned, in creation order
    // Race of each historical figure asked for so far (figure id -> race).
    std::unordered_map<int32_t, int16_t> figure_race_cache;

    creature_handlerst() = default;
    ~creature_handlerst();
    creature_handlerst(const creature_handlerst &) = delete;
    creature_handlerst &operator=(const creature_handlerst &) = delete;

    // The creature material that a material reference of types 19-418 names:
    // for 19-218 the index is the creature, for 219-418 a historical figure
    // whose race is looked up in `figures` (sorted by id) and then cached.
    // Null when the creature, the figure or the material number does not exist.
    materialst *get_creature_material(int16_t type, int32_t index,
                                      const std::vector<history_figurest *> &figures);
};
