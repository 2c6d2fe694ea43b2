// Decay of a dead body. A unit and a corpse item keep the same body lists
// under different names and element types; the walk reads and writes them
// through one view of whichever it was given.

#include "units/syndromes/body_decay.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "units/combat/wound_record.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace body_decay_parts {

constexpr uint32_t PART_MISSING = 0x2;
constexpr int32_t LAYER_GONE = 0x1;
constexpr int16_t WOUND_EFFECT_NECROSIS = 8;
constexpr int64_t BRUISE_CAP = 1000000000;
// 2147483647 / 20 rounded up, for a draw from 0 to 2147483646.
constexpr uint32_t ONE_IN_TWENTY = 107374183;
constexpr uint32_t NECROSIS_STEP = 21691755;
// The corpse keeps the id of its decay wound among its body ids.
constexpr size_t CORPSE_DECAY_WOUND_SLOT = 8;
constexpr uint32_t UNIT_FLAGS2_BODY_VALUES_CURRENT = 1u << 21;

// When unit is set it is used and corpse is ignored; otherwise corpse must not be null. The view
// holds references and pointers into the body it was given, so it must not outlive the call.
struct body_viewst {
    const creature_rawst &creature;
    const caste_body_infost &body;
    unitst *unit;
    item_body_componentst *corpse;
    // Parts lost during this call only; parts that were missing beforehand are not entered.
    std::vector<int32_t> lost;  // sorted

    // A part beyond the end of the status list counts as present, which is why set_part_missing
    // lengthens the list before it writes.
    bool part_missing(size_t p) const
    {
        if (unit) return p < unit->body_part_status.size() && (unit->body_part_status[p] & PART_MISSING);
        return p < corpse->part_status.size() && (uint32_t(corpse->part_status[p]) & PART_MISSING);
    }
    void set_part_missing(size_t p)
    {
        if (unit) {
            if (p >= unit->body_part_status.size()) unit->body_part_status.resize(p + 1, 0);
            unit->body_part_status[p] |= PART_MISSING;
        } else {
            if (p >= corpse->part_status.size()) corpse->part_status.resize(p + 1, 0);
            corpse->part_status[p] |= int32_t(PART_MISSING);
        }
    }
    // These accessors pair the lists by role, since the corpse's field names differ from the
    // unit's. They return references, so the decay writes straight into the body.
    std::vector<int32_t> &layer_status() { return unit ? unit->layer_status : corpse->layer_status; }
    std::vector<int32_t> &bruises() { return unit ? unit->layer_effect_damage : corpse->body_vector_8; }
    std::vector<int32_t> &fluids() { return unit ? unit->layer_fluid_amounts : corpse->modifier_percent; }
    std::vector<unit_woundst *> &wounds() { return unit ? unit->wounds : corpse->wounds; }
    int32_t &decay_wound_id() { return unit ? unit->decay_wound_id : corpse->body_ids[CORPSE_DECAY_WOUND_SLOT]; }

