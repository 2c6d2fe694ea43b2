// Growing older: day by day idle attributes and skills rust and the looks
// that change with age follow it; on birthdays a baby of age becomes a child
// (or grown, for a kind without childhood), a child of age takes up the
// work its skills suit, and the world hears of it.

#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "keepstead/work_details.h"
#include "units/actions/unit_links.h"
#include "units/status/status_steps.h"
#include "units/unit.h"
#include "units/unit_positions.h"
#include "units/unit_soul.h"
#include "units/unit_thought.h"
#include "world/calendar.h"
#include "world/world.h"

namespace unit_growth_parts {

constexpr int16_t ANN_SOMEBODY_GROWS_UP = 278;
constexpr uint32_t FLAGS4_LOOK_CHANGED = 1u << 14;

int32_t age_in_years(const unitst &u)
{
    if (u.birth_year < 0) return 0;
    int32_t age = year - u.birth_year;
    if (u.birth_time >= 0 && season_count < u.birth_time) --age;
    return std::max(age, 0);
}

void announce_growing_up(unitst &u)
{
    std::string text;
    if (u.name.has_name)
        u.name.get_native_name(text);
    else
        text = "An animal";
    std::string label;
    u.get_name_for_label(label, false);
    text += " has grown to become a " + label + ".";
    report_unit_message(u, ANN_SOMEBODY_GROWS_UP, text, 2, 1, u.pos.x, u.pos.y, u.pos.z);
}

constexpr int32_t THOUGHT_TOMB_ON_BIRTHDAY = 170, THOUGHT_NO_TOMB_ON_BIRTHDAY = 171;
constexpr int16_t STATUS_ROOM_THOUGHT_WAIT = 8;

// A year older, a noble thinks of the tomb its offices call for: better or
// worse than it deserves, or none at all.
void think_of_tomb(unitst &u)
{
    const int32_t required = get_held_position_room_requirements(u).tomb;
    if (required <= 0) return;
    const int32_t owned = get_owned_room_values(u).tomb;
    const bool waiting = u.get_status_counter(STATUS_ROOM_THOUGHT_WAIT) != nullptr;
    if (owned <= 0) {
        if (!waiting) give_thought(u, THOUGHT_NO_TOMB_ON_BIRTHDAY, -1, 0, 100);
        return;
    }
    const int32_t d = value_tier_of(owned) - value_tier_of(required);
    if (d > 0)
        give_thought(u, THOUGHT_TOMB_ON_BIRTHDAY, std::min(d, 5), 0, 10 * d);
    else if (d < 0 && !waiting)
        give_thought(u, THOUGHT_TOMB_ON_BIRTHDAY, std::max(d, -5), 0, 10 * d);
}

// A modifier that changes with age moves one step of its rate at each of
// its periods from its start to its end, within its bounds.
void grow_modifier(int32_t &value, const caste_appearance_modifierst &m, int32_t age_days)
{
    if (m.rate == 0 || age_days < m.rate_start || (m.rate_end != -1 && age_days > m.rate_end)) return;
    value = std::min(std::max(value + m.rate, m.rate_min), m.rate_max);
}

void grow_looks(unitst &u, const caste_rawst &caste, int32_t scale, int32_t age_days)
{
    for (int32_t i : caste.body_mods_by_rate_scale[scale])
        if (i >= 0 && size_t(i) < caste.body_appearance_modifiers.size() && size_t(i) < u.body_modifiers.size())
            grow_modifier(u.body_modifiers[size_t(i)], *caste.body_appearance_modifiers[size_t(i)], age_days);
    for (int32_t slot : caste.bp_slots_by_rate_scale[scale]) {
        if (slot < 0 || size_t(slot) >= caste.bp_mod_slot_modifier.size() || size_t(slot) >= u.part_modifiers.size())
            continue;
        const int32_t m = caste.bp_mod_slot_modifier[size_t(slot)];
        if (m >= 0 && size_t(m) < caste.bp_appearance_modifiers.size())
            grow_modifier(u.part_modifiers[size_t(slot)], *caste.bp_appearance_modifiers[size_t(m)], age_days);
    }
}

constexpr int32_t NO_CAP = -30000;

// Whatever holds a mind back (a curse, a syndrome) keeps its attributes
// under their caps, however they grew during the day.
void hold_attributes_to_caps(unitst &u)
{
    const size_t n = std::min(u.attribute_cap_ids.size(), u.attribute_caps.size());
    for (size_t i = 0; i < n; ++i) {
        const int32_t attribute = u.attribute_cap_ids[i], cap = u.attribute_caps[i];
        if (cap == NO_CAP || attribute < 0 || attribute >= MENTAL_ATTRIBUTE_COUNT) continue;
        for (unit_soulst *soul : u.souls)
            if (soul) soul->mental_attrs[attribute].value = std::min(soul->mental_attrs[attribute].value, cap);
    }
}

}  // namespace unit_growth_parts

void advance_daily_growth(unitst &u, int32_t day_phase)
{
    using namespace unit_growth_parts;
    if (day_phase % 1200 != 0) return;
    // A patient's needs of care are looked at afresh every day.
    if (u.health_record) u.flags3 |= UNIT_FLAGS3_BODY_CACHES_STALE;
    u.decay_physical_attributes();
    for (unit_soulst *soul : u.souls)
        if (soul) soul->decay_skills_and_attributes();
    if (const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste); caste && u.is_subject_to_aging()) {
        const int32_t age = u.get_age_in_days();
        grow_looks(u, *caste, APPEARANCE_RATE_DAILY, age);
        if (day_phase % 8400 == 0) grow_looks(u, *caste, APPEARANCE_RATE_WEEKLY, age);
        if (day_phase % 33600 == 0) grow_looks(u, *caste, APPEARANCE_RATE_MONTHLY, age);
        if (day_phase == 0) grow_looks(u, *caste, APPEARANCE_RATE_YEARLY, age);
    }
    // The sizes of the parts follow the looks.
    u.flags3 &= ~(UNIT_FLAGS3_PART_SIZES_CURRENT | UNIT_FLAGS3_SIZE_MODIFIER_CURRENT);
    hold_attributes_to_caps(u);
}

void celebrate_birthday(unitst &u)
{
    using namespace unit_growth_parts;
    if (u.birth_time < 0 || u.birth_time != season_count) return;
    if (gamemode == GAMEMODE_ADVENTURE && adventure_sub_tick != 0) return;
    think_of_tomb(u);
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (!caste || !u.is_subject_to_aging()) return;
    bool grew = false;
    if (u.profession == PROFESSION_CHILD && age_in_years(u) >= caste->childleaveage) {
        u.profession = u.choose_civilian_profession();
        // A grown-up takes the work the details give its kind of worker.
        apply_work_details_to_unit(u);
        // Grown up, it no longer trails after its mother.
        if (u.follow_unit != -1 && u.follow_unit == u.relationship_ids[2]) u.follow_unit = -1;
        grew = true;
    } else if (u.profession == PROFESSION_BABY && age_in_years(u) >= caste->babyleaveage) {
        std::erase(world.units_babies, &u);
        u.profession = u.has_caste_flag(CASTE_RAW_FLAG_HAS_CHILDSTATE) ? int16_t(PROFESSION_CHILD)
                                                                       : int16_t(PROFESSION_STANDARD);
        if (u.mood == MOOD_BABY) u.mood = -1;
        grew = true;
    }
    if (!grew) return;
    u.flags4 |= FLAGS4_LOOK_CHANGED;
    announce_growing_up(u);
    if (history_figurest *figure = u.get_historical_figure()) figure->u_type = u.profession;
}
