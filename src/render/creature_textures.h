#pragma once
// Pictures of creatures composed from the loaded graphics sets: the portrait
// or map sprite of a creature kind, or of one unit in its own state.

#include <cstdint>

struct unitst;

// Flag bits of the request.
enum : uint32_t {
  CREATURE_TEXTURE_PORTRAIT = 1024,
};

// The texture of the creature's graphic for the caste and profession (and the
// unit, when given); 0 when the creature has none.
int32_t get_creature_texture(int32_t race, int32_t caste, int32_t profession, uint32_t flags, const unitst *unit);

// Joins up to six 32 x 32 tiles, given in screen order (top row left to
// right, then the bottom row), into one 96 x 64 image: a graphic without a
// bottom-row tile sits on the bottom row, one without a right column is
// centred. Draws into `target` when it names a surface, else into a new
// texture; answers the texture drawn into, or 0 when none could be had.
int32_t compose_tile_block_texture(const int32_t (&tiles)[6], int32_t target);
