#pragma once
// Small pixel operations on texture-table surfaces (32-bit, alpha in the fourth
// byte) used when derived textures and map previews are assembled.

#include <cstdint>

struct SDL_Surface;

// A new table texture holding the source at half opacity; 0 when the index
// names no surface.
int32_t make_translucent_copy(int32_t index);
// dst colour = src colour, dst alpha = src alpha * mask alpha / 255, over the
// source's size; mask and destination must be at least as large.
void mask_alpha_into(SDL_Surface *src, SDL_Surface *mask, SDL_Surface *dst);
// Quarter turns clockwise (0, 90, 180, 270); any other angle copies nothing.
// The destination is h x w for 90 and 270, w x h otherwise.
void rotate_copy_into(SDL_Surface *src, SDL_Surface *dst, int32_t angle);
