#pragma once
// Small pixel operations on texture-table surfaces (32-bit, alpha in the fourth
// byte) used when derived textures and map previews are assembled.

#include <cstdint>

struct SDL_Surface;

// A new table texture holding the source at half opacity; 0 when the index
// names no surface.
int32_t make_translucent_copy(int32_t index);
// dst colour = src colour, dst alpha = src alpha * mask alpha / 255, over the
// source's size; the destination must be at least as large. Where a smaller
// mask does not reach, the mask counts as transparent.
void mask_alpha_into(SDL_Surface *src, SDL_Surface *mask, SDL_Surface *dst);

// How one picture is laid onto another, pixel by pixel over the part both cover.
enum class pixel_rule {
    copy,            // the destination takes all four channels
    opaque_overlay,  // where the source alpha is not 0
    under_paint,     // where the destination alpha is 0 and the source's is not
    stronger_alpha,  // where the destination alpha is below the source's
};
void lay_pixels(SDL_Surface *src, SDL_Surface *dst, pixel_rule rule);
// Quarter turns clockwise (0, 90, 180, 270); any other angle copies nothing.
// The destination is h x w for 90 and 270, w x h otherwise.
void rotate_copy_into(SDL_Surface *src, SDL_Surface *dst, int32_t angle);
