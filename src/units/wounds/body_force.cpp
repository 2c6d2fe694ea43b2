#include "units/wounds/body_force.h"

#include <algorithm>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "units/combat/strike_record.h"
#include "units/combat/wound_record.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_severing.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int64_t STRAIN_CAP = 100000000;
// A material this elastic under impact shrugs off a blunt force.
constexpr int32_t IMPACT_PROOF_STRAIN = 50000;
constexpr uint32_t PART_MISSING = 1u << 1;
constexpr int16_t STATE_SOLID = 0;

// What one counting layer took in the outer pass.
struct layer_taken {
    int32_t index = -1;
    const caste_tissue_layerst *layer = nullptr;
    const tissuest *tissue = nullptr;
    int32_t volume = 0;
    int32_t strain_at_yield = 0;
    layer_force_resultst result;
    uint32_t connective = 0;  // tendon and ligament damage bits
};

unit_woundst *find_wound_by_id(unitst &u, int32_t id)
{
    if (id < 0) return nullptr;
    for (unit_woundst *w : u.wounds)
        if (w && w->id == id) return w;
    return nullptr;
}

// The layer's entry in the wound, made (and the wound with it) when absent.
unit_wound_partst &layer_entry(unitst &u, unit_woundst *&wound, int16_t part, const layer_taken &taken)
{
    if (!wound) wound = u.add_wound();
    unit_wound_partst *entry = find_wound_part(*wound, taken.layer->global_index);
    if (entry) return *entry;
    entry = new unit_wound_partst();
    entry->global_layer_id = taken.layer->global_index;
    entry->body_part = part;
    entry->layer = taken.index;
    if (!insert_wound_part(*wound, entry)) {
        delete_wound_part(entry);
        return *find_wound_part(*wound, taken.layer->global_index);
    }
    return *entry;
}

void note_attacker(unit_woundst &wound, const unitst *attacker)
{
    if (!attacker) return;
    wound.attacker_unit_id = attacker->id;
    wound.attacker_figure_id = attacker->hist_figure_id;
}

// Raises the bruise (effect kind 0) to `percent`; the increase, or 0.
int32_t raise_bruise(unit_wound_partst &entry, int32_t percent)
{
    for (size_t i = 0; i < entry.effect_kinds.size(); ++i) {
        if (entry.effect_kinds[i] != 0) continue;
        const int32_t old = entry.effect_percents[i];
        if (percent <= old) return 0;
        entry.effect_percents[i] = (int16_t)percent;
        if (i < entry.effect_max_percents.size())
            entry.effect_max_percents[i] = std::max<int16_t>(entry.effect_max_percents[i], (int16_t)percent);
        return percent - old;
    }
    entry.effect_kinds.push_back(0);
    entry.effect_percents.push_back((int16_t)percent);
    entry.effect_max_percents.push_back((int16_t)percent);
    entry.effect_levels.push_back(100);
    return percent;
}

bool has_flag(const tissuest *tissue, int32_t flag) { return tissue && tissue->flags.is_set(flag); }

// Deep damage to the muscle of a limb may sever its motor and its sensory
// nerve, each by its own draw.
void cut_nerves(const caste_body_partst &bp, const layer_taken &t, unit_wound_partst &entry)
{
    if (!bp.flags.is_set(BODY_PART_FLAG_LIMB) && !bp.flags.is_set(BODY_PART_FLAG_GRASP) &&
        !bp.flags.is_set(BODY_PART_FLAG_STANCE))
        return;
    if (!has_flag(t.tissue, TISSUE_FLAG_MUSCULAR)) return;
    const int64_t area = entry.contact_area;
    const int64_t range = area - area / 10;
    if (range <= 0) return;
    const int64_t reach = area * std::min<int64_t>(entry.penetration_percent, 100) / 100;
    const int32_t draw_range = (int32_t)std::min<int64_t>(range, INT32_MAX);
    if (random_below_int(draw_range) < reach) entry.flags1 |= WOUND_PART_MOTOR_NERVE_SEVERED;
    if (random_below_int(draw_range) < reach) entry.flags1 |= WOUND_PART_SENSORY_NERVE_SEVERED;
}

