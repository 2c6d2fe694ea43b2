// A soldier's squad position, its training event, the routine's month entry
// and order in force, and the training lists.

#include "units/combat/squad_training.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/item.h"
#include "units/activity.h"
#include "units/combat/item_skills.h"
#include "units/combat/item_skills_rounds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

// Works out a soldier's place in its squad and what follows from it. A squad id and position index
// lead to the slot record, and from there to the live training event, the month entry of the
// current routine or the order to follow. Filling the training lists gathers the skills that the
// slot's weapons and the creature's own attacks call for, strikes out those the soul already
// holds, and files the unit id by both results. The order of this table fixes the list numbers.
const int16_t training_list_skills[TRAINING_SKILL_COUNT] = {
    SKILL_MELEE_COMBAT, SKILL_RANGED_COMBAT, SKILL_WRESTLING, SKILL_BITE,  SKILL_GRASP_STRIKE, SKILL_STANCE_STRIKE,
    SKILL_DODGING,      SKILL_MISC_WEAPON,   SKILL_PIKE,      SKILL_WHIP,  SKILL_BOW,          SKILL_BLOWGUN,
    SKILL_AXE,          SKILL_SWORD,         SKILL_DAGGER,    SKILL_MACE,  SKILL_HAMMER,       SKILL_SPEAR,
    SKILL_CROSSBOW,     SKILL_SHIELD,        SKILL_ARMOR,     SKILL_THROW,
};

// The table index doubles as a list number. SKILL_AXE sits at index 12, so a unit lacking it goes
// to list 12 and a unit having it to list 22 + 12 = 34. Reordering the table moves the lists with
// it.
int32_t training_list_of_skill(int16_t skill)
{
    for (int32_t i = 0; i < TRAINING_SKILL_COUNT; ++i)
        if (training_list_skills[i] == skill) return i;
    return -1;
}

namespace {

squadst *find_squad(int32_t squad_id)
{
    return squad_id == -1 ? nullptr : find_in_id_vector(world.squads, squad_id);
}

activity_eventst *find_event_of(const activity_entryst &activity, int32_t event_id)
{
    const int32_t at =
        id_vector_search(activity.events, event_id, [](const activity_eventst *e) { return e->event_id; });
    return at < 0 ? nullptr : activity.events[size_t(at)];
}

// The month entry in force of the squad's current routine, or null.
squad_schedule_entryst *current_month_entry(squadst &squad)
{
    if (squad.cur_routine < 0 || size_t(squad.cur_routine) >= squad.schedules.size()) return nullptr;
    squad_schedule_blockst *block = squad.schedules[size_t(squad.cur_routine)];
    if (!block) return nullptr;
    // Three months to a season, 33600 ticks to a month.
    const int32_t month = std::clamp(season_count / 33600, 0, 11);
    // At season_count 70000 the division gives 2, so the third entry is returned. The clamp keeps
    // a count outside the year within the twelve entries. The pointer leads into the block itself,
    // so changes through it change the schedule.
    return &(*block)[size_t(month)];
}

// Keeps the vector ascending and free of repeats, which the binary searches in
// add_to_training_lists rely on.
void add_skill(std::vector<int16_t> &skills, int16_t skill)
{
    const auto at = std::lower_bound(skills.begin(), skills.end(), skill);
    if (at == skills.end() || *at != skill) skills.insert(at, skill);
}

// What one weapon piece asks of its wielder.
void note_weapon_item(const itemst &item, std::vector<int16_t> &skills, bool &melee, bool &ranged)
{
    // A ranged skill settles the matter: the piece counts as ranged only, and the early return
    // leaves its melee skill out.
    const int16_t shot = item_ranged_skill(item);
    if (shot != -1) {
        add_skill(skills, shot);
        ranged = true;
        return;
    }
    melee = true;
    const int16_t strike = item_melee_skill(item);
    if (strike != -1) add_skill(skills, strike);
}

// The claim vectors run in parallel: the index found among the item ids picks the claiming unit.
// An item without a claim, or without a matching unit entry, counts as free.
bool claimed_by_other(const squadst &squad, int32_t item_id, int32_t unit_id)
{
    const int32_t at = get_index_in_binary_vector(item_id, squad.ammunition_claim_items);
    return at >= 0 && size_t(at) < squad.ammunition_claim_units.size() &&
           squad.ammunition_claim_units[size_t(at)] != unit_id;
}

// Tries three kinds of evidence in turn: a claim, then rounds already carried, then assigned
// rounds elsewhere that the unit could reach.
bool has_training_ammunition(const unitst &unit, const squadst &squad)
{
    if (unit.item_set_index == 2 &&
        std::find(squad.ammunition_claim_units.begin(), squad.ammunition_claim_units.end(), unit.id) !=
            squad.ammunition_claim_units.end())
        return true;
    const bool carries_one = for_each_carried_round(unit, [&](const itemst &round) {
        for (size_t s = squad.ammunition.size(); s-- > 0;) {
            const ammunition_specst *spec = squad.ammunition[s];
            if (!(spec->flags & SQUAD_AMMO_TRAINING) || get_index_in_binary_vector(round.id, spec->assigned_items) < 0)
                continue;
            // The first training entry that lists the round, counted from the back, decides for
            // it; a claim by another unit is not overruled by a further entry.
            return !claimed_by_other(squad, round.id, unit.id);
        }
        return false;
    });
    if (carries_one) return true;
    for (size_t s = squad.ammunition.size(); s-- > 0;) {
        const ammunition_specst *spec = squad.ammunition[s];
        if (!(spec->flags & SQUAD_AMMO_TRAINING)) continue;
        for (size_t i = spec->assigned_items.size(); i-- > 0;) {
            const int32_t id = spec->assigned_items[i];
            if (claimed_by_other(squad, id, unit.id)) continue;
            const itemst *round = find_world_item(id);
            if (round && !(round->flags & ITEM_FLAG_REMOVED) && item_reachable_by(unit, *round)) return true;
        }
    }
    return false;
}

} // namespace

