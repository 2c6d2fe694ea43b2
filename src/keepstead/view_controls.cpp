/*
 * Steps the map zoom, then shifts the scroll origin so that the view keeps its centre, and picks
 * the zoom button pictures.
 */
#include "keepstead/view_controls.h"

#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "render/screen.h"

namespace {

// The window's size in tiles of the zoom, a partly shown tile counted.
void view_size_in_tiles(int32_t zoom, int32_t &width, int32_t &height)
{
    const int32_t tile = zoom * 32 / 128;
    // Rounds up: a window_width of 1900 at zoom 128 has tiles of 32 and gives 60; a tile size of 0
    // gives 0 instead of dividing by it.
    width = tile > 0 ? (gps.window_width + tile - 1) / tile : 0;
    height = tile > 0 ? (gps.window_height + tile - 1) / tile : 0;
}

} // namespace

void zoom_map_view(bool zoom_in)
{
    int32_t width = 0, height = 0;
    view_size_in_tiles(gps.map_zoom, width, height);
    const int32_t centre_x = scrollx + width / 2, centre_y = scrolly + height / 2;
    if (zoom_in && gps.map_zoom < MAP_ZOOM_MAX) gps.map_zoom += MAP_ZOOM_STEP;
    if (!zoom_in && gps.map_zoom > MAP_ZOOM_MIN) gps.map_zoom -= MAP_ZOOM_STEP;
    gps.zoom_change_pending = true;
    gps.request_redraw(3);
    view_size_in_tiles(gps.map_zoom, width, height);
    // With window_width 1920, zoom 128 to 160 takes the width from 60 tiles to 48, so scrollx
    // gains 30 - 24 = 6.
    scrollx += centre_x - (scrollx + width / 2);
    scrolly += centre_y - (scrolly + height / 2);
    game.view_refresh_request = 1;
    game.view_level_changed = 1;
}

const char *zoom_in_picture(int32_t zoom) { return zoom >= MAP_ZOOM_MAX ? "ZOOM_IN_OFF" : "ZOOM_IN_ON"; }

const char *zoom_out_picture(int32_t zoom) { return zoom <= MAP_ZOOM_MIN ? "ZOOM_OUT_OFF" : "ZOOM_OUT_ON"; }