    bool layer_gone(int32_t global) { return global >= 0 && size_t(global) < layer_status().size() &&
                                             (layer_status()[size_t(global)] & LAYER_GONE); }
    void mark_gone(const caste_tissue_layerst &layer)
    {
        const int32_t g = layer.global_index;
        // A layer without a global index has no place in the status list, so its loss cannot be
        // recorded.
        if (g < 0) return;
        std::vector<int32_t> &status = layer_status();
        if (size_t(g) >= status.size()) status.resize(size_t(g) + 1, 0);
        status[size_t(g)] |= LAYER_GONE;
        // The cached body values and the weight follow the lost layer.
        if (unit) {
            unit->flags2 &= ~UNIT_FLAGS2_BODY_VALUES_CURRENT;
            unit->flags3 &= ~UNIT_FLAGS3_WEIGHT_VALID;
        }
    }
    // A layer whose tissue or material cannot be found counts as one that does not rot.
    bool rots(const caste_tissue_layerst &layer) const
    {
        if (layer.tissue < 0 || size_t(layer.tissue) >= creature.tissue.size()) return false;
        const tissuest *tissue = creature.tissue[size_t(layer.tissue)];
        const materialst *material = tissue ? decode_material(world, tissue->mat_type, tissue->mat_index) : nullptr;
        return material && material->flags.is_set(MATERIAL_FLAG_ROTS);
    }
    // All decay of a body goes into one wound, found again by its stored id. If the id is -1 or
    // its wound is no longer listed, a new wound is made, and its id is stored through the
    // reference for the next call.
    unit_woundst &decay_wound()
    {
        int32_t &id = decay_wound_id();
        if (id != -1)
            for (unit_woundst *w : wounds())
                if (w && w->id == id) return *w;
        unit_woundst *fresh = unit ? unit->add_wound() : corpse->add_wound();
        id = fresh->id;
        return *fresh;
    }
    void add_necrosis(size_t p, size_t l, const caste_tissue_layerst &layer, int16_t percent)
    {
        auto *entry = new unit_wound_partst();
        entry->global_layer_id = layer.global_index;
        entry->body_part = int32_t(p);
        entry->layer = int32_t(l);
        entry->effect_kinds = {WOUND_EFFECT_NECROSIS};
        entry->effect_percents = {percent};
        entry->effect_max_percents = {percent};
        entry->contact_area = -1;
        entry->contact_percent = 100;
        entry->flags2 |= WOUND_PART2_WHOLE_SURFACE;
        // Copied out now because the entry may be deleted on the next step, while the bruise sum
        // still needs the value.
        const int16_t contact = entry->contact_percent;
        // An entry already there for the layer stays; the new one goes.
        if (!insert_wound_part(decay_wound(), entry)) delete entry;
        const int32_t g = layer.global_index;
        if (g < 0) return;
        std::vector<int32_t> &bruise = bruises();
        if (size_t(g) >= bruise.size()) bruise.resize(size_t(g) + 1, 0);
        // Grows at each call, even if the wound already had an entry for the layer. 40 percent
        // over a contact of 100 adds 4000. The sum is done in 64 bits and capped at a value that
        // fits the 32-bit list.
        const int64_t grown = int64_t(bruise[size_t(g)]) + int64_t(percent) * contact;
        bruise[size_t(g)] = int32_t(std::min(grown, BRUISE_CAP));
    }
    void lose_part(size_t p)
    {
        set_part_missing(p);
        // Inserted in order, because the pass over child parts in decay_dead_body uses a binary
        // search.
        lost.insert(std::upper_bound(lost.begin(), lost.end(), int32_t(p)), int32_t(p));
        for (const caste_tissue_layerst *layer : body.body_parts[p]->layers) mark_gone(*layer);
    }
    // A layer whose linked layer is gone goes with it.
    void follow_linked_layers(const caste_body_partst &part)
    {
        for (const caste_tissue_layerst *layer : part.layers)
            if (!layer_gone(layer->global_index) && layer->subordinate_global_index != -1 &&
                layer_gone(layer->subordinate_global_index))
                mark_gone(*layer);
    }
};

// A connecting layer of the part's own holds the parts beyond it.
bool holds(const caste_tissue_layerst &layer)
{
    return layer.flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS) && layer.subordinate_layer == -1;
}

