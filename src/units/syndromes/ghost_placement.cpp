/*
 * Wipes the deed a ghost was busy with while keeping its kind and place of death, then sets its
 * starting rest by game mode.
 */
#include "units/syndromes/ghost_placement.h"

#include "core/game_mode.h"
#include "core/random.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"

namespace {
// The keepstead's starting rest spreads over about a quarter year of ticks.
constexpr uint32_t GHOST_START_REST_DIVISOR = 21305;
}  // namespace

void place_ghosts_on_new_map(unitst &unit, bool adventure_sleep)
{
    unit_ghost_infost *record = unit.ghost_info;
    if (!record) return;
    record->action = GHOST_ACTION_NONE;
    record->target_id = -1;
    for (int16_t &v : record->item_origin) v = -30000;
    record->countdown = 0;
    record->flags = 0;
    if (adventure_sleep && gamemode == GAMEMODE_ADVENTURE) {
        record->rest_timer = 0;
        unit.flags1 |= UNIT_FLAGS1_SLEEPING_DEAD;
        return;
    }
    // A draw giving 50000 stays 50000 for a restless haunt, but becomes -50800 for kinds 0 to 7,
    // well short of the choosing threshold.
    record->rest_timer = int32_t(random_draw() / GHOST_START_REST_DIVISOR);
    if (record->kind >= GHOST_KIND_MURDEROUS && record->kind <= GHOST_KIND_HOWLING_SPIRIT)
        record->rest_timer -= GHOST_REST_TO_CHOOSE;
}
