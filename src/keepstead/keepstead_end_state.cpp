/*
 * Decides how the keepstead's end is recorded from the state of its incursions. Recording an
 * ending first clears the active flag of incursions with nobody left in play, then searches the
 * rest from newest to oldest. That order matters, because a stale flag would otherwise turn a
 * retirement into a conquest.
 */
#include "keepstead/keepstead_end_state.h"

#include "core/id_vector.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr uint16_t INCURSION_ACTIVE = 1u << 0;
constexpr uint16_t INCURSION_QUALIFIED = 1u << 1;

// An unknown entity, or one without a raw, counts as not linked and so can still be the conqueror.
bool entity_is_layer_linked(int32_t entity_id)
{
    const historical_entityst *entity = find_entity_by_id(world.entities, entity_id);
    return entity && entity->entity_raw && entity->entity_raw->flags.is_set(ENTITY_RAW_FLAG_LAYER_LINKED);
}

bool has_member_in_play(const invasionst &incursion)
{
    for (const unitst *unit : world.units_active)
        if (unit && !(unit->flags1 & UNIT_FLAGS1_INACTIVE) && unit->invasion_id == incursion.id) return true;
    return false;
}

}  // namespace

int32_t find_current_link_id(const std::vector<invasionst *> &incursions, bool require_flag1, bool skip_layer_linked)
{
    for (auto it = incursions.rbegin(); it != incursions.rend(); ++it) {
        const invasionst *incursion = *it;
        if (!incursion) continue;
        if (skip_layer_linked && entity_is_layer_linked(incursion->civ_id)) continue;
        if (!(incursion->flags & INCURSION_ACTIVE)) continue;
        if (require_flag1 && !(incursion->flags & INCURSION_QUALIFIED)) continue;
        // An active incursion without an entity does not end the search; an older one may still
        // name its attacker.
        if (incursion->civ_id != -1) return incursion->civ_id;
    }
    return -1;
}

void set_keepstead_end_state(plotinfost &plot, int16_t state)
{
    std::vector<invasionst *> &incursions = plot.invasions.list;
    // An incursion whose last member fell or left is over, whatever its flag says.
    for (auto it = incursions.rbegin(); it != incursions.rend(); ++it)
        if (*it && ((*it)->flags & INCURSION_ACTIVE) && !has_member_in_play(**it))
            (*it)->flags &= uint16_t(~INCURSION_ACTIVE);

    // Bit 1 is not asked for here. If the newest active incursion is of a layer-linked entity and
    // an older active one is of entity 12, the result is 12.
    const int32_t conqueror = find_current_link_id(incursions, false, true);
    if (conqueror != -1) {
        plot.section_values.end_kind = 1;
        plot.section_values.conqueror_entity_id = conqueror;
        // The state asked for is dropped: a conquest overrides it.
        return;
    }
    plot.section_values.end_kind = state;
}
