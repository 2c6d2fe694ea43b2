// One blow driven through the tissue layers of a body part: the outer pass
// spends the momentum layer by layer, the inner pass records what each layer
// suffered, and what follows severs, bursts or carries the blow into an
// internal part, apply the attack's specials and spill the blood.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/random.h"
#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/loading/definition_lookups.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/professions.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "units/combat/material_contact.h"
#include "units/combat/strike_record.h"
#include "units/combat/wound_record.h"
#include "units/creature_interaction_effect.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/syndromes/interaction_event.h"
#include "units/unit_severing.h"
#include "units/wounds/body_contaminant_exchange.h"
#include "units/wounds/strike_wounds.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/tile_operations.h"
#include "world/tiletype.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace strike_layers {

// Caps the sum of the two fracture results while it is still 64 bits wide, so that it fits the
// 32-bit strain field of a wound part.
constexpr int64_t STRAIN_CAP = 100000000;
// Upper end of the per-layer damage scores. It lies below the 32-bit maximum, so add_score can add
// in 64 bits and store the clamped sum without overflow.
constexpr int64_t DAMAGE_SCORE_CAP = 1000000000;
// Set once the inner pass finds nothing holding the part on. held_by_connector_child reads it
// back, so a connector child that has itself come loose no longer holds its parent.
constexpr uint32_t PART_DISCONNECTED = 1u << 18;  // no connecting layer holds
// Keeps a part from being picked as the internal target of a blow; it is cleared on the whole body
// together with the ground link when a fluid root falls apart.
constexpr uint32_t PART_EXCLUDED = 1u << 19;
constexpr uint32_t PART_GROUND_LINK = 1u << 20;
// Raised whenever an entry of the hole or open-wound area lists grows, so the unit's flag and
// those lists change together.
constexpr uint32_t FLAGS2_HOLED = 1u << 13;
// Cleared, here and in the third flag word, wherever a layer gets its lost bit in layer_status;
// any new place that marks a layer lost has to do the same.
constexpr uint32_t FLAGS2_LAYER_LOST = 1u << 21;
constexpr uint32_t FLAGS3_LAYER_LOST = 1u << 7;
// Holds back the spilling at the end of a strike. The bleeding of the wound parts is still worked
// out and stored.
constexpr uint32_t FLAGS3_NO_SPILL = 1u << 10;

// The order is a ranking: a deeper kind of harm takes the main layer from a lesser one, and the
// inner pass compares with CLAIM_STRAIN by less-than. New values must keep the order from mild to
// grave.
enum main_claim { CLAIM_NONE, CLAIM_BRUISE, CLAIM_STRAIN, CLAIM_CUT };

// What the strike did to one layer of the part.
struct layer_work {
    // Set for a layer with a known tissue and material, no relation to another part and no lost
    // bit. Both passes skip the others, so a lost connecting layer cannot hold the part on either.
    bool counts = false;
    bool reached = false;  // the outer pass came to it
    bool passed = false;   // through an old hole
    const caste_tissue_layerst *layer = nullptr;
    const tissuest *tissue = nullptr;
    const materialst *material = nullptr;
    // Measured for the contact area at the moment the blow came to this layer, so it stays at its
    // defaults for layers the outer pass did not get to.
    layer_dimensionst dim;
    // The outcome of the contact calculation for this layer, copied out because the same contact
    // object goes on to the next layer and is overwritten there.
    int64_t shear_yield = 0, shear_fracture = 0, cut = 0;
    int64_t impact_yield = 0, impact_fracture = 0, smash = 0;
    // Tendon and ligament bits, already in the form of wound part flags, so the inner pass can
    // merge them straight into flags1.
    uint32_t connective = 0;
    int32_t contact_area = 0, part_area = 0;
    // Global index of the layer whose broken pieces cut into this one, or -1. Once the wound parts
    // exist, it is used to mark the source layer as well.
    int32_t fragment_source = -1;
};

// A draw in 0 .. n-1. For n below 2 the answer is 0 and no random number is used up, and larger
// ranges are clamped to what a 32-bit draw can take.
int64_t draw(int64_t n) { return n < 2 ? 0 : int64_t(random_below(uint32_t(std::min<int64_t>(n, INT32_MAX)))); }
// A draw in 0 .. n inclusive.
int64_t draw_to(int64_t n) { return draw(n + 1); }

// A null tissue counts as having no flags, so callers need no check of their own.
bool has_tissue_flag(const tissuest *t, int32_t flag) { return t && t->flags.is_set(flag); }
bool part_flag(const caste_body_partst &bp, int32_t flag) { return bp.flags.is_set(flag); }

// A part outside the status list reads as having no bits set, which means present and whole to the
// callers here.
uint32_t status_of(const unitst &u, int32_t part)
{
    return part >= 0 && size_t(part) < u.body_part_status.size() ? u.body_part_status[size_t(part)] : 0;
}

bool is_solid(const tissuest *t) { return t && t->mat_state == MATERIAL_STATE_SOLID; }

// Lists indexed by global layer grow on demand and fill with zeros. The index must not be
// negative, and the returned reference is good only until the list grows again.
int32_t &grow_list(std::vector<int32_t> &list, int32_t index)
{
    if (size_t(index) >= list.size()) list.resize(size_t(index) + 1, 0);
    return list[size_t(index)];
}

// Adds in 64 bits and clamps: 999999950 plus 100 becomes 1000000000. A negative index or an amount
// of zero or less leaves the list as it was, without growing it.
void add_score(std::vector<int32_t> &list, int32_t index, int64_t amount)
{
    if (index < 0 || amount <= 0) return;
    int32_t &v = grow_list(list, index);
    v = int32_t(std::min<int64_t>(int64_t(v) + amount, DAMAGE_SCORE_CAP));
}

// Reading past the end gives 0 and does not grow the list, which matches the zeros grow_list would
// have filled in.
int32_t score_of(const std::vector<int32_t> &list, int32_t index)
{
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : 0;
}

// Each event kind gives the value slots its own meaning. Callers that concern a part put its index
// in the first short slot, except where that slot carries a material type.
void post(int16_t kind, int32_t v0 = 0, int32_t v1 = 0, int32_t v2 = 0, int16_t s0 = 0, int16_t s1 = 0, int16_t s2 = 0)
{
    combat_eventst e;
    e.kind = kind;
    e.values[0] = v0;
    e.values[1] = v1;
    e.values[2] = v2;
    e.short_values[0] = s0;
    e.short_values[1] = s1;
    e.short_values[2] = s2;
    combat_events.add(e);
}

// Lays out a layer event as global layer index, extra bits and part. The work entry must have its
// layer set, which holds for each one filled in by resolve_layers_impl.
void post_layer(int16_t kind, const layer_work &w, int16_t part, int32_t bits = 0)
{
    post(kind, w.layer->global_index, bits, 0, part);
}

// The bruise level of a yield stress against the material's strain at yield.
int64_t yield_level(int64_t stress, int32_t strain_at_yield)
{
    // A stress of 30 against a strain of 50 gives level 60, and bruises start above 50. A material
    // with no positive strain at yield gives 0, which also avoids dividing by zero.
    return strain_at_yield >= 1 ? stress * 100 / strain_at_yield : 0;
}

// Whether the part has lost its function, from fresh status bits.
bool part_mangled(unitst &u, int16_t part)
{
    // The current mark is dropped first so that the update works the status out anew instead of
    // relying on bits from before the blow.
    u.flags2 &= ~UNIT_FLAGS2_BODY_STATUS_CURRENT;
    u.update_body_part_status();
    return status_of(u, part) & BODY_PART_STATUS_FUNCTION_LOST;
}

void note_attacker(unit_woundst &wound, const unitst *attacker)
{
    // A blow without an attacker leaves the wound's attacker fields as add_wound set them.
    if (!attacker) return;
    wound.attacker_unit_id = attacker->id;
    wound.attacker_figure_id = attacker->hist_figure_id;
}

// All parts struck by one blow share a single wound, made at the first real harm. A blow that
// hurts nothing therefore leaves no empty wound on the unit. After drop_wound the next call starts
// a new one.
unit_woundst &ensure_wound(unitst &u, strike_layer_sharedst &shared, const unitst *attacker)
{
    if (!shared.wound) {
        shared.wound = u.add_wound();
        note_attacker(*shared.wound, attacker);
    }
    return *shared.wound;
}

// The layer's entry in the strike's wound, made with the wound when absent.
unit_wound_partst &layer_entry(unitst &u, strike_layer_sharedst &shared, const unitst *attacker, int16_t part,
                               int32_t layer_index, const layer_work &w)
{
    unit_woundst &wound = ensure_wound(u, shared, attacker);
    // The lookup goes by global layer index, so a second call for the same layer, as for breath or
    // nausea after a cut, adds to the same entry instead of making a twin.
    if (unit_wound_partst *found = find_wound_part(wound, w.layer->global_index)) return *found;
    auto *entry = new unit_wound_partst();
    entry->global_layer_id = w.layer->global_index;
    entry->body_part = part;
    entry->layer = layer_index;
    set_wound_contact_area(*entry, w.contact_area, w.part_area);
    insert_wound_part(wound, entry);
    return *entry;
}

