/*
 * Recolours a symbol picture into an opaque and a faint texture, one pixel at a time. A picture
 * index selects a texture index from the graphics list, which the texture store turns into a
 * surface. Both target surfaces are in hand before anything is locked, so the early returns have
 * nothing to unlock.
 */
#include "keepstead/symbol_textures.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "core/enabler.h"
#include "core/random.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/textures.h"

namespace {

const std::vector<int32_t> &custom_symbol_pictures() { return gps.texture_indices.list[TL_CUSTOM_SYMBOL]; }

// Rows are stepped by pitch, which counts bytes and may exceed four times the width.
uint8_t *symbol_pixel(SDL_Surface *s, int32_t row, int32_t col)
{
    return static_cast<uint8_t *>(s->pixels) + ptrdiff_t(row) * s->pitch + ptrdiff_t(col) * 4;
}

} // namespace

int32_t symbol_picture_count() { return int32_t(custom_symbol_pictures().size()); }

int32_t random_symbol_picture()
{
    const int32_t n = symbol_picture_count();
    if (n <= 0) return -1;
    return int32_t(random_below(uint32_t(n)));
}

void paint_symbol_textures(int32_t &picture, const uint8_t symbol[3], const uint8_t background[3],
                           int32_t textures[2])
{
    SDL_Surface *image = nullptr;
    if (picture >= 0 && picture < symbol_picture_count() && enabler.textures)
        image = enabler.textures->get_surface(custom_symbol_pictures()[size_t(picture)]);
    // Pixels are read below as 32-bit words, so a picture of another depth is dropped like a
    // missing one.
    if (!image || image->format->BytesPerPixel != 4) {
        picture = -1;
        return;
    }
    bool repainted = false;
    SDL_Surface *out[2] = {};
    for (int32_t k = 0; k < 2; ++k) {
        if (textures[k] != 0) {
            out[k] = enabler.textures->get_surface(textures[k]);
            // A texture of another size (a different picture) is made afresh.
            if (out[k] && (out[k]->w != image->w || out[k]->h != image->h)) out[k] = nullptr;
            if (out[k]) repainted = true;
        }
        if (!out[k]) {
            // The new index is written back to the caller, whose next call then finds the texture
            // and repaints it.
            textures[k] = enabler.textures->add_blank_surface(image->w, image->h);
            out[k] = enabler.textures->get_surface(textures[k]);
        }
        if (!out[k]) return;
    }
    SDL_LockSurface(image);
    SDL_LockSurface(out[0]);
    SDL_LockSurface(out[1]);
    const uint8_t alpha_shift = image->format->Ashift;
    for (int32_t y = 0; y < image->h; ++y)
        for (int32_t x = 0; x < image->w; ++x) {
            uint32_t source;
            SDL_memcpy(&source, symbol_pixel(image, y, x), 4);
            // There is no blending: an alpha of 1 takes the full symbol colour just as 255 does.
            // Reading alpha through the surface's own shift keeps the test independent of channel
            // order.
            const uint8_t *colour = ((source >> alpha_shift) & 0xff) != 0 ? symbol : background;
            for (int32_t k = 0; k < 2; ++k) {
                uint8_t *d = symbol_pixel(out[k], y, x);
                d[0] = colour[0];
                d[1] = colour[1];
                d[2] = colour[2];
                d[3] = k == 0 ? 255 : SYMBOL_FAINT_ALPHA;
            }
        }
    SDL_UnlockSurface(out[1]);
    SDL_UnlockSurface(out[0]);
    SDL_UnlockSurface(image);
    // The renderer keeps uploaded copies by texture index: a texture changed in
    // place must be uploaded again.
    if (repainted) gps.texture_reset_requested = true;
}