squad_positionst *find_squad_position(int32_t squad_id, int32_t position)
{
    squadst *squad = find_squad(squad_id);
    if (!squad || position < 0 || size_t(position) >= squad->positions.size()) return nullptr;
    return squad->positions[size_t(position)];
}

activity_eventst *find_squad_training_event(int32_t squad_id, int32_t position)
{
    squad_positionst *slot = find_squad_position(squad_id, position);
    if (!slot) return nullptr;
    for (int32_t i = 2; i >= 0; --i) {
        if (slot->activity_ids[i] == -1) continue;
        if (const activity_entryst *activity = find_in_id_vector(world.activities, slot->activity_ids[i]))
            if (activity_eventst *event = find_event_of(*activity, slot->event_ids[i]))
                if (!(event->flags & ACTIVITY_EVENT_FINISHED)) return event;
        // Both ids go together, since the event id is only looked up inside its activity.
        slot->activity_ids[i] = -1;
        slot->event_ids[i] = -1;
    }
    return nullptr;
}

squad_schedule_entryst *unitst::get_squad_schedule_entry() const
{
    squadst *squad = find_squad(squad_id);
    // The position only has to be in range; the entry returned is the squad's, the same for all
    // its positions.
    if (!squad || squad_position < 0 || size_t(squad_position) >= squad->positions.size()) return nullptr;
    return current_month_entry(*squad);
}

squad_orderst *unitst::get_current_squad_order() const
{
    squadst *squad = find_squad(squad_id);
    if (!squad) return nullptr;
    // A position out of range gives a null slot, yet the squad's own order can still apply to the
    // unit. Only the position's orders and the month entry need the slot.
    const squad_positionst *slot = squad_position >= 0 && size_t(squad_position) < squad->positions.size()
                                       ? squad->positions[size_t(squad_position)]
                                       : nullptr;
    // Each candidate is the first order of its list; one the unit passes
    // over leaves the choice to the next candidate.
    const auto followed = [&](squad_orderst *order) { return order && !order->skips_unit(*this); };
    if (slot && !slot->orders.empty() && followed(slot->orders.front())) return slot->orders.front();
    if (!squad->orders.empty() && followed(squad->orders.front())) return squad->orders.front();
    if (!slot) return nullptr;
    const squad_schedule_entryst *month = current_month_entry(*squad);
    if (!month || size_t(squad_position) >= month->assignments.size()) return nullptr;
    const int32_t *cell = month->assignments[size_t(squad_position)];
    if (!cell || *cell < 0 || size_t(*cell) >= month->orders.size()) return nullptr;
    const squad_schedule_orderst *line = month->orders[size_t(*cell)];
    return line && line->order && !line->order->skips_unit(*this) ? line->order : nullptr;
}

