/*
 * Turns a theft into a history event: the history makes the event for the figure and site, then
 * the item's identity and the site's square are copied into it.
 */
#include "units/item_theft.h"

#include "core/id_vector.h"
#include "history/history_event_artifacts.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/item.h"
#include "world/world.h"
#include "worldgen/world_data.h"

history_event_item_stolenst *record_item_theft(int32_t figure_id, int32_t site_id, const itemst &item)
{
    history_event_item_stolenst *stolen = record_item_stolen(world.history, figure_id, site_id);
    // With no site, no world data yet or an id that is not found, the event keeps the square it
    // was made with.
    const world_sitest *site =
        site_id == -1 || !world.world_data ? nullptr : find_in_id_vector(world.world_data->sites, site_id);
    if (site) {
        stolen->world_x = site->pos_x;
        stolen->world_y = site->pos_y;
    }
    stolen->item_type = item.get_type();
    stolen->item_subtype = item.get_subtype();
    stolen->mattype = item.get_mat_type();
    stolen->matindex = item.get_mat_index();
    stolen->item_id = item.id;
    return stolen;
}