void geld(unitst &u, strike_layer_sharedst &shared, const unitst *attacker, int16_t part, const caste_body_partst &bp,
          uint32_t chance_in_1000)
{
    // Children and babies are passed over before any draw is made.
    if (u.profession == PROFESSION_CHILD || u.profession == PROFESSION_BABY) return;
    if (!part_flag(bp, BODY_PART_FLAG_GELDABLE) || (status_of(u, part) & BODY_PART_STATUS_GELDED)) return;
    // The chance counts in thousandths: 1 succeeds on a draw of 0 alone, 2 on a draw of 0 or 1.
    if (random_below(1000) >= chance_in_1000) return;
    unit_wound_partst *entry = make_gelding_wound_part(part);
    // A refused entry still belongs to this function and has to be deleted here. The status bit
    // and the event follow in either case, and the bit keeps the part from being gelded twice.
    if (!insert_wound_part(ensure_wound(u, shared, attacker), entry)) delete_wound_part(entry);
    if (size_t(part) < u.body_part_status.size()) u.body_part_status[size_t(part)] |= BODY_PART_STATUS_GELDED;
    post(36, 0, 0, 0, part);
}

// The bleeding of a wound part whose layer is broken more than a quarter
// deep: the vessels of the layer, a major artery at least a hundredth of
// the blood, a lesser artery by a draw against the contact.
int64_t part_bleeding(unitst &u, const caste_body_partst &bp, const layer_work &w, unit_wound_partst &entry,
                      int64_t strike_contact, int16_t part)
{
    const int64_t vascular = w.layer->vascular;
    const int64_t area = entry.contact_area;
    // The added 1 lets even a tiny contact bleed: vascular 5 over area 10 gives 50 / 100 = 0, plus
    // 1. A layer without vessels starts from 0.
    int64_t bleed = vascular >= 1 ? vascular * area / 100 + 1 : 0;
    const int64_t pen = std::min<int64_t>(entry.penetration_percent, 100);
    if (w.layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_MAJOR_ARTERIES) && area > 0) {
        // The flag test keeps the event from being posted again when the same entry is worked out
        // a second time after the part loses its function.
        if (!(entry.flags1 & WOUND_PART_MAJOR_ARTERY)) post_layer(29, w, part);
        entry.flags1 |= WOUND_PART_MAJOR_ARTERY;
        bleed += area * std::max<int64_t>(vascular, 0) / 10 + 1;
        // The floor makes a major artery dangerous however small the cut. With vascular 5 and area
        // 10 the sum is 1 + 6 = 7, but a unit with a blood maximum of 5000 bleeds at least 50.
        bleed = std::max<int64_t>(bleed, u.blood_max / 100);
    } else if (!part_flag(bp, BODY_PART_FLAG_SMALL) && has_tissue_flag(w.tissue, TISSUE_FLAG_ARTERIES) &&
               !(entry.flags1 & WOUND_PART_ARTERY)) {
        const int64_t part_area = w.part_area;
        // The draw covers four fifths of the part's area. With a part area of 100, wound area 40,
        // strike contact 30 and depth 50, the threshold is min(20, 30) * 50 / 100 = 10, so the
        // artery is hit on 10 of 80 draws.
        const int64_t r = draw(part_area - part_area / 5);
        if (r < std::min(area / 2, strike_contact) * pen / 100) {
            entry.flags1 |= WOUND_PART_ARTERY;
            post_layer(30, w, part);
            bleed += area * std::max<int64_t>(vascular, 0) / 20 + 1;
        }
    }
    return bleed;
}

// The knock-out and stun rolls of a thinking part's functional layer.
void stun_rolls(unitst &u, int32_t chance, const layer_work &w, int16_t part, int32_t &severity,
                strike_layer_sharedst &shared)
{
    // A unit already out cold is not rolled for again, so repeated blows do not lengthen its
    // unconsciousness here.
    if (u.unconscious > 0) return;
    // Two draws against the same chance: the first decides whether anything happens, the second
    // between knock-out and stun. A chance of 50 gives a quarter each, and a chance of 100 means a
    // knock-out for certain.
    const bool first = int32_t(random_below(100)) < chance;
    if (!first) return;
    if (int32_t(random_below(100)) < chance) {
        post_layer(COMBAT_EVENT_UNCONSCIOUS, w, part);
        // At this point the counter is zero or below. A value of -1 gives the longer spell, 550 to
        // 699, the others 350 to 499; the negative value is raised to 0 before the sum so it does
        // not shorten the result.
        const int32_t grow = int32_t(random_below(150)) + (u.unconscious == -1 ? 550 : 350);
        u.unconscious = int16_t(std::min<int32_t>(std::max<int32_t>(u.unconscious, 0) + grow, INT16_MAX));
        u.stunned = 0;
        // A knock-out counts toward the severity of the whole strike, while a stun goes to the
        // part's own severity, which ends up as exhaustion.
        shared.severity += 10;
        return;
    }
    post_layer(u.stunned > 0 ? COMBAT_EVENT_STUNNED_AGAIN : COMBAT_EVENT_STUNNED, w, part);
    u.stunned = int16_t(std::min<int32_t>(u.stunned + 50 + int32_t(random_below(50)), INT16_MAX));
    severity += 5;
}

int32_t functional_chance(const strike_infost &strike)
{
    // A force of 100 gives 25 and one of 203 gives 50, where the cap takes over. The result is a
    // percentage, raised later if the layer was actually wounded.
    return strike.force > 203 ? 50 : strike.force / 4;
}

// Parts under pressure that burst leave a whole-part entry, open the part and
// mark the wound.
void burst_part(unitst &u, strike_layer_sharedst &shared, const unitst *attacker, int16_t part)
{
    unit_woundst &wound = ensure_wound(u, shared, attacker);
    unit_wound_partst *entry = make_burst_wound_part(part);
    // As with gelding, an entry the wound does not take is still owned here and must be deleted.
    if (!insert_wound_part(wound, entry)) delete_wound_part(entry);
    wound.flags |= WOUND_BURST_OPEN;
    // The spilled bit takes the part out of the candidates of pick_internal_part, so it cannot
    // burst a second time, and it lets an embedded or internal part be severed later.
    if (size_t(part) < u.body_part_status.size()) u.body_part_status[size_t(part)] |= BODY_PART_STATUS_SPILLED;
    post(14, 0, 0, 0, part);
    note_burst_spill_point(u);
}

bool already_struck(const strike_layer_sharedst &shared, int16_t part)
{
    // Each part enters struck_parts before its layers are worked on, so a part reached again by
    // another chain during the same blow is turned away.
    return std::find(shared.struck_parts.begin(), shared.struck_parts.end(), part) != shared.struck_parts.end();
}

// The internal part a blow that went through the part may reach: weighted
// among the opened-not, present children flagged INTERNAL.
int16_t pick_internal_part(unitst &u, int16_t part)
{
    const std::vector<caste_body_partst *> &parts = u.body->body_parts;
    // Both loops below must use the same test and the same weights, or the running sum would not
    // match the total the draw was made for.
    auto candidate = [&](size_t p) {
        const caste_body_partst &c = *parts[p];
        const uint32_t st = status_of(u, int32_t(p));
        return c.parent == part && part_flag(c, BODY_PART_FLAG_INTERNAL) && !(st & BODY_PART_STATUS_SPILLED) &&
               !(st & (BODY_PART_STATUS_MISSING | PART_EXCLUDED));
    };
    int64_t sum = 0;
    for (size_t p = parts.size(); p-- > 0;)
        if (candidate(p)) sum += std::max(0, u.get_part_target_weight(int16_t(p)));
    if (sum <= 0) return -1;
    // The range is at least the outer part's own weight, so a blow can miss everything inside.
    // With an outer weight of 100 and inner weights of 20 and 10, draws 0 to 29 pick an inner part
    // and the other 70 fall through to -1.
    const int64_t r = draw(std::max<int64_t>(sum, u.get_part_target_weight(part)));
    int64_t running = 0;
    for (size_t p = parts.size(); p-- > 0;) {
        if (!candidate(p)) continue;
        // Negative weights count as zero, as in the sum, so such a part cannot be picked.
        running += std::max(0, u.get_part_target_weight(int16_t(p)));
        if (running > r) return int16_t(p);
    }
    return -1;
}

