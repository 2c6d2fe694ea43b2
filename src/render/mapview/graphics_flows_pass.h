#pragma once
// What flies through the air on the graphics map, drawn after the units:
// item projectiles at the tile they pass, then the clouds (miasma, mist,
// dust, smoke, fire, webs and the like) by how dense they are.

#include <cstdint>

struct map_viewportst;
struct map_view_scratchst;

// The look (1 densest .. 4 thinnest) of a cloud of the density.
int32_t flow_density_index(int32_t density);
// The texture of a cloud kind at a density, or 0 for a kind not drawn
// (waves, sea foam, unknown kinds). Webs take their variant from the tile.
int32_t flow_texture(int32_t kind, int32_t density, int16_t x, int16_t y, int16_t z);

void draw_graphics_projectiles(const map_view_scratchst &scratch, const map_viewportst &view);
void draw_graphics_flows(const map_viewportst &view);
