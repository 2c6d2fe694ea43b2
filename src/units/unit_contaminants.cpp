// Materials reaching a unit's body: an entry per material and place that
// keeps the largest single amount, water washing what it meets onto the
// ground, and a splash of one material pushing smaller ones off.

#include "units/unit_contaminants.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/id_vector.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr uint32_t UNIT_FLAGS1_DISPLACES_CONTAMINANTS = 1u << 0;
constexpr uint32_t BODY_PART_GRIME_MASK = 0x38000;  // bits 15-17
constexpr int BODY_PART_GRIME_SHIFT = 15;

// Exposes the unit to each syndrome the material carries that its caste can
// catch by the route: injection for the blood (body part -1), contact for a
// part. The wound the material came through and the part go with the
// exposure.
void expose_to_carried_syndromes(unitst &u, const materialst *m, int16_t body_part, int32_t wound_id, int32_t amount)
{
    if (!m || m->syndrome.empty()) return;
    const caste_rawst *c = world.raws.creatures.get_caste(u.race, u.caste);
    if (!c) return;
    const bool injected = body_part == -1;
    const std::vector<int32_t> &reachable = injected ? c->syndromes_injected : c->syndromes_contact;
    for (const syndromest *syn : m->syndrome) {
        if (!syn || std::find(reachable.begin(), reachable.end(), syn->id) == reachable.end()) continue;
        u.add_syndrome(syn, wound_id, body_part, amount, false, std::nullopt, std::nullopt);
    }
}

}  // namespace

void unitst::add_body_contaminant(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature,
                                  int32_t amount, int16_t body_part, int16_t placement, int32_t wound_id)
{
    if (mat_type == -1 || amount < 1) return;
    int16_t x, y, z;
    get_unit_position(*this, x, y, z);
    const bool water_on_surface = mat_type == MATERIAL_TYPE_WATER && (placement & 1);
    body_contaminantst *entry = nullptr;
    bool washed_left = false;
    for (size_t i = body_contaminants.size(); i-- > 0;) {
        body_contaminantst *c = body_contaminants[i];
        if (c->body_part != body_part || c->placement != placement) continue;
        if (c->mat_type == mat_type && c->mat_index == mat_index) {
            entry = c;
            break;
        }
        bool remove = false;
        if (water_on_surface) {
            if (!(c->flags & 1) && x != -30000)
                if (map_blockst *b = world.get_map_block(x, y, z))
                    b->add_material_spatter(x & 15, y & 15, c->mat_type, c->mat_index, c->mat_state,
                                            std::min(c->amount, amount), false);
            c->amount -= amount;
            remove = c->amount <= 0;
            washed_left |= !remove;
        } else if (flags1 & UNIT_FLAGS1_DISPLACES_CONTAMINANTS) {
            if (c->amount > amount) return;
            remove = true;
        }
        if (remove) {
            delete c;
            body_contaminants.erase(body_contaminants.begin() + (std::ptrdiff_t)i);
        }
    }
    if (washed_left) return;
    if (!entry) {
        entry = new body_contaminantst();
        entry->mat_type = mat_type;
        entry->mat_index = mat_index;
        entry->body_part = body_part;
        entry->placement = placement;
        const materialst *m = decode_material(world, mat_type, mat_index);
        if (m && m->flags.is_set(MATERIAL_FLAG_EVAPORATES)) entry->flags |= 1;
        body_contaminants.push_back(entry);
    }
    entry->mat_state = mat_state;
    entry->temperature = temperature;
    if (water_on_surface && body_part >= 0 && (size_t)body_part < body_part_status.size()) {
        uint32_t &status = body_part_status[(size_t)body_part];
        if (((status & BODY_PART_GRIME_MASK) >> BODY_PART_GRIME_SHIFT) > 3)
            status = (status & ~BODY_PART_GRIME_MASK) | (3u << BODY_PART_GRIME_SHIFT);
    }
    // The entry keeps the largest single amount, so only an addition larger
    // than any before exposes the unit again.
    if (entry->amount < amount) {
        expose_to_carried_syndromes(*this, decode_material(world, mat_type, mat_index), body_part, wound_id, amount);
        entry->amount = amount;
    }
}

void unitst::douse_body(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature)
{
    for (uint32_t &status : body_part_status)
        if (!(status & BODY_PART_STATUS_MISSING)) status &= ~BODY_PART_STATUS_BURNING;
    if (mat_type == -1 || !body) return;
    const size_t parts = std::min(body->body_parts.size(), body_part_status.size());
    for (size_t i = 0; i < parts; ++i) {
        if (body_part_status[i] & BODY_PART_STATUS_MISSING) continue;
        const caste_body_partst *part = body->body_parts[i];
        if (!part || part->flags.is_set(BODY_PART_FLAG_INTERNAL)) continue;
        add_body_contaminant(mat_type, mat_index, mat_state, temperature, 1000, int16_t(i), 1, -1);
    }
}
