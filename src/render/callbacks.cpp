/*
 * Connects the core objects to the render code by storing function pointers and the address of the
 * one texture table in them. Code that goes through those pointers needs register_render_callbacks
 * to have run first.
 */
#include "render/callbacks.h"

#include <cstdint>

#include "core/enabler.h"
#include "core/init.h"
#include "objects/item_texture_hook.h"
#include "render/item_textures.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "render/textures.h"

namespace {

// The one texture table; the engine object points at it once registered.
::textures texture_table;

void resize_renderer_grid(int32_t columns, int32_t rows)
{
    // Without a renderer the request is dropped, not kept for later.
    if (enabler.renderer)
        enabler.renderer->resize_grid(columns, rows);
}

void show_fps(bool on)
{
    gps.show_fps = on;
}

void set_palette_component(int32_t colour, int32_t component, uint8_t value)
{
    // Both forms must change together: a byte of 51 is stored as 51 and as 0.2.
    gps.palette[colour][component] = value;
    gps.colors[colour][component] = float(value) / 255.0f;
}

void load_fonts_and_art()
{
    init.load_fonts_and_art();
}

} // namespace

void register_render_callbacks()
{
    enabler.textures = &texture_table;
    enabler.resize_renderer_grid = resize_renderer_grid;
    init_callbacks.show_fps = show_fps;
    init_callbacks.set_palette_component = set_palette_component;
    init_callbacks.load_fonts_and_art = load_fonts_and_art;
    item_texture_hook = get_item_texture;
}
