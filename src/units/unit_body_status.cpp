// What a unit's wounds and damaged tissue layers mean for each body part: the
// derived status bits, and the nerve trace from the thinking parts that
// gives each part its motor and sensation reach.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Wound kinds severe enough to take a muscle's or a bone's work away.
constexpr uint32_t SEVERE_WOUND_MASK = (1u << 0) | (1u << 1) | (1u << 16) | (1u << 19) | (1u << 22) | (1u << 25);
// ... and the function of an organ.
constexpr uint32_t FUNCTION_LOSS_MASK = 0xFu | (1u << 16) | (1u << 17) | (1u << 19) | (1u << 20) | (1u << 22) |
                                        (1u << 23) | (1u << 25) | (1u << 26);

// Null when the race index is outside the raws; both callers then give up before reading any
// tissue.
const creature_rawst *creature_of(const unitst &u)
{
    const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
    if (u.race < 0 || (size_t)u.race >= creatures.size()) return nullptr;
    return creatures[(size_t)u.race];
}

// The tissue of a part's layer, or null.
const tissuest *layer_tissue(const creature_rawst &creature, const caste_body_infost &body, int32_t part, int32_t layer)
{
    if (part < 0 || (size_t)part >= body.body_parts.size()) return nullptr;
    const caste_body_partst &p = *body.body_parts[(size_t)part];
    if (layer < 0 || (size_t)layer >= p.layers.size()) return nullptr;
    const int32_t t = p.layers[(size_t)layer]->tissue;
    if (t < 0 || (size_t)t >= creature.tissue.size()) return nullptr;
    return creature.tissue[(size_t)t];
}

// A damage list too short to reach the layer reads as 0, that is, undamaged.
int32_t measure(const std::vector<int32_t> &v, size_t i) { return i < v.size() ? v[i] : 0; }

// A part that stays on only while one of its collapse-preventing children
// does (the body-part flag after PREVENTS_PARENT_COLLAPSE).
constexpr int32_t BODY_PART_FLAG_HANGS_BY_CHILDREN = 37;

} // namespace