// One round of decay for a recent death. A rotting layer either disappears or gains necrosis, and
// a part with no connecting layer left at the end of its round is lost.
void decay_fresh(body_viewst &v)
{
    const auto &parts = v.body.body_parts;
    for (size_t p = parts.size(); p-- > 0;) {
        if (v.part_missing(p)) continue;
        const caste_body_partst &part = *parts[p];
        bool held = false;
        for (size_t l = part.layers.size(); l-- > 0;) {
            const caste_tissue_layerst &layer = *part.layers[l];
            if (v.layer_gone(layer.global_index)) continue;
            if (v.rots(layer)) {
                const uint32_t r = mt_genrand() % 2147483647u;
                if (r < ONE_IN_TWENTY) {
                    v.mark_gone(layer);
                } else {
                    // The lowest draw that gets here, 107374183, gives 4 + 1 = 5 percent, and the
                    // highest, 2147483646, gives 98 + 1 = 99, so necrosis never reaches 100.
                    v.add_necrosis(p, l, layer, int16_t(r / NECROSIS_STEP + 1));
                    held |= holds(layer);
                }
            } else {
                // A layer that does not rot keeps holding the part however many rounds pass.
                held |= holds(layer);
            }
        }
        v.follow_linked_layers(part);
        if (!held) v.lose_part(p);
    }
}

// Strips the rotting layers in one go, with no random draws, leaving what does not rot and the few
// connecting layers still needed to carry other parts.
void decay_long_dead(body_viewst &v)
{
    const auto &parts = v.body.body_parts;
    // Goes from the last part to the first, so children are settled before their parent and a
    // child lost in this walk no longer counts as hanging from it.
    for (size_t p = parts.size(); p-- > 0;) {
        if (v.part_missing(p)) continue;
        const caste_body_partst &part = *parts[p];
        bool has_child = false;
        for (size_t c = 0; c < parts.size() && !has_child; ++c)
            has_child = c != p && parts[c]->parent == int16_t(p) && !v.part_missing(c);
        bool held = false;
        for (const caste_tissue_layerst *layer : part.layers) held |= !v.rots(*layer) && holds(*layer);
        for (size_t l = part.layers.size(); l-- > 0;) {
            const caste_tissue_layerst &layer = *part.layers[l];
            if (v.layer_gone(layer.global_index) || !v.rots(layer)) continue;
            // If nothing lasting holds the part but a child still hangs from it, the last rotting
            // connecting layer in the list is kept at 99 percent necrosis. Setting held makes the
            // remaining rotting layers go as usual.
            if (!held && has_child && holds(layer)) {
                v.add_necrosis(p, l, layer, 99);
                held = true;
            } else {
                v.mark_gone(layer);
            }
        }
        v.follow_linked_layers(part);
        // A part with neither a lasting connection nor a child to carry is lost whole, including
        // layers that do not rot.
        if (!held) v.lose_part(p);
    }
}

}  // namespace body_decay_parts

// Modes other than BODY_DECAY_LONG_DEAD are treated as fresh. Nothing is changed when the race is
// negative or unknown, or when there is neither a unit nor a corpse.
void decay_dead_body(int32_t mode, int32_t race, const caste_body_infost &body, unitst *unit,
                     item_body_componentst *corpse)
{
    using namespace body_decay_parts;
    if (race < 0 || (!unit && !corpse)) return;
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    if (!creature) return;
    body_viewst view{*creature, body, unit, unit ? nullptr : corpse, {}};
    if (mode == BODY_DECAY_LONG_DEAD) decay_long_dead(view);
    else decay_fresh(view);
    // Lost parts take what hangs from them; parents come before children.
    const auto &parts = body.body_parts;
    // One forward pass is enough, because lose_part adds to the list being searched: if part 2 is
    // lost, its child 5 follows, and then part 7 hanging from 5.
    for (size_t p = 0; p < parts.size(); ++p) {
        if (view.part_missing(p)) continue;
        const int16_t parent = parts[p]->parent;
        if (parent >= 0 && std::binary_search(view.lost.begin(), view.lost.end(), int32_t(parent))) view.lose_part(p);
    }
    // Every fluid layer is emptied, also those whose amount was never listed.
    std::vector<int32_t> &fluids = view.fluids();
    fluids.assign(std::max(fluids.size(), body.nonsolid_layers.size()), 0);
    // Clearing these flags marks the unit's stored body status and capabilities as out of date
    // after the losses above.
    if (unit) unit->flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT);
}
