// What a unit weighs: its living tissue layer by layer, from the body
// definition, its size, strength, stored fat and appearance, plus what it
// carries; cached until something that changes it marks it stale.

#include <algorithm>
#include <cstdint>

#include "core/shared_helpers.h"
#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace unit_weight_parts {

// A value of 0 in one of these four appearance modifiers drops the layer, but only the DENSE value
// scales its weight.
constexpr int16_t MODIFIER_HEIGHT = 0, MODIFIER_BROADNESS = 1, MODIFIER_LENGTH = 2, MODIFIER_DENSE = 10;
constexpr uint32_t PART_MISSING = 0x2;
constexpr int32_t LAYER_GONE = 0x1;

// The layer's density percentage from its appearance: 100 plain, that of its
// last DENSE modifier; -1 when a size or density modifier of 0 leaves the
// layer out.
int32_t layer_density_percent(const unitst &u, const caste_rawst &caste, const caste_tissue_layerst &layer)
{
    int32_t percent = 100;
    // The walk runs from the last slot to the first and each DENSE value overwrites the one
    // before, so with two of them the one nearer the front of the list stands.
    for (size_t k = layer.modifier_slots.size(); k-- > 0;) {
        const int32_t slot = layer.modifier_slots[k];
        // A slot or index outside the caste's tables is passed over and leaves the percentage as
        // it was.
        if (slot < 0 || size_t(slot) >= caste.bp_mod_slot_modifier.size()) continue;
        const int32_t index = caste.bp_mod_slot_modifier[size_t(slot)];
        if (index < 0 || size_t(index) >= caste.bp_appearance_modifiers.size()) continue;
        const int16_t type = caste.bp_appearance_modifiers[size_t(index)]->type;
        const int32_t value = u.get_part_modifier_value(slot);
        const bool sizes = type == MODIFIER_HEIGHT || type == MODIFIER_BROADNESS || type == MODIFIER_LENGTH ||
                           type == MODIFIER_DENSE;
        if (sizes && value == 0) return -1;
        if (type == MODIFIER_DENSE) percent = value;
    }
    return percent;
}

// 10 x volume x density in millionths, kept exact in 64 bits.
void add_layer_weight(unitst &u, int64_t volume, int32_t density)
{
    if (volume <= 0 || density <= 0) return;
    // Volume 123 at density 1050 gives 1,291,500 millionths, added as 1 whole and a fraction of
    // 291,500.
    const int64_t millionths = volume * 10 * density;
    const int64_t whole = millionths / 1000000;
    add_weight_amount(u.weight, u.weight_fraction, int32_t(std::min<int64_t>(whole, INT32_MAX)),
                      int32_t(millionths % 1000000));
}

}  // namespace unit_weight_parts

void unitst::update_cached_weight()
{
    // Cleared before the definitions are looked up, so a unit without them ends with weight 0 and
    // the valid flag is not set here.
    weight = 0;
    weight_fraction = 0;
    const int32_t strength = std::max(0, effective_physical_attribute(PHYSICAL_ATTRIBUTE_STRENGTH));
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    const caste_rawst *caste_def = world.raws.creatures.get_caste(race, caste);
    if (!creature || !caste_def) return;
    // A unit with a body of its own is weighed by that; otherwise the caste's body serves.
    const caste_body_infost &body_def = body ? *body : caste_def->body_info;
    // Has to come before the loop, which takes each part's share from body_part_sizes.
    update_body_part_sizes();
    for (size_t p = body_def.body_parts.size(); p-- > 0;) {
        if (p < body_part_status.size() && (body_part_status[p] & unit_weight_parts::PART_MISSING)) continue;
        const caste_body_partst &part = *body_def.body_parts[p];
        const int64_t share = p < body_part_sizes.size() ? body_part_sizes[p] : part.relsize;
        // The part's cut of the unit's size: share 500 of a total of 5000 at size 70000 gives
        // 7000. The share is 64-bit, so the product is worked out in 64 bits too.
        int64_t g = body_def.total_relsize > 0 ? share * size / body_def.total_relsize : 0;
        // Integer division can round a small part down to 0, as with share 1 of 5000 at size 3000;
        // it then counts as 1 so that its layers can still weigh something.
        if (g <= 0 && share > 0 && size > 0) g = 1;
        for (size_t l = part.layers.size(); l-- > 0;) {
            const caste_tissue_layerst &layer = *part.layers[l];
            if (layer.tissue < 0 || size_t(layer.tissue) >= creature->tissue.size()) continue;
            const tissuest &tissue = *creature->tissue[size_t(layer.tissue)];
            if (tissue.mat_state == MATERIAL_STATE_GAS) continue;
            if (layer.global_index >= 0 && size_t(layer.global_index) < layer_status.size() &&
                (layer_status[size_t(layer.global_index)] & unit_weight_parts::LAYER_GONE))
                continue;
            const materialst *material = decode_material(world, tissue.mat_type, tissue.mat_index);
            if (!material) continue;
            const int32_t percent = unit_weight_parts::layer_density_percent(*this, *caste_def, layer);
            if (percent < 0) continue;
            const int64_t t = world.raws.creatures.get_layer_thickness(
                race, caste, layer.relative_thickness, strength, stored_fat,
                tissue.flags.is_set(TISSUE_FLAG_THICKENS_ON_STRENGTH),
                tissue.flags.is_set(TISSUE_FLAG_THICKENS_ON_ENERGY_STORAGE));
            // The layer's cut of the part by thickness: 20 of 100 in a part of 7000 gives 1400,
            // and a density percentage of 150 then makes it 2100.
            int64_t volume = part.thickness_total > 0 ? t * g / part.thickness_total : 0;
            if (volume <= 0 && t >= 1 && g >= 1) volume = 1;
            // Scaling follows the raise to 1, so a volume of 1 at 50 percent becomes 0 and adds
            // nothing.
            if (percent != 100) volume = volume * percent / 100;
            int32_t density = 0;
            switch (tissue.mat_state) {
            case MATERIAL_STATE_SOLID:
            case MATERIAL_STATE_POWDER:
            case MATERIAL_STATE_PASTE:
            case MATERIAL_STATE_PRESSED: density = material->solid_density; break;
            case MATERIAL_STATE_LIQUID: density = material->liquid_density; break;
            // Other states keep density 0, which add_layer_weight ignores.
            default: break;
            }
            unit_weight_parts::add_layer_weight(*this, volume, density);
        }
    }
    for (size_t i = inventory.size(); i-- > 0;) {
        itemst *item = inventory[i] ? inventory[i]->item : nullptr;
        if (!item) continue;
        if (auto *actual = dynamic_cast<item_actualst *>(item)) {
            // The item's cached weight is brought up to date before it is read, but only when its
            // valid flag is clear.
            if (!(actual->flags & ITEM_FLAG_WEIGHT_VALID)) actual->update_total_weight();
            add_weight_amount(weight, weight_fraction, actual->weight, actual->weight_fraction);
        } else {
            // Items of other types give a whole weight only, so the fraction added is 0.
            add_weight_amount(weight, weight_fraction, item->get_total_weight(), 0);
        }
    }
    // Set last, once both body and inventory are in the sum.
    flags3 |= UNIT_FLAGS3_WEIGHT_VALID;
}