// Rebuilds the marks in stages that depend on each other: wounds, layer damage and fluid loss set
// bits, those bits decide which parts are severed, and the finished bits then limit the nerve
// trace. In the two reach lists 0 means cut off, 1 is the starting value, 2 marks a nervous part
// and 3 a part joined to a thinking one.
void unitst::update_body_part_status()
{
    // The results are cached behind this flag, so a change to wounds or layers shows here only
    // after the flag has been cleared.
    if (flags2 & UNIT_FLAGS2_BODY_STATUS_CURRENT) return;
    const size_t n = body ? body->body_parts.size() : 0;
    // `resize` keeps the existing status words, unlike the two `assign` calls below, because bits
    // outside the derived mask must survive the rebuild.
    body_part_status.resize(n, 0);
    body_part_motor.assign(n, 1);
    body_part_sensation.assign(n, 1);
    for (uint32_t &word : body_part_status) word &= ~BODY_PART_STATUS_DERIVED;
    const creature_rawst *creature = creature_of(*this);
    // Without a creature or body there is nothing to derive; the reach lists stay at 1 and the
    // flag is still set, so the work is not repeated on each call.
    if (!creature || !body) {
        flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT;
        return;
    }
    // Bits are only added here, so the stages can't undo one another, and a part index outside the
    // body is ignored.
    auto set_bits = [&](int32_t part, uint32_t bits) {
        if (part >= 0 && (size_t)part < n) body_part_status[(size_t)part] |= bits;
    };

    for (const unit_woundst *wound : wounds) {
        for (const unit_wound_partst *wp : wound->parts) {
            const int32_t p = wp->body_part;
            const uint32_t f = wp->flags1;
            set_bits(p, BODY_PART_STATUS_WOUNDED);
            if (f & (1u << 4)) set_bits(p, BODY_PART_STATUS_MOTION_IMPAIRED);
            if (f & ((1u << 5) | (1u << 6))) set_bits(p, BODY_PART_STATUS_MOTION_LOST);
            if (f & (1u << 7)) set_bits(p, BODY_PART_STATUS_STRUCTURE_DAMAGED);
            if (f & ((1u << 8) | (1u << 9))) set_bits(p, BODY_PART_STATUS_STRUCTURE_BROKEN);
            // A wound that names no valid layer gets no tissue, so only the marks taken directly
            // from its flags and severities apply.
            if (const tissuest *t = layer_tissue(*creature, *body, p, wp->layer)) {
                if (t->flags.is_set(TISSUE_FLAG_MUSCULAR)) {
                    set_bits(p, BODY_PART_STATUS_MOTION_IMPAIRED);
                    if (f & SEVERE_WOUND_MASK) set_bits(p, BODY_PART_STATUS_MOTION_LOST);
                }
                if (t->flags.is_set(TISSUE_FLAG_STRUCTURAL)) {
                    set_bits(p, BODY_PART_STATUS_STRUCTURE_DAMAGED);
                    if (f & SEVERE_WOUND_MASK) set_bits(p, BODY_PART_STATUS_STRUCTURE_BROKEN);
                }
                if (t->flags.is_set(TISSUE_FLAG_FUNCTIONAL)) {
                    set_bits(p, BODY_PART_STATUS_FUNCTION_IMPAIRED);
                    // Any one of these measures is enough on its own: an effect level of 75 loses
                    // the function, while 74 with nothing else leaves it merely impaired.
                    bool lost = (f & FUNCTION_LOSS_MASK) || wp->function_severity >= 100 || wp->impaired_area >= 25000;
                    for (int32_t level : wp->effect_levels) lost = lost || level >= 75;
                    if (lost) set_bits(p, BODY_PART_STATUS_FUNCTION_LOST);
                }
            }
            // Nerve damage stands outside the tissue test, so it counts even when the wound's
            // layer can't be resolved.
            if ((f & (1u << 10)) || wp->motor_severity >= 100) set_bits(p, BODY_PART_STATUS_MOTOR_NERVE_SEVERED);
            if ((f & (1u << 11)) || wp->sensory_severity >= 100) set_bits(p, BODY_PART_STATUS_SENSORY_NERVE_SEVERED);
        }
    }

    // The two lists run in parallel and turn a body-wide layer index into a part and a layer
    // within it; the shorter length bounds both.
    const size_t layers = std::min(body->layer_part.size(), body->layer_in_part.size());
    for (size_t g = 0; g < layers; ++g) {
        const int32_t part = body->layer_part[g], in_part = body->layer_in_part[g];
        const tissuest *t = layer_tissue(*creature, *body, part, in_part);
        // Bit 0 of a layer's status means destroyed. Such a layer marks both the lesser and the
        // worse bit for its tissue and skips the damage figures below.
        const bool destroyed = g < layer_status.size() && (layer_status[g] & 1);
        if (destroyed) {
            if (!t) continue;
            if (t->flags.is_set(TISSUE_FLAG_MUSCULAR))
                set_bits(part, BODY_PART_STATUS_MOTION_LOST | BODY_PART_STATUS_MOTION_IMPAIRED);
            if (t->flags.is_set(TISSUE_FLAG_STRUCTURAL))
                set_bits(part, BODY_PART_STATUS_STRUCTURE_BROKEN | BODY_PART_STATUS_STRUCTURE_DAMAGED);
            if (t->flags.is_set(TISSUE_FLAG_FUNCTIONAL))
                set_bits(part, BODY_PART_STATUS_FUNCTION_LOST | BODY_PART_STATUS_FUNCTION_IMPAIRED);
            continue;
        }
        const int32_t effect = measure(layer_effect_damage, g), b = measure(layer_damage_b, g),
                      a = measure(layer_damage_a, g);
        // Two levels apply to the figures. An effect of 6000 alone passes this test and takes a
        // functional layer's function, but the part counts as broken through only from 10000;
        // `layer_damage_b` has the single limit of 25000.
        if (!(effect >= 5000 || b >= 25000 || a >= 5000) || in_part == -1) continue;
        // This mark decides which parts are tested for severing further down. Its limits match
        // those for a whole layer in `is_body_part_severed`, so change them together.
        if (effect >= 10000 || b >= 25000 || a >= 10000) set_bits(part, BODY_PART_STATUS_LAYERS_BROKEN);
        if (t && t->flags.is_set(TISSUE_FLAG_FUNCTIONAL))
            set_bits(part, BODY_PART_STATUS_FUNCTION_LOST | BODY_PART_STATUS_FUNCTION_IMPAIRED);
    }

    // Fluid layers short of their fluid weaken their part, badly below half.
    for (size_t s = 0; s < layer_fluid_amounts.size() && s < body->nonsolid_layers.size(); ++s) {
        const int32_t left = layer_fluid_amounts[s];
        const int32_t g = body->nonsolid_layers[s];
        // Amounts count as percentages of full: 100 or more does nothing, 60 impairs the part, and
        // 40 also sets the worse bit.
        if (left >= 100 || g < 0 || size_t(g) >= layers) continue;
        const int32_t part = body->layer_part[size_t(g)];
        const tissuest *t = layer_tissue(*creature, *body, part, body->layer_in_part[size_t(g)]);
        if (!t) continue;
        const bool badly = left < 50;
        if (t->flags.is_set(TISSUE_FLAG_MUSCULAR))
            set_bits(part, BODY_PART_STATUS_MOTION_IMPAIRED | (badly ? BODY_PART_STATUS_MOTION_LOST : 0u));
        if (t->flags.is_set(TISSUE_FLAG_STRUCTURAL))
            set_bits(part, BODY_PART_STATUS_STRUCTURE_DAMAGED | (badly ? BODY_PART_STATUS_STRUCTURE_BROKEN : 0u));
        if (t->flags.is_set(TISSUE_FLAG_FUNCTIONAL))
            set_bits(part, BODY_PART_STATUS_FUNCTION_IMPAIRED | (badly ? BODY_PART_STATUS_FUNCTION_LOST : 0u));
    }

    // A part broken through comes off the body; children go first so that
    // their marks are there when a parent asks for them.
    for (size_t i = n; i-- > 0;)
        if (((body_part_status[i] & BODY_PART_STATUS_LAYERS_BROKEN) ||
             body->body_parts[i]->flags.is_set(BODY_PART_FLAG_HANGS_BY_CHILDREN)) &&
            is_body_part_severed((int32_t)i, true))
            set_bits((int32_t)i, BODY_PART_STATUS_SEVERED);

    // The nerves, from the thinking parts out to every limb.
    const bool body_without_mind = undead_info || (flags3 & UNIT_FLAGS3_GHOST);
    // Starting points for the upward walk. A small thinking part enters its parent here instead of
    // itself, and an index may appear twice, which only repeats a walk.
    std::vector<int32_t> thinking;
    // Takes the higher value, so the 2 of a nervous part doesn't lower a 3 set by the thought
    // pass.
    auto raise = [&](size_t i, int8_t m) {
        if (body_part_motor[i] < m) body_part_motor[i] = m;
        if (body_part_sensation[i] < m) body_part_sensation[i] = m;
    };
    // With no thinking part needed, the first part of the body acts as the source.
    if (n > 0 && (body_without_mind || has_caste_flag(CASTE_RAW_FLAG_NO_THOUGHT_CENTER_FOR_MOVEMENT))) {
        thinking.push_back(0);
        body_part_motor[0] = body_part_sensation[0] = 3;
    } else {
        // Thinking parts go first, so a nervous part that has lost its function can still cut a 3
        // in the second pass.
        for (int pass = 0; pass < 2; ++pass) {
            const int16_t wanted = pass == 0 ? BODY_PART_FLAG_THOUGHT : BODY_PART_FLAG_NERVOUS;
            for (size_t i = 0; i < n; ++i) {
                const caste_body_partst &part = *body->body_parts[i];
                if (!part.flags.is_set(wanted)) continue;
                const bool thought = part.flags.is_set(BODY_PART_FLAG_THOUGHT);
                const int8_t m = thought ? 3 : 2;
                const bool lost = (body_part_status[i] & BODY_PART_STATUS_FUNCTION_LOST) != 0;
                const bool small_child = part.flags.is_set(BODY_PART_FLAG_SMALL) && part.parent >= 0 &&
                                         (size_t)part.parent < n;
                // A small part with a valid parent shares its state with that parent, so losing
                // the organ cuts off the part that holds it as well.
                if (small_child) {
                    const size_t parent = (size_t)part.parent;
                    if (lost) {
                        body_part_motor[i] = body_part_sensation[i] = 0;
                        body_part_motor[parent] = body_part_sensation[parent] = 0;
                    } else {
                        if (thought) thinking.push_back((int32_t)parent);
                        raise(i, m);
                        raise(parent, m);
                    }
                } else if (lost) {
                    body_part_motor[i] = body_part_sensation[i] = 0;
                } else {
                    if (thought) thinking.push_back((int32_t)i);
                    raise(i, m);
                }
            }
        }
    }

    // When false, nerves play no role: the loop below overwrites the values traced so far with 1
    // for a part that is present and 0 for a missing one.
    const bool connections =
        !body_without_mind && !has_caste_flag(CASTE_RAW_FLAG_NO_CONNECTIONS_FOR_MOVEMENT);
    // These cuts must come before the spreading, since a 0 is what stops the signal in both
    // directions.
    for (size_t i = 0; i < n; ++i) {
        const uint32_t s = body_part_status[i];
        if (connections) {
            if (s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_MOTOR_NERVE_SEVERED)) body_part_motor[i] = 0;
            if (s & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_SENSORY_NERVE_SEVERED)) body_part_sensation[i] = 0;
        } else {
            const int8_t v = (s & BODY_PART_STATUS_MISSING) ? 0 : 1;
            body_part_motor[i] = body_part_sensation[i] = v;
        }
    }
    auto spread_up = [&](std::vector<int8_t> &reach) {
        for (int32_t t : thinking) {
            // A thinking part that was itself cut off sends nothing.
            if (reach[(size_t)t] != 3) continue;
            // The parent chain is walked at most once per part, so a broken
            // body whose parents loop cannot hang here.
            size_t steps = 0;
            for (int16_t p = body->body_parts[(size_t)t]->parent; p >= 0 && (size_t)p < n && steps < n;
                 p = body->body_parts[(size_t)p]->parent, ++steps) {
                // The signal stops at a cut ancestor. With a chain of 3, 1, 1 from the thinking
                // part upward, all become 3; with 3, 0, 1 the topmost stays 1 and is cleared by
                // the outward pass.
                if (reach[(size_t)p] == 0) break;
                reach[(size_t)p] = 3;
            }
        }
    };
    spread_up(body_part_motor);
    spread_up(body_part_sensation);
    // Settles what the upward walk left open. With connections on, each part ends at 0 or 3;
    // without them, at 0 or 1, unless paralysis or numbness clears the whole list.
    auto spread_out = [&](std::vector<int8_t> &reach, bool cut) {
        for (size_t i = 0; i < n; ++i) {
            if (cut) {
                reach[i] = 0;
                continue;
            }
            if (!connections || reach[i] == 0 || reach[i] == 3) continue;
            const int16_t p = body->body_parts[i]->parent;
            // A part without a valid parent looks at itself, and since it isn't 3 at this point it
            // drops to 0.
            const size_t from = (p >= 0 && (size_t)p < n) ? (size_t)p : i;
            // One forward pass is enough only if parents come before their children in the list: a
            // torso at 3 passes 3 to the arm, and the arm then passes it to the hand.
            reach[i] = reach[from] == 3 ? 3 : 0;
        }
    };
    spread_out(body_part_motor, paralysis >= 100);
    spread_out(body_part_sensation, numbness >= 100);
    flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT;
}

