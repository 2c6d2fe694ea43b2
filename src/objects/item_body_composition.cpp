// What the remains of a creature still hold: the materials left in their
// body parts and tissue layers and how much of each, the material the
// remains count as, whether only a skull is left, whether anything still
// rots, what they weigh, whether they may be butchered, and taking material
// out of them for processing. Every computation walks the caste's body, last
// part first and within a part last layer first, skipping what is gone.

#include <algorithm>

#include "core/game_mode.h"
#include "core/shared_helpers.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_access.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Status bits of the remains: this one is tested in part_status by part index, LAYER_GONE in
// layer_status by the layer's global index.
constexpr uint32_t PART_GONE = 1u << 1;
constexpr int32_t LAYER_GONE = 1 << 0;
// A layer this small (in units of the layer volume) on a part this small is
// too little to take unless it connects or the part is a vermin's.
constexpr int64_t SMALL_VOLUME = 25;
// Layer volume that makes one unit of material: a volume of 10000 gives 4. Composition and
// extraction must divide by the same number, or the amounts shown would differ from those that can
// be taken.
constexpr int64_t AMOUNT_UNIT = 2500;
// The appearance modifier kinds that remove a layer at 0 and the one that
// sets its thickness.
constexpr int16_t MODIFIER_THICKNESS = 10;

// One material category: the mask bit that selects it for extraction, the
// composition flag and the amount entry it fills.
struct categoryst {
    // The three numbers count separately and must not be swapped: bone is bit 5 in an extraction
    // mask, bit 4 in corpse_flags and entry 3 in material_amount.
    uint32_t mask_bit;
    uint32_t corpse_bit;
    int32_t amount_index;
};

constexpr categoryst CAT_PLANT{1u << 0, 1u << 1, 0};
constexpr categoryst CAT_SILK{1u << 3, 1u << 2, 1};
constexpr categoryst CAT_LEATHER{1u << 4, 1u << 3, 2};
constexpr categoryst CAT_BONE{1u << 5, 1u << 4, 3};
constexpr categoryst CAT_SHELL{1u << 6, 1u << 5, 4};
constexpr categoryst CAT_SOAP{1u << 8, 1u << 7, 6};
constexpr categoryst CAT_TOOTH{1u << 9, 1u << 8, 7};
constexpr categoryst CAT_HORN{1u << 10, 1u << 9, 8};
constexpr categoryst CAT_PEARL{1u << 11, 1u << 10, 9};
constexpr categoryst CAT_YARN{1u << 12, 1u << 15, 11};
constexpr categoryst CAT_STRANDS{1u << 13, 1u << 14, 10};
// Wood can be selected for extraction but has no composition flag or amount entry, which is why it
// is not a categoryst and layer_selected tests it apart.
constexpr uint32_t MASK_WOOD = 1u << 7;

// The layer of a body being walked, with its tissue and material decoded.
struct layer_viewst {
    int32_t part = -1, layer = -1;
    const caste_body_partst *body_part = nullptr;
    const caste_tissue_layerst *tissue_layer = nullptr;
    const tissuest *tissue = nullptr;
    const materialst *material = nullptr;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    // The share of the body's base size that falls to the part, the same for all its layers.
    int64_t part_volume = 0;  // D
    int64_t thickness = 0;    // u
    int64_t volume = 0;       // E, with the non-solid modifier applied
};

// The material categories a layer belongs to, in the order they are counted.
template <class Fn>
void for_each_category(const layer_viewst &v, Fn &&fn)
{
    // The tests are independent, so a layer can fall into several categories. Its amount is then
    // added to each of them, and the entries of material_amount may sum to more than the body
    // holds.
    const flagarrayst &f = v.material->flags;
    if (f.is_set(MATERIAL_FLAG_SOAP)) fn(CAT_SOAP);
    if (f.is_set(MATERIAL_FLAG_SILK)) fn(CAT_SILK);
    if (f.is_set(MATERIAL_FLAG_YARN)) fn(CAT_YARN);
    if (f.is_set(MATERIAL_FLAG_LEATHER)) fn(CAT_LEATHER);
    if (f.is_set(MATERIAL_FLAG_BONE)) fn(CAT_BONE);
    if (f.is_set(MATERIAL_FLAG_SHELL)) fn(CAT_SHELL);
    if (f.is_set(MATERIAL_FLAG_TOOTH)) fn(CAT_TOOTH);
    if (f.is_set(MATERIAL_FLAG_HORN)) fn(CAT_HORN);
    if (f.is_set(MATERIAL_FLAG_PEARL)) fn(CAT_PEARL);
    // The plant category goes by the range of material types and strands by the tissue's shape;
    // the others go by material flags.
    if (v.mat_type >= 419 && v.mat_type <= 618) fn(CAT_PLANT);
    if (v.tissue->shape == TISSUE_SHAPE_STRANDS) fn(CAT_STRANDS);
}

