// The wound steps of the status tick: the wound counters rebuilt from the
// unit's wounds, their fading, the tick's bleeding and the blood it costs.

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "objects/job.h"
#include "units/combat/wound_record.h"
#include "units/status/status_steps.h"
#include "units/status/unit_kill.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/flows.h"
#include "world/tile_operations.h"
#include "world/world.h"

namespace status_wound_parts {

constexpr uint32_t WOUND_BLEEDING_HOLDS = 1u << 1;
constexpr uint32_t WOUND_LODGED_ITEM = 1u << 2;
constexpr uint32_t WOUND_SUTURED = 1u << 4;
// These two bits are cleared together when a heavy impairment eases or a wound goes; the leak code
// below clears the same pair as FLAGS2_LEAK_CLEARS.
constexpr uint32_t FLAGS2_BODY_CURRENT = (1u << 4) | (1u << 5);
constexpr uint32_t FLAGS3_WOUNDS_CHANGED = 1u << 3;
constexpr uint32_t FLAGS1_CARRIED = 1u << 9;
constexpr int16_t JOB_RECOVER_WOUNDED = 164;

// A value that fades by one once in n draws.
void fade(int32_t &value, int32_t n)
{
    // The value is tested first, so a counter already at zero uses up no random draw. With n at
    // 30, a pain of 5 takes about 150 calls on average to run out.
    if (value > 0 && fast_random_below(n) == 0) --value;
}

bool senses_part(const unitst &u, int32_t part)
{
    // A part with no entry in the sensation list counts as feeling.
    if (part < 0 || size_t(part) >= u.body_part_sensation.size()) return true;
    return u.body_part_sensation[size_t(part)] != 0;
}

void advance_part(unitst &u, unit_woundst &w, unit_wound_partst &p, bool long_tick, status_tick_statest &state)
{
    // A wound tied to a syndrome keeps the impairment, paralysis and numbness of its parts here,
    // while their pain, nausea, dizziness and bleeding can still fade.
    const bool ordinary = w.syndrome_id == -1;
    // The unit's totals take the values before they fade below. A part without sensation adds
    // nothing, yet its counters go on fading.
    if (senses_part(u, p.body_part)) {
        if (p.pain > 0) u.pain += p.pain;
        if (p.nausea > 0) u.nausea += p.nausea;
        if (p.dizziness > 0) u.dizziness += p.dizziness;
    }
    fade(p.pain, 30);
    fade(p.nausea, 30);
    fade(p.dizziness, 30);
    if (ordinary) {
        if (p.impairment > 0 && fast_random_below(30) == 0) {
            // The test comes before the decrement so that the step from 100 to 99 still clears the
            // bits; a step from 99 to 98 leaves them alone.
            if (p.impairment >= 100) u.flags2 &= ~FLAGS2_BODY_CURRENT;
            --p.impairment;
        }
        if (long_tick) {
            for (int32_t *v : {&p.paralysis, &p.numbness}) {
                if (*v <= 0 || fast_random_below(30) != 0) continue;
                if (*v >= 100) u.flags2 &= ~FLAGS2_BODY_CURRENT;
                --*v;
            }
        }
    }
    if (p.bleeding > 0) {
        // A lodged item or a suture cuts the flow to a quarter, plus one so that it does not stop
        // outright: 20 counts as 6, and 2 as 1. The stored bleeding is not changed by this.
        state.bleed_total += (w.flags & (WOUND_LODGED_ITEM | WOUND_SUTURED)) ? p.bleeding / 4 + 1 : p.bleeding;
        if (!(w.flags & WOUND_BLEEDING_HOLDS) && !(p.flags1 & WOUND_PART_MAJOR_ARTERY)) fade(p.bleeding, 7);
        // Heavy bleeding is held to a hundredth of the blood left, though not below 10: with 3000
        // blood a value of 45 becomes 30, with 500 it becomes 10. The total was taken above, so
        // the cap is felt from the next call.
        if (p.bleeding >= 10) p.bleeding = std::min(p.bleeding, std::max(u.blood / 100, 10));
    }
}

// The thread of a healed wound comes out and falls to the ground.
void drop_stitches(unitst &u, int32_t wound_id)
{
    // The items are gathered first and moved afterwards, so the inventory is not being walked
    // while move_inventory_item works.
    std::vector<itemst *> stitches;
    for (const unit_inventory_itemst *e : u.inventory)
        if (e && e->item && e->mode == INVENTORY_SEWN_INTO && e->wound_id == wound_id) stitches.push_back(e->item);
    for (itemst *item : stitches) u.move_inventory_item(item);
}

// Whether the unit can press on its own (or another's) wounds.
bool can_stanch_bleeding(unitst &u)
{
    return !u.undead_info && u.can_learn() && u.get_usable_grasp_count() > 0 && u.unconscious <= 0 &&
           u.webbed < 10 && u.paralysis < 100 && !u.opponent;
}

}  // namespace status_wound_parts

