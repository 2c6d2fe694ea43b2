/*
 * Turns a force on a body part into bruises, strains, breaks, bleeding, cut nerves, and burst or
 * severed parts. The entry point starts an empty list of visited parts and hands over to a worker
 * that first measures the counting layers, then writes wound entries from the innermost out. After
 * that it settles whether the part comes off, may carry the force one step to an internal part,
 * and charges exhaustion, blood, shock and pain. The wound is passed by id, so repeated force can
 * deepen one wound, and it is looked up again after steps that may delete it.
 */
#include "units/wounds/body_force.h"

#include <algorithm>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/professions.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "units/combat/strike_record.h"
#include "units/combat/wound_record.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_severing.h"
#include "units/wounds/body_contaminant_exchange.h"
#include "units/wounds/strike_wounds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Keeps strains well inside 32 bits when the 64-bit results are stored back.
constexpr int64_t STRAIN_CAP = 100000000;
// A material this elastic under impact shrugs off a blunt force.
constexpr int32_t IMPACT_PROOF_STRAIN = 50000;
constexpr uint32_t PART_MISSING = 1u << 1;
constexpr int16_t STATE_SOLID = 0;

// What one counting layer took in the outer pass.
struct layer_taken {
    // The position in the part's own layer list, not in the list of counting layers, which has
    // gaps left out. Wound entries store the same number, and the mangling step matches on it.
    int32_t index = -1;
    const caste_tissue_layerst *layer = nullptr;
    const tissuest *tissue = nullptr;
    int32_t volume = 0;
    int32_t strain_at_yield = 0;
    layer_force_resultst result;
    uint32_t connective = 0;  // tendon and ligament damage bits
    int64_t drain = 0;        // what a fluid layer loses
};

// A negative id means no wound yet. The pointer is good only until the wound list changes, so the
// worker keeps the id across calls that may drop wounds.
unit_woundst *find_wound_by_id(unitst &u, int32_t id)
{
    if (id < 0) return nullptr;
    for (unit_woundst *w : u.wounds)
        if (w && w->id == id) return w;
    return nullptr;
}

