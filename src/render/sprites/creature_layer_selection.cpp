/*
 * Picks the creature layers drawn for one subject by walking a layer set in order and putting each
 * layer through a chain of tests, where the first failure rejects it. The facts about the subject
 * come from its virtual methods, so units and previews share one path that branches where their
 * rules differ. Each accepted layer is stored with a colour row and may widen the sprite
 * footprint. A worn item's colour depends on the match made while that same layer was tested, so
 * the tests must run before the colour lookup.
 */
#include "render/sprites/creature_layer_selection.h"

#include <algorithm>

#include "defs/converters/profession_converters.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/world_raws.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

constexpr int32_t PROFESSION_CHILD = 103;

// The list must be in ascending order, or the binary search can miss a value that is there.
bool sorted_contains(const std::vector<int32_t> &list, int32_t value)
{
    return std::binary_search(list.begin(), list.end(), value);
}

// The position of the subject's caste among the condition's pairs, or -1.
template <class C>
int32_t caste_position(const C &condition, int32_t caste)
{
    const auto at = std::find(condition.castes.begin(), condition.castes.end(), caste);
    return at == condition.castes.end() ? -1 : int32_t(at - condition.castes.begin());
}

// Tests only the entry for the subject's caste, so a condition that does not list the caste fails.
// A preview fails any demand for a missing or scarred part. For a ghost, group conditions skip the
// part-state checks but still test the modifiers.
bool body_part_passes(const layer_subjectst &subject, const layer_bp_conditionst &c, bool group)
{
    const int32_t at = caste_position(c, subject.caste);
    if (at < 0)
        return false;
    // body_parts runs parallel to castes and is read without a bounds check, so it needs at least
    // as many entries.
    const int16_t part = c.body_parts[size_t(at)];
    if (subject.preview) {
        if (c.flags & (LAYER_BP_MISSING | LAYER_BP_SCARRED))
            return false;
    } else if (!(group && subject.ghost())) {
        if ((c.flags & LAYER_BP_PRESENT) && subject.part_missing(part))
            return false;
        if ((c.flags & LAYER_BP_MISSING) && !subject.part_missing(part))
            return false;
        if ((c.flags & LAYER_BP_SCARRED) && !subject.part_scarred(part))
            return false;
    }
    return subject.part_modifiers_pass(c, part);
}

bool layer_passes(const layer_subjectst &s, const layer_setst &set, const creature_layerst &layer)
{
    if (layer.group >= 0)
        for (const layer_bp_conditionst *c : set.group_conditions)
            if (c->group == layer.group && !body_part_passes(s, *c, true))
                return false;
    if (!layer.castes.empty() && !sorted_contains(layer.castes, s.caste))
        return false;
    if ((layer.flags & LAYER_GHOST) && (s.preview || !s.ghost()))
        return false;
    for (const std::string &name : layer.syndrome_classes)
        if (s.preview || !s.has_syndrome_class(name))
            return false;
    // For a layer with worn items the draw is left to equipment_matches, where a unit seeds it
    // from the item instead of from itself.
    if (layer.worn_items.empty())
        for (size_t i = 0; i < layer.random_part_names.size(); ++i)
            if (!random_part_index_passes(s.preview ? 0 : s.random_seed(), layer.random_part_names[i],
                                          layer.random_part_indexes[i], uint32_t(layer.random_part_counts[i])))
                return false;
    if (layer.min_body_size != -1 && (s.preview || s.body_size() < layer.min_body_size))
        return false;
    const int32_t hauled = s.preview ? 0 : s.hauled_count();
    if (layer.min_haul_count != -1 && hauled < layer.min_haul_count)
        return false;
    if (layer.max_haul_count != -1 && hauled > layer.max_haul_count)
        return false;
    if ((layer.flags & LAYER_CHILD) && s.profession != PROFESSION_CHILD)
        return false;
    if ((layer.flags & LAYER_NOT_CHILD) && s.profession == PROFESSION_CHILD)
        return false;
    // A unit in dye display mode skips the profession test, because layer_item_condition_matches
    // then applies its dye rule instead.
    if (!layer.profession_categories.empty() && !(s.dye_display_mode && !s.preview)) {
        const int32_t category = layer_profession_category(s.profession);
        const bool listed = sorted_contains(layer.profession_categories, category) ||
                            (category == -1 && layer.profession_categories.front() == -1);
        if (!listed)
            return false;
    }
    for (const layer_item_conditionst *c : layer.shut_off_items)
        if (s.has_equipment() && s.equipment_matches(*c, layer))
            return false;
    if (!layer.worn_items.empty()) {
        if (!s.has_equipment())
            return false;
        bool any = false;
        for (const layer_item_conditionst *c : layer.worn_items)
            if (s.equipment_matches(*c, layer)) {
                any = true;
                break;
            }
        if (!any)
            return false;
    }
    for (const layer_bp_conditionst *c : layer.bp_conditions)
        if (!body_part_passes(s, *c, false))
            return false;
    for (const layer_tissue_conditionst *c : layer.tissue_conditions) {
        const int32_t at = caste_position(*c, s.caste);
        if (at < 0 || !s.tissue_passes(*c, size_t(at)))
            return false;
    }
    return true;
}

