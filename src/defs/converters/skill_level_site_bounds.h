#pragma once
// The experience at which a skill level begins, and the rectangle a world
// site covers, in the mid-level tiles it is stored in or in tiles of the
// current local map.

#include <cstdint>

struct world_sitest;

// 500 n + 50 n (n - 1) for a level n above 0, else 0 (level 3000 gives
// 451,350,000); a value past the 32-bit range gives the largest one.
int32_t skill_level_experience(int32_t level);

// Both ends inclusive.
struct site_rectanglest {
  int32_t x1, x2, y1, y2;
};

// The site's stored bounds, or with `local` its first and last local-map tile
// from the world's local map origin (not clamped to the map). No site gives
// -30000 four times when local, else -1 four times.
site_rectanglest &get_site_local_bounds(site_rectanglest &out, const world_sitest *site, bool local);
