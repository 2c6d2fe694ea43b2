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