// The damage bits a stress leaves on a tendon or ligament of the material.
uint32_t connective_bits(int32_t s, const materialst &m, int32_t mode, uint32_t torn, uint32_t strained,
                         uint32_t bruised)
{
    const int64_t y = m.yield[mode], f = m.fracture[mode], e = m.elasticity[mode];
    if (mode == STRAIN_TYPE_IMPACT && e >= IMPACT_PROOF_STRAIN) return 0;
    if (s >= f) return torn;
    if (s >= y) return strained;
    // A material without a yield or a strain at yield shows no bruise.
    if (s > 0 && y > 0 && e > 0 && (int64_t)s * e / y * 100 / e > 50) return bruised;
    return 0;
}

// A layer torn deep enough bleeds by its vessels; a major artery gushes at
// least a hundredth of the unit's blood, and a lesser one may open.
void open_vessels(const unitst &u, const caste_body_partst &bp, const layer_taken &t, unit_wound_partst &entry)
{
    const int64_t vascular = std::max(t.layer->vascular, 0);
    const int64_t area = entry.contact_area;
    int64_t bleed = vascular > 0 ? vascular * area / 100 + 1 : 0;
    if (t.layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_MAJOR_ARTERIES) && area > 0) {
        entry.flags1 |= WOUND_PART_MAJOR_ARTERY;
        bleed = std::max<int64_t>(bleed + area * vascular / 10 + 1, u.blood_max / 100);
    } else if (!bp.flags.is_set(BODY_PART_FLAG_SMALL) && has_flag(t.tissue, TISSUE_FLAG_ARTERIES) && area > 0) {
        const int64_t range = area - area / 5;
        const int64_t reach = area * std::min<int64_t>(entry.penetration_percent, 100) / 100;
        if (range > 0 && random_below_int((int32_t)std::min<int64_t>(range, INT32_MAX)) < reach) {
            entry.flags1 |= WOUND_PART_ARTERY;
            bleed += area * vascular / 20 + 1;
        }
    }
    entry.bleeding = (int32_t)std::max<int64_t>(entry.bleeding, std::min<int64_t>(bleed, INT32_MAX));
}

}  // namespace

int32_t body_force_stress(int32_t force, int32_t volume)
{
    if (volume <= 0) return 0;
    return (int32_t)std::clamp<int64_t>((int64_t)force * 200 / volume, INT32_MIN, INT32_MAX);
}

layer_force_resultst layer_force_result(int32_t s, int32_t yield, int32_t fracture, int32_t strain_at_yield,
                                        int32_t mode)
{
    layer_force_resultst r;
    if (mode == STRAIN_TYPE_IMPACT && strain_at_yield >= IMPACT_PROOF_STRAIN) return r;
    if (s < yield) {
        if (s > 0 && yield > 0) r.bruise_strain = (int32_t)((int64_t)s * strain_at_yield / yield);
        return r;
    }
    r.bruise_strain = strain_at_yield;
    if (s >= fracture) {
        r.broken_percent = 100;
        return r;
    }
    int64_t beyond = strain_at_yield;
    if (yield > 0 && yield < fracture) {
        const int64_t a = (int64_t)fracture * strain_at_yield / yield;
        const int64_t b = (a * ((int64_t)s - yield) + ((int64_t)fracture - s) * strain_at_yield) / ((int64_t)fracture - yield);
        beyond = std::min({a, b, STRAIN_CAP});
    }
    r.strain_beyond_yield = (int32_t)std::clamp<int64_t>(beyond, 0, STRAIN_CAP);
    return r;
}

