#pragma once
// Reading a test picture back: the grey level of one pixel of a texture of
// the texture table.

#include <SDL.h>

#include <cstdint>

#include "core/enabler.h"
#include "render/derived_textures.h"
#include "render/textures.h"

// The red channel at (x, y), or `transparent` where the pixel has no alpha.
inline int surface_level(int32_t id, int x, int y, int transparent)
{
  SDL_Surface *s = enabler.textures->get_surface(id);
  SDL_LockSurface(s);
  const uint8_t *p = derived::pixel(s, x, y);
  const int out = p[3] ? p[0] : transparent;
  SDL_UnlockSurface(s);
  return out;
}
