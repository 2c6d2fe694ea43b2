#pragma once
// Composing a creature's layered picture: the layers a subject selects are
// painted, recoloured, into the six 32 x 32 tiles of a sprite (reused from
// the last composition) or into one portrait over its background and under
// its frame. A unit keeps its own tiles, joined image and portrait; a caste
// preview keeps its tiles in the graphics record per profession and caste.

#include <cstdint>
#include <vector>

#include "render/sprites/creature_layer_selection.h"

struct caste_rawst;
struct creature_graphicsst;
struct creature_rawst;
struct itemst;
struct layer_setst;
struct unitst;

// A caste's picture without a unit, optionally equipped with items: a layer
// whose worn-item condition names the caste shows when one of the items
// passes it. With an appearance (and its caste) the body-part, tissue and
// curliness tests read the chosen values at the age of 15 years; without,
// every value is 100 and no tissue has a style.
class layer_preview_subjectst : public layer_subjectst {
public:
    const std::vector<const itemst *> *items = nullptr;
    const appearance_choicest *appearance = nullptr;
    const caste_rawst *caste_raw = nullptr;
    bool has_equipment() const override { return items != nullptr; }
    bool equipment_matches(const layer_item_conditionst &c, const creature_layerst &layer) const override;
    bool part_modifiers_pass(const layer_bp_conditionst &c, int16_t part) const override;
    bool tissue_passes(const layer_tissue_conditionst &c, size_t position) const override;
    int32_t tissue_curliness(const layer_tissue_conditionst &c, size_t position) const override;
};

// Paints the subject's portrait into `portrait` (a new texture when it is 0):
// the background (the highlighted one when `selected`), the first cell of each
// layer the subject selects from the set, and over them the frame, that of a
// deity by its `spheres` when given, else frame kind 0 chosen, 1 hero, other
// default.
void compose_subject_portrait(const layer_subjectst &subject, const layer_setst &set, int32_t &portrait,
                              bool selected, int32_t frame_kind, const std::vector<int16_t> *spheres);

// The unit's sprite (a set without the portrait bit: tiles, used flags and
// joined image of `unitst::layered_graphic`) or portrait, from the set.
void compose_unit_layered_graphic(unitst &unit, const layer_setst &set);

// A caste's picture without a unit. A sprite set fills the profession's
// preview tiles of `graphics` for the caste (the vectors sized to the caste
// count on first use); a portrait set paints into `*portrait` (made when 0)
// and does nothing without it. `appearance` is how the caste looks (null:
// its defaults); `items` stand for the equipment (null: none); frame kind 0
// chosen, 1 hero, other default; `spheres` those of a deity.
void compose_layered_preview(const creature_rawst &creature, int32_t profession, int32_t caste,
                             creature_graphicsst &graphics, const layer_setst &set, int32_t *portrait,
                             const appearance_choicest *appearance, const std::vector<const itemst *> *items,
                             bool selected, int32_t frame_kind, const std::vector<int16_t> *spheres);

// The frame slot a deity with these spheres is drawn in: the bad frame for
// any sphere of strife, else the good one for any of kindness, else the
// plain deity frame, each only when defined; else the frame kind's own.
int32_t deity_portrait_frame(const std::vector<int16_t> &spheres, int32_t frame_kind);
