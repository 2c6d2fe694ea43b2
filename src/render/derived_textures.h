#pragma once
// The textures made from loaded ones after every load of the graphics
// definitions (`screenst::build_derived_textures` runs them all): shared
// helpers of the pass, and the world-map families that the pass runs in the
// middle (pieces of the world features, biome edges).

#include <SDL.h>

#include <cstdint>

struct texture_index_tablest;

namespace derived {

// The surface a slot names; null for 0, an index outside the texture table
// or a missing surface, which skips that one output.
SDL_Surface *source(const texture_index_tablest &table, int32_t slot);

// A new blank texture stored in the slot; null when it cannot be fetched back
// (the slot still keeps the new index).
SDL_Surface *make(texture_index_tablest &table, int32_t slot, int32_t width, int32_t height);

// One byte of a locked 32-bit RGBA surface.
inline uint8_t *pixel(SDL_Surface *s, int32_t x, int32_t y)
{
    return static_cast<uint8_t *>(s->pixels) + ptrdiff_t(y) * s->pitch + ptrdiff_t(x) * 4;
}

} // namespace derived

// Cuts every variant of the 57 world features into nine pieces.
void build_world_feature_pieces(texture_index_tablest &table);
// Makes the missing edge pictures of every biome through the shape masks.
void build_biome_edges(texture_index_tablest &table);
// Spatter kinds with only their first full or partial variant loaded show
// it for the variants the graphics left empty (the last step of
// `make_derived_textures`).
void fill_spatter_defaults(texture_index_tablest &table);
