// The look of flying projectiles.

#include "units/projectile_drawing.h"

#include <cstdlib>

#include "adventure/adventure_state.h"
#include "adventure/view_glyph_rotation.h"
#include "core/game_mode.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/screen.h"
#include "units/projectile.h"
#include "units/unit.h"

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

siege_missile_figurest siege_missile_figure(int32_t dx, int32_t dy)
{
    siege_missile_figurest f;
    if (std::abs(dx) < std::abs(dy)) {
        f.shaft = 179;
        f.head_dx = f.tail_dx = 0;
        const bool north = dy < 0;
        f.head = north ? 30 : 31;
        f.tail = north ? 207 : 209;
        f.head_dy = int8_t(north ? -1 : 1);
        f.tail_dy = int8_t(-f.head_dy);
    } else if (dx > 0) {
        f.head = 16;
        f.tail = 175;
        f.head_dx = 1;
        f.tail_dx = -1;
    }
    return f;
}

namespace {

// A projectile the adventurer can see keeps the adventure pause paced.
void note_shown()
{
    if (gamemode == GAMEMODE_ADVENTURE) adventure.proj_pause.proj_shown_flag = 1;
}

// The flicker draws from its own sequence: drawing never touches the
// simulation's random numbers.
uint32_t flicker_draw(uint32_t below)
{
    static uint32_t state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state % below;
}

void put_at(const map_viewportst &view, int16_t x, int16_t y, uint8_t ch)
{
    set_screen_cursor_rotated(int16_t(y - view.origin_y), int16_t(x - view.origin_x), view);
    gps.put_char(rotate_glyph_for_view(ch, view.rotation), 1);
}

}  // namespace

// A flying item shows the character and picture it has on the ground, except
// that a spinning weapon and an arrow or bolt show their flight, a body
// flies on red and a siege missile is drawn over three cells.
void proj_itemst::draw_text(const map_viewportst &view) const
{
    const int16_t x = cur_pos.x, y = cur_pos.y, z = cur_pos.z;
    if (item == nullptr || !view.tile_in_view(x, y, z, 1, true, true)) return;
    note_shown();
    const int16_t type = item->get_type();
    if (type == ITEM_TYPE_SIEGEAMMO) {
        const siege_missile_figurest f =
            siege_missile_figure(target_pos.x - origin_pos.x, target_pos.y - origin_pos.y);
        gps.set_color(6, 0, false);
        put_at(view, x, y, f.shaft);
        const int16_t tx = int16_t(x + f.tail_dx), ty = int16_t(y + f.tail_dy);
        if (view.tile_in_view(tx, ty, z, 1, true, true)) {
            gps.set_color(6, 0, true);
            put_at(view, tx, ty, f.tail);
        }
        const int16_t hx = int16_t(x + f.head_dx), hy = int16_t(y + f.head_dy);
        if (view.tile_in_view(hx, hy, z, 1, true, true)) {
            item->set_display_color(0);
            put_at(view, hx, hy, f.head);
        }
    } else {
        item->set_display_color(type == ITEM_TYPE_CORPSE ? 4 : 0);
        const uint8_t flight = projectile_text_char(type, *this);
        put_at(view, x, y, flight != 0 ? flight : item->get_display_char());
    }
    // Whoever rides the item flies on it.
    for (general_refst *ref : item->general_refs) {
        if (!ref || ref->get_type() != GENERAL_REF_UNIT_RIDER) continue;
        if (const unitst *rider = ref->get_unit()) {
            rider->select_display_colors(0);
            put_at(view, x, y, rider->get_display_char());
        }
    }
}

// A ball of flames flickers red or yellow unless it carries no effects.
void proj_magicst::draw_text(const map_viewportst &view) const
{
    const int16_t x = cur_pos.x, y = cur_pos.y, z = cur_pos.z;
    if (!view.tile_in_view(x, y, z, 1, true, true)) return;
    note_shown();
    if (no_effects) return;
    if (flicker_draw(3) < 2) gps.set_color(4, 0, flicker_draw(2) == 0);
    else gps.set_color(6, 0, true);
    put_at(view, x, y, 15);
}

// In pictures the ball is the burning overlay in one of its first two
// phases, by its own flicker; one that carries no effects shows nothing.
void proj_magicst::draw_on_map(const map_viewportst &view, uint32_t ms) const
{
    const int16_t x = cur_pos.x, y = cur_pos.y, z = cur_pos.z;
    if (!view.tile_in_view(x, y, z, 1, true, true)) return;
    note_shown();
    if (no_effects) return;
    map_layer_bufferst *buffer = place_buffer_cursor(view, x, y, z);
    if (buffer == nullptr) return;
    buffer->set_burn_phase((flame_frame(id, ms) == 0 ? 1 : 2) << 28);
}

void proj_itemst::draw_on_map(const map_viewportst &view, uint32_t ms) const
{
    const int16_t x = cur_pos.x, y = cur_pos.y, z = cur_pos.z;
    if (item == nullptr || !view.tile_in_view(x, y, z, 1, true, true)) return;
    note_shown();
    map_layer_bufferst *buffer = place_buffer_cursor(view, x, y, z);
    if (buffer == nullptr) return;
    int32_t texture = 0, mark = -1;
    item->get_map_textures(ms, 0, texture, mark);
    if (texture != 0) buffer->set_item(texture);
}