// Judges from the layers that are not destroyed. Only the firmest kind present decides: structural
// layers if there are any, otherwise muscular, otherwise the rest. With two structural layers, one
// broken, the part holds even if its muscles are all broken through.
bool unitst::is_body_part_severed(int32_t part, bool use_marks) const
{
    const creature_rawst *creature = creature_of(*this);
    if (!creature || !body || part < 0 || (size_t)part >= body->body_parts.size()) return false;
    const caste_body_partst &p = *body->body_parts[(size_t)part];
    int32_t structural = 0, structural_whole = 0, muscular = 0, muscular_whole = 0, other = 0, other_whole = 0;
    int32_t connects_whole = 0;
    for (size_t l = 0; l < p.layers.size(); ++l) {
        const tissuest *t = layer_tissue(*creature, *body, part, (int32_t)l);
        const int32_t g = p.layers[l]->global_index;
        if (!t || g < 0 || ((size_t)g < layer_status.size() && (layer_status[(size_t)g] & 1))) continue;
        const bool whole = !(measure(layer_effect_damage, (size_t)g) >= 10000 || measure(layer_damage_b, (size_t)g) >= 25000 ||
                             measure(layer_damage_a, (size_t)g) >= 10000);
        // Structural is tested first, so a layer that is also muscular is counted once, as
        // structural.
        if (t->flags.is_set(TISSUE_FLAG_STRUCTURAL)) ++structural, structural_whole += whole;
        else if (t->flags.is_set(TISSUE_FLAG_MUSCULAR)) ++muscular, muscular_whole += whole;
        else ++other, other_whole += whole;
        // Counted apart from the three kinds, since a whole connecting layer of any kind can keep
        // the part on below.
        if (whole && t->flags.is_set(TISSUE_FLAG_CONNECTS)) ++connects_whole;
    }
    // A hanging part made only of other tissue counts as broken even with whole layers, which
    // leaves the decision to its children.
    const bool hangs = p.flags.is_set(BODY_PART_FLAG_HANGS_BY_CHILDREN);
    bool broken = false;
    if (structural > 0) broken = structural_whole == 0;
    else if (muscular > 0) broken = muscular_whole == 0;
    else if (other > 0) broken = other_whole == 0 || hangs;
    // A whole connecting layer outweighs the broken result, so a part that holds up its parent
    // stays on.
    if (p.flags.is_set(BODY_PART_FLAG_PREVENTS_PARENT_COLLAPSE) && connects_whole > 0) return false;
    if (!broken) return false;
    if (hangs)
        for (size_t c = 0; c < body->body_parts.size(); ++c) {
            const caste_body_partst &child = *body->body_parts[c];
            if (child.parent != part || !child.flags.is_set(BODY_PART_FLAG_PREVENTS_PARENT_COLLAPSE)) continue;
            // The status list may be shorter than the body if it has not been rebuilt yet; such a
            // child counts as unmarked.
            const uint32_t cs = c < body_part_status.size() ? body_part_status[c] : 0;
            if (cs & BODY_PART_STATUS_MISSING) continue;
            // `update_body_part_status` passes true because it works from the last part to the
            // first and relies on children having later indexes, already marked. Other callers can
            // pass false to work each child out from its layers.
            const bool child_severed = use_marks ? (cs & BODY_PART_STATUS_SEVERED) != 0
                                                 : is_body_part_severed((int32_t)c, false);
            // One child still attached is enough to keep the part on.
            if (!child_severed) return false;
        }
    return true;
}
