// A unit's race and caste with everything that hangs on them (flags, body,
// physical attributes), the caste drawn by weight, and a new soul.

#include <algorithm>
#include <string>

#include "core/errorlog.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// An index handed to `is_set`, not a mask like the UNIT_FLAGS constants.
constexpr int32_t CREATURE_FLAG_EQUIPMENT = 0;
constexpr int32_t MENTAL_ATTRIBUTES = 13;

} // namespace

// Rolls the soul from the unit's present race, caste and sex, so these must be set first. The
// unit's list owns the result, and the caller must not free it.
unit_soulst *unitst::create_soul()
{
    auto *soul = new unit_soulst();
    soul->race = race;
    soul->sex = sex;
    soul->caste = caste;
    uint32_t orientation = 0;
    world.raws.creatures.roll_orientation(race, caste, orientation);
    soul->orientation = (int32_t)orientation;
    // Bounded by the array as well, so a larger constant cannot write past the soul's attributes.
    for (int32_t a = 0; a < MENTAL_ATTRIBUTES && a < (int32_t)std::size(soul->mental_attrs); ++a)
        world.raws.creatures.roll_attribute(race, caste, a, true, soul->mental_attrs[a].value,
                                            soul->mental_attrs[a].max_value);
    // The list stays ascending by id, which this binary search relies on: with souls 3 and 8, a
    // new soul 5 goes in before 8.
    auto at = std::lower_bound(souls.begin(), souls.end(), soul->id,
                               [](const unit_soulst *s, int32_t id) { return s->id < id; });
    // On a duplicate id the new soul is freed with its rolls, and the caller gets the one already
    // listed.
    if (at != souls.end() && (*at)->id == soul->id) {
        delete soul;
        return *at;
    }
    souls.insert(at, soul);
    // Only a unit without a current soul switches to the new one.
    if (!current_soul) current_soul = soul;
    return soul;
}

// A `new_caste` of -1 asks for a drawn caste. On success the per-part and per-layer state starts
// afresh and the physical attributes are rerolled, while existing souls keep their own race and
// caste.
bool unitst::set_race_and_caste(int32_t new_race, int16_t new_caste, bool keep_natural)
{
    const creature_rawst *creature = world.raws.creatures.get_creature(new_race);
    // A caste the race does not have would leave the unit without a body
    // plan: refused before anything changes.
    if (!creature || creature->caste.empty() ||
        (new_caste != -1 && (new_caste < 0 || (size_t)new_caste >= creature->caste.size()))) {
        errorlog_write_string("Unit " + std::to_string(id) + ": no caste " + std::to_string(new_caste) +
                              " of race " + std::to_string(new_race));
        return false;
    }
    race = new_race;
    caste = -1;
    sex = -1;
    // The draw is made even when the caste is given, so that the random
    // sequence does not depend on the caller's choice.
    int16_t drawn = -1;
    uint8_t drawn_sex = 255;
    world.raws.creatures.pick_random_caste(race, drawn, drawn_sex, -2, -1);
    caste = new_caste != -1 ? new_caste : drawn;
    // Null when the draw left no valid caste; the unit then has sex -1, no body and empty part and
    // layer lists.
    const caste_rawst *c = caste >= 0 && (size_t)caste < creature->caste.size() ? creature->caste[(size_t)caste] : nullptr;
    sex = c ? c->sex : (int8_t)-1;
    if (!keep_natural) {
        natural_race = race;
        natural_caste = caste;
    }
    if (creature->flags.is_set(CREATURE_FLAG_EQUIPMENT)) flags3 |= UNIT_FLAGS3_EQUIPMENT;
    else flags3 &= ~UNIT_FLAGS3_EQUIPMENT;
    if (c) caste_flags = c->caste_flags;
    else caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    // Points into the shared caste definition, so the unit neither owns it nor may change it.
    body = c ? &c->body_info : nullptr;
    const size_t parts = body ? body->body_parts.size() : 0;
    const size_t layers = body ? body->layer_part.size() : 0;
    body_part_status.assign(parts, 0);
    body_part_motor.assign(parts, 0);
    body_part_sensation.assign(parts, 0);
    layer_status.assign(layers, 0);
    layer_damage_a.assign(layers, 0);
    layer_damage_b.assign(layers, 0);
    layer_effect_damage.assign(layers, 0);
    // One entry per nonsolid layer, starting at 100 where the damage lists start at 0.
    layer_fluid_amounts.assign(body ? body->nonsolid_layers.size() : 0, 100);
    for (int32_t a = 0; a < 6; ++a)
        world.raws.creatures.roll_attribute(race, caste, a, false, physical_attrs[a].value, physical_attrs[a].max_value);
    flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT | (1u << 21) | (1u << 24));
    flags3 &= ~((1u << 0) | (1u << 1) | (1u << 2) | (1u << 7));
    // The caste's own usable interactions, none of them waiting.
    caste_interactions.innate_indices.clear();
    caste_interactions.innate_waits.clear();
    if (body)
        for (size_t i = 0; i < body->interactions.size(); ++i)
            if (body->interactions[i] && body->interactions[i]->kind == CASTE_BODY_INTERACTION_CAN_DO_INTERACTION) {
                // The position in the body's full interaction list: if entries 0 and 2 qualify,
                // the indices are {0, 2} and the parallel waits {0, 0}.
                caste_interactions.innate_indices.push_back(int32_t(i));
                caste_interactions.innate_waits.push_back(0);
            }
    return true;
}

// Draws among the listed castes by weight; an empty list leaves the draw to the whole race. The
// natural race and caste are overwritten either way.
bool unitst::set_race_from_caste_list(int32_t new_race, const std::vector<int16_t> &castes)
{
    if (castes.empty()) return set_race_and_caste(new_race, -1, false);
    const creature_rawst *creature = world.raws.creatures.get_creature(new_race);
    std::vector<int32_t> weights;
    for (int16_t c : castes) {
        // Weights stay parallel to `castes`, so a caste the race lacks gets 0 instead of being
        // skipped.
        int32_t w = 0;
        if (creature && c >= 0 && (size_t)c < creature->caste.size())
            w = (size_t)c < creature->caste_pop_ratios.size() ? creature->caste_pop_ratios[(size_t)c]
                                                               : creature->caste[(size_t)c]->pop_ratio;
        weights.push_back(std::max(0, w));
    }
    // The result is a position in the list, not a caste: for castes {2, 5}, position 1 means caste
    // 5. A negative result falls back to the first entry, which `set_race_and_caste` still checks.
    const int32_t chosen = weighted_random_index(weights);
    return set_race_and_caste(new_race, castes[(size_t)std::max(0, chosen)], false);
}