bool layer_selected(const layer_viewst &v, uint32_t mask)
{
    // One matching category is enough. A mask of 0 selects nothing.
    bool selected = false;
    for_each_category(v, [&](const categoryst &c) { selected |= (mask & c.mask_bit) != 0; });
    if ((mask & MASK_WOOD) && v.material->flags.is_set(MATERIAL_FLAG_WOOD)) selected = true;
    return selected;
}

// A view over one body, kept by reference. The status lists are read live, so marks that
// extract_material makes during its walk are seen by part_gone and layer_gone at once.
struct body_walkst {
    const item_body_componentst &body;
    const creature_rawst *creature = nullptr;
    const caste_rawst *caste = nullptr;

    explicit body_walkst(const item_body_componentst &b) : body(b)
    {
        creature = world.raws.creatures.get_creature(b.race);
        caste = world.raws.creatures.get_caste(b.race, b.caste);
        // A caste without its creature is dropped, so valid() vouches for both pointers. info()
        // and view() dereference them and may be called only after valid() returned true.
        if (!creature) caste = nullptr;
    }
    bool valid() const { return caste != nullptr; }
    const caste_body_infost &info() const { return caste->body_info; }

    bool part_gone(int32_t part) const
    {
        // A part beyond the end of the status list counts as still there, so a short or empty list
        // means an intact body.
        return (size_t)part < body.part_status.size() && (body.part_status[(size_t)part] & PART_GONE);
    }
    bool layer_gone(int32_t global_layer) const
    {
        // A layer without a global index (negative) has no status entry and counts as present.
        return global_layer >= 0 && (size_t)global_layer < body.layer_status.size() &&
               (body.layer_status[(size_t)global_layer] & LAYER_GONE);
    }

    // Example: a base size of 60000, a part relsize of 500 and a total of 6000 give 60000 * 500 /
    // 6000 = 5000. A share that rounds down to 0 is raised to 1 so that tiny parts keep some
    // volume; a part without a recorded size stays at 0.
    int64_t part_volume(int32_t part) const
    {
        const int64_t base = body.size_info[1];
        const int64_t relsize = (size_t)part < body.part_size.size() ? body.part_size[(size_t)part] : 0;
        const int64_t total = info().total_relsize;
        int64_t d = total > 0 ? base * relsize / total : 0;
        if (d <= 0 && base > 0 && relsize > 0) d = 1;
        return d;
    }

    // Fills the view of a layer; false when its tissue or material is not
    // valid. `nonsolid` applies the non-solid layer's modifier to E.
    bool view(int32_t part, int32_t layer, layer_viewst &v, bool nonsolid) const
    {
        const caste_body_partst &bp = *info().body_parts[(size_t)part];
        const caste_tissue_layerst &tl = *bp.layers[(size_t)layer];
        // The tissue index is checked before use because the layer refers to its tissue by number
        // in the creature's list.
        if (tl.tissue < 0 || (size_t)tl.tissue >= creature->tissue.size()) return false;
        const tissuest &t = *creature->tissue[(size_t)tl.tissue];
        const materialst *m = decode_material(world, t.mat_type, t.mat_index);
        if (!m) return false;
        v.part = part;
        v.layer = layer;
        v.body_part = &bp;
        v.tissue_layer = &tl;
        v.tissue = &t;
        v.material = m;
        v.mat_type = t.mat_type;
        v.mat_index = t.mat_index;
        v.part_volume = part_volume(part);
        // Attribute 0 less its loss, held at 0 or above, feeds the layers that thicken with
        // strength; stored energy feeds those that thicken with it.
        const int32_t strength = std::max(0, body.attribute_value[0] - body.attribute_loss[0]);
        v.thickness = world.raws.creatures.get_layer_thickness(
            body.race, body.caste, tl.relative_thickness, strength, body.stored_energy,
            t.flags.is_set(TISSUE_FLAG_THICKENS_ON_STRENGTH), t.flags.is_set(TISSUE_FLAG_THICKENS_ON_ENERGY_STORAGE));
        // The layer gets its share of the part by thickness: with a part volume of 5000, a
        // thickness of 2 and a sum of 10, the volume is 2 * 5000 / 10 = 1000.
        const int64_t summed = part_thickness(bp);
        v.volume = summed > 0 ? v.thickness * v.part_volume / summed : 0;
        if (nonsolid && t.mat_state != MATERIAL_STATE_SOLID && tl.nonsolid_slot != -1) {
            const size_t slot = (size_t)tl.nonsolid_slot;
            // The modifier is a percentage, so 1000 at 50 becomes 500. A slot beyond the list
            // leaves the volume unscaled.
            if (slot < body.modifier_percent.size()) v.volume = v.volume * body.modifier_percent[slot] / 100;
        }
        return true;
    }

