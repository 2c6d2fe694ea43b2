// A dead unit made ready to rise again from its remains: its death marks go,
// and it takes the body the remains kept (the corpse raising itself lives
// with the remains, objects/item_body_raising.cpp).

#include <algorithm>
#include <cstddef>

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr uint32_t FLAGS2_DIED = 1u << 7;  // set as the unit dies, with flags1 INACTIVE

// What every return from death shares: the unit counts as present again and
// its last stay's marks go.
void clear_death_marks(unitst &u)
{
    u.flags1 &= ~UNIT_FLAGS1_INACTIVE;
    u.flags2 &= ~FLAGS2_DIED;
    u.pending_death_cause = -1;
    // Its wounds went over to the remains as it died; the body that rises
    // is the one the remains kept.
    clear_owned_pointer_list(u.wounds);
    u.reset_for_new_state();
}

} // namespace

void unitst::reset_for_reanimation()
{
    clear_death_marks(*this);
    // A body raised before and struck down again rises afresh: the
    // animation's record comes from the raising effect.
    delete undead_info;
    undead_info = nullptr;
    delete ghost_info;
    ghost_info = nullptr;
    flags3 &= ~UNIT_FLAGS3_GHOST;
}

void unitst::reset_after_death()
{
    clear_death_marks(*this);
    hunger_timer = thirst_timer = sleepiness_timer = 0;
}

void unitst::copy_body_from_corpse(const item_body_componentst &remains)
{
    const caste_rawst *own = world.raws.creatures.get_caste(race, caste);
    if (remains.race != race || remains.caste != caste || !own || body != &own->body_info) {
        // A remains of no known creature leaves the unit's own body as it is.
        if (!set_race_and_caste(remains.race, remains.caste, false)) return;
    }
    if (remains.normal_race != -1 && remains.normal_caste != -1) {
        natural_race = remains.normal_race;
        natural_caste = remains.normal_caste;
    }
    sex = remains.sex;
    secondary_hist_figure_id = remains.orig_hist_figure_id;

    const size_t parts = body ? body->body_parts.size() : 0;
    const size_t layers = body ? body->layer_part.size() : 0;
    body_part_status.assign(parts, 0);
    for (size_t p = 0; p < parts && p < remains.part_status.size(); ++p)
        body_part_status[p] = uint32_t(remains.part_status[p]);
    layer_status.assign(layers, 0);
    for (size_t l = 0; l < layers && l < remains.layer_status.size(); ++l) layer_status[l] = remains.layer_status[l];
    body_part_motor.assign(parts, 0);
    body_part_sensation.assign(parts, 0);
    layer_damage_a.assign(layers, 0);
    layer_damage_b.assign(layers, 0);
    layer_effect_damage.assign(layers, 0);
    part_modifier_percents = remains.modifier_percent;
    body_modifiers = remains.appearance_values;
    for (int32_t a = 0; a < 6; ++a) {
        physical_attrs[a].value = remains.attribute_value[a];
        physical_attrs[a].rust = remains.attribute_loss[a];
    }
    size = remains.size_info[0];
    size_base = remains.size_info[1];
    next_wound_id = std::max(next_wound_id, remains.next_wound_id);
    // Everything worked out from the body is out of date.
    flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT);
}
