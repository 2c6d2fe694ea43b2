/*
 * Keeps the look list in step with the mouse: each update either empties it, when the map is
 * covered or no map tile is hovered, or rebuilds it when due.
 */
#include "adventure/adventure_hover.h"

#include <cstdint>

#include "adventure/adventure_state.h"
#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/map_input.h"
#include "keepstead/report.h"
#include "platform/tick.h"
#include "render/mapview/look_list.h"
#include "world/world.h"

bool adventure_hover_blocked()
{
    const game_interfacest &gi = game.main_interface;
    return adventure.craft_menu.open_flag || gi.naming_panel.open || gi.image_designer.open || gi.settings.open ||
           game.game_menu.open || !world.reports.mega_announcements.empty();
}

void update_adventure_hover_description()
{
    int32_t x = 0, y = 0, z = 0;
    // The range tests must follow map_tile_under_mouse, which fills the coordinates.
    if (adventure_hover_blocked() || !enabler.mouse_in_window || !map_tile_under_mouse(x, y, z) || x < 0 || y < 0 ||
        z < 0 || x >= world.map_size_x || y >= world.map_size_y || z >= world.map_size_z) {
        looklist_clear();
        return;
    }
    // Between rebuilds the list is left as it was.
    if (hover_look_due(int16_t(x), int16_t(y), int16_t(z), get_tick_count()))
        build_look_list(world, int16_t(x), int16_t(y), int16_t(z));
}