    static int64_t part_thickness(const caste_body_partst &bp)
    {
        // The stored total is preferred; the sum over the layers is the fallback when it is not
        // positive, with negative thicknesses counted as 0.
        if (bp.thickness_total > 0) return bp.thickness_total;
        int64_t sum = 0;
        for (const caste_tissue_layerst *tl : bp.layers) sum += std::max(0, tl->relative_thickness);
        return sum;
    }

    // Too small to count or take: not a vermin's part, E at most 25 and the
    // part small or the layer not connecting.
    static bool too_small(const layer_viewst &v)
    {
        if (v.body_part->flags.is_set(BODY_PART_FLAG_VERMIN_BUTCHER_ITEM)) return false;
        // The limit is inclusive. A layer of volume 25 on a part of 5000 is kept if it connects
        // and is too small if it does not; a layer of 26 is large enough on any part.
        if (v.volume > SMALL_VOLUME) return false;
        return v.part_volume <= SMALL_VOLUME || !v.tissue_layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS);
    }

    // What processing already took out of the layer.
    int64_t amount_taken(int32_t global_layer) const
    {
        // Partial extractions leave one wound entry per take, so the entries for the layer have to
        // be summed over all wounds.
        int64_t taken = 0;
        for (const unit_woundst *w : body.wounds)
            for (const unit_wound_partst *p : w->parts)
                if (p->global_layer_id == global_layer && p->amount_taken > 0) taken += p->amount_taken;
        return taken;
    }
};

// A layer that the body's special wound marks as no longer rotting.
bool layer_kept_from_rot(const unit_woundst *special, int32_t global_layer)
{
    // Without a special wound nothing is kept from rotting. With one, a single entry for this
    // layer must meet all the conditions at once.
    if (!special) return false;
    for (const unit_wound_partst *p : special->parts)
        if (p->global_layer_id == global_layer && !p->effect_kinds.empty() && p->effect_kinds[0] == 8 &&
            !p->effect_percents.empty() && p->effect_percents[0] == 99 && p->contact_percent == 100 &&
            (p->flags2 & (1u << 1)))
            return true;
    return false;
}

bool civ_accepts_eating_sapients()
{
    const historical_entityst *civ = get_entity_by_id(world.entities, plotinfo.civ_id);
    // Without a civilisation or its raws there is no ethic to read, and the answer is no.
    if (!civ || !civ->entity_raw) return false;
    const int16_t response = civ->entity_raw->base_ethic[ETHIC_EAT_SAPIENT_OTHER];
    return response == ETHIC_RESPONSE_ACCEPTABLE || response == ETHIC_RESPONSE_PERSONAL_MATTER ||
           response == ETHIC_RESPONSE_REQUIRED;
}

bool caste_flag(int16_t race, int16_t caste, int32_t flag)
{
    return world.raws.creatures.caste_has_flag(race, caste, flag);
}

}  // namespace