// Rebuilds the unit's totals from nothing, so a wound that has gone stops counting without being
// subtracted. It must run before apply_bleeding, which takes the bleed_total gathered here out of
// the blood.
void advance_wounds(unitst &u, status_tick_statest &state)
{
    using namespace status_wound_parts;
    state.old_paralysis = u.paralysis;
    u.pain = u.nausea = u.dizziness = 0;
    u.paralysis = u.numbness = u.fever = 0;
    state.bleed_total = 0;
    const bool long_tick = precise_phase % 144 == 0;
    state.long_tick = long_tick;
    if (long_tick) {
        // The syndromes run their course a step at a time; one that ended
        // lets its wounds fade as ordinary ones.
        for (size_t i = u.syndromes.size(); i-- > 0;) {
            // The index is checked again because the list can have become shorter since the loop
            // began.
            if (i >= u.syndromes.size()) continue;
            unit_syndromest *s = u.syndromes[i];
            if (s && u.advance_syndrome(*s)) u.remove_syndrome(s);
        }
    }
    // A long tick and a day phase that divides evenly by 50 (adventure mode) or 8400 (otherwise)
    // have to fall together. The infection_tick mark then travels in the state to the wound steps
    // below.
    if (long_tick && unit_day_phase(u) % (gamemode == GAMEMODE_ADVENTURE ? 50 : 8400) == 0) {
        u.infection_level = 0;
        state.infection_tick = true;
    }
    if (u.wounds.empty()) return;
    // Which wounds hold something stuck in them decides how they bleed.
    for (unit_woundst *w : u.wounds) w->flags &= ~WOUND_LODGED_ITEM;
    // The bit is worked out afresh on each call by matching wound ids, so it lapses by itself once
    // the item is no longer stuck in.
    for (const unit_inventory_itemst *e : u.inventory)
        if (e && e->mode == INVENTORY_STUCK_IN)
            for (unit_woundst *w : u.wounds)
                if (w->id == e->wound_id) w->flags |= WOUND_LODGED_ITEM;
    // Walked from the end because an empty wound is erased inside the loop, which shifts just the
    // entries already visited.
    for (size_t i = u.wounds.size(); i-- > 0;) {
        unit_woundst &w = *u.wounds[i];
        if (long_tick) ++w.age;
        if (w.pain > 0) u.pain += w.pain;
        if (w.nausea > 0) u.nausea += w.nausea;
        if (w.dizziness > 0) u.dizziness += w.dizziness;
        fade(w.pain, 30);
        fade(w.nausea, 30);
        fade(w.dizziness, 30);
        // These three take the worst wound, not the sum as pain does: paralysis of 40 and 60 in
        // two wounds gives 60. They are read before the long tick lowers them.
        u.paralysis = std::max(u.paralysis, w.paralysis);
        u.numbness = std::max(u.numbness, w.numbness);
        u.fever = std::max(u.fever, w.fever);
        // A syndrome holds what its wound does until the syndrome ends.
        if (long_tick && w.syndrome_id == -1)
            for (int32_t *v : {&w.paralysis, &w.numbness, &w.fever})
                if (*v > 0) --*v;
        for (size_t k = w.parts.size(); k-- > 0;) {
            // Advancing before mending lets a part that heals on this tick add its last pain and
            // bleeding. When mend_wound_part answers true, the part is freed and its slot erased.
            advance_part(u, w, *w.parts[k], long_tick, state);
            if (mend_wound_part(u, w, *w.parts[k], state)) {
                delete_wound_part(w.parts[k]);
                w.parts.erase(w.parts.begin() + ptrdiff_t(k));
            }
        }
        if (w.is_empty()) {
            // The stitches are found by the wound's id, so they must drop before the delete. After
            // it w refers to a freed object, and the continue keeps the infection step off it.
            if (w.flags & WOUND_SUTURED) drop_stitches(u, w.id);
            u.flags3 |= FLAGS3_WOUNDS_CHANGED;
            u.flags2 &= ~FLAGS2_BODY_CURRENT;
            delete u.wounds[i];
            u.wounds.erase(u.wounds.begin() + ptrdiff_t(i));
            continue;
        }
        advance_wound_infection(u, w, state);
    }
}