// Needs a soul and an occupied squad slot; otherwise the lists stay untouched. Ids are inserted in
// order without repeats, so a second call adds no duplicates.
void unitst::add_to_training_lists(training_lists &lists)
{
    if (!current_soul) return;
    squadst *squad = find_squad(squad_id);
    squad_positionst *slot = find_squad_position(squad_id, squad_position);
    if (!squad || !slot) return;

    std::vector<int16_t> needed;
    bool melee = false, ranged = false;
    const auto &weapons = slot->uniform[SQUAD_UNIFORM_WEAPON];
    for (size_t i = weapons.size(); i-- > 0;) {
        const squad_uniform_specst *spec = weapons[i];
        if (!spec) continue;
        // Each uniform line is read from the most definite source it has: a named item, else the
        // first assigned item, else the weapon definition. A line with none of these adds nothing.
        if (spec->item_id != -1) {
            if (const itemst *item = find_world_item(spec->item_id)) note_weapon_item(*item, needed, melee, ranged);
        } else if (spec->flags & 7u) {
            if (!spec->assigned_items.empty())
                if (const itemst *item = find_world_item(spec->assigned_items.front()))
                    note_weapon_item(*item, needed, melee, ranged);
        } else if (spec->item_type == ITEM_TYPE_WEAPON && spec->item_subtype >= 0 &&
                   size_t(spec->item_subtype) < world.raws.itemdefs.weapons.size()) {
            const auto &def =
                static_cast<const itemdef_weaponst &>(*world.raws.itemdefs.weapons[size_t(spec->item_subtype)]);
            if (def.range_skill != -1) {
                add_skill(needed, def.range_skill);
                ranged = true;
            } else {
                melee = true;
                if (def.melee_skill != -1) add_skill(needed, def.melee_skill);
            }
        }
    }
    // A bow without a quiver gives no practice: its own skill stays needed, but the unit is then
    // treated as a melee fighter by the tests below.
    const bool practice = ranged && slot->quiver != -1;
    if (practice) add_skill(needed, SKILL_RANGED_COMBAT);
    if (melee || !practice) add_skill(needed, SKILL_MELEE_COMBAT);
    add_skill(needed, SKILL_WRESTLING);
    add_skill(needed, SKILL_DODGING);
    world.raws.creatures.get_main_attack_skills(race, caste, needed);

    const auto &held = current_soul->skills;
    for (size_t i = held.size(); i-- > 0;) {
        if (!held[i]) continue;
        // Holding the skill at all counts, whatever its level. Erasing it from the needed set
        // keeps the unit out of the lacking list, while the having list takes it even for skills
        // the uniform never asked for.
        const int16_t skill = held[i]->skill;
        const auto at = std::lower_bound(needed.begin(), needed.end(), skill);
        if (at != needed.end() && *at == skill) needed.erase(at);
        const int32_t list = training_list_of_skill(skill);
        if (list >= 0) add_unique_to_binary_vector(id, lists[size_t(TRAINING_SKILL_COUNT + list)]);
    }

    if (practice && has_training_ammunition(*this, *squad)) add_unique_to_binary_vector(id, lists[TRAINING_LIST_RANGED]);
    add_unique_to_binary_vector(id, lists[TRAINING_LIST_EXAMINED]);

    if (melee || !practice) {
        update_body_capability_flags();
        const int32_t role = get_health_care_state();
        // Exhaustion 3999 passes and 4000 does not. A body with no grasp parts at all may spar,
        // but one that has them needs at least one usable.
        if (exhaustion < 4000 && (role == -1 || role == 2) && (usable_grasp_count > 0 || grasp_part_count == 0))
            add_unique_to_binary_vector(id, lists[TRAINING_LIST_SPARRING]);
    }
    // Only skills not held are left here; those outside the table get -1 and are dropped.
    for (size_t i = needed.size(); i-- > 0;) {
        const int32_t list = training_list_of_skill(needed[i]);
        if (list >= 0) add_unique_to_binary_vector(id, lists[size_t(list)]);
    }
}