// The grid is 3 by 2, so a layer with a layer_kind claims the largest footprint outright.
// Otherwise the span counts, not the position: tiles in columns 1 and 2 of row 1 give 2 - 1 + 1 =
// 2 columns and 1 row.
void widen_footprint(const layer_subjectst &subject, const creature_layerst &layer, layer_selectionst &out)
{
    if (layer.layer_kind != -1) {
        out.columns = 3;
        out.rows = 2;
        return;
    }
    // A preview's footprint follows the layer's own tiles, a unit's the
    // tiles its tissue swaps give.
    creature_layerst shape;
    if (subject.preview)
        std::copy(&layer.tile[0][0], &layer.tile[0][0] + 6, &shape.tile[0][0]);
    else
        layer_effective_tiles(subject, layer, shape.tile);
    layer_tile_boundsst b;
    if (!layer_tile_bounds(shape, b))
        return;
    out.columns = std::max(out.columns, b.high_x - b.low_x + 1);
    out.rows = std::max(out.rows, b.high_y - b.low_y + 1);
}

} // namespace

void layer_effective_tiles(const layer_subjectst &subject, const creature_layerst &layer, int32_t (&grid)[3][2])
{
    std::copy(&layer.tile[0][0], &layer.tile[0][0] + 6, &grid[0][0]);
    for (const layer_tissue_conditionst *c : layer.tissue_conditions) {
        const int32_t at = caste_position(*c, subject.caste);
        if (at < 0)
            continue;
        // Each swap that is reached overwrites the whole grid, zeros included, so order decides:
        // with thresholds 50 then 100, a curliness of 120 ends on the second swap's tiles and 70
        // on the first's.
        for (const tissue_swapst *swap : c->swaps) {
            if (!swap || swap->kind != 0)
                continue;
            const int32_t curly = subject.tissue_curliness(*c, size_t(at));
            if (curly >= 0 && curly >= swap->threshold)
                std::copy(&swap->tile[0][0], &swap->tile[0][0] + 6, &grid[0][0]);
        }
    }
}

bool layer_tile_bounds(const creature_layerst &layer, layer_tile_boundsst &out)
{
    out = layer_tile_boundsst{};
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 2; ++y)
            if (layer.tile[x][y] != 0) {
                out.low_x = std::min(out.low_x, x);
                out.high_x = std::max(out.high_x, x);
                out.low_y = std::min(out.low_y, y);
                out.high_y = std::max(out.high_y, y);
            }
    return out.high_x >= 0;
}

int32_t layer_profession_category(int32_t profession)
{
    static constexpr int32_t KEPT[] = {0, 1, 5, 10, 16, 22, 25, 37, 41, 61, 74, 102, 103};
    const int32_t category = get_parent_profession(int16_t(profession));
    return std::find(std::begin(KEPT), std::end(KEPT), category) != std::end(KEPT) ? category : -1;
}

// For one seed, name and count exactly one index passes, so layers that differ only in index
// exclude each other. With count 3, remainders 0 to 2 map to indexes 1 to 3; a count of 0 acts as
// 1. A seed of 0 stays 0 through the multiplications, so the name has no effect on a preview's
// draw.
bool random_part_index_passes(uint64_t seed, const std::string &part_name, int32_t index, uint32_t count)
{
    uint64_t x = seed;
    for (char c : part_name)
        x *= uint64_t(int64_t(static_cast<signed char>(c)));
    const uint32_t high = uint32_t(splitmix64_next(x) >> 32);
    return int64_t(high % std::max(count, 1u)) + 1 == index;
}

bool layer_subjectst::part_modifiers_pass(const layer_bp_conditionst &c, int16_t) const
{
    // A preview's modifiers all sit at 100.
    if (c.modifier_types.empty())
        return true;
    return c.modifier_min[0] <= 100 && 100 <= c.modifier_max[0];
}

// Only the shaping demand is tested: the lowest bit of flags accepts an unshaped tissue, so a
// condition that lists shapings without it fails. Colours, length and density are not looked at.
bool layer_subjectst::tissue_passes(const layer_tissue_conditionst &c, size_t) const
{
    // A preview has no tissue style.
    if (!c.shapings.empty() || (c.flags & 1))
        return (c.flags & 1) != 0;
    return true;
}

void select_creature_layers(const layer_subjectst &subject, const layer_setst &set, layer_selectionst &out)
{
    out.layers.clear();
    out.columns = out.rows = 1;
    int32_t last_group = -1;
    for (const creature_layerst *layer : set.layers) {
        // Only the group of the last accepted layer is remembered, so a group's layers must stand
        // together: once a layer of group 7 is accepted after one of group 4, a later layer of
        // group 4 is tested again. Layers with group -1 are never skipped for their group.
        if ((last_group != -1 && last_group == layer->group) || (layer->flags & LAYER_NEVER_DRAWN))
            continue;
        if (!layer_passes(subject, set, *layer))
            continue;
        // The worn item's colour, else a colour the layer is named to.
        int32_t row = -1;
        // A layer that passed with worn items has just had a match, so the item the subject
        // remembers belongs to this layer.
        if ((layer->flags & LAYER_ITEM_PALETTE) && !layer->worn_items.empty())
            row = subject.equipment_palette();
        if (row < 0 && !layer->palette_name.empty())
            row = world.raws.descriptors.find_color(layer->palette_name);
        out.layers.push_back({layer, row});
        last_group = layer->group;
        widen_footprint(subject, *layer, out);
    }
}
