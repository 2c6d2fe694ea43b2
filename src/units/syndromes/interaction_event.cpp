// The history record of a figure doing an interaction to another.

#include "units/syndromes/interaction_event.h"

#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "history/history_event_interaction.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_geography.h"

namespace {

// The region of the world square under the unit, -1 when none is known; a
// caged unit stands where its cage is.
int32_t region_under(const unitst &unit)
{
    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(unit, x, y, z);
    if (x < 0 || !world.world_data) return -1;
    int16_t rx = -1, ry = -1;
    get_region_square_of_tile(world, rx, ry, x, y, z);
    const world_regionst *region = world_get_region_at(world.world_data, rx, ry);
    return region ? region->id : -1;
}

} // namespace

void record_figure_interaction(int32_t doer_figure, int32_t target_figure, const interactionst &interaction,
                               const interaction_sourcest &source, const unitst &at)
{
    auto *event = new history_event_hf_does_interactionst();
    world.history.register_event(event);
    event->doer = doer_figure;
    event->target = target_figure;
    event->interaction = interaction.id;
    event->source = source.source_number;
    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(at, x, y, z);
    event->site = x == -30000 ? -1 : find_site_at(world, x, y, z);
    if (event->site == -1) event->region = region_under(at);
    event->year = year;
    event->seconds = season_count;
}
