// How the needs of a creature go unmet with time and add up to its focus,
// and how an outside influence (a performance, a written work) moves one of
// its values.

#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/personality_vocab.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "objects/general_ref.h"
#include "units/personality.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// How long a refreshed distraction holds a creature back: a day.
constexpr int32_t DISTRACTION_TICKS = TICKS_PER_DAY;

// What one need adds to the focus sum, and whether it distracts.
int32_t need_focus_share(int32_t level, bool &distracting)
{
    if (level >= 300) return 3;
    if (level >= 200) return 2;
    if (level >= 100) return 1;
    if (level >= -999) return 0;
    distracting = true;
    if (level >= -9999) return -1;
    if (level >= -99999) return -2;
    return -3;
}

}  // namespace

// Far enough below every band of the focus sum that a need left unmet for
// ever stays put.
constexpr int32_t NEED_LEVEL_FLOOR = -1000000;

void personalityst::update_needs()
{
    for (need_entryst *n : need) {
        if (!n) continue;
        n->level = std::max(NEED_LEVEL_FLOOR, n->level - std::max(n->severity, 1));
    }
    flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
}

void personalityst::update_focus()
{
    if (flags & PERSONALITY_FLAG_FOCUS_CURRENT) return;
    flags &= ~PERSONALITY_FLAG_DISTRACTED;
    int32_t n = 0;
    bool distracted = false;
    for (const need_entryst *entry : need) n += need_focus_share(entry->level, distracted);
    if (distracted) flags |= PERSONALITY_FLAG_DISTRACTED;

    if (!distracted) {
        distraction_deadline = personality_datest{};
    } else if (distraction_deadline.year != -1 || distraction_deadline.tick != -1) {
        distraction_deadline.year = year;
        distraction_deadline.tick = season_count + DISTRACTION_TICKS;
        if (distraction_deadline.tick >= TICKS_PER_YEAR) {
            distraction_deadline.tick -= TICKS_PER_YEAR;
            ++distraction_deadline.year;
        }
    }

    // n lies between -T and T; all needs fully met give 3/2, all at their
    // worst 1/2, and the fraction moves evenly between those and 1.
    const int64_t count = (int64_t)need.size();
    const int64_t d = 4 * count;
    const int64_t t = 3 * count;
    if (n > 0) {
        focus_denominator = (int32_t)d;
        focus_numerator = (int32_t)(((t - n) * d + n * (3 * d / 2)) / t);
    } else if (n < 0) {
        focus_denominator = (int32_t)d;
        focus_numerator = (int32_t)(((t + n) * d + (d / 2) * -n) / t);
    } else {
        focus_numerator = 1;
        focus_denominator = 1;
    }
    flags |= PERSONALITY_FLAG_FOCUS_CURRENT;
}

int32_t personalityst::get_focus_percent()
{
    update_focus();
    if (focus_denominator <= 0) return 100;
    return (int32_t)((int64_t)focus_numerator * 100 / focus_denominator);
}

int32_t personalityst::get_value_strength(int32_t value_type) const
{
    for (const value_entryst *entry : value)
        if (entry->type == value_type) return entry->strength;
    // What the creature was brought up to hold: its culture's, else its
    // civilisation's.
    if (value_type < 0 || value_type >= CULTURE_VALUE_COUNT) return 0;
    if (const cultural_identityst *culture =
            ethic_value_default_cultural_identity_id == -1
                ? nullptr
                : find_in_id_vector(world.cultural_identities, ethic_value_default_cultural_identity_id))
        return culture->values[value_type];
    if (const historical_entityst *civ =
            ethic_value_default_enid == -1 ? nullptr : find_entity_by_id(world.entities, ethic_value_default_enid))
        return value_type < ENTITY_VALUE_COUNT ? civ->values[value_type] : 0;
    return 0;
}

void personalityst::shift_value_toward(const general_ref_value_levelst &ref, bool *changed)
{
    if (!roll_facet_below(FACET_CLOSEMINDED, 90)) return;
    const int32_t target = ref.level;
    const int32_t step = 1 + (int32_t)(random_draw() / 214748365u);
    auto moved = [&](int32_t from) {
        return from < target ? std::min(from + step, target) : std::max(from - step, target);
    };
    for (value_entryst *entry : value) {
        if (entry->type != ref.value) continue;
        if (entry->strength == target) return;
        entry->strength = moved(entry->strength);
        *changed = true;
        return;
    }
    const int32_t inherited = get_value_strength(ref.value);
    if (inherited == target) return;
    value.push_back(new value_entryst{ref.value, moved(inherited)});
    *changed = true;
}