// Takes a snapshot of the unit, so later changes to the unit's body do not reach the remains
// through these lists. With recompute false the composition is not refreshed, and flags and
// amounts stay as they were until update_composition runs.
void item_body_componentst::copy_from_unit(const unitst &unit, bool recompute)
{
    race = (int16_t)unit.race;
    caste = unit.caste;
    normal_race = (int16_t)unit.race;
    normal_caste = unit.caste;
    sex = unit.sex;
    hist_figure_id = unit.hist_figure_id;
    orig_hist_figure_id = unit.hist_figure_id;
    unit_id = unit.id;
    next_wound_id = unit.next_wound_id;
    part_status.assign(unit.body_part_status.begin(), unit.body_part_status.end());
    modifier_percent = unit.layer_fluid_amounts;  // by fluid slot, as the composition reads it
    layer_status = unit.layer_status;
    appearance_values = unit.body_modifiers;
    // The looks go with the body, so that a unit raised from it looks as the
    // creature did (the style lengths grow back from nothing).
    body_vector_10 = unit.part_modifiers;
    body_vector_12 = unit.appearance_colors;
    body_vector_13 = unit.tissue_styles.kinds;
    body_vector_14 = unit.tissue_styles.civs;
    body_vector_15 = unit.tissue_styles.preference_ids;
    body_vector_16 = unit.tissue_styles.slot_ids;
    stored_energy = unit.stored_fat;
    for (int32_t i = 0; i < 6; ++i) {
        attribute_value[i] = unit.physical_attrs[i].value;
        attribute_loss[i] = unit.physical_attrs[i].rust;
    }
    size_info[0] = unit.size;
    size_info[1] = unit.size_base;
    const caste_rawst *own = world.raws.creatures.get_caste(unit.race, unit.caste);
    // Sizes are rebuilt from the caste in part order, because part_volume looks them up by part
    // index. With an unknown caste the list stays empty.
    part_size.clear();
    if (own)
        for (const caste_body_partst *part : own->body_info.body_parts) part_size.push_back(part->relsize);
    // A body changed away from its caste's plan (or of no known caste) is
    // not one the caste's tables describe.
    custom_body = !own || (unit.body && unit.body != &own->body_info);
    if (recompute) update_composition();
}

