// Reading the palette images into the palette records and the default ramp.
#include "render/palette_images.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "core/errorlog.h"
#include "core/paths.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_store.h"
#include "platform/message_box.h"
#include "render/image_file.h"
#include "render/screen.h"
#include "render/sprites/recolour.h"
#include "render/textures.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

constexpr int RAMP_SHADES = 18;

// The image as canonical RGBA bytes, locked; one too large to read (its own
// error line) is null. A missing one ends the program, unless `optional`:
// then it is one error line and null.
SDL_Surface *load_palette_image(const palettest &palette, bool optional)
{
    const std::filesystem::path joined = palette.base_folder / palette.image_file;
    image_read_result result;
    SDL_Surface *s = key_magenta_to_alpha(
        read_image_file(path_resolve(relative_pathst(joined)), joined.string(), &result), false);
    if (result == image_read_result::too_large)
        return nullptr;
    if (!s && optional) {
        errorlog_write_string("Palette not found: " + joined.string());
        return nullptr;
    }
    if (!s) {
        show_message_box("Palette not found", "Not found: " + joined.string(),
                         message_box_icon::error);
        // Runs on the simulation thread: ending without static destructors keeps
        // the main thread from drawing with objects being torn down.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    SDL_LockSurface(s);
    return s;
}

const uint8_t *pixel_row(const SDL_Surface *s, int y)
{
    return static_cast<const uint8_t *>(s->pixels) + y * s->pitch;
}

// Every image row as RGB bytes.
void keep_rows(palettest &palette, const SDL_Surface *s)
{
    palette.row_width = s->w;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t *row = pixel_row(s, y);
        std::vector<uint8_t> rgb(size_t(s->w) * 3);
        for (int x = 0; x < s->w; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[size_t(x) * 3 + c] = row[4 * x + c];
        palette.color_row_data.push_back(std::move(rgb));
    }
}

// The palettes of a creature's or caste's layer sets. A mod's missing palette
// only leaves its layers in their own colours.
void load_layer_set_palettes(const creature_graphicsst *graphics)
{
    if (!graphics)
        return;
    for (const layer_setst *set : graphics->layer_sets)
        for (palettest *palette : set->palettes) {
            if (!palette->color_row_data.empty() || palette->image_file.empty())
                continue;
            SDL_Surface *s = load_palette_image(*palette, true);
            if (!s)
                continue;
            if (s->w >= 1)
                keep_rows(*palette, s);
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
}

} // namespace

void load_palettes()
{
    for (const auto &palette : graphics_store.palettes) {
        SDL_Surface *s = load_palette_image(*palette, false);
        if (!s)
            continue;
        if (palette->token == "DEFAULT") {
            if (s->w >= RAMP_SHADES && palette->default_row >= 0 && palette->default_row < s->h) {
                const uint8_t *row = pixel_row(s, palette->default_row);
                for (int k = 0; k < RAMP_SHADES; ++k)
                    for (int c = 0; c < 3; ++c)
                        gps.default_recolor_palette[k][c] = row[4 * k + c];
            }
            set_descriptor_shades(*palette, s);
        } else if (s->w >= 1) {
            keep_rows(*palette, s);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    for (const creature_rawst *creature : world.raws.creatures.creatures) {
        if (!creature)
            continue;
        load_layer_set_palettes(creature->graphics);
        for (const caste_rawst *caste : creature->caste)
            if (caste)
                load_layer_set_palettes(caste->graphics);
    }
}