namespace status_leak_parts {

constexpr uint32_t FLAGS2_LEAKS_STALE = 1u << 13;
constexpr uint32_t FLAGS2_LEAK_CLEARS = (1u << 4) | (1u << 5);
constexpr uint32_t FLAGS2_EMPTIED_CLEARS = FLAGS2_LEAK_CLEARS | (1u << 21);
constexpr uint32_t FLAGS3_EMPTIED_CLEARS = 1u << 7;
constexpr uint8_t LEAK_EMPTIED = 1u << 0, LEAK_LEAKING = 1u << 1;
// How long a leak runs once a layer first leaks, in ticks.
constexpr int32_t LEAK_TICKS = 100;

const tissuest *tissue_of(const creature_rawst *creature, const caste_tissue_layerst &layer)
{
    if (!creature || layer.tissue < 0 || size_t(layer.tissue) >= creature->tissue.size()) return nullptr;
    return creature->tissue[size_t(layer.tissue)];
}

// A layer past the end of the list counts as not emptied; the list stays short until some layer
// leaks.
bool emptied(const unitst &u, size_t g) { return g < u.layer_leak_flags.size() && (u.layer_leak_flags[g] & LEAK_EMPTIED); }

// The layers cut right through: by the recorded open area, or by a wound part
// that breaks through the layer now (the record is not kept in a save).
std::vector<uint8_t> cut_layers(const unitst &u, size_t layers)
{
    std::vector<uint8_t> cut(layers, 0);
    for (size_t g = 0; g < layers && g < u.layer_open_area.size(); ++g) cut[g] = u.layer_open_area[g] >= 1;
    for (const unit_woundst *w : u.wounds)
        for (const unit_wound_partst *p : w->parts)
            if (p && p->penetration_percent >= 100 && p->contact_area >= 1 && p->global_layer_id >= 0 &&
                size_t(p->global_layer_id) < layers)
                cut[size_t(p->global_layer_id)] = 1;
    return cut;
}

// A layer leaks while nothing whole closes it in: walking its part's layers
// outward, every layer met is emptied or cut through.
bool leaks_out(const unitst &u, const std::vector<uint8_t> &cut, const caste_body_partst &part, size_t in_part)
{
    // Lower indexes lie further out. Index 0 has nothing over it and answers true without a test;
    // for index 2, both 1 and 0 must be emptied or cut, and one whole layer is enough to answer
    // false.
    for (size_t k = in_part; k-- > 0;) {
        const caste_tissue_layerst *outer = part.layers[k];
        if (!outer || outer->global_index < 0) continue;
        const size_t g = size_t(outer->global_index);
        if (!emptied(u, g) && (g >= cut.size() || !cut[g])) return false;
    }
    return true;
}

void reexamine_leaks(unitst &u, const creature_rawst *creature)
{
    const size_t layers = u.body->layer_part.size();
    const std::vector<uint8_t> cut = cut_layers(u, layers);
    for (size_t g = 0; g < layers && g < u.body->layer_in_part.size(); ++g) {
        const int32_t p = u.body->layer_part[g], k = u.body->layer_in_part[g];
        if (p < 0 || size_t(p) >= u.body->body_parts.size()) continue;
        const caste_body_partst &part = *u.body->body_parts[size_t(p)];
        if (k < 0 || size_t(k) >= part.layers.size() || !part.layers[size_t(k)]) continue;
        const tissuest *tissue = tissue_of(creature, *part.layers[size_t(k)]);
        if (!tissue || !tissue->flags.is_set(TISSUE_FLAG_LEAKS) || emptied(u, g)) continue;
        const bool leaks = leaks_out(u, cut, part, size_t(k));
        // A closed layer with no entry yet has no bit to clear, so the lists are not grown for it.
        if (!leaks && g >= u.layer_leak_flags.size()) continue;
        if (u.layer_leak_flags.size() < layers) u.layer_leak_flags.resize(layers, 0);
        if (u.layer_leak_countdown.size() < layers) u.layer_leak_countdown.resize(layers, -1);
        if (leaks) {
            u.layer_leak_flags[g] |= LEAK_LEAKING;
            // Minus one means the leak has not begun. A layer that was closed and opens again goes
            // on from its old count: 60 ticks left stay 60.
            if (u.layer_leak_countdown[g] == -1) u.layer_leak_countdown[g] = LEAK_TICKS;
        } else {
            u.layer_leak_flags[g] &= uint8_t(~LEAK_LEAKING);
        }
    }
}

void spill(const unitst &u, const tissuest &tissue, int16_t state_kind)
{
    if (tissue.mat_type == -1) return;
    if (state_kind == 2)
        add_material_flow(world, u.pos.x, u.pos.y, u.pos.z, tissue.mat_type, tissue.mat_index, 100);
    else
        add_spatter(world, u.pos.x, u.pos.y, u.pos.z, tissue.mat_type, tissue.mat_index, state_kind, 1, true);
}

}  // namespace status_leak_parts