// Recomputes flags, amounts and main materials from scratch, so it can be repeated after any
// change to the body. It may also clear the item's rotten flag. The returned value is the new
// corpse_flags.
uint32_t item_body_componentst::update_composition()
{
    corpse_flags &= CORPSE_PENDING_BODY_UPDATE;  // not a matter of what it holds
    std::fill(std::begin(material_amount), std::end(material_amount), 0);
    main_mat_type = bone_mat_type = -1;
    main_mat_index = bone_mat_index = -1;
    const body_walkst walk(*this);
    // A body that the caste's tables do not describe ends with no materials and no flags but the
    // pending one.
    if (custom_body || !walk.valid()) return corpse_flags;

    // Entry 8 of body_ids holds the id of the wound that can keep layers from rotting, -1 for
    // none.
    const unit_woundst *special = nullptr;
    if (body_ids[8] != -1)
        for (const unit_woundst *w : wounds)
            if (w->id == body_ids[8]) special = w;

    int32_t present = 0, skull_parts = 0;
    bool first_seen = false, mixed = false, counted = false;
    int16_t first_type = -1;
    int32_t first_index = -1;
    // Starting below 0 lets a layer of volume 0 still become the main material. The comparisons
    // are strict, so on a tie the layer visited first wins, which is the later one in body order.
    int64_t largest = -1, largest_lasting = -1;
    const auto &parts = walk.info().body_parts;
    for (int32_t p = (int32_t)parts.size(); p-- > 0;) {
        if (walk.part_gone(p)) continue;
        const caste_body_partst &bp = *parts[(size_t)p];
        // Counted before the layers are looked at, so even a part without usable layers keeps the
        // remains from being just a skull.
        ++present;
        const bool totemable = bp.flags.is_set(BODY_PART_FLAG_TOTEMABLE);
        if (totemable) ++skull_parts;
        for (int32_t l = (int32_t)bp.layers.size(); l-- > 0;) {
            const int32_t global = bp.layers[(size_t)l]->global_index;
            if (walk.layer_gone(global)) continue;
            layer_viewst v;
            if (!walk.view(p, l, v, true)) continue;
            if (v.tissue_layer->vascular > 0 && !v.tissue->flags.is_set(TISSUE_FLAG_STRUCTURAL))
                corpse_flags |= CORPSE_VASCULAR_LEFT;
            if (!first_seen) {
                first_seen = true;
                first_type = v.mat_type;
                first_index = v.mat_index;
            } else if (v.mat_type != first_type || v.mat_index != first_index) {
                mixed = true;
            }
            const bool rots = v.material->flags.is_set(MATERIAL_FLAG_ROTS);
            // The main materials are chosen before the size and skull tests below, so a lone skull
            // or a body of tiny layers still has a material to count as.
            if (v.volume > largest) {
                largest = v.volume;
                main_mat_type = v.mat_type;
                main_mat_index = v.mat_index;
            }
            // The second choice looks only at materials that do not rot.
            if (!rots && v.volume > largest_lasting) {
                largest_lasting = v.volume;
                bone_mat_type = v.mat_type;
                bone_mat_index = v.mat_index;
            }
            // Layers of skull parts and layers too small to take add no amounts, in step with
            // extract_material, which does not take them either.
            if (body_walkst::too_small(v) || totemable) continue;
            if (rots && !layer_kept_from_rot(special, global)) {
                corpse_flags |= CORPSE_ROTTING_LEFT;
                // On remains that are already rotten, a rotting layer sets the flag but yields
                // nothing; its material no longer counts toward the amounts.
                if (flags & ITEM_FLAG_ROTTEN) continue;
            }
            const int64_t taken = walk.amount_taken(global);
            // A present layer is worth at least 1 before earlier takes come off: volume 6000 gives
            // 2, and with 1 taken 1 remains; volume 600 gives 1. The second clamp keeps the amount
            // from going negative.
            int64_t amount = std::max<int64_t>(1, v.volume / AMOUNT_UNIT);
            amount = std::max<int64_t>(0, amount - taken);
            for_each_category(v, [&](const categoryst &c) {
                material_amount[c.amount_index] += (int32_t)amount;
                corpse_flags |= c.corpse_bit;
            });
            counted = true;
        }
    }
    // Done after the walk because the loop reads the rotten flag. Once no rotting layer is left,
    // the remains stop being rotten.
    if (!(corpse_flags & CORPSE_ROTTING_LEFT)) flags &= ~ITEM_FLAG_ROTTEN;
    if (present == 1 && skull_parts == 1) corpse_flags |= CORPSE_SKULL;
    // is_butcherable asks for this flag, so a body of one single material, or one with no
    // countable layer, cannot be butchered.
    if (mixed && counted) corpse_flags |= CORPSE_MIXED;
    return corpse_flags;
}

// Sums the layers that are left, volume by density. A custom body returns before the weight is
// cleared and keeps the one it had; an unknown race or caste ends with weight 0.
void item_body_componentst::calc_own_weight()
{
    if (custom_body) return;
    weight = weight_fraction = 0;
    const body_walkst walk(*this);
    if (!walk.valid()) return;
    const auto &parts = walk.info().body_parts;
    for (int32_t p = (int32_t)parts.size(); p-- > 0;) {
        if (walk.part_gone(p)) continue;
        const caste_body_partst &bp = *parts[(size_t)p];
        for (int32_t l = (int32_t)bp.layers.size(); l-- > 0;) {
            const caste_tissue_layerst &tl = *bp.layers[(size_t)l];
            if (walk.layer_gone(tl.global_index)) continue;
            layer_viewst v;
            // The non-solid modifier is left out here: fluid layers weigh as if full.
            if (!walk.view(p, l, v, false)) continue;
            if (v.tissue->mat_state == MATERIAL_STATE_GAS) continue;
            int64_t percent = 100;
            bool absent = false;
            // A value of 0 for kinds 0 to 2 or for thickness means the layer is not there; a
            // non-zero thickness value is a percentage. Values missing from the list read as 0,
            // and a slot unknown to the caste has kind -1 and no effect.
            for (int32_t number : tl.modifier_slots) {
                const int32_t value =
                    (size_t)number < appearance_values.size() ? appearance_values[(size_t)number] : 0;
                int16_t kind = -1;
                if (number >= 0 && (size_t)number < walk.caste->bp_appearance_modifiers.size())
                    kind = walk.caste->bp_appearance_modifiers[(size_t)number]->type;
                if (value == 0 && (kind == 0 || kind == 1 || kind == 2 || kind == MODIFIER_THICKNESS)) absent = true;
                else if (value != 0 && kind == MODIFIER_THICKNESS) percent = value;
            }
            if (absent) continue;
            const int64_t summed = body_walkst::part_thickness(bp);
            // Worked out again from thickness so that a real layer whose share rounds to 0 gets
            // volume 1. The percentage comes afterwards and can bring it back to 0: 1 * 50 / 100 =
            // 0, and the layer is then skipped.
            int64_t volume = summed > 0 ? v.part_volume * v.thickness / summed : 0;
            if (volume < 1 && v.part_volume >= 1 && v.thickness >= 1) volume = 1;
            if (percent != 100) volume = volume * percent / 100;
            int32_t density = MATERIAL_VALUE_NONE;
            switch (v.tissue->mat_state) {
            case MATERIAL_STATE_SOLID:
            case MATERIAL_STATE_POWDER:
            case MATERIAL_STATE_PASTE:
            case MATERIAL_STATE_PRESSED: density = v.material->solid_density; break;
            case MATERIAL_STATE_LIQUID: density = v.material->liquid_density; break;
            default: break;
            }
            if (volume <= 0 || density <= 0) continue;
            weight_pairst layer_weight;
            // The volume is clamped before it is narrowed, since a plain cast of a larger value
            // would give a wrong number.
            make_weight_pair(layer_weight, (int32_t)std::min<int64_t>(volume, INT32_MAX), density);
            add_weight_amount(weight, weight_fraction, layer_weight.whole, layer_weight.millionths);
        }
    }
}

