#pragma once
// Separable Lanczos resampling of 32-bit surfaces, used by the texture cache to
// show tiles and glyphs at sizes that are not near-whole multiples of their own.

#include <cstdint>

struct SDL_Surface;

// A surface of the new size in ABGR8888 (red in the lowest byte). The same
// surface comes back untouched when the size does not change; otherwise the
// input is freed and a new surface returned (null if SDL runs out of memory).
SDL_Surface *resample_surface(SDL_Surface *surface, int32_t new_w, int32_t new_h);
// Fills `dst` from `src`, both 32 bits per pixel with the same byte layout;
// horizontally first, then vertically.
void lanczos_resample(SDL_Surface *src, SDL_Surface *dst);
double lanczos_kernel(double x, int a);
// The window the pass uses to map a source length onto a target length: 1 when
// shrinking to half or less, 2 below two thirds, else 3 (every enlargement).
int lanczos_window(int32_t source_length, int32_t target_length);
