#pragma once
// The layer selection's view of a unit in play: its caste and the profession
// it shows (that of the identity it acts under), ghost state, the classes of
// its syndromes, body size, hauled items, missing and scarred parts, the
// appearance values of its parts and tissues, and the items it wears, holds
// and hauls, matched against a layer's equipment conditions.

#include <cstdint>
#include <string>
#include <vector>

#include "render/sprites/creature_layer_selection.h"

struct caste_rawst;
struct itemst;
struct unitst;

class unit_layer_subjectst : public layer_subjectst {
public:
    explicit unit_layer_subjectst(const unitst &unit);

    bool ghost() const override;
    bool has_syndrome_class(const std::string &name) const override;
    uint64_t random_seed() const override;
    int32_t body_size() const override;
    int32_t hauled_count() const override;
    bool part_missing(int16_t part) const override;
    bool part_scarred(int16_t part) const override;
    bool part_modifiers_pass(const layer_bp_conditionst &c, int16_t part) const override;
    bool tissue_passes(const layer_tissue_conditionst &c, size_t position) const override;
    bool has_equipment() const override { return true; }
    bool equipment_matches(const layer_item_conditionst &c, const creature_layerst &layer) const override;
    int32_t equipment_palette() const override;
    int32_t tissue_curliness(const layer_tissue_conditionst &c, size_t position) const override;

    // The item whose condition last matched a worn-item list: the layer
    // takes its colour from it.
    mutable const itemst *matched_item = nullptr;

private:
    const unitst &unit;
    const caste_rawst *caste_raw = nullptr;
    const itemst *weapon = nullptr;
    int32_t age_days = 0;
    std::vector<std::string> syndrome_classes;
};

// The appearance of a caste's tissues, for a unit or a preview: the value of
// the last part appearance modifier of that type on the part's tissue layer
// (layer -1: the part itself; `values` per modifier position, 100 past its
// end), false when there is none; the colour a tissue layer shows at that
// age by the colour modifiers (`choices` per modifier, null: each one's
// first entry); the tissue style of a layer (-1 none); and the whole tissue
// test of a condition's entry at `at`.
bool caste_tissue_modifier(const caste_rawst &caste, const std::vector<int32_t> &values, int16_t part, int16_t layer,
                           int16_t type, int32_t &out);
int32_t caste_tissue_colour(const caste_rawst &caste, int16_t part, int16_t layer, int32_t age,
                            const std::vector<int32_t> *choices);
int32_t caste_tissue_style(const caste_rawst &caste, int16_t part, int16_t layer, const std::vector<int16_t> &styles);
bool caste_tissue_passes(const caste_rawst &caste, const layer_tissue_conditionst &c, size_t at,
                         const std::vector<int32_t> &values, int32_t age, const std::vector<int32_t> *choices,
                         int32_t style);

// Whether the item passes one equipment condition of the layer for a
// subject of that caste; `mode` and `body_part` are the inventory entry's
// (-1 for a preview's item, which sits on no part). The dye rule follows the
// dye display mode.
bool layer_item_condition_matches(const layer_item_conditionst &c, const creature_layerst &layer,
                                  const itemst &item, int32_t position_part, int16_t mode, int16_t body_part,
                                  bool is_weapon, bool unit_subject, bool dye_display_mode);

// The colour descriptor whose palette row colours a layer drawn from the
// item: the first thread or coloration dye that gives a colour, else the
// item's material colour; -1 none.
int32_t layer_palette_from_item(const itemst &item);

// The item's dye for the dye conditions: the last thread or coloration
// decoration that gives a colour (its own, else its dye material's); -1 for
// an undyed item.
int32_t layer_item_dye(const itemst &item);

// Whether dyed clothing shows in the current game mode's settings.
bool layer_dye_display_mode();
