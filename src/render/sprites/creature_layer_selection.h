#pragma once
// Which layers of a creature layer set apply to one subject, a unit in play or
// a preview of a caste without a unit, and how large a sprite they make. The
// subject is read through layer_subjectst; the preview rules (no ghost, no
// syndromes, nothing hauled, every part present, seed 0) are its defaults.

#include <cstdint>
#include <string>
#include <vector>

struct layer_setst;
struct creature_layerst;
struct layer_bp_conditionst;
struct layer_item_conditionst;
struct layer_tissue_conditionst;

// The profession categories a layer can name; every other category is -1.
int32_t layer_profession_category(int32_t profession);

// Whether the random-part entry (index, count) passes for the seed: the seed
// multiplied by each signed character of the name, one SplitMix64 step, and
// (high 32 bits mod count) + 1 compared with the index.
bool random_part_index_passes(uint64_t seed, const std::string &part_name, int32_t index, uint32_t count);

// The lowest and highest column and row of the layer's non-zero tiles; false
// for a layer without tiles.
struct layer_tile_boundsst {
    int32_t low_x = 3, high_x = -1, low_y = 2, high_y = -1;
};
bool layer_tile_bounds(const creature_layerst &layer, layer_tile_boundsst &out);

// How a preview's caste looks, chosen by its caller (the adventurer set-up,
// for one): the part appearance modifier values, one per position of the
// caste's part modifier list; the tissue style choices, one per tissue
// style index; the colour-modifier choices, one per colour modifier.
struct appearance_choicest {
    std::vector<int32_t> part_modifiers;
    std::vector<int16_t> tissue_styles;
    std::vector<int32_t> color_choices;
};

class layer_subjectst {
public:
    virtual ~layer_subjectst() = default;

    int32_t caste = 0;
    int32_t profession = 102;  // STANDARD
    bool preview = true;
    bool dye_display_mode = false;

    virtual bool ghost() const { return false; }
    virtual bool has_syndrome_class(const std::string &) const { return false; }
    virtual uint64_t random_seed() const { return 0; }
    // -1 when the subject has no body size (a preview).
    virtual int32_t body_size() const { return -1; }
    virtual int32_t hauled_count() const { return 0; }
    virtual bool part_missing(int16_t) const { return false; }
    virtual bool part_scarred(int16_t) const { return false; }
    // Whether the body part's appearance modifiers of each listed type lie
    // in the condition's first range; true when it lists none.
    virtual bool part_modifiers_pass(const layer_bp_conditionst &, int16_t) const;
    // The tissue test of the condition's entry at `position`.
    virtual bool tissue_passes(const layer_tissue_conditionst &, size_t position) const;
    // False when the subject has no equipment at all: a preview without items.
    virtual bool has_equipment() const { return false; }
    // Whether some piece of equipment matches the condition for the layer.
    virtual bool equipment_matches(const layer_item_conditionst &, const creature_layerst &) const { return false; }
    // The colour descriptor of the item that matched the layer's worn-item
    // conditions last; -1 none.
    virtual int32_t equipment_palette() const { return -1; }
    // The CURLY value of the tissue layer of the condition's entry at
    // `position`; -1 when the subject has no appearance values (a preview)
    // or the tissue has no such modifier.
    virtual int32_t tissue_curliness(const layer_tissue_conditionst &, size_t) const { return -1; }
};

// The layer's tile grid for the subject, [column][row]: its own tiles, or
// the tiles of the last of its tissue swaps whose curliness threshold the
// subject reaches.
void layer_effective_tiles(const layer_subjectst &subject, const creature_layerst &layer, int32_t (&grid)[3][2]);

struct selected_layerst {
    const creature_layerst *layer = nullptr;
    // The colour descriptor whose shades recolour the layer; -1: the layer's
    // own palette rows apply.
    int32_t palette_row = -1;
};

struct layer_selectionst {
    std::vector<selected_layerst> layers;
    int32_t columns = 1, rows = 1;
};

// The layers of the set that pass for the subject, in order: within one layer
// group only the first passing layer is taken.
void select_creature_layers(const layer_subjectst &subject, const layer_setst &set, layer_selectionst &out);