// Takes up to `wanted` units from the layers the mask selects and reports the units taken in
// amount_out. The result is true when nothing usable is left, which includes bodies it cannot
// walk, and false when remains stay behind with their composition refreshed.
bool item_body_componentst::extract_material(jobst *job, buildingst *building, int32_t wanted, bool create_goods,
                                             int32_t &amount_out, uint32_t mask)
{
    amount_out = 0;
    const body_walkst walk(*this);
    if (custom_body || !walk.valid()) return true;
    bool used_up = true;
    const auto &parts = walk.info().body_parts;
    // part_gone treats missing entries as present, but the marks below write by part index and
    // need the full length.
    if (part_status.size() < parts.size()) part_status.resize(parts.size(), 0);
    for (int32_t p = (int32_t)parts.size(); p-- > 0;) {
        if (walk.part_gone(p)) continue;
        const caste_body_partst &bp = *parts[(size_t)p];
        // Skull parts are not taken and do not count as something left, so remains that consist of
        // just a skull report as used up.
        if (bp.flags.is_set(BODY_PART_FLAG_TOTEMABLE)) continue;
        if (bp.layers.empty()) {
            part_status[(size_t)p] |= (int32_t)PART_GONE;
            continue;
        }
        bool part_keeps = false;
        for (int32_t l = (int32_t)bp.layers.size(); l-- > 0;) {
            const int32_t global = bp.layers[(size_t)l]->global_index;
            if (walk.layer_gone(global)) continue;
            layer_viewst v;
            if (!walk.view(p, l, v, true)) continue;
            // A layer too small to take keeps its part from being marked gone, but leaves used_up
            // alone: remains with nothing but such layers count as used up.
            if (body_walkst::too_small(v)) {
                part_keeps = true;
                continue;
            }
            // The same reckoning as in update_composition, without the lower clamp, which is why
            // the test below asks for more than 0.
            const int64_t available =
                std::max<int64_t>(1, v.volume / AMOUNT_UNIT) - walk.amount_taken(global);
            bool gone = false;
            // The walk goes on after `wanted` reaches 0, because the remaining layers still decide
            // whether the parts and the body are used up.
            if (layer_selected(v, mask) && wanted > 0 && available > 0) {
                const int32_t take = (int32_t)std::min<int64_t>(wanted, available);
                amount_out += take;
                // Taking the whole rest marks the layer as gone, and later walks skip it. The
                // status list is grown first when it is too short for the index.
                if (take == available) {
                    if (global >= 0) {
                        if (layer_status.size() <= (size_t)global) layer_status.resize((size_t)global + 1, 0);
                        layer_status[(size_t)global] |= LAYER_GONE;
                    }
                    gone = true;
                } else {
                    // A partial take is remembered as a wound entry that amount_taken finds later.
                    // From a layer of volume 10000, worth 4, a take of 3 leaves an entry of 3, and
                    // the next call finds 1 available.
                    unit_woundst *w = add_wound();
                    auto *entry = new unit_wound_partst();
                    entry->global_layer_id = global;
                    entry->body_part = p;
                    entry->layer = l;
                    entry->contact_area = 1;
                    entry->amount_taken = take;
                    w->parts.push_back(entry);
                }
                wanted -= take;
                // Goods need both a job and a building. One glob per layer is made from that
                // layer's material, with the taken units as its stack, and is put into the
                // building.
                if (create_goods && job && building) {
                    if (itemst *glob = item_handlerst_create_item(ITEM_TYPE_GLOB, -1, v.mat_type, v.mat_index, -1,
                                                                  false)) {
                        glob->set_stack_size(take);
                        glob->add_to_world_lists(true);
                        building->add_contained_item(glob);
                    }
                }
            }
            if (!gone) {
                used_up = false;
                part_keeps = true;
            }
        }
        // Reached with part_keeps unset when all layers are gone or cannot be decoded; the part
        // then goes too.
        if (!part_keeps) part_status[(size_t)p] |= (int32_t)PART_GONE;
    }
    // Used-up remains return without a refresh, so their flags and amounts are still those from
    // before the take.
    if (used_up) return true;
    update_composition();
    return false;
}

