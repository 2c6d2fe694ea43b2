// An office holder who asks for a marketplace's dignity looks now and then
// at the rooms of lower-ranked units: one better than its own of the same
// kind makes it envious, the more so the greater the gap in rank and in the
// rooms' worth.

#include <algorithm>
#include <cstdint>

#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/personality.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_positions.h"
#include "world/world.h"

namespace {

constexpr int16_t COUNTER_NO_ENVY = 8;
constexpr int32_t POSITION_FLAG_REQUIRES_MARKET = 24;
constexpr int32_t CIRCUMSTANCE_BETTER_ARRANGEMENTS = 103;
constexpr int32_t SLOT_SPOUSE = 1;

// The value the unit's offices ask of a room of this kind; 0 for a kind
// no office asks about.
int32_t required_value(const room_valuesst &req, int32_t kind)
{
    switch (kind) {
    case CIVZONE_TYPE_OFFICE: return req.office;
    case CIVZONE_TYPE_BEDROOM: return req.bedroom;
    case CIVZONE_TYPE_DINING_HALL: return req.dining;
    case CIVZONE_TYPE_TOMB: return req.tomb;
    default: return 0;
    }
}

// The best tier among the unit's own rooms of the kind; 0 without one.
int32_t best_own_tier(unitst &u, int32_t kind)
{
    int32_t best = 0;
    for (buildingst *b : u.owned_buildings) {
        auto *zone = dynamic_cast<building_civzonest *>(b);
        if (zone && zone->type == kind) best = std::max(best, value_tier_of(zone->get_room_value(&u)));
    }
    return best;
}

}  // namespace

void feel_room_envy(unitst &u)
{
    if (u.mood != -1) return;
    const int32_t civ = plotinfo.civ_id;
    const int32_t group = plotinfo.site_government ? plotinfo.site_government->id : -1;
    if (group == -1 || !holds_position_with_flag(u, POSITION_FLAG_REQUIRES_MARKET, group, group)) return;
    if (!chance_in(500) || u.get_status_counter(COUNTER_NO_ENVY)) return;

    const room_valuesst req = get_held_position_room_requirements(u);
    const int32_t own_rank = get_precedence_level(u, civ, group);
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        auto *zone = dynamic_cast<building_civzonest *>(b);
        if (!zone || zone->owner_id == -1 || zone->owner_id == u.id) continue;
        if (required_value(req, zone->type) <= 0) continue;
        unitst *owner = find_unit_by_id(world.units_all, zone->owner_id);
        if (!owner) continue;
        int32_t rank = get_precedence_level(*owner, civ, group);
        if (zone->shared_with_spouse())
            if (unitst *spouse = find_unit_by_id(world.units_all, owner->relationship_ids[SLOT_SPOUSE]))
                rank = std::max(rank, get_precedence_level(*spouse, civ, group));
        if (rank >= own_rank) continue;
        const int32_t tier = value_tier_of(zone->get_room_value(&u));
        const int32_t own_tier = best_own_tier(u, zone->type);
        if (own_tier > tier) continue;
        const int32_t n = (own_rank - rank - 1) / 15 + tier - own_tier + 1;
        if (n <= 0) continue;
        thought_circumstancest thought;
        thought.kind = CIRCUMSTANCE_BETTER_ARRANGEMENTS;
        thought.subject = zone->get_type();
        thought.subject2 = n;
        thought.strength = 10 * n;
        u.add_emotion(thought);
    }
}
