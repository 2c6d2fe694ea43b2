// The look of flying projectiles.

#include "units/projectile_drawing.h"

#include <cstdlib>

#include "defs/item_types.h"
#include "objects/item.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/screen.h"
#include "units/projectile.h"

uint8_t missile_direction_char(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0) return '\\';
    if (std::abs(dx) < std::abs(dy) / 2) return 179;
    if (std::abs(dy) < std::abs(dx) / 2) return 196;
    // Right-down and left-up lean one way, right-up and left-down the other.
    return (dx > 0) == (dy > 0) ? '\\' : '/';
}

uint8_t projectile_text_char(int16_t item_type, const projst &p)
{
    if (item_type == ITEM_TYPE_WEAPON) return (p.distance_flown & 1) ? '\\' : '/';
    if (item_type == ITEM_TYPE_AMMO)
        return missile_direction_char(p.target_pos.x - p.origin_pos.x, p.target_pos.y - p.origin_pos.y);
    return 0;
}

int32_t missile_texture_direction(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0) return 0;
    if (std::abs(dx) < std::abs(dy) / 2 || dx == 0) return dy < 0 ? 256 : 1536;
    if (std::abs(dy) < std::abs(dx) / 2 || dy == 0) return dx < 0 ? 768 : 1024;
    if (dy < 0) return dx < 0 ? 0 : 512;
    return dx > 0 ? 1792 : 1280;
}

int32_t flame_frame(int32_t projectile_id, uint32_t clock)
{
    uint64_t h = uint64_t(int64_t(projectile_id)) + 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    const uint32_t s = uint32_t(h >> 32) ^ uint32_t(h >> 63);
    return int32_t(((clock + s % 500) % 500) / 250);
}

// A flying item shows the character and picture it has on the ground, except
// that a spinning weapon and an arrow or bolt show their flight.
void proj_itemst::draw_text(const map_viewportst &view) const
{
    const int16_t x = cur_pos.x, y = cur_pos.y, z = cur_pos.z;
    if (item == nullptr || !view.tile_in_view(x, y, z, 1, true, true)) return;
    set_screen_cursor_rotated(int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
    item->set_display_colors(0);
    const uint8_t flight = projectile_text_char(item->get_type(), *this);
    gps.put_char(flight != 0 ? flight : item->get_display_char(), 1);
}

void proj_itemst::draw_on_map(const map_viewportst &view, uint32_t ms) const
{
    const int16_t x = cur_pos.x, y = cur_pos.y, z = cur_pos.z;
    if (item == nullptr || !view.tile_in_view(x, y, z, 1, true, true)) return;
    map_layer_bufferst *buffer = place_buffer_cursor(view, x, y, z);
    if (buffer == nullptr) return;
    int32_t texture = 0, mark = -1;
    item->get_map_textures(ms, 0, texture, mark);
    if (texture != 0) buffer->set_item(texture);
}
