// How a flying item shows on the map: the same character and picture it has
// lying on the ground, at the tile it is passing.
#include "objects/item.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/screen.h"
#include "units/projectile.h"

void proj_itemst::draw_text(const map_viewportst &view) const {
  const int16_t x = cur_pos.x, y = cur_pos.y, z = cur_pos.z;
  if (item == nullptr || !view.tile_in_view(x, y, z, 1, true, true)) return;
  set_screen_cursor_rotated(int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
  item->set_display_colors(0);
  gps.put_char(item->get_display_char(), 1);
}

void proj_itemst::draw_on_map(const map_viewportst &view, uint32_t ms) const {
  const int16_t x = cur_pos.x, y = cur_pos.y, z = cur_pos.z;
  if (item == nullptr || !view.tile_in_view(x, y, z, 1, true, true)) return;
  map_layer_bufferst *buffer = place_buffer_cursor(view, x, y, z);
  if (buffer == nullptr) return;
  int32_t texture = 0, mark = -1;
  item->get_map_textures(ms, 0, texture, mark);
  if (texture != 0) buffer->set_item(texture);
}
