#pragma once
// Populating the places a load queued: wild creatures drawn from the local
// populations of each place, colonies of the civilisations living in the
// cavern layers, and (through new_place_life.h) vermin and webs. Units made
// here enter play at once, and their population's count shrinks by them.

#include <cstdint>
#include <vector>

struct entity_populationst;
struct local_populationst;
struct unitst;
struct worldst;

// Flags of spawn_from_populations and place_population_group.
enum : uint32_t {
  SPAWN_AQUATIC = 0x1,     // breathers of water, on passable tiles with water
  SPAWN_MAGMA = 0x2,       // the fire-immune, on passable tiles with magma
  SPAWN_WALKERS = 0x4,     // on tiles one can stand on; air breathers unless 0x1 or 0x2
  SPAWN_HABITAT = 0x8,     // savagery, evilness and season checks
  SPAWN_INTERACTION = 0x10,
  SPAWN_EVERY_POPULATION = 0x20,  // every fitting population until used up
  SPAWN_SITE_MARK = 0x40,  // the units count as belonging to a site
  SPAWN_MARK_3_9 = 0x80,
};

// Works through the whole queue of `worldst::pending_populations`, entries
// appended meanwhile included, then empties it.
void populate_pending_places(worldst &world);
// Chooses local populations of the place (square, feature index and layer
// id; -1 for none) and has their groups placed in the 48 x 48 area at
// (x0, y0) on levels z1..z2 (z1 -30000: the surface). A depth bound of -1
// is no bound.
void spawn_from_populations(worldst &world, int16_t square_x, int16_t square_y, int16_t feature_index,
                            int32_t layer_id, int16_t x0, int16_t y0, int16_t z1, int16_t z2, int32_t depth_min,
                            int32_t depth_max, uint32_t flags);
// Places one group of the population in the area, near (preferred_x,
// preferred_y) when that is not -30000. A group never takes more units than
// the population has left; the followers keep near the group's first unit.
// The units made are appended to `out`; none when no spot is found.
void place_population_group(worldst &world, local_populationst &population, int16_t square_x, int16_t square_y,
                            int16_t x0, int16_t y0, int16_t z1, int16_t z2, uint32_t flags, int16_t preferred_x,
                            int16_t preferred_y, std::vector<unitst *> &out);
// Places one group of a civilisation's members living in a layer.
void place_civilisation_group(worldst &world, entity_populationst &population, int16_t feature_index,
                              int32_t layer_id, int16_t x0, int16_t y0, int16_t z1, int16_t z2);