bool item_body_componentst::vanishes_when_rotting() const
{
    return caste_flag(race, caste, CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN) ||
           caste_flag(race, caste, CASTE_RAW_FLAG_NIGHT_CREATURE_NIGHTMARE);
}

// Cages and traps answer for what they hold, and one butcherable content is enough. With `strict`
// the keepstead's own dead and some vermin are refused; skip_ethics waives the question of eating
// intelligent creatures for corpses and pieces.
bool itemst::is_butcherable(bool strict, bool skip_ethics) const
{
    switch (get_type()) {
    case ITEM_TYPE_CAGE:
    case ITEM_TYPE_ANIMALTRAP:
        if (!(flags & ITEM_FLAG_HAS_CONTENTS)) return false;
        for (general_refst *ref : general_refs) {
            if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
            const itemst *content = ref->get_item();
            if (!content) continue;
            const int16_t t = content->get_type();
            if ((t == ITEM_TYPE_CORPSE || t == ITEM_TYPE_CORPSEPIECE || t == ITEM_TYPE_VERMIN) &&
                content->is_butcherable(strict, skip_ethics))
                return true;
        }
        return false;
    case ITEM_TYPE_CORPSE:
    case ITEM_TYPE_CORPSEPIECE: {
        const auto *body = dynamic_cast<const item_body_componentst *>(this);
        // Rests on the flags of the last update_composition, so a body changed without a refresh
        // is judged by its old state.
        if (!body || !(body->corpse_flags & CORPSE_MIXED)) return false;
        if (caste_flag(body->race, body->caste, CASTE_RAW_FLAG_NOT_BUTCHERABLE)) return false;
        // Outside keepstead mode neither the civilisation nor its ethics are considered.
        if (gamemode != GAMEMODE_KEEPSTEAD) return true;
        if (strict && body->unit_id != -1) {
            // A dead unit that can no longer be found does not block butchering.
            const unitst *dead = get_from_global_id_vector(body->unit_id, world.units_all);
            if (dead && dead->civ_id == plotinfo.civ_id) return false;
        }
        if (skip_ethics || !world.raws.creatures.get_caste(body->race, body->caste)) return true;
        if (caste_flag(body->race, body->caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return civ_accepts_eating_sapients();
        return true;
    }
    case ITEM_TYPE_VERMIN: {
        const int16_t race = get_race(), caste = get_caste();
        // For vermin both the ethics and the milkable test depend on `strict`; without it, or
        // outside keepstead mode, the caste's own flag alone decides.
        if (gamemode == GAMEMODE_KEEPSTEAD && strict) {
            if (caste_flag(race, caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS) && !civ_accepts_eating_sapients())
                return false;
            if (caste_flag(race, caste, CASTE_RAW_FLAG_MILKABLE)) return false;
        }
        return !caste_flag(race, caste, CASTE_RAW_FLAG_NOT_BUTCHERABLE);
    }
    default: return false;
    }
}
