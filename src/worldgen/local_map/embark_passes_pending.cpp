// The passes of the embark tile build that are still to come: each keeps its
// place in the order and leaves the map as it is.
#include "worldgen/local_map/embark_build.h"

// Sites are realised with their own piece of the world; until then a site
// keeps no river outline and adds nothing to the tile's river.
const river_outline_recordst *site_river_outline(embark_buildst &, world_sitest &) { return nullptr; }
