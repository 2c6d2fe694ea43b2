// Half-transparent copies, alpha masks and quarter-turn rotation of surfaces.
#include "render/surface_ops.h"

#include <SDL.h>

#include <algorithm>

#include "core/enabler.h"
#include "render/textures.h"

namespace {

// The row is stepped in bytes by the pitch, then the column in four-byte pixels: with a pitch of
// 128, row 2 and column 3 lie 256 + 12 = 268 bytes in. Nothing is checked here, so callers keep
// row and col inside the surface and hold its lock.
uint32_t *pixel_at(SDL_Surface *s, int32_t row, int32_t col)
{
    return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(s->pixels) +
                                        static_cast<ptrdiff_t>(row) * s->pitch) +
           col;
}

} // namespace

int32_t make_translucent_copy(int32_t index)
{
    SDL_Surface *src = enabler.textures->get_surface(index);
    if (!src)
        return 0;
    int32_t n = enabler.textures->add_blank_surface(src->w, src->h);
    SDL_Surface *dst = enabler.textures->get_surface(n);
    if (dst) {
        Uint8 old_alpha = 255;
        SDL_BlendMode old_blend = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceAlphaMod(src, &old_alpha);
        SDL_GetSurfaceBlendMode(src, &old_blend);
        // With blending off, the blit replaces the blank pixels and only scales alpha, so 255
        // becomes 128. Blending would mix the colours with the blank destination instead.
        SDL_SetSurfaceAlphaMod(src, 128);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        // The source stays in the texture table, so its own settings are put back; otherwise later
        // blits from it would also come out half transparent.
        SDL_SetSurfaceAlphaMod(src, old_alpha);
        SDL_SetSurfaceBlendMode(src, old_blend);
    }
    return n;
}

void mask_alpha_into(SDL_Surface *src, SDL_Surface *mask, SDL_Surface *dst)
{
    if (!src || !mask || !dst || dst->w < src->w || dst->h < src->h)
        return;
    SDL_LockSurface(src);
    SDL_LockSurface(mask);
    SDL_LockSurface(dst);
    for (int32_t i = 0; i < src->h; ++i) {
        for (int32_t j = 0; j < src->w; ++j) {
            const auto *s = reinterpret_cast<const uint8_t *>(pixel_at(src, i, j));
            // Beyond the mask's edge m is 0, so the pixel keeps its colour but becomes fully
            // transparent.
            const uint8_t m = i < mask->h && j < mask->w
                                  ? reinterpret_cast<const uint8_t *>(pixel_at(mask, i, j))[3]
                                  : 0;
            auto *d = reinterpret_cast<uint8_t *>(pixel_at(dst, i, j));
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            // The product is computed as int, so it cannot overflow a byte before the division:
            // 200 * 128 / 255 gives 100.
            d[3] = static_cast<uint8_t>(s[3] * m / 255);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(mask);
    SDL_UnlockSurface(src);
}

void rotate_copy_into(SDL_Surface *src, SDL_Surface *dst, int32_t angle)
{
    if (!src || !dst)
        return;
    const int32_t w = src->w, h = src->h;
    const bool quarter = angle == 90 || angle == 270;
    // Angles are not normalised, so 360 and -90 are refused too. After this check, the default
    // case of the switch can only mean 0.
    if (angle != 0 && angle != 90 && angle != 180 && angle != 270)
        return;
    // A destination of the wrong shape would be written out of bounds.
    if ((quarter && (dst->w < h || dst->h < w)) || (!quarter && (dst->w < w || dst->h < h)))
        return;
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int32_t i = 0; i < h; ++i) {
        for (int32_t j = 0; j < w; ++j) {
            // (row, col) is where source pixel (i, j) lands. For a source 3 wide and 2 high, the
            // top left pixel goes to row 0, column 1 at 90, row 1, column 2 at 180 and row 2,
            // column 0 at 270. The two surfaces must be different, since turning in place would
            // read pixels already overwritten.
            int32_t row = i, col = j;
            switch (angle) {
            case 90: row = j; col = h - 1 - i; break;
            case 180: row = h - 1 - i; col = w - 1 - j; break;
            case 270: row = w - 1 - j; col = i; break;
            default: break;
            }
            *pixel_at(dst, row, col) = *pixel_at(src, i, j);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
}

void lay_pixels(SDL_Surface *src, SDL_Surface *dst, pixel_rule rule)
{
    // Laying a surface onto itself would change nothing under any of the rules.
    if (!src || !dst || src == dst)
        return;
    const int32_t w = std::min(src->w, dst->w), h = std::min(src->h, dst->h);
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int32_t i = 0; i < h; ++i) {
        for (int32_t j = 0; j < w; ++j) {
            const uint32_t s = *pixel_at(src, i, j);
            uint32_t &d = *pixel_at(dst, i, j);
            // Alpha is read as the fourth byte in memory rather than by shifting, so the result
            // does not depend on the machine's byte order.
            const uint8_t sa = reinterpret_cast<const uint8_t *>(&s)[3];
            const uint8_t da = reinterpret_cast<const uint8_t *>(&d)[3];
            bool take = false;
            // The pixel is taken whole or not at all, with no blending. Under stronger_alpha a tie
            // keeps the destination: 100 over 100 changes nothing, 101 over 100 replaces it.
            switch (rule) {
            case pixel_rule::copy: take = true; break;
            case pixel_rule::opaque_overlay: take = sa != 0; break;
            case pixel_rule::under_paint: take = da == 0 && sa != 0; break;
            case pixel_rule::stronger_alpha: take = da < sa; break;
            }
            if (take)
                d = s;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
}