// The parts a blow carried into an internal part goes through: its covering
// chain, then the chain of a part beside it, and further parts in the same
// relation while new ones are found; no part twice.
void collect_inner_targets(unitst &u, int16_t inner, const strike_layer_sharedst &shared, std::vector<int16_t> &out)
{
    // Leaves out parts the blow has already struck as well as those already gathered, and keeps
    // the order in which the chains name them.
    auto add_chain = [&](int16_t p) {
        std::vector<int16_t> chain;
        u.find_covering_parts(p, chain);
        for (int16_t c : chain)
            if (!already_struck(shared, c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    add_chain(inner);
    int16_t next = -1, relation = -1;
    u.pick_adjacent_part(inner, next, relation);
    // Starting with the inner part itself means that a search leading back to it, or to any
    // earlier find, ends the loop instead of going round forever.
    std::vector<int16_t> seen{inner};
    while (next >= 0 && std::find(seen.begin(), seen.end(), next) == seen.end()) {
        seen.push_back(next);
        add_chain(next);
        int16_t further = -1;
        // The search starts again from the original inner part with the same relation, not from
        // the part just found. A result of -1 ends the loop.
        u.pick_related_part(inner, further, relation);
        next = further;
    }
}

// Forgets the pointer and frees nothing. Until new harm makes another wound through ensure_wound,
// the strike's specials and the syndrome attacks have nothing to work on and return at once.
void drop_wound(strike_layer_sharedst &shared) { shared.wound = nullptr; }

void sever(unitst &u, int16_t part, unitst *attacker, strike_layer_sharedst &shared, int32_t &severity)
{
    std::vector<itemst *> pieces;
    // The wound pointer is dropped right after this call, so later steps of the strike do not go
    // on writing to the wound of a part that has left the body.
    sever_body_part(u, part, true, attacker, pieces, severity);
    shared.severity += 5;
    drop_wound(shared);
    post(COMBAT_EVENT_PART_FLIES_OFF, 0, 0, 0, part);
    severity += 10;
}

// Whether a CONNECTOR child of the part still holds it on.
bool held_by_connector_child(const unitst &u, int16_t part)
{
    const std::vector<caste_body_partst *> &parts = u.body->body_parts;
    for (size_t p = 0; p < parts.size(); ++p) {
        if (parts[p]->parent != part || !part_flag(*parts[p], BODY_PART_FLAG_CONNECTOR)) continue;
        // A child that is gone or has itself lost its connecting layers does not count. One intact
        // connector child is enough to keep the part from being severed.
        if (!(status_of(u, int32_t(p)) & (BODY_PART_STATUS_MISSING | PART_DISCONNECTED))) return true;
    }
    return false;
}

// The last wound part on a vascular layer the blow broke into.
const unit_wound_partst *vascular_penetration(const unitst &u, const unit_woundst &wound)
{
    const unit_wound_partst *found = nullptr;
    for (const unit_wound_partst *wp : wound.parts) {
        // Entries for a whole part, which have no layer, and entries without penetration, such as
        // bruises, are passed over. Venom, interactions and syndrome attacks all depend on this
        // result: without a broken vascular layer they do not get in.
        if (!wp || wp->penetration_percent <= 0 || wp->layer < 0 || wp->body_part < 0) continue;
        if (size_t(wp->body_part) >= u.body->body_parts.size()) continue;
        const caste_body_partst &bp = *u.body->body_parts[size_t(wp->body_part)];
        if (size_t(wp->layer) >= bp.layers.size() || bp.layers[size_t(wp->layer)]->vascular <= 0) continue;
        found = wp;
    }
    return found;
}

// The source the history tells of a strike's interaction by: its attack
// source, else its first. A source without words for the deed leaves no
// record, as there would be no sentence to tell it by.
const interaction_sourcest *strike_source(const interactionst &interaction)
{
    const interaction_sourcest *first = nullptr;
    for (const interaction_sourcest *s : interaction.sources) {
        if (!s) continue;
        // An attack source wins at once wherever it stands in the list; the first non-null source
        // is kept only as a fallback.
        if (s->get_type() == INTERACTION_SOURCE_ATTACK) return s;
        if (!first) first = s;
    }
    return first;
}

// A venomous or cursed attack's interaction reaches the struck unit through
// every effect whose creature targets accept it; between two figures the
// history keeps the deed, once, before the first effect acts.
void apply_strike_interaction(unitst &u, int32_t index, const unitst *attacker)
{
    const std::vector<interactionst *> &list = world.raws.interactions.definitions;
    // An index out of range, such as -1 for a token that was not found, or an empty slot ends the
    // call quietly, so callers pass their lookup result on unchecked.
    if (index < 0 || size_t(index) >= list.size() || !list[size_t(index)]) return;
    const interactionst &interaction = *list[size_t(index)];
    bool applied = false;
    for (interaction_effectst *effect : interaction.effects) {
        if (!effect) continue;
        // An effect that names no targets is open to everyone. With a list, one creature target
        // that accepts the unit is enough, and bad indexes in the list are skipped.
        bool accepted = effect->target_indexes.empty();
        for (int32_t t : effect->target_indexes) {
            if (t < 0 || size_t(t) >= interaction.targets.size() || !interaction.targets[size_t(t)]) continue;
            const interaction_targetst &target = *interaction.targets[size_t(t)];
            if (target.get_type() == INTERACTION_TARGET_CREATURE && target.can_target_unit(&u, &interaction))
                accepted = true;
        }
        if (!accepted) continue;
        // The test on applied limits the record to the first accepted effect, and it stands before
        // the effect acts so the victim is recorded as it was. Both sides must have a figure id.
        if (!applied && attacker && attacker->hist_figure_id != -1 && u.hist_figure_id != -1) {
            const interaction_sourcest *source = strike_source(interaction);
            if (source && !source->hist_string_1.empty())
                record_figure_interaction(attacker->hist_figure_id, u.hist_figure_id, interaction, *source, u);
        }
        effect->apply_to_unit(&u, nullptr, false, std::nullopt, std::nullopt);
        applied = true;
    }
    // The unit's wound effects are worked out once after all the effects, and not at all if none
    // was accepted.
    if (applied) u.apply_wound_effects(true, true);
}

// Whether one of the attacker's striking parts is one the effect selects: by
// a part flag, by the part's token or by its category (ALL: any part).
bool strikes_with_selected_part(const unitst &attacker, const strike_infost &strike,
                                const creature_interaction_effect_attack_fieldsst &effect)
{
    if (!attacker.body) return false;
    const std::vector<caste_body_partst *> &parts = attacker.body->body_parts;
    // Selectors and words are parallel lists read by the same index; the shorter one sets the
    // limit.
    const size_t n = std::min(effect.attack_selectors.size(), effect.attack_parts.size());
    for (int16_t p : strike.striking_parts) {
        if (p < 0 || size_t(p) >= parts.size() || !parts[size_t(p)]) continue;
        const caste_body_partst &part = *parts[size_t(p)];
        for (size_t i = 0; i < n; ++i) {
            const std::string &word = effect.attack_parts[i];
            switch (effect.attack_selectors[i]) {
            case BODY_PART_SELECTOR_BY_TYPE: {
                // A word that is no known flag gives a negative number, which must not reach the
                // flag test.
                const int16_t flag = body_part_flag_from_token(word, false);
                if (flag >= 0 && part.flags.is_set(flag)) return true;
                break;
            }
            case BODY_PART_SELECTOR_BY_TOKEN:
                if (part.token == word) return true;
                break;
            case BODY_PART_SELECTOR_BY_CATEGORY:
                if (word == "ALL" || part.category == word) return true;
                break;
            default: break;
            }
        }
    }
    return false;
}

// A syndrome the attacker carries may lend its striking parts an
// interaction (a vampire's bite, a werebeast's claws): it passes into a
// blow that broke into a vascular layer.
void syndrome_special_attacks(unitst &u, const strike_infost &strike, const unitst *attacker,
                              strike_layer_sharedst &shared)
{
    if (!attacker || !shared.wound) return;
    for (const unit_syndromest *active : attacker->syndromes) {
        if (!active || !active->syndrome) continue;
        const std::vector<creature_interaction_effectst *> &effects = active->syndrome->effects;
        // Effects and their states are matched by position, so the loop stops at the end of
        // whichever list is shorter.
        for (size_t i = 0; i < effects.size() && i < active->effect_states.size(); ++i) {
            const creature_interaction_effectst *e = effects[i];
            if (!e || e->get_type() != CREATURE_INTERACTION_EFFECT_SPECIAL_ATTACK_INTERACTION) continue;
            const uint32_t state = active->effect_states[i].flags;
            // The effect has to be running on the attacker now: in force and not yet finished.
            if ((state & UNIT_SYNDROME_EFFECT_DONE) || !(state & UNIT_SYNDROME_EFFECT_IN_FORCE)) continue;
            // The cast relies on the type test above, which lets only special attack effects
            // through.
            const auto &attack = static_cast<const creature_interaction_effect_attack_fieldsst &>(*e);
            if (!strikes_with_selected_part(*attacker, strike, attack)) continue;
            if (!shared.wound || !vascular_penetration(u, *shared.wound)) continue;
            if (attack.interaction_token.empty()) continue;
            apply_strike_interaction(u, find_interaction_index(attack.interaction_token), attacker);
        }
    }
}

void strike_specials(unitst &u, const strike_infost &strike, unitst *attacker, strike_layer_sharedst &shared)
{
    if (!shared.wound) return;
    // The five lists describe one special per index, so the shortest sets the count. The list of
    // interactions is left out of this and checked on its own where it is used, since the other
    // kinds do not need it.
    const size_t n = std::min({strike.special_kinds.size(), strike.special_mat_types.size(),
                               strike.special_mat_indexes.size(), strike.special_mat_states.size(),
                               strike.special_amounts.size()});
    for (size_t i = 0; i < n && shared.wound; ++i) {
        const int32_t kind = strike.special_kinds[i];
        const int32_t amount = strike.special_amounts[i];
        if (kind == STRIKE_SPECIAL_SUCK_BLOOD) {
            bool bleeding = false;
            for (const unit_wound_partst *wp : shared.wound->parts) bleeding |= wp && wp->bleeding > 0;
            // Blood can be sucked only when the wound already bleeds somewhere, so this depends on
            // the inner pass having stored the bleeding first.
            if (!bleeding) continue;
            u.add_pain_feeling(10);
            // The full amount comes off the attacker's hunger and thirst even if the victim had
            // less blood: with an amount of 50 and 30 blood left, the blood stops at 0 and both
            // timers still fall by up to 50.
            u.blood = std::max(u.blood - amount, 0);
            if (attacker) {
                attacker->hunger_timer = std::max(attacker->hunger_timer - amount, 0);
                attacker->thirst_timer = std::max(attacker->thirst_timer - amount, 0);
                int16_t type = -1, state = -1;
                int32_t index = -1;
                u.get_blood_material(type, index, state);
                // A victim without a blood material gives type -1, and the attacker then ingests
                // nothing.
                if (type != -1) attacker->ingest_material(type, index, 100);
            }
            post(COMBAT_EVENT_SUCKED_OUT, 0, amount);
            continue;
        }
        if (kind != STRIKE_SPECIAL_MATERIAL && kind != STRIKE_SPECIAL_INTERACTION) continue;
        // Looked up anew for each special; the part found here is also where a material lands if
        // it does not go into the blood.
        const unit_wound_partst *wp = vascular_penetration(u, *shared.wound);
        if (!wp) continue;
        if (kind == STRIKE_SPECIAL_INTERACTION) {
            if (i < strike.special_interactions.size()) apply_strike_interaction(u, strike.special_interactions[i], attacker);
            continue;
        }
        const int16_t type = strike.special_mat_types[i], state = strike.special_mat_states[i];
        const int32_t index = strike.special_mat_indexes[i];
        const materialst *m = decode_material(world, type, index);
        if (!m) continue;
        // An amount of 5 becomes 50. The product is formed in 64 bits and cut to the 32-bit range
        // before it is handed on.
        const int64_t scaled = std::min<int64_t>(int64_t(amount) * 10, INT32_MAX);
        // Two conditions must meet for an injection: the victim has blood and the material can
        // enter it. It is then tied to the wound and to no part. Otherwise a gas becomes a flow on
        // the tile, and anything else settles on the broken part.
        if (u.has_blood() && m->flags.is_set(MATERIAL_FLAG_ENTERS_BLOOD)) {
            u.add_body_contaminant(type, index, state, 10050, int32_t(scaled), -1, 0, shared.wound->id);
            post(COMBAT_EVENT_INJECTED, 0, index, 0, type, state);
        } else {
            if (state == MATERIAL_STATE_GAS) add_material_flow(world, u.pos.x, u.pos.y, u.pos.z, type, index, 100);
            else u.add_body_contaminant(type, index, state, 10050, int32_t(scaled), int16_t(wp->body_part), 1, -1);
            post(COMBAT_EVENT_SPREAD, 0, index, 0, type, state, int16_t(wp->body_part));
        }
    }
}

// A layer whose tissue thickens on strength or stored energy is as thick as
// the unit's strength and fat make it; any other keeps its plain thickness.
int32_t adjusted_layer_thickness(const unitst &u, const caste_tissue_layerst &layer)
{
    // An unknown race or a layer without a usable tissue falls back to the plain thickness, so the
    // callers get a number in every case.
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    if (!creature || layer.tissue < 0 || size_t(layer.tissue) >= creature->tissue.size() ||
        !creature->tissue[size_t(layer.tissue)])
        return layer.relative_thickness;
    const tissuest &tissue = *creature->tissue[size_t(layer.tissue)];
    const bool on_strength = tissue.flags.is_set(TISSUE_FLAG_THICKENS_ON_STRENGTH);
    const bool on_energy = tissue.flags.is_set(TISSUE_FLAG_THICKENS_ON_ENERGY_STORAGE);
    if (!on_strength && !on_energy) return layer.relative_thickness;
    // A negative effective strength is read as 0 before it goes into the thickness calculation.
    const int32_t strength = std::max(0, u.effective_physical_attribute(PHYSICAL_ATTRIBUTE_STRENGTH));
    return world.raws.creatures.get_layer_thickness(u.race, u.caste, layer.relative_thickness, strength,
                                                    u.stored_fat, on_strength, on_energy);
}

layer_dimensionst layer_dimensions_impl(unitst &u, int16_t part, int32_t layer, int32_t contact_area)
{
    // An invalid part or layer returns the dimensions with their default values.
    layer_dimensionst d;
    if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return d;
    const caste_body_partst &bp = *u.body->body_parts[size_t(part)];
    if (layer < 0 || size_t(layer) >= bp.layers.size()) return d;
    const int64_t volume = std::max(u.get_body_part_size(part), 0);
    // Length and area come from the volume by roughly cube-root and two-thirds powers. A volume of
    // 100 gives a length near 99.8 and an area of 21; a layer that is 5 of a total thickness of 20
    // then gets a volume of 25 and a thickness of 24.
    const double length = volume > 0 ? std::max(1.0, std::pow(10.0 * double(volume), 0.333) * 10.0) : 0.0;
    d.part_area = volume > 0 ? std::max(1, int32_t(std::pow(double(volume), 0.666))) : 0;
    const int64_t thickness = std::max<int64_t>(adjusted_layer_thickness(u, *bp.layers[size_t(layer)]), 0);
    const int64_t total = bp.thickness_total;
    if (total > 0) {
        // The floor of 1 keeps a very thin layer from rounding to nothing, since the outer pass
        // skips a layer whose contact volume is 0.
        d.layer_volume = int32_t(std::max<int64_t>(thickness * volume / total, thickness > 0 && volume > 0 ? 1 : 0));
        d.thickness = int32_t(std::max<int64_t>(int64_t(double(thickness) * length) / total,
                                                thickness > 0 && length > 0 ? 1 : 0));
    }
    // A negative contact area, or one covering the whole part, takes the full layer volume.
    // Otherwise the volume is shared by area: 25 with contact 7 on an area of 21 gives 8.
    if (contact_area < 0 || contact_area >= d.part_area) d.contact_volume = d.layer_volume;
    else d.contact_volume = int32_t(std::max<int64_t>(int64_t(d.layer_volume) * contact_area / std::max(d.part_area, 1), 1));
    return d;
}

void resolve_layers_impl(unitst &u, int16_t part, strike_infost &strike, unitst *attacker,
                         material_contactst &contact, bool first_level, strike_layer_sharedst &shared,
                         int32_t depth_share)
{
    // Starts as nothing struck; the bit falls once any layer is reached, and the result is merged
    // into the shared one after the inner pass.
    int32_t own_result = STRIKE_RESULT_NOTHING_STRUCK;
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (!creature || !caste || !u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return;
    const caste_body_partst &bp = *u.body->body_parts[size_t(part)];
    if (bp.layers.empty()) return;
    // Entered before any work, so the recursive calls further down see this part as done. Parts
    // that fail the checks above are not entered.
    shared.struck_parts.push_back(part);
    // Taken before the blow does harm, so the end of the function can tell a part that stops
    // working now from one that had already stopped.
    const bool mangled_before = first_level && part_mangled(u, part);
    const size_t n = bp.layers.size();
    // Kept parallel to the part's layers. Wound entries store this same index, which is how the
    // later bleeding step finds its way back to the layer's work.
    std::vector<layer_work> work(n);
    for (size_t i = 0; i < n; ++i) {
        layer_work &w = work[i];
        w.layer = bp.layers[i];
        if (w.layer->tissue < 0 || size_t(w.layer->tissue) >= creature->tissue.size()) continue;
        w.tissue = creature->tissue[size_t(w.layer->tissue)];
        if (!w.tissue) continue;
        w.material = decode_material(world, w.tissue->mat_type, w.tissue->mat_index);
        if (!w.material || w.layer->relation != -1 || w.layer->related_part != -1) continue;
        // The lowest bit marks a layer that is gone, set when a fluid layer runs empty or a root
        // part dissolves.
        if (score_of(u.layer_status, w.layer->global_index) & 1) continue;
        w.counts = true;
    }

    // Outward in, each layer spends the momentum.
    int64_t budget = std::max(u.get_body_part_size(part), 0);
    // A share below 20 shortens the reach in proportion: a size of 1000 with share 5 leaves 250.
    // The first solid layer is still struck with a budget of 0, because the budget is checked
    // after each layer.
    if (depth_share < 20) budget = budget * std::max(depth_share, 0) / 20;
    bool stopped = false;
    int32_t deepest_broken = -1;
    int64_t smallest_roll = 100;
    // Pieces of a layer broken in the part resolved before this one may still travel with the
    // blow, so the carried layer begins with the shared one.
    const caste_tissue_layerst *carried = shared.broken_layer;
    auto carried_material = [&]() -> const materialst * {
        if (!carried || carried->tissue < 0 || size_t(carried->tissue) >= creature->tissue.size()) return nullptr;
        const tissuest *t = creature->tissue[size_t(carried->tissue)];
        return t ? decode_material(world, t->mat_type, t->mat_index) : nullptr;
    };
    for (size_t i = 0; i < n && !stopped; ++i) {
        layer_work &w = work[i];
        if (!w.counts) continue;
        w.dim = get_layer_dimensions(u, part, int32_t(i), int32_t(std::min<int64_t>(contact.contact_area, INT32_MAX)));
        if (w.dim.contact_volume == 0) continue;
        // A strike with an edge goes past strands and feathers as if they were not there: they
        // take no harm, cost no momentum and do not count as reached.
        if (contact.edge_area > 0 &&
            (w.tissue->shape == TISSUE_SHAPE_STRANDS || w.tissue->shape == TISSUE_SHAPE_FEATHERS))
            continue;
        const int32_t g = w.layer->global_index;
        const int64_t hole = score_of(u.layer_hole_area, g);
        const int64_t surface = w.dim.part_area;
        if (contact.contact_area > 0 && contact.contact_area <= hole && contact.contact_area <= surface && i + 1 < n) {
            // The blow may go through an old hole it fits into. With surface 100, hole 30 and
            // contact 10 the draw is 0 to 90 and passes from 70 up, 21 chances in 91. The last
            // layer cannot be passed this way, so something is left to strike.
            const int64_t r = draw_to(surface - contact.contact_area);
            if (r >= std::max<int64_t>(0, surface - hole)) {
                w.passed = true;
                post(2, g);
                continue;
            }
        }
        if (caste->caste_flags.is_set(CASTE_RAW_FLAG_TENDONS) || caste->caste_flags.is_set(CASTE_RAW_FLAG_LIGAMENTS)) {
            // Tests the blow against the tendon or ligament material anchored in this layer. The
            // result is kept as flag bits alone and becomes part of the wound in the inner pass.
            auto anchored = [&](int32_t caste_flag, int32_t part_flag_bit, int16_t mt, int32_t mi, uint32_t torn,
                                uint32_t strained, uint32_t bruised, int16_t event) {
                if (!caste->caste_flags.is_set(caste_flag) || !has_tissue_flag(w.tissue, TISSUE_FLAG_CONNECTIVE_TISSUE_ANCHOR) ||
                    !part_flag(bp, part_flag_bit) || mt < 0)
                    return;
                const materialst *m = decode_material(world, mt, mi);
                if (!m) return;
                // Works on a copy, so trying the tendons does not use up the momentum meant for
                // the layer itself.
                material_contactst c = contact;
                c.target_material = m;
                // The tendon or ligament is taken as about a third of the layer, and no larger
                // than the contact area, with 1 as the least.
                c.target_volume = std::min<int64_t>(w.dim.layer_volume / 3 + 1, std::max<int64_t>(contact.contact_area, 1));
                c.struck_area = std::min<int64_t>(surface / 3 + 1, std::max<int64_t>(contact.contact_area, 1));
                c.target_thickness = w.dim.thickness;
                c.target_density = m->solid_density;
                c.target_mass = std::max<int64_t>(c.target_volume * m->solid_density / 1000, 1);
                c.resolve();
                uint32_t bits = 0;
                // Tested from worst to mildest so that one bit is chosen: torn if anything went
                // through, strained on a fracture, bruised when the yield level passes the same 50
                // that bruises a layer.
                if (c.target_cut_through + c.target_smash_through >= 1) bits = torn;
                else if (c.target_shear_fracture + c.target_impact_fracture >= 1) bits = strained;
                else if (c.target_shear_yield > 0 &&
                         std::max(yield_level(c.target_shear_yield, m->elasticity[STRESS_KIND_SHEAR]),
                                  yield_level(c.target_impact_yield, m->elasticity[STRESS_KIND_IMPACT])) > 50)
                    bits = bruised;
                w.connective |= bits;
                post(event, g, int32_t(bits), 0, part);
            };
            anchored(CASTE_RAW_FLAG_TENDONS, BODY_PART_FLAG_TENDONS_ANCHORED, caste->tendons_mat_type,
                     caste->tendons_mat_index, WOUND_PART_TENDON_TORN, WOUND_PART_TENDON_STRAINED,
                     WOUND_PART_TENDON_BRUISED, 27);
            anchored(CASTE_RAW_FLAG_LIGAMENTS, BODY_PART_FLAG_LIGAMENTS_ANCHORED, caste->ligaments_mat_type,
                     caste->ligaments_mat_index, WOUND_PART_LIGAMENT_TORN, WOUND_PART_LIGAMENT_SPRAINED,
                     WOUND_PART_LIGAMENT_BRUISED, 28);
        }
        own_result &= ~STRIKE_RESULT_NOTHING_STRUCK;
        w.reached = true;
        w.contact_area = int32_t(std::min<int64_t>(surface, contact.contact_area));
        w.part_area = int32_t(surface);
        if (!is_solid(w.tissue)) {
            // A fluid offers no resistance: it takes no momentum, and up to 100 of the blow's
            // momentum becomes the amount the inner pass drains from it.
            w.smash = std::min<int64_t>(contact.momentum, 100);
            continue;
        }
        contact.target_volume = w.dim.contact_volume;
        contact.target_thickness = w.dim.thickness;
        contact.struck_area = w.contact_area;
        contact.target_material = w.material;
        contact.target_density = w.material->solid_density;
        // Mass is volume times density over 1000, at least 1, so that a light or thin layer does
        // not end up without mass: volume 8 at density 100 would round to 0.
        contact.target_mass = std::max<int64_t>(int64_t(w.dim.contact_volume) * w.material->solid_density / 1000, 1);
        contact.striking_flexible = 0;
        const materialst *saved_material = contact.striking_material;
        const int64_t saved_edge = contact.edge_area;
        bool used_fragment = false;
        if (const materialst *fm = carried_material()) {
            // Pieces of the layer broken just before may strike in place of the weapon if their
            // drawn edge is at least as good. A blow with edge 0 hands over in any case, since the
            // draw cannot be below 0.
            const int64_t edge = draw_to(std::max(fm->max_edge, 0));
            if (edge >= contact.edge_area) {
                contact.striking_material = fm;
                contact.edge_area = edge;
                used_fragment = true;
            }
        }
        int32_t divisor = 1, multiplier = 1;
        if (strike.weapon)
            u.get_material_force_multiplier(divisor, multiplier, strike.weapon->get_actual_mat_type(),
                                            strike.weapon->get_actual_mat_index());
        else
            u.get_material_force_multiplier(divisor, multiplier, strike.striking_mat_type, strike.striking_mat_index);
        contact.force_divisor = divisor;
        contact.force_multiplier = multiplier;
        contact.resolve();
        // The factors belong to this one calculation. They are set back to 1 because the contact
        // is reused and copied for tendon tests and driven-in pieces.
        contact.force_divisor = contact.force_multiplier = 1;
        w.shear_yield = contact.target_shear_yield;
        w.shear_fracture = contact.target_shear_fracture;
        w.cut = contact.target_cut_through;
        w.impact_yield = contact.target_impact_yield;
        w.impact_fracture = contact.target_impact_fracture;
        w.smash = contact.target_smash_through;
        if (used_fragment) {
            // Pieces count as driven in only if they really cut. The weapon's own material and
            // edge are put back so the next layer can choose afresh.
            if (w.cut > 0) w.fragment_source = carried->global_index;
            contact.striking_material = saved_material;
            contact.edge_area = saved_edge;
        }
        const int64_t struck = std::max<int64_t>(contact.struck_area, 1);
        // The lowest draw over the layers is kept. If the contact left is 10 on a struck area of
        // 40, the draw is at most 25, and a low value later keeps a broken bone from splintering
        // out.
        smallest_roll = std::min(smallest_roll, draw_to(std::min(contact.struck_area, contact.contact_area) * 100 / struck));
        // Only a layer broken fully through supplies pieces for the next one; a layer that held
        // stops the chain.
        if (w.cut > 99 || w.smash > 99) {
            carried = w.layer;
            deepest_broken = int32_t(i);
        } else {
            carried = nullptr;
        }
        // A blow without momentum ends here and drops its pieces. The stopped flag also keeps it
        // from going on to an internal part.
        if (contact.momentum < 1) {
            stopped = true;
            carried = nullptr;
            break;
        }
        budget -= w.dim.layer_volume;
        // Running out of depth on the last layer does not count as stopped, so the blow may still
        // go on into an internal part.
        if (budget <= 0 && i + 1 < n) stopped = true;
    }
    // Handed on to the parts resolved later in the same blow, which start with it as their carried
    // layer.
    shared.broken_layer = carried;

    // The pieces of a broken layer are driven into the layers it names
    // beneath it.
    if (deepest_broken >= 0 && carried) {
        if (const materialst *fm = carried_material()) {
            // Again a copy: the pieces lose their force on the way down without touching the
            // contact that later parts receive.
            material_contactst c = contact;
            c.striking_material = fm;
            c.edge_area = draw_to(std::max(fm->max_edge, 0));
            // Layers name each other by index, and a chain that loops back would not end without
            // this list.
            std::vector<int32_t> seen;
            for (int32_t next = carried->subordinate_layer;
                 next >= 0 && size_t(next) < n && std::find(seen.begin(), seen.end(), next) == seen.end();
                 next = work[size_t(next)].layer->subordinate_layer) {
                seen.push_back(next);
                layer_work &w = work[size_t(next)];
                if (!w.counts || !is_solid(w.tissue)) continue;
                const layer_dimensionst dim = get_layer_dimensions(u, part, next, int32_t(std::min<int64_t>(c.contact_area, INT32_MAX)));
                c.target_material = w.material;
                c.target_volume = dim.contact_volume;
                c.target_thickness = dim.thickness;
                c.target_density = w.material->solid_density;
                c.target_mass = std::max<int64_t>(int64_t(dim.contact_volume) * w.material->solid_density / 1000, 1);
                c.resolve();
                // The pieces stop at the first layer they fail to cut.
                if (c.target_cut_through < 1) break;
                w.fragment_source = carried->global_index;
                // Held to 50, above the 24 that marks a layer as cut through but well below the
                // full break of 100. It raises an existing cut and does not lower it. The inner
                // pass turns it into a wound only on a layer the blow itself reached.
                w.cut = std::max(w.cut, std::min<int64_t>(c.target_cut_through, 50));
            }
        }
    }

    // Inward out, the wound parts.
    int32_t first_wounded = -1, main_layer = -1;
    main_claim claim = CLAIM_NONE;
    int64_t bleeding_total = 0;
    int32_t severity = 0;
    int32_t counted = 0, cut_through = 0;
    bool muscular = false;
    // Gathered beforehand because splinters can come out only if the part has a muscular layer,
    // which may lie further out than the bone being worked on.
    for (const layer_work &w : work) muscular |= w.counts && has_tissue_flag(w.tissue, TISSUE_FLAG_MUSCULAR);
    // The part begins as unconnected and the loop looks for a reason to keep it; going_through
    // works the other way and is lost at the first connecting layer that blocks the blow.
    bool connected = false, going_through = true, struck_solid = false, any_reached = false;
    const int64_t strike_contact = contact.contact_area;
    const int32_t fchance = functional_chance(strike);
    // Going from the innermost layer outward makes the first wounded layer the deepest one, and
    // lets it keep the main claim against outer layers of the same rank.
    for (size_t k = n; k-- > 0;) {
        layer_work &w = work[k];
        if (!w.counts) continue;
        ++counted;
        any_reached |= w.reached;
        const int32_t g = w.layer->global_index;
        unit_wound_partst *entry = nullptr;
        if (is_solid(w.tissue) && w.reached) {
            struck_solid = true;
            const bool broke = w.cut >= 1 || w.smash >= 1 || w.shear_fracture >= 1 || w.impact_fracture >= 1;
            if (!broke) {
                // A layer without vessels does not bruise, however far it yields.
                const bool yielded = (w.shear_yield > 0 || w.impact_yield > 0) && w.layer->vascular > 0;
                const int64_t level = std::max(yield_level(w.shear_yield, w.material->elasticity[STRESS_KIND_SHEAR]),
                                               yield_level(w.impact_yield, w.material->elasticity[STRESS_KIND_IMPACT]));
                if ((yielded && level > 50) || w.connective) {
                    if (w.connective) severity += 10;
                    entry = &layer_entry(u, shared, attacker, part, int32_t(k), w);
                    int64_t area = w.contact_area;
                    // An entry made just for a tendon or ligament gets its area but no bruise
                    // effect, and adds nothing to the bruise score.
                    if (level <= 50) {
                        set_wound_contact_area(*entry, int32_t(area), w.part_area);
                    } else {
                        // Levels above 50 are stretched over the full range: 80 gives 60 percent,
                        // 100 and more give 100.
                        int64_t percent = std::min<int64_t>((level - 50) * 2, 100);
                        const int64_t damage = score_of(u.layer_effect_damage, g);
                        if (damage > 0) {
                            // Earlier bruising makes the layer weaker. A score of 2000 gives 20;
                            // on a part area of 100 with a draw of 49 the area grows by 20 * 50 /
                            // 100 + 1 = 11, and the percentage by its own draw in the same way.
                            const int64_t d = std::min<int64_t>(damage / 100, 10000);
                            area = std::min<int64_t>(area + (d * w.part_area / 100) * (draw(100) + 1) / 100 + 1, w.part_area);
                            percent = std::min<int64_t>(percent + (draw(100) + 1) * d / 100 + 1, 100);
                        }
                        // The four effect lists are read by the same index and must grow together.
                        entry->effect_kinds.push_back(0);
                        entry->effect_percents.push_back(int16_t(percent));
                        entry->effect_max_percents.push_back(int16_t(percent));
                        entry->effect_levels.push_back(100);
                        severity += int32_t(percent / 20);
                        set_wound_contact_area(*entry, int32_t(area), w.part_area);
                        // The score is a product of two percentages, so 60 percent over half the
                        // surface adds 3000. That is why readers of the score divide by 100.
                        add_score(u.layer_effect_damage, g, std::min<int64_t>(percent, 100) * entry->contact_percent);
                    }
                    if (entry->contact_area >= w.part_area) entry->flags2 |= WOUND_PART2_WHOLE_SURFACE;
                    entry->flags1 |= w.connective;
                    entry->fragment_layer_id = w.fragment_source;
                    if (first_wounded == -1) first_wounded = g;
                    if (level > 50 && (main_layer == -1 || claim == CLAIM_NONE)) {
                        main_layer = g;
                        claim = CLAIM_BRUISE;
                    }
                    if (level >= 100) geld(u, shared, attacker, part, bp, 1);
                    own_result |= STRIKE_RESULT_WOUND_PART_MADE;
                }
            } else {
                entry = &layer_entry(u, shared, attacker, part, int32_t(k), w);
                int64_t area = w.contact_area;
                int64_t pen = std::min<int64_t>(std::max(w.cut, w.smash), 100);
                // Old cuts weaken the layer as old bruises do, widening and deepening the new
                // wound. The damage is read before this blow is added, so the blow does not
                // strengthen itself.
                const int64_t cut_damage = score_of(u.layer_damage_a, g);
                if (cut_damage > 0 && pen > 0 && w.part_area > 0 && area > 0) {
                    area = std::min<int64_t>(area + (cut_damage / 100 * w.part_area / 100) * (draw(100) + 1) / 100 + 1,
                                             w.part_area);
                    pen = std::min<int64_t>(pen + (draw(100) + 1) * (cut_damage / 100) / 100 + 1, 100);
                }
                entry->penetration_percent = int16_t(pen);
                // The current depth is replaced, while the maximum keeps the worst value the entry
                // has had.
                entry->max_penetration_percent = std::max(entry->max_penetration_percent, int16_t(pen));
                if (w.cut > 24) entry->flags1 |= WOUND_PART_CUT_THROUGH;
                if (w.smash > 24) entry->flags1 |= WOUND_PART_SMASHED_THROUGH;
                // Shear and impact fractures are summed before the clamp, in 64 bits.
                int64_t strain = std::min<int64_t>(w.impact_fracture + w.shear_fracture, STRAIN_CAP);
                if (score_of(u.layer_damage_b, g) > 0 && strain > 0 && w.part_area > 0 && area > 0) {
                    area = std::min<int64_t>(area + (cut_damage / 100 * w.part_area / 100) * (draw(100) + 1) / 100 + 1,
                                             w.part_area);
                    strain = std::min<int64_t>(strain + 1 + (cut_damage / 100 * (draw(100) + 1)) / 100, STRAIN_CAP);
                }
                entry->strain = int32_t(strain);
                set_wound_contact_area(*entry, int32_t(area), w.part_area);
                if (entry->contact_area >= w.part_area) {
                    entry->flags2 |= WOUND_PART2_WHOLE_SURFACE;
                    if (entry->penetration_percent >= 100) {
                        // A settable break needs the whole surface broken to full depth. If the
                        // bone also splinters out, that takes the place of the settable break, so
                        // an entry does not carry both flags.
                        if (has_tissue_flag(w.tissue, TISSUE_FLAG_SETTABLE)) entry->flags2 |= WOUND_PART2_SETTABLE_BROKEN;
                        if (smallest_roll >= 50 && muscular && has_tissue_flag(w.tissue, TISSUE_FLAG_SPLINTABLE)) {
                            entry->flags1 |= WOUND_PART_SPLINTERS_OUT;
                            entry->flags2 &= ~WOUND_PART2_SETTABLE_BROKEN;
                        }
                    }
                }
                if (w.shear_fracture > 0) entry->flags1 |= WOUND_PART_SHEAR_STRAINED;
                if (w.impact_fracture > 0) entry->flags1 |= WOUND_PART_IMPACT_STRAINED;
                entry->contact_roll = int16_t(smallest_roll);
                entry->flags1 |= w.connective;
                entry->fragment_layer_id = w.fragment_source;
                own_result |= STRIKE_RESULT_WOUND_PART_MADE;
                const bool through = entry->flags1 & WOUND_PART_THROUGH_MASK;
                if (through) {
                    shared.severity += 3;
                    severity += 60;
                } else {
                    severity += 30;
                }
                // Counts cuts alone. Smashed layers do not help toward the mark for a strike that
                // went clean through.
                if (w.cut > 99) ++cut_through;
                if (w.layer->pain_receptors > 0) {
                    const int64_t total = u.body->total_relsize;
                    // The part's share of the body in percent, held between 1 and 10. Size 500 of
                    // 10000 gives 5; a contact of 40 percent gone through counts threefold as 120,
                    // and with 5 receptors the pain is 120 * 5 * 5 / 1000 = 3.
                    const int64_t factor = total < 1 ? 1 : std::clamp<int64_t>(int64_t(bp.relsize) * 100 / total, 1, 10);
                    int64_t base = entry->contact_percent;
                    if (through) base *= 3;
                    else if (entry->penetration_percent > 0 || entry->strain > 0) base *= 2;
                    entry->pain = int32_t(std::min<int64_t>(
                        entry->pain + std::max<int64_t>(1, base * w.layer->pain_receptors * factor / 1000), INT32_MAX));
                }
                if (through) geld(u, shared, attacker, part, bp, 2);
                else if (entry->penetration_percent > 0 || entry->strain > 0) geld(u, shared, attacker, part, bp, 1);
                if (entry && u.has_blood() && entry->penetration_percent > 24) {
                    const int64_t bleed = part_bleeding(u, bp, w, *entry, strike_contact, part);
                    entry->bleeding = int32_t(std::min<int64_t>(bleed, INT32_MAX));
                    bleeding_total += bleed;
                    // The blood lost as a percentage of the maximum: 50 of 5000 adds 1. Units
                    // without a blood maximum are left out to avoid dividing by zero.
                    if (u.blood_max > 0) shared.severity += int32_t(std::min<int64_t>(bleed * 100 / u.blood_max, INT32_MAX));
                }
                if (entry && caste->caste_flags.is_set(CASTE_RAW_FLAG_HAS_NERVES) && entry->penetration_percent > 24 &&
                    (part_flag(bp, BODY_PART_FLAG_LIMB) || part_flag(bp, BODY_PART_FLAG_GRASP) ||
                     part_flag(bp, BODY_PART_FLAG_STANCE)) &&
                    has_tissue_flag(w.tissue, TISSUE_FLAG_MUSCULAR)) {
                    // Motor and sensory nerves get separate draws over nine tenths of the area.
                    // With area 100, wound area 60, strike contact 40 and depth 50 the threshold
                    // is min(30, 40) * 50 / 100 = 15, so each is severed on 15 of 90 draws.
                    const int64_t range = w.part_area - w.part_area / 10;
                    const int64_t t = std::min<int64_t>(entry->contact_area / 2, strike_contact) *
                                      std::min<int64_t>(entry->penetration_percent, 100) / 100;
                    if (draw(range) < t) {
                        entry->flags1 |= WOUND_PART_MOTOR_NERVE_SEVERED;
                        post_layer(31, w, part);
                    }
                    if (draw(range) < t) {
                        entry->flags1 |= WOUND_PART_SENSORY_NERVE_SEVERED;
                        post_layer(32, w, part);
                    }
                }
                // The largest hole is kept, not the sum. The outer pass of later blows reads it to
                // decide whether they slip through.
                if (entry && entry->penetration_percent > 99 && entry->contact_area > score_of(u.layer_hole_area, g) && g >= 0) {
                    grow_list(u.layer_hole_area, g) = entry->contact_area;
                    u.flags2 |= FLAGS2_HOLED;
                }
                // The open wound through the layer, which heals shut again.
                if (entry && entry->penetration_percent > 99 && g >= 0 && entry->contact_area > score_of(u.layer_open_area, g)) {
                    grow_list(u.layer_open_area, g) = entry->contact_area;
                    u.flags2 |= FLAGS2_HOLED;
                }
                if (entry) {
                    // Stored for the blows to come, as depth times share of the surface: depth 80
                    // over 50 percent adds 4000.
                    if (entry->penetration_percent > 0)
                        add_score(u.layer_damage_a, g,
                                  int64_t(std::min<int16_t>(entry->penetration_percent, 100)) * entry->contact_percent);
                    if (entry->strain > 0)
                        add_score(u.layer_damage_b, g, int64_t(std::min(entry->strain, 100)) * entry->contact_percent);
                    if (first_wounded == -1) first_wounded = g;
                    // The first wounded layer takes the claim, and later ones take it over by rank
                    // alone: a cut beats everything but another cut, a strain beats a bruise or
                    // nothing.
                    if (main_layer == -1) {
                        main_layer = g;
                        claim = entry->penetration_percent > 0 ? CLAIM_CUT : entry->strain > 0 ? CLAIM_STRAIN : CLAIM_NONE;
                    } else if (claim != CLAIM_CUT && entry->penetration_percent > 0) {
                        main_layer = g;
                        claim = CLAIM_CUT;
                    } else if (claim < CLAIM_STRAIN && entry->penetration_percent == 0 && entry->strain > 0) {
                        main_layer = g;
                        claim = CLAIM_STRAIN;
                    }
                }
            }
            // Functional tissue of a thinking, breathing or digesting part.
            if (has_tissue_flag(w.tissue, TISSUE_FLAG_FUNCTIONAL)) {
                unit_wound_partst *own = shared.wound ? find_wound_part(*shared.wound, g) : nullptr;
                int32_t c = fchance;
                // The chance depends on what this blow did to the layer: a base of 25 stays 25 if
                // it is unhurt or merely strained, becomes 35 when bruised and 100 when broken
                // into.
                if (own && own->penetration_percent > 0) c = 100;
                else if (own && !own->effect_kinds.empty()) c += 10;
                if (part_flag(bp, BODY_PART_FLAG_THOUGHT) && u.can_be_stunned()) stun_rolls(u, c, w, part, severity, shared);
                if (part_flag(bp, BODY_PART_FLAG_BREATHE) && u.needs_to_breathe() && int32_t(random_below(100)) < c) {
                    // The entry is made even if the layer was otherwise unhurt, so the wound shows
                    // where the breath was lost.
                    layer_entry(u, shared, attacker, part, int32_t(k), w);
                    post_layer(u.winded > 0 ? COMBAT_EVENT_BREATHING_MORE : COMBAT_EVENT_BREATHING, w, part);
                    u.winded = int16_t(std::min<int32_t>(u.winded + 50 + int32_t(random_below(50)), INT16_MAX));
                    severity += 3;
                }
                if (part_flag(bp, BODY_PART_FLAG_GUTS) && u.can_be_nauseated() && int32_t(random_below(100)) < c) {
                    unit_wound_partst &gut = layer_entry(u, shared, attacker, part, int32_t(k), w);
                    post_layer(u.nausea > 0 ? COMBAT_EVENT_NAUSEOUS_MORE : COMBAT_EVENT_NAUSEOUS, w, part);
                    // Nausea is stored in the wound part, unlike the winded counter, which belongs
                    // to the unit.
                    gut.nausea += 50 + int32_t(random_below(50));
                    severity += 3;
                }
            }
        } else if (!is_solid(w.tissue) && w.reached && w.smash > 0) {
            // A fluid layer holds the part on while any of its fluid is left.
            int32_t left = 1;
            // A fluid layer without a slot has no amount to drain; it keeps the starting value of
            // 1 and so goes on holding the part.
            if (w.layer->nonsolid_slot >= 0) {
                left = drain_fluid_layer(u, *w.layer, *w.tissue, w.smash, true);
                own_result |= STRIKE_RESULT_WOUND_PART_MADE;
            }
            if (left > 0 && w.layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS)) {
                connected = true;
                // Marked as solid so that a root still held by its fluid is not taken for one that
                // has dissolved.
                struck_solid = true;
                going_through = false;
            }
        }
        // What still holds the part on.
        if (w.layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS) && is_solid(w.tissue)) {
            const unit_wound_partst *own = shared.wound ? find_wound_part(*shared.wound, g) : nullptr;
            // A connecting layer lets go only when this wound breaks it to full depth over its
            // whole surface. Short of full depth it also blocks the way inward, unless the blow
            // came through an old hole.
            if (!own || own->penetration_percent < 100) {
                connected = true;
                if (!w.passed) going_through = false;
            } else if (!(own->flags2 & WOUND_PART2_WHOLE_SURFACE)) {
                connected = true;
                // A full-depth break over at least half the surface leaves the part attached but
                // lets the blow go through.
                if (own->contact_percent < 50) going_through = false;
            }
        }
    }

    // Pieces driven in mark the layer they came from.
    if (shared.wound) {
        for (const layer_work &w : work) {
            if (w.fragment_source < 0) continue;
            // The source is marked only if it has an entry in this same wound, so this must wait
            // until all the entries of the part exist.
            for (unit_wound_partst *wp : shared.wound->parts)
                if (wp && wp->global_layer_id == w.fragment_source) wp->flags1 |= WOUND_PART_FRAGMENTS_DRIVEN_IN;
        }
    }
    // Requires every counted layer to be cut fully through; the maximum keeps a deeper mark set by
    // another part of the same blow.
    if (counted > 0 && cut_through >= counted) shared.depth_mark = std::max(shared.depth_mark, STRIKE_DEPTH_MARK_THROUGH);
    // Needed before the severing tests, and left on the part if those decide it stays.
    if (!connected && size_t(part) < u.body_part_status.size()) u.body_part_status[size_t(part)] |= PART_DISCONNECTED;
    // The shared result loses the nothing-struck bit as soon as one part was struck and does not
    // get it back from a later part that was missed.
    if (!(own_result & STRIKE_RESULT_NOTHING_STRUCK)) shared.result &= ~STRIKE_RESULT_NOTHING_STRUCK;
    shared.result |= own_result & STRIKE_RESULT_WOUND_PART_MADE;

    // Severing, or the blow carried into an internal part.
    bool closing_only = false;
    // Parts reached from inside are wounded and may stun, but they are not severed, do not pass
    // the blow on and do not trigger the specials. That limits the recursion to one level.
    if (!first_level) {
        post(5, 0, first_wounded, main_layer, part);
        if (part_flag(bp, BODY_PART_FLAG_THOUGHT) && u.can_be_stunned()) {
            for (const layer_work &w : work)
                if (w.counts && is_solid(w.tissue) && has_tissue_flag(w.tissue, TISSUE_FLAG_FUNCTIONAL))
                    stun_rolls(u, fchance, w, part, severity, shared);
        }
        closing_only = true;
    } else if (any_reached && !struck_solid && !connected && bp.parent == -1) {
        // A root whose layers were all fluid and are gone: the body comes
        // apart.
        const std::vector<caste_body_partst *> &parts = u.body->body_parts;
        for (size_t p = 0; p < parts.size(); ++p) {
            // The status is read again for each child, as severing an earlier one may have changed
            // it.
            if (parts[p]->parent != part || (status_of(u, int32_t(p)) & BODY_PART_STATUS_MISSING)) continue;
            std::vector<itemst *> pieces;
            sever_body_part(u, int32_t(p), true, attacker, pieces, severity);
            severity += 10;
            shared.severity += 5;
        }
        // Read before the loop below, because the link bit is then cleared on every part of the
        // unit.
        const bool linked = status_of(u, part) & PART_GROUND_LINK;
        if (size_t(part) < u.body_part_status.size()) u.body_part_status[size_t(part)] |= BODY_PART_STATUS_MISSING;
        for (const caste_tissue_layerst *l : bp.layers) {
            if (l->global_index >= 0) grow_list(u.layer_status, l->global_index) |= 1;
            u.flags2 &= ~FLAGS2_LAYER_LOST;
            u.flags3 &= ~FLAGS3_LAYER_LOST;
        }
        if (linked) {
            for (uint32_t &st : u.body_part_status) st &= ~(PART_EXCLUDED | PART_GROUND_LINK);
            u.part_link_index = -1;
        }
        drop_wound(shared);
        closing_only = true;
    } else if (!connected && bp.parent != -1 && !part_flag(bp, BODY_PART_FLAG_HAS_CONNECTOR_CHILD) &&
               !((part_flag(bp, BODY_PART_FLAG_EMBEDDED) || part_flag(bp, BODY_PART_FLAG_INTERNAL)) &&
                 !(status_of(u, part) & BODY_PART_STATUS_SPILLED))) {
        // Parts with a connector child wait until the end of the function, and an embedded or
        // internal part has to be spilled open before it can come off.
        sever(u, part, attacker, shared, severity);
        closing_only = true;
    } else {
        post(5, 0, first_wounded, main_layer, part);
        // A blow that ran out of momentum or depth looks for nothing further inside.
        const int16_t inner = stopped ? int16_t(-1) : pick_internal_part(u, part);
        if (inner >= 0) {
            const caste_body_partst &ip = *u.body->body_parts[size_t(inner)];
            if (part_flag(ip, BODY_PART_FLAG_UNDER_PRESSURE) && !(status_of(u, inner) & BODY_PART_STATUS_SPILLED) &&
                going_through) {
                // A part under pressure bursts as a whole and its layers are not resolved, but
                // only if no connecting layer of the outer part held the blow back.
                burst_part(u, shared, attacker, inner);
                shared.result |= STRIKE_RESULT_WOUND_PART_MADE;
            } else {
                std::vector<int16_t> targets;
                collect_inner_targets(u, inner, shared, targets);
                for (int16_t t : targets) {
                    // Asked again for each target, because the calls before it add to the struck
                    // parts.
                    if (!already_struck(shared, t))
                        resolve_strike_layers(u, t, strike, attacker, contact, false, shared, depth_share);
                }
            }
        }
    }

    // Specials come after the internal parts, so a vascular layer broken deep inside also lets
    // venom in. A part that was severed or dissolved skips all of this.
    if (!closing_only) {
        // The attack's own specials.
        strike_specials(u, strike, attacker, shared);
        // What the attacker's syndromes lend its striking parts.
        syndrome_special_attacks(u, strike, attacker, shared);
        // A part left hanging comes away at the end, unless a
        // connector below it still holds; else a part that stopped working
        // is reported and its wounds bleed anew.
        const bool embedded_ok = part_flag(bp, BODY_PART_FLAG_EMBEDDED)
                                     ? (status_of(u, part) & BODY_PART_STATUS_SPILLED) != 0
                                     : (!part_flag(bp, BODY_PART_FLAG_INTERNAL) ||
                                        (status_of(u, part) & BODY_PART_STATUS_SPILLED));
        if (!connected && bp.parent != -1 && part_flag(bp, BODY_PART_FLAG_HAS_CONNECTOR_CHILD) && embedded_ok &&
            !held_by_connector_child(u, part)) {
            // This is the late severing for parts with connector children: nothing of their own
            // holds them, and no such child does either.
            sever(u, part, attacker, shared, severity);
        } else if (!mangled_before && part_mangled(u, part)) {
            post(35, 0, 0, 0, part);
            if (u.has_blood() && shared.wound) {
                for (unit_wound_partst *wp : shared.wound->parts) {
                    if (!wp || wp->body_part != part || wp->layer < 0 || size_t(wp->layer) >= n) continue;
                    // An artery of this kind has its full bleeding from the first calculation.
                    if (wp->flags1 & WOUND_PART_MAJOR_ARTERY) continue;
                    const layer_work &w = work[size_t(wp->layer)];
                    if (!w.counts) continue;
                    const int64_t bleed = part_bleeding(u, bp, w, *wp, strike_contact, part);
                    // The second calculation may come out lower, since a lesser artery already
                    // opened adds nothing again. Only a rise is taken, and just the difference
                    // goes into the totals.
                    if (bleed > wp->bleeding) {
                        bleeding_total += bleed - wp->bleeding;
                        if (u.blood_max > 0) shared.severity += int32_t(std::min<int64_t>((bleed - wp->bleeding) * 100 / u.blood_max, INT32_MAX));
                        wp->bleeding = int32_t(std::min<int64_t>(bleed, INT32_MAX));
                    }
                }
            }
        }
    }

    // Tiredness and the blood spilled.
    if (u.tires_from_exertion()) u.exhaustion = int32_t(std::min<int64_t>(int64_t(u.exhaustion) + severity, INT32_MAX));
    // Reached on every path, also after severing, and once for each part struck, so each part
    // spills the bleeding it gathered itself.
    if (bleeding_total > 0 && !(u.flags3 & FLAGS3_NO_SPILL) && u.has_caste_flag(CASTE_RAW_FLAG_HAS_BLOOD) && u.blood > 0)
        spill_blood(u, part, int32_t(std::min<int64_t>(bleeding_total, INT32_MAX)), &strike, attacker);
}

}  // namespace strike_layers

layer_dimensionst get_layer_dimensions(unitst &u, int16_t part, int32_t layer, int32_t contact_area)
{
    return strike_layers::layer_dimensions_impl(u, part, layer, contact_area);
}

void resolve_strike_layers(unitst &u, int16_t part, strike_infost &strike, unitst *attacker,
                           material_contactst &contact, bool first_level, strike_layer_sharedst &shared,
                           int32_t depth_share)
{
    // The inner targets of a blow come back in through this function with first_level false and
    // the same shared state.
    strike_layers::resolve_layers_impl(u, part, strike, attacker, contact, first_level, shared, depth_share);
}

int32_t drain_fluid_layer(unitst &u, const caste_tissue_layerst &layer, const tissuest &tissue, int64_t amount,
                          bool may_empty)
{
    const int32_t slot = layer.nonsolid_slot;
    const int32_t before = u.get_layer_fluid_amount(slot);
    // Nothing is drained and no event is posted; the amount still there goes back to the caller,
    // which uses it to decide whether the layer holds.
    if (slot < 0 || amount <= 0) return before;
    const int32_t after = int32_t(std::max<int64_t>(int64_t(before) - amount, 0));
    u.set_layer_fluid_amount(slot, after);
    // Emptying marks the layer as lost for good only if the caller allows it. Both cached status
    // marks are dropped, so that function and abilities are worked out again without the layer.
    if (after == 0 && may_empty) {
        if (layer.global_index >= 0) strike_layers::grow_list(u.layer_status, layer.global_index) |= 1;
        u.flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT |
                      strike_layers::FLAGS2_LAYER_LOST);
        u.flags3 &= ~strike_layers::FLAGS3_LAYER_LOST;
    } else if (after < 50) {
        // A layer running low changes what the part can do as well: 120 less 100 leaves 20, under
        // 50, so the cached status is dropped though the layer remains.
        u.flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT);
    }
    const int32_t lost = before - after;
    // An x of -30000 stands for a unit without a place on the map, and a tissue without a material
    // leaves nothing to spill.
    if (lost > 0 && u.pos.x != -30000 && tissue.mat_type != -1) {
        if (tissue.mat_state == MATERIAL_STATE_GAS)
            add_material_flow(world, u.pos.x, u.pos.y, u.pos.z, tissue.mat_type, tissue.mat_index, std::min(lost, 100));
        else
            add_spatter(world, u.pos.x, u.pos.y, u.pos.z, tissue.mat_type, tissue.mat_index, tissue.mat_state, lost,
                        true);
    }
    // Posted with the amounts before and after, even when the layer was empty to begin with.
    strike_layers::post(4, layer.global_index, before, after);
    return after;
}

