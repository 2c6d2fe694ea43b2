#pragma once
// What an entity remembers of one site its armies went to: the site and the
// danger its members met there, tile by tile (the grid an invasion carries).
#include <cstdint>

#include "keepstead/plotinfo_records.h"

struct entity_site_memoryst {
    int32_t site_id = -1;
    tile_mask_gridst danger;
};