// The layer's entry in the wound, made (and the wound with it) when absent.
unit_wound_partst &layer_entry(unitst &u, unit_woundst *&wound, int16_t part, const layer_taken &taken,
                               bool *fresh = nullptr)
{
    // The wound pointer is a reference, so the caller sees the wound made here and later layers
    // join it.
    if (!wound) wound = u.add_wound();
    // Entries are keyed by the layer's global index, so a repeated force on the same wound finds
    // the old entry. `fresh` then stays false, and damage from earlier wounds is not added a
    // second time.
    unit_wound_partst *entry = find_wound_part(*wound, taken.layer->global_index);
    if (fresh) *fresh = !entry;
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
    // Without an attacker the wound keeps whatever names it already has.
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
        // A bruise only grows: going from 40 to 55 returns 15, while 40 on top of 55 changes
        // nothing and returns 0. The caller feeds the return value into the layer's damage score,
        // so an equal repeat adds nothing there.
        if (percent <= old) return 0;
        entry.effect_percents[i] = (int16_t)percent;
        if (i < entry.effect_max_percents.size())
            entry.effect_max_percents[i] = std::max<int16_t>(entry.effect_max_percents[i], (int16_t)percent);
        return percent - old;
    }
    // The four lists run in parallel by index, so a new effect must be pushed to all of them.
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
    // Reads the entry's contact area and penetration, so the caller must have set both before.
    if (!bp.flags.is_set(BODY_PART_FLAG_LIMB) && !bp.flags.is_set(BODY_PART_FLAG_GRASP) &&
        !bp.flags.is_set(BODY_PART_FLAG_STANCE))
        return;
    if (!has_flag(t.tissue, TISSUE_FLAG_MUSCULAR)) return;
    const int64_t area = entry.contact_area;
    // Drawing from nine tenths of the area makes deep wounds certain. With area 200 the draw runs
    // from 0 to 179: a penetration of 50 reaches 100, a chance of 100 in 180, and one of 90
    // reaches 180 and always cuts.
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
    // The worst damage is tested first, so one stress yields a single bit of the three.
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
    // Works from the entry's contact area and penetration, and keeps the larger of the old and the
    // new bleeding instead of adding them. It can therefore be called again on the same entry.
    const int64_t vascular = std::max(t.layer->vascular, 0);
    const int64_t area = entry.contact_area;
    int64_t bleed = vascular > 0 ? vascular * area / 100 + 1 : 0;
    if (t.layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_MAJOR_ARTERIES) && area > 0) {
        entry.flags1 |= WOUND_PART_MAJOR_ARTERY;
        // With a vascular value of 10 and area 200, the plain bleeding is 21 and the artery adds
        // 201, giving 222, unless a hundredth of the unit's blood is more.
        bleed = std::max<int64_t>(bleed + area * vascular / 10 + 1, u.blood_max / 100);
    } else if (!bp.flags.is_set(BODY_PART_FLAG_SMALL) && has_flag(t.tissue, TISSUE_FLAG_ARTERIES) && area > 0) {
        // The draw covers four fifths of the area: with area 200 it runs from 0 to 159, so a
        // penetration of 80 reaches 160 and is certain to open the artery.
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

// Spreads the force over the layer's volume, so a thick layer feels less: a force of 50 on volume
// 40 gives 250, on volume 400 it gives 25. A layer without volume gets no stress, which also
// avoids dividing by zero.
int32_t body_force_stress(int32_t force, int32_t volume)
{
    if (volume <= 0) return 0;
    return (int32_t)std::clamp<int64_t>((int64_t)force * 200 / volume, INT32_MIN, INT32_MAX);
}

// Sorts a stress into three bands: below yield there is a bruise strain alone, from yield to
// fracture a lasting strain as well, and at fracture a full break without lasting strain.
layer_force_resultst layer_force_result(int32_t s, int32_t yield, int32_t fracture, int32_t strain_at_yield,
                                        int32_t mode)
{
    layer_force_resultst r;
    if (mode == STRAIN_TYPE_IMPACT && strain_at_yield >= IMPACT_PROOF_STRAIN) return r;
    if (s < yield) {
        // Grows in a straight line up to the yield: stress 300 against yield 400 and strain at
        // yield 80 gives 60.
        if (s > 0 && yield > 0) r.bruise_strain = (int32_t)((int64_t)s * strain_at_yield / yield);
        return r;
    }
    r.bruise_strain = strain_at_yield;
    if (s >= fracture) {
        r.broken_percent = 100;
        return r;
    }
    // Stands as the answer when the yield is not positive and the line below cannot be drawn.
    int64_t beyond = strain_at_yield;
    if (yield > 0 && yield < fracture) {
        const int64_t a = (int64_t)fracture * strain_at_yield / yield;
        // Runs from the strain at yield to its extension at fracture. With yield 100, fracture 300
        // and strain at yield 60, the far end is 180, and a stress of 200 gives (180 * 100 + 100 *
        // 60) / 200 = 120. The stress lies below fracture here, so with yield below fracture the
        // divisor is positive.
        const int64_t b = (a * ((int64_t)s - yield) + ((int64_t)fracture - s) * strain_at_yield) / ((int64_t)fracture - yield);
        beyond = std::min({a, b, STRAIN_CAP});
    }
    r.strain_beyond_yield = (int32_t)std::clamp<int64_t>(beyond, 0, STRAIN_CAP);
    return r;
}

namespace {

constexpr uint32_t FORCE_PART_OPENED = 1u << 11;
constexpr uint32_t FORCE_PART_EXCLUDED = 1u << 19;
constexpr uint32_t FORCE_FLAGS2_HOLED = 1u << 13;
constexpr uint32_t FORCE_FLAGS2_STRIKE_MARKS = (1u << 4) | (1u << 5);
// Scores add up over many wounds, so they stop at a cap that fits the 32-bit lists.
constexpr int64_t FORCE_DAMAGE_SCORE_CAP = 1000000000;

// A part without a status entry answers 0, meaning that no bit is set.
uint32_t force_part_status(const unitst &u, int32_t part)
{
    return part >= 0 && (size_t)part < u.body_part_status.size() ? u.body_part_status[(size_t)part] : 0;
}

int32_t force_layer_score(const std::vector<int32_t> &list, int32_t g)
{
    return g >= 0 && (size_t)g < list.size() ? list[(size_t)g] : 0;
}

// The list grows on demand with zeros: raising layer 7 in a list of five makes it eight long. A
// negative layer index or an amount that is not positive leaves it alone.
void force_raise_score(std::vector<int32_t> &list, int32_t g, int64_t amount)
{
    if (g < 0 || amount <= 0) return;
    if ((size_t)g >= list.size()) list.resize((size_t)g + 1, 0);
    list[(size_t)g] = (int32_t)std::min<int64_t>((int64_t)list[(size_t)g] + amount, FORCE_DAMAGE_SCORE_CAP);
}

// Events about the part as a whole pass 0 for the layer and the bits; the part itself goes into
// the short values.
void post_force_event(int16_t kind, int32_t layer_id, int32_t bits, int16_t part)
{
    combat_eventst e;
    e.kind = kind;
    e.values[0] = layer_id;
    e.values[1] = bits;
    e.short_values[0] = part;
    combat_events.add(e);
}

// Clears the mark that calls the status current before asking for the update, so the answer takes
// in wound entries written since the last one. The worker asks before and after its work, and a
// change from no to yes is what it reports.
bool force_mangled(unitst &u, int16_t part)
{
    u.flags2 &= ~UNIT_FLAGS2_BODY_STATUS_CURRENT;
    u.update_body_part_status();
    return force_part_status(u, part) & BODY_PART_STATUS_FUNCTION_LOST;
}

void force_geld(unitst &u, unit_woundst *&wound, int32_t wound_attacker, int16_t part, const caste_body_partst &bp,
                uint32_t chance_in_1000, unitst *attacker)
{
    if (u.profession == PROFESSION_CHILD || u.profession == PROFESSION_BABY) return;
    // A part already gelded is passed over, so it gets neither a second entry nor a second event.
    if (!bp.flags.is_set(BODY_PART_FLAG_GELDABLE) || (force_part_status(u, part) & BODY_PART_STATUS_GELDED)) return;
    // The chance is in thousandths: the worker passes 2 for a layer gone through and 1 for a
    // lesser strain or break.
    if (random_below(1000) >= chance_in_1000) return;
    if (!wound) wound = u.add_wound();
    note_attacker(*wound, attacker);
    unit_wound_partst *entry = make_gelding_wound_part(part);
    if (!insert_wound_part(*wound, entry)) delete_wound_part(entry);
    // Indexes without a check, relying on the worker having grown the status list to the number of
    // body parts.
    u.body_part_status[(size_t)part] |= BODY_PART_STATUS_GELDED;
    post_force_event(36, 0, 0, part);
    (void)wound_attacker;
}

// The pain of a layer a force strains or breaks: its contact (the whole
// part here), tripled for a break, doubled for a strain, by the layer's pain
// receptors and the part's share of the body.
void force_pain(const unitst &u, const caste_body_partst &bp, const layer_taken &t, unit_wound_partst &entry)
{
    // Must run after the entry's contact, penetration, strain and through bits are set, as it
    // reads them all. Pain adds to what the entry already holds, so repeated force keeps hurting
    // more.
    if (t.layer->pain_receptors <= 0) return;
    const int64_t total = u.body->total_relsize;
    // The part's share of the body in percent, held between 1 and 10. With a share of 5, a full
    // contact, a break and 5 receptors, the pain is 300 * 5 * 5 / 1000 = 7; the smallest addition
    // is 1.
    const int64_t factor = total < 1 ? 1 : std::clamp<int64_t>((int64_t)bp.relsize * 100 / total, 1, 10);
    int64_t base = entry.contact_percent;
    if (entry.flags1 & WOUND_PART_THROUGH_MASK) base *= 3;
    else if (entry.penetration_percent > 0 || entry.strain > 0) base *= 2;
    entry.pain = (int32_t)std::min<int64_t>(
        entry.pain + std::max<int64_t>(1, base * t.layer->pain_receptors * factor / 1000), INT32_MAX);
}

// The internal part a force reaches: an organ under pressure inside the part
// while the force went through, or a joint or connector inside the part or
// beside it.
int16_t force_inner_part(unitst &u, int16_t part, const caste_body_partst &bp, bool going_through)
{
    const std::vector<caste_body_partst *> &parts = u.body->body_parts;
    auto candidate = [&](size_t p) {
        const caste_body_partst &c = *parts[p];
        if (!c.flags.is_set(BODY_PART_FLAG_INTERNAL)) return false;
        // Parts that are missing, opened or excluded are passed over, so an organ that has burst
        // once is not drawn again.
        if (force_part_status(u, (int32_t)p) & (PART_MISSING | FORCE_PART_OPENED | FORCE_PART_EXCLUDED)) return false;
        if (c.parent == part && c.flags.is_set(BODY_PART_FLAG_UNDER_PRESSURE) && going_through) return true;
        // Beside it means sharing the same parent, so a force on one part can reach a joint that
        // hangs from that parent.
        const bool near = c.parent == part || (bp.parent >= 0 && c.parent == bp.parent);
        return near && (c.flags.is_set(BODY_PART_FLAG_JOINT) || c.flags.is_set(BODY_PART_FLAG_CONNECTOR));
    };
    int64_t sum = 0;
    for (size_t p = parts.size(); p-- > 0;)
        if ((int32_t)p != part && candidate(p)) sum += std::max(0, u.get_part_target_weight((int16_t)p));
    if (sum <= 0) return -1;
    // The part's own weight widens the draw, so the force may reach nothing inside. With inner
    // weights adding up to 30 and an own weight of 100, draws 30 to 99 end in -1, a chance of 70
    // in 100.
    const int64_t span = std::max<int64_t>(sum, u.get_part_target_weight(part));
    const int64_t r = span < 2 ? 0 : (int64_t)random_below((uint32_t)std::min<int64_t>(span, INT32_MAX));
    int64_t running = 0;
    // Has to use the same test and weights as the sum above, or the running total would not match
    // the range drawn from.
    for (size_t p = parts.size(); p-- > 0;) {
        if ((int32_t)p == part || !candidate(p)) continue;
        running += std::max(0, u.get_part_target_weight((int16_t)p));
        if (running > r) return (int16_t)p;
    }
    return -1;
}

unit_woundst *force_on_part(unitst &u, int16_t part, int32_t force, int32_t mode, int32_t wound_id, unitst *attacker,
                            std::vector<itemst *> &torn, bool top_level, std::vector<int16_t> &visited);

}  // namespace

// Starts a new visited list for each call. The result is null when nothing was wounded, when the
// part cannot take a force, or when severing dropped the wound.
unit_woundst *apply_body_force(unitst &u, int16_t part, int32_t force, int32_t mode, int32_t wound_id,
                               unitst *attacker, std::vector<itemst *> &torn)
{
    std::vector<int16_t> visited;
    return force_on_part(u, part, force, mode, wound_id, attacker, torn, true, visited);
}

namespace {

unit_woundst *force_on_part(unitst &u, int16_t part, int32_t force, int32_t mode, int32_t wound_id, unitst *attacker,
                            std::vector<itemst *> &torn, bool top_level, std::vector<int16_t> &visited)
{
    // The mode indexes the yield, fracture and elasticity of the materials, so it is checked
    // before anything is read with it.
    if (mode < 0 || mode >= STRAIN_TYPE_COUNT || !u.body || part < 0 || (size_t)part >= u.body->body_parts.size())
        return nullptr;
    if ((size_t)part < u.body_part_status.size() && (u.body_part_status[(size_t)part] & PART_MISSING)) return nullptr;
    // One application of force works on a part once, even if the step inward would lead back to
    // it.
    if (std::find(visited.begin(), visited.end(), part) != visited.end()) return nullptr;
    visited.push_back(part);
    const caste_body_partst &bp = *u.body->body_parts[(size_t)part];
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (!creature || bp.layers.empty()) return nullptr;
    // Later steps write status bits by part index without a check, so the list is brought to full
    // length here.
    if (u.body_part_status.size() < u.body->body_parts.size()) u.body_part_status.resize(u.body->body_parts.size(), 0);
    unit_woundst *wound = find_wound_by_id(u, wound_id);
    // Taken before the first entry is written; otherwise a part already mangled could not be told
    // from one mangled by this force.
    const bool mangled_before = force_mangled(u, part);

    // Outer pass: the stress and what each counting layer makes of it.
    std::vector<layer_taken> layers;
    for (size_t i = 0; i < bp.layers.size(); ++i) {
        const caste_tissue_layerst *layer = bp.layers[i];
        if (!layer || layer->relative_thickness <= 0 || layer->tissue < 0 ||
            (size_t)layer->tissue >= creature->tissue.size())
            continue;
        // Layers tied to another part or relation do not count: they are neither wounded here nor
        // able to hold the part on.
        if (layer->relation != -1 || layer->related_part != -1) continue;
        if (layer->global_index >= 0 && (size_t)layer->global_index < u.layer_status.size() &&
            (u.layer_status[(size_t)layer->global_index] & 1))
            continue;
        layer_taken taken;
        taken.index = (int32_t)i;
        taken.layer = layer;
        taken.tissue = creature->tissue[(size_t)layer->tissue];
        if (!taken.tissue) continue;
        taken.volume = get_layer_dimensions(u, part, (int32_t)i, -1).layer_volume;
        const materialst *m = decode_material(world, taken.tissue->mat_type, taken.tissue->mat_index);
        if (!m) continue;
        const int32_t stress = body_force_stress(force, taken.volume);
        // Tendons and ligaments are not layers of their own: their damage hangs on the layer of
        // the anchoring tissue. The same stress is judged against the caste's tendon and ligament
        // materials, not the tissue's.
        if (caste && has_flag(taken.tissue, TISSUE_FLAG_CONNECTIVE_TISSUE_ANCHOR)) {
            if (caste->caste_flags.is_set(CASTE_RAW_FLAG_TENDONS) && bp.flags.is_set(BODY_PART_FLAG_TENDONS_ANCHORED) &&
                caste->tendons_mat_type >= 0)
                if (const materialst *tm = decode_material(world, caste->tendons_mat_type, caste->tendons_mat_index)) {
                    const uint32_t bits = connective_bits(stress, *tm, mode, WOUND_PART_TENDON_TORN,
                                                          WOUND_PART_TENDON_STRAINED, WOUND_PART_TENDON_BRUISED);
                    taken.connective |= bits;
                    // Goes out even when the bits are 0, so a tendon that withstood the force is
                    // reported as well.
                    post_force_event(27, layer->global_index, (int32_t)bits, part);
                }
            if (caste->caste_flags.is_set(CASTE_RAW_FLAG_LIGAMENTS) &&
                bp.flags.is_set(BODY_PART_FLAG_LIGAMENTS_ANCHORED) && caste->ligaments_mat_type >= 0)
                if (const materialst *lm = decode_material(world, caste->ligaments_mat_type, caste->ligaments_mat_index)) {
                    const uint32_t bits = connective_bits(stress, *lm, mode, WOUND_PART_LIGAMENT_TORN,
                                                          WOUND_PART_LIGAMENT_SPRAINED, WOUND_PART_LIGAMENT_BRUISED);
                    taken.connective |= bits;
                    post_force_event(28, layer->global_index, (int32_t)bits, part);
                }
        }
        // A fluid loses a hundredth of the stress and takes no strain: 250 drains 2, and below 100
        // nothing is drained.
        if (taken.tissue->mat_state != STATE_SOLID) taken.drain = stress / 100;
        if (taken.tissue->mat_state == STATE_SOLID) {
            taken.strain_at_yield = m->elasticity[mode];
            taken.result = layer_force_result(stress, m->yield[mode],
                                              m->fracture[mode], m->elasticity[mode], mode);
        }
        layers.push_back(taken);
    }

    // Inner pass, from the innermost layer out: the wound entries, and
    // whether anything still holds the part on.
    int32_t severity = 0;
    int64_t bleeding_total = 0;
    int32_t first_wounded = -1, main_layer = -1;
    bool main_by_cut = false, main_by_strain = false;
    // These two change together further down, so going_through stays the opposite of connected.
    bool connected = false, going_through = true;
    for (size_t k = layers.size(); k-- > 0;) {
        const layer_taken &t = layers[k];
        const layer_force_resultst &r = t.result;
        const int32_t g = t.layer->global_index;
        if (t.tissue->mat_state != STATE_SOLID && t.drain > 0 && t.layer->nonsolid_slot >= 0) {
            const int32_t left = drain_fluid_layer(u, *t.layer, *t.tissue, t.drain, false);
            if (left > 0 && t.layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS)) {
                connected = true;
                going_through = false;
            }
        }
        if (t.tissue->mat_state == STATE_SOLID) {
            if (r.strain_beyond_yield <= 0 && r.broken_percent <= 0) {
                // How close the layer came to yielding, in percent. Bruising starts above 50, and
                // also needs blood vessels unless a tendon or ligament was hurt.
                const int32_t level = t.strain_at_yield >= 1
                                          ? (int32_t)((int64_t)r.bruise_strain * 100 / t.strain_at_yield)
                                          : 0;
                const bool bruised = (r.bruise_strain > 0 && t.layer->vascular > 0) || t.connective;
                if (bruised && (level > 50 || t.connective)) {
                    // Damage of earlier wounds makes a fresh bruise worse; the
                    // hold's own wound only grows by the new excess.
                    bool fresh = false;
                    unit_wound_partst &entry = layer_entry(u, wound, part, t, &fresh);
                    note_attacker(*wound, attacker);
                    // A force takes in the whole layer, so the contact area is its volume, and at
                    // least 1 so that later shares are not taken of zero.
                    int64_t area = std::max(t.volume, 1);
                    entry.flags1 |= t.connective;
                    if (t.connective) severity += 10;
                    // Spreads the upper half of the level over the bruise scale: 75 gives 50
                    // percent and 99 gives 98.
                    int64_t percent = level > 50 ? std::min((level - 50) * 2, 100) : 0;
                    const int64_t damage = force_layer_score(u.layer_effect_damage, g);
                    if (fresh && percent > 0 && damage > 0) {
                        const int64_t d = std::min<int64_t>(damage / 100, 10000);
                        area = std::min<int64_t>(area + (d * area / 100) * ((int64_t)random_below(100) + 1) / 100 + 1,
                                                 std::max(t.volume, 1));
                        // An earlier damage score of 4000 gives d = 40; with a roll of 50 the
                        // bruise grows by 50 * 40 / 100 + 1 = 21, so 50 percent becomes 71.
                        percent = std::min<int64_t>(percent + ((int64_t)random_below(100) + 1) * d / 100 + 1, 100);
                    }
                    entry.contact_area = (int32_t)area;
                    entry.contact_percent = 100;
                    entry.flags2 |= WOUND_PART2_WHOLE_SURFACE;
                    const int32_t increase = percent > 0 ? raise_bruise(entry, (int32_t)percent) : 0;
                    severity += (int32_t)percent / 20;
                    // The score counts hundredths of a percent and takes the increase alone: a
                    // bruise raised by 15 adds 1500.
                    if (increase > 0) force_raise_score(u.layer_effect_damage, g, (int64_t)std::min(increase, 100) * 100);
                    if (first_wounded == -1) first_wounded = g;
                    // A bruise can be the main layer only while no cut or strain has claimed it.
                    // Since the walk goes outwards, the outermost bruised layer wins, and damage
                    // to a tendon or ligament alone does not count.
                    if (level > 50 && (main_layer == -1 || (!main_by_cut && !main_by_strain))) main_layer = g;
                    if (level >= 100) force_geld(u, wound, 0, part, bp, 1, attacker);
                }
            } else {
                bool fresh = false;
                unit_wound_partst &entry = layer_entry(u, wound, part, t, &fresh);
                note_attacker(*wound, attacker);
                // Takes the larger value, so a weaker repeat does not undo an earlier break in the
                // same wound.
                entry.penetration_percent = std::max<int16_t>(entry.penetration_percent, (int16_t)r.broken_percent);
                int64_t area = std::max(t.volume, 1);
                const int64_t cut_damage = force_layer_score(u.layer_damage_a, g);
                if (fresh && cut_damage > 0 && entry.penetration_percent > 0) {
                    area = std::min<int64_t>(area + (cut_damage / 100 * area / 100) * ((int64_t)random_below(100) + 1) / 100 + 1,
                                             std::max(t.volume, 1));
                    entry.penetration_percent = (int16_t)std::min<int64_t>(
                        entry.penetration_percent + ((int64_t)random_below(100) + 1) * (cut_damage / 100) / 100 + 1, 100);
                }
                entry.max_penetration_percent = std::max(entry.max_penetration_percent, entry.penetration_percent);
                entry.contact_area = (int32_t)area;
                entry.contact_percent = 100;
                entry.flags2 |= WOUND_PART2_WHOLE_SURFACE;
                // The force result is either 0 or 100 percent broken, so in practice this marks a
                // full break with the bit of its mode.
                if (r.broken_percent > 24) entry.flags1 |= wound_through_bit(mode);
                int64_t strain = std::min<int64_t>(std::max(entry.strain, r.strain_beyond_yield), STRAIN_CAP);
                if (fresh && force_layer_score(u.layer_damage_b, g) > 0 && strain > 0)
                    strain = std::min<int64_t>(strain + 1 + (cut_damage / 100 * ((int64_t)random_below(100) + 1)) / 100,
                                               STRAIN_CAP);
                entry.strain = (int32_t)strain;
                if (r.strain_beyond_yield > 0) entry.flags1 |= wound_strain_bit(mode);
                entry.contact_roll = 0;
                entry.flags1 |= t.connective;
                if (has_flag(t.tissue, TISSUE_FLAG_SETTABLE) && entry.penetration_percent > 99)
                    entry.flags2 |= WOUND_PART2_SETTABLE_BROKEN;
                // Reads the bits kept in the entry, so a layer broken by an earlier force on this
                // wound still weighs 60 when it is strained again.
                const bool through = entry.flags1 & WOUND_PART_THROUGH_MASK;
                severity += through ? 60 : 30;
                force_pain(u, bp, t, entry);
                if (through) force_geld(u, wound, 0, part, bp, 2, attacker);
                else if (entry.penetration_percent > 0 || entry.strain > 0) force_geld(u, wound, 0, part, bp, 1, attacker);
                if (u.has_blood() && entry.penetration_percent > 24) {
                    // The bits from before are compared with those after, so an artery already
                    // open in this entry is not announced again.
                    const uint32_t before = entry.flags1;
                    const int32_t old = entry.bleeding;
                    open_vessels(u, bp, t, entry);
                    if ((entry.flags1 & ~before) & WOUND_PART_MAJOR_ARTERY) post_force_event(29, g, 0, part);
                    if ((entry.flags1 & ~before) & WOUND_PART_ARTERY) post_force_event(30, g, 0, part);
                    if (entry.bleeding > old) {
                        // Adds the increase, not the whole bleeding, so repeated force on an open
                        // layer does not spill the same bleeding twice.
                        bleeding_total += entry.bleeding - old;
                        if (u.blood_max > 0) severity += (int32_t)std::min<int64_t>((int64_t)(entry.bleeding - old) * 100 / u.blood_max, INT32_MAX);
                    }
                }
                if (caste && caste->caste_flags.is_set(CASTE_RAW_FLAG_HAS_NERVES) && entry.penetration_percent > 24) {
                    const uint32_t before = entry.flags1;
                    // Needs the area and penetration set above; only newly cut nerves are
                    // announced, as with the arteries.
                    cut_nerves(bp, t, entry);
                    if ((entry.flags1 & ~before) & WOUND_PART_MOTOR_NERVE_SEVERED) post_force_event(31, g, 0, part);
                    if ((entry.flags1 & ~before) & WOUND_PART_SENSORY_NERVE_SEVERED) post_force_event(32, g, 0, part);
                }
                // The recorded hole only grows, so a smaller break leaves the larger area
                // standing.
                if (entry.penetration_percent > 99 && g >= 0 && entry.contact_area > force_layer_score(u.layer_hole_area, g)) {
                    if ((size_t)g >= u.layer_hole_area.size()) u.layer_hole_area.resize((size_t)g + 1, 0);
                    u.layer_hole_area[(size_t)g] = entry.contact_area;
                    u.flags2 |= FORCE_FLAGS2_HOLED;
                }
                // The open wound through the layer, which heals shut again.
                if (entry.penetration_percent > 99 && g >= 0 && entry.contact_area > force_layer_score(u.layer_open_area, g)) {
                    if ((size_t)g >= u.layer_open_area.size()) u.layer_open_area.resize((size_t)g + 1, 0);
                    u.layer_open_area[(size_t)g] = entry.contact_area;
                    u.flags2 |= FORCE_FLAGS2_HOLED;
                }
                if (entry.penetration_percent > 0)
                    force_raise_score(u.layer_damage_a, g, (int64_t)std::min<int16_t>(entry.penetration_percent, 100) * 100);
                if (entry.strain > 0) force_raise_score(u.layer_damage_b, g, (int64_t)std::min(entry.strain, 100) * 100);
                if (first_wounded == -1) first_wounded = g;
                // A cut outranks a strain and a strain outranks a bruise. Among equals the first
                // one met stays, which is the innermost, because the walk goes outwards.
                if (main_layer == -1 || (!main_by_cut && entry.penetration_percent > 0) ||
                    (!main_by_cut && !main_by_strain && entry.strain > 0)) {
                    main_layer = g;
                    main_by_cut |= entry.penetration_percent > 0;
                    main_by_strain |= entry.strain > 0;
                }
            }
        }
        if (t.layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS)) {
            const unit_wound_partst *entry = wound ? find_wound_part(*wound, g) : nullptr;
            // A connecting layer holds unless its entry in this wound is fully broken. Breaks from
            // earlier forces on the same wound count, so a part can come loose layer by layer.
            if (!entry || entry->penetration_percent <= 99) {
                connected = true;
                going_through = false;
            }
        }
    }

    // Each run that gets this far posts this once, unless the part is severed, which has its own
    // event. Both layers are -1 when nothing was wounded.
    auto post_result = [&] {
        combat_eventst e;
        e.kind = 5;
        e.values[1] = first_wounded;
        e.values[2] = main_layer;
        e.short_values[0] = part;
        combat_events.add(e);
    };
    bool severed = false;
    if (connected) post_result();
    else if (bp.parent >= 0 && !bp.flags.is_set(BODY_PART_FLAG_HAS_CONNECTOR_CHILD)) {
        // A part that nothing holds on any more comes away; one set inside
        // another only once it is laid open.
        const bool inside = bp.flags.is_set(BODY_PART_FLAG_EMBEDDED) || bp.flags.is_set(BODY_PART_FLAG_INTERNAL);
        if (!inside || (force_part_status(u, part) & FORCE_PART_OPENED)) {
            // Severing drops the wounds of the lost parts, the hold's among them.
            const int32_t id = wound ? wound->id : -1;
            sever_body_part(u, part, false, attacker, torn, severity);
            post_force_event(COMBAT_EVENT_PART_FLIES_OFF, 0, 0, part);
            severity += 15;
            wound = find_wound_by_id(u, id);
            severed = true;
        }
    }
    if (!severed) {
        if (!connected) post_result();
        // The force goes one step inward at most, because the inner run is started with this off.
        if (top_level) {
            const int16_t inner = force_inner_part(u, part, bp, going_through);
            if (inner >= 0) {
                const caste_body_partst &ip = *u.body->body_parts[(size_t)inner];
                // An organ under pressure bursts outright instead of taking the force layer by
                // layer. The opened bit set here keeps it out of later draws.
                if (ip.flags.is_set(BODY_PART_FLAG_UNDER_PRESSURE) && going_through &&
                    !(force_part_status(u, inner) & FORCE_PART_OPENED)) {
                    if (!wound) wound = u.add_wound();
                    note_attacker(*wound, attacker);
                    unit_wound_partst *entry = make_burst_wound_part(inner);
                    if (!insert_wound_part(*wound, entry)) delete_wound_part(entry);
                    wound->flags |= WOUND_BURST_OPEN;
                    u.body_part_status[(size_t)inner] |= FORCE_PART_OPENED;
                    post_force_event(14, 0, 0, inner);
                    note_burst_spill_point(u);
                } else {
                    // The inner run may sever its part and drop wounds, so the wound is looked up
                    // again by id. If there was none before, the one made by the inner run becomes
                    // the result.
                    const int32_t id = wound ? wound->id : -1;
                    unit_woundst *inner_wound =
                        force_on_part(u, inner, force, mode, id, attacker, torn, false, visited);
                    if (!wound) wound = inner_wound;
                    else wound = find_wound_by_id(u, id);
                }
            }
        }
        if (!mangled_before && force_mangled(u, part)) {
            post_force_event(35, 0, 0, part);
            if (u.has_blood() && wound) {
                for (unit_wound_partst *wp : wound->parts) {
                    // Once the part is mangled, its bruised layers can bleed too, since opening
                    // the vessels does not ask for a break. Entries with a major artery already
                    // open are left as they are.
                    if (!wp || wp->body_part != part || wp->layer < 0 || (wp->flags1 & WOUND_PART_MAJOR_ARTERY)) continue;
                    for (const layer_taken &t : layers) {
                        if (t.index != wp->layer) continue;
                        const int32_t old = wp->bleeding;
                        open_vessels(u, bp, t, *wp);
                        if (wp->bleeding > old) bleeding_total += wp->bleeding - old;
                    }
                }
            }
        }
    }
    if (severity > 0 && u.tires_from_exertion())
        u.exhaustion = (int32_t)std::min<int64_t>((int64_t)u.exhaustion + severity, INT32_MAX);
    // Spills once for all layers of this part, and an inner run spills for its own. No strike is
    // passed, so no weapon is stained.
    if (bleeding_total > 0 && u.has_blood() && u.blood > 0)
        spill_blood(u, part, (int32_t)std::min<int64_t>(bleeding_total, INT32_MAX), nullptr, attacker);
    // The same severity feeds exhaustion, shock and pain, with pain at ten times the value: one
    // layer broken through without bleeding gives 60, and so 600 pain.
    u.add_injury_shock(severity);
    u.add_pain_feeling((int32_t)std::min<int64_t>((int64_t)severity * 10, INT32_MAX));
    u.flags2 &= ~FORCE_FLAGS2_STRIKE_MARKS;
    return wound;
}

}  // namespace

namespace {

unit_woundst *body_force_service(unitst &defender, int16_t part, int32_t amount, int32_t force_kind,
                                 int32_t wound_id, unitst *attacker, std::vector<itemst *> &torn)
{
    return apply_body_force(defender, part, amount, force_kind, wound_id, attacker, torn);
}

}  // namespace

// Has to run before the force is asked for through the service, since nothing in the force code
// installs it by itself.
void register_body_force_service() { set_body_force_service(body_force_service); }
