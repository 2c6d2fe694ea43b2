// gamest::reset_game_state: the world reset before a load, an export, an
// adoption or a new world, and when the local map is dropped or moved.
#include <algorithm>
#include <iterator>

#include "adventure/adventure_state.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "world/standing_orders.h"
#include "keepstead/work_switches.h"
#include "objects/building_handler.h"
#include "objects/building_placement.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Lists that only index objects: emptied, nothing freed. The objects went
// with the world clean-up.
void empty_index_lists(worldst &w)
{
    w.units_active.clear();
    w.active_unit_index = active_unit_indexst{};
    w.units_led.clear();
    w.units_babies.clear();
    w.items.play_items.clear();
    w.items.encased_items.clear();
    w.items.critters.clear();
    w.items.job_watched_items.clear();
    for (std::vector<itemst *> &list : w.items.numbered) list.clear();
    for (std::vector<buildingst *> &list : w.building_handler.lists) list.clear();
}

} // namespace

void gamest::reset_game_state(int32_t mode)
{
    main_interface.reset(mode);
    // The placement choices name items of the map being left.
    buildreq.clear_choices();
    if (mode != 1) plotinfo_new_game_reset(plotinfo);
    world.reset(mode);
    if (mode == 0) season_count = 0;
    if (mode == 1) return;

    buildjob_sizerad = 3;
    buildjob_sizeroom = 0;
    buildjob_assignroom = 0;
    buildjob_mastering = 0;
    buildjob_give_to = 0;
    assigndesjobs = 0;
    assignbuildingjobs = 0;
    precise_phase = 0;
    paused = 0;
    // The next flood search and map generation clear every tile mark first.
    world.tile_stamp_generation = 1;
    world.tile_stamp_reset_pending = true;
    world.path_search_generation = 1;
    world.path_search_reset_pending = true;
    cursor = map_cursorst{};
    point = map_cursorst{};

    reset_standing_orders();

    if (mode == 0) {
        adventure.menu = 0;
        dung_attackmode = 3;
        dung_chargedefendmode = 2;
        dung_dodgemode = 0;
        dung_swimmode = 0;
    }

    std::fill(std::begin(jobvalue_setter), std::end(jobvalue_setter), nullptr);
    empty_index_lists(world);
}