namespace {

// Tile kinds a burst spills against as it would against a wall.
bool spills_against(uint16_t t)
{
    if (tiletype_is_wall(t) || tiletype_is_column_class(t)) return true;
    // These are matched by exact number, so a change in the tile type numbering has to be carried
    // over here.
    static constexpr uint16_t kinds[] = {65,  79,  80,  81,  82,  83,  92,  132, 215, 261, 322, 323, 327, 331,
                                         356, 357, 358, 359, 360, 432, 436, 490, 491};
    return std::find(std::begin(kinds), std::end(kinds), t) != std::end(kinds);
}

}  // namespace

void note_burst_spill_point(unitst &u)
{
    // The first burst fixes the spot. Later ones find the origin already set and leave both points
    // alone, as does a unit that is not on the map.
    if (u.pos.x == -30000 || u.spill_origin.x != -30000) return;
    u.spill_origin = {u.pos.x, u.pos.y, u.pos.z};
    // Each axis moves by -1, 0 or 1, so the target may also turn out to be the unit's own tile.
    const int16_t x = int16_t(u.pos.x + int32_t(random_below(3)) - 1);
    const int16_t y = int16_t(u.pos.y + int32_t(random_below(3)) - 1);
    // The block is looked up first so that the tile tests below are not run on a spot outside the
    // map.
    const bool on_map = world.get_map_block(x, y, u.pos.z) != nullptr;
    // The spill goes to a tile one can stand on, or against a wall or the like. Failing both, it
    // stays on the unit's own tile.
    if (on_map && (tile_is_standable(x, y, u.pos.z) || spills_against(world.get_tiletype(x, y, u.pos.z))))
        u.spill_target = {x, y, u.pos.z};
    else
        u.spill_target = u.spill_origin;
}