// Re-examines the leaks first when the stale bit is set, so a newly opened layer loses its first
// tick in the same call. Each running leak then drops some of its tissue's material at the unit's
// tile.
void advance_leaking_layers(unitst &u)
{
    using namespace status_leak_parts;
    if (!u.body) return;
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    if (u.flags2 & FLAGS2_LEAKS_STALE) {
        reexamine_leaks(u, creature);
        u.flags2 &= ~FLAGS2_LEAKS_STALE;
    }
    const size_t n = std::min(u.layer_leak_flags.size(), u.layer_leak_countdown.size());
    for (size_t g = 0; g < n; ++g) {
        const uint8_t f = u.layer_leak_flags[g];
        int32_t &left = u.layer_leak_countdown[g];
        if (!(f & LEAK_LEAKING) || (f & LEAK_EMPTIED) || left <= 0) continue;
        --left;
        // From 100, the count reaches 49 on the 51st call and 0 on the hundredth. That last call
        // still spills, since nothing tests the new emptied bit before the spill.
        if (left == 49) u.flags2 &= ~FLAGS2_LEAK_CLEARS;
        if (left == 0) {
            u.layer_leak_flags[g] |= LEAK_EMPTIED;
            u.flags2 &= ~FLAGS2_EMPTIED_CLEARS;
            u.flags3 &= ~FLAGS3_EMPTIED_CLEARS;
        }
        if (g >= u.body->layer_part.size()) continue;
        const int32_t p = u.body->layer_part[g], k = u.body->layer_in_part[g];
        if (p < 0 || size_t(p) >= u.body->body_parts.size()) continue;
        const caste_body_partst &part = *u.body->body_parts[size_t(p)];
        if (k < 0 || size_t(k) >= part.layers.size() || !part.layers[size_t(k)]) continue;
        if (const tissuest *tissue = tissue_of(creature, *part.layers[size_t(k)])) spill(u, *tissue, tissue->mat_state);
    }
}

bool apply_bleeding(unitst &u, status_tick_statest &state)
{
    using namespace status_wound_parts;
    if (!u.has_blood() || state.bleed_total <= 0) return false;
    int32_t b = state.bleed_total;
    unitst *stancher = &u;
    // A carried unit does not press on its own wounds. Its carrier does, and just while on the
    // recovery job; otherwise the bleeding keeps its full strength.
    if (u.flags1 & FLAGS1_CARRIED) {
        unitst *carrier = find_unit_by_id(world.units_all, u.carried_by_id);
        stancher = carrier && carrier->current_job && carrier->current_job->job_type == JOB_RECOVER_WOUNDED
                       ? carrier
                       : nullptr;
    }
    // Pressing leaves a third, with a coin toss for one more: 10 becomes 3 or 4, and 1 becomes 0
    // or 1.
    if (stancher && can_stanch_bleeding(*stancher)) b = b / 3 + (fast_random_below(2) != 0 ? 1 : 0);
    u.blood -= b;
    // Stanching can bring the loss to zero, which leaves nothing to spill. A caged unit loses the
    // blood all the same but leaves none on the ground.
    if (!(u.flags1 & UNIT_FLAGS1_CAGED) && b > 0) {
        int16_t type = -1, state_kind = -1;
        int32_t index = -1;
        world.raws.creatures.get_blood_material(u.race, u.caste, type, index, state_kind);
        if (type != -1 && state_kind == 2)
            add_material_flow(world, u.pos.x, u.pos.y, u.pos.z, type, index, std::min(b, 100));
        else if (type != -1)
            add_spatter(world, u.pos.x, u.pos.y, u.pos.z, type, index, state_kind, b, true);
    }
    // Blood below one does not kill here unless is_body_destroyed agrees.
    if (u.blood < 1 && u.is_body_destroyed()) return kill_unit_in_tick(u, DEATH_CAUSE_BLEEDING);
    return false;
}