unit_woundst *apply_body_force(unitst &u, int16_t part, int32_t force, int32_t mode, int32_t wound_id,
                               unitst *attacker, std::vector<itemst *> &torn)
{
    if (mode < 0 || mode >= STRAIN_TYPE_COUNT || !u.body || part < 0 || (size_t)part >= u.body->body_parts.size())
        return nullptr;
    if ((size_t)part < u.body_part_status.size() && (u.body_part_status[(size_t)part] & PART_MISSING)) return nullptr;
    const caste_body_partst &bp = *u.body->body_parts[(size_t)part];
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (!creature || bp.layers.empty()) return nullptr;
    unit_woundst *wound = find_wound_by_id(u, wound_id);

    // Outer pass: the stress and what each counting layer makes of it.
    const int32_t part_size = u.get_body_part_size(part);
    std::vector<layer_taken> layers;
    for (size_t i = 0; i < bp.layers.size(); ++i) {
        const caste_tissue_layerst *layer = bp.layers[i];
        if (!layer || layer->relative_thickness <= 0 || layer->tissue < 0 ||
            (size_t)layer->tissue >= creature->tissue.size())
            continue;
        if (layer->global_index >= 0 && (size_t)layer->global_index < u.layer_status.size() &&
            (u.layer_status[(size_t)layer->global_index] & 1))
            continue;
        layer_taken taken;
        taken.index = (int32_t)i;
        taken.layer = layer;
        taken.tissue = creature->tissue[(size_t)layer->tissue];
        if (!taken.tissue) continue;
        const int64_t thickness = std::max(bp.thickness_total, 1);
        taken.volume = (int32_t)std::max<int64_t>((int64_t)part_size * layer->relative_thickness / thickness,
                                                  part_size > 0 ? 1 : 0);
        const materialst *m = decode_material(world, taken.tissue->mat_type, taken.tissue->mat_index);
        const int32_t stress = body_force_stress(force, taken.volume);
        if (caste && has_flag(taken.tissue, TISSUE_FLAG_CONNECTIVE_TISSUE_ANCHOR)) {
            if (bp.flags.is_set(BODY_PART_FLAG_TENDONS_ANCHORED) && caste->tendons_mat_type >= 0)
                if (const materialst *tm = decode_material(world, caste->tendons_mat_type, caste->tendons_mat_index))
                    taken.connective |= connective_bits(stress, *tm, mode, WOUND_PART_TENDON_TORN,
                                                        WOUND_PART_TENDON_STRAINED, WOUND_PART_TENDON_BRUISED);
            if (bp.flags.is_set(BODY_PART_FLAG_LIGAMENTS_ANCHORED) && caste->ligaments_mat_type >= 0)
                if (const materialst *lm = decode_material(world, caste->ligaments_mat_type, caste->ligaments_mat_index))
                    taken.connective |= connective_bits(stress, *lm, mode, WOUND_PART_LIGAMENT_TORN,
                                                        WOUND_PART_LIGAMENT_SPRAINED, WOUND_PART_LIGAMENT_BRUISED);
        }
        if (m && taken.tissue->mat_state == STATE_SOLID) {
            taken.strain_at_yield = m->elasticity[mode];
            taken.result = layer_force_result(stress, m->yield[mode],
                                              m->fracture[mode], m->elasticity[mode], mode);
        }
        layers.push_back(taken);
    }

    // Inner pass, from the innermost layer out: the wound entries, and
    // whether anything still holds the part on.
    int32_t severity = 0;
    bool connected = false;
    for (size_t k = layers.size(); k-- > 0;) {
        const layer_taken &t = layers[k];
        const layer_force_resultst &r = t.result;
        if (t.tissue->mat_state == STATE_SOLID) {
            if (r.strain_beyond_yield <= 0 && r.broken_percent <= 0) {
                const int32_t level = t.strain_at_yield >= 1
                                          ? (int32_t)((int64_t)r.bruise_strain * 100 / t.strain_at_yield)
                                          : 0;
                const bool bruised = (r.bruise_strain > 0 && t.layer->vascular > 0) || t.connective;
                if (bruised && (level > 50 || t.connective)) {
                    unit_wound_partst &entry = layer_entry(u, wound, part, t);
                    note_attacker(*wound, attacker);
                    entry.contact_area = std::max(t.volume, 1);
                    entry.contact_percent = 100;
                    entry.flags2 |= WOUND_PART2_WHOLE_SURFACE;
                    entry.flags1 |= t.connective;
                    if (t.connective) severity += 10;
                    const int32_t percent = level > 50 ? std::min((level - 50) * 2, 100) : 0;
                    const int32_t increase = percent > 0 ? raise_bruise(entry, percent) : 0;
                    severity += percent / 20;
                    const int32_t g = t.layer->global_index;
                    if (increase > 0 && g >= 0 && (size_t)g < u.layer_effect_damage.size())
                        u.layer_effect_damage[(size_t)g] = (int32_t)std::min<int64_t>(
                            (int64_t)u.layer_effect_damage[(size_t)g] + std::min(increase, 100) * 100, INT32_MAX);
                }
            } else {
                unit_wound_partst &entry = layer_entry(u, wound, part, t);
                note_attacker(*wound, attacker);
                entry.penetration_percent = std::max<int16_t>(entry.penetration_percent, (int16_t)r.broken_percent);
                entry.max_penetration_percent = std::max(entry.max_penetration_percent, entry.penetration_percent);
                entry.contact_area = std::max(t.volume, 1);
                entry.contact_percent = 100;
                entry.flags2 |= WOUND_PART2_WHOLE_SURFACE;
                if (r.broken_percent > 24) entry.flags1 |= wound_through_bit(mode);
                entry.strain = (int32_t)std::min<int64_t>(std::max(entry.strain, r.strain_beyond_yield), STRAIN_CAP);
                if (r.strain_beyond_yield > 0) entry.flags1 |= wound_strain_bit(mode);
                entry.contact_roll = 0;
                entry.flags1 |= t.connective;
                if (has_flag(t.tissue, TISSUE_FLAG_SETTABLE) && entry.penetration_percent > 99)
                    entry.flags2 |= WOUND_PART2_SETTABLE_BROKEN;
                severity += (entry.flags1 & wound_through_bit(mode)) ? 60 : 30;
                if (u.blood_max > 0 && entry.penetration_percent > 24) open_vessels(u, bp, t, entry);
                if (caste && caste->caste_flags.is_set(CASTE_RAW_FLAG_HAS_NERVES) && entry.penetration_percent > 24)
                    cut_nerves(bp, t, entry);
            }
        }
        if (t.layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS)) {
            const unit_wound_partst *entry = wound ? find_wound_part(*wound, t.layer->global_index) : nullptr;
            if (!entry || entry->penetration_percent <= 99) connected = true;
        }
    }

    // A part that nothing holds on any more comes away, unless a connector
    // below it still holds, or it sits inside another part.
    if (!connected && bp.parent >= 0 && !bp.flags.is_set(BODY_PART_FLAG_HAS_CONNECTOR_CHILD) &&
        !bp.flags.is_set(BODY_PART_FLAG_EMBEDDED) && !bp.flags.is_set(BODY_PART_FLAG_INTERNAL)) {
        // Severing drops the wounds of the lost parts, the hold's among them.
        const int32_t id = wound ? wound->id : -1;
        sever_body_part(u, part, false, attacker, torn, severity);
        severity += 10;
        wound = find_wound_by_id(u, id);
    }
    if (severity > 0) u.exhaustion = (int32_t)std::min<int64_t>((int64_t)u.exhaustion + severity, INT32_MAX);
    return wound;
}

namespace {

unit_woundst *body_force_service(unitst &defender, int16_t part, int32_t amount, int32_t force_kind,
                                 int32_t wound_id, unitst *attacker, std::vector<itemst *> &torn)
{
    return apply_body_force(defender, part, amount, force_kind, wound_id, attacker, torn);
}

}  // namespace

void register_body_force_service() { set_body_force_service(body_force_service); }
