#pragma once
// Battering-ram tiles composed in the colours of their materials: each key
// (facing, segment, banding, head design and up to three colour records) is
// composed once into a new texture and remembered in the caller's cache.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/sprites/recolour.h"

struct recoloured_tile_entryst;


// Key bits: 0-7 wood colour, 8-15 bands colour, 16-23 head colour (colour
// records 1-based, 0 none); 24 banded; 25-27 facing N E S W; 28-32 head design
// (tree, bull, rhino, dragon, horns, grid); 33-34 segment (1 gives segment 1,
// 3 segment 2, anything else segment 0, the one with the head).
int64_t make_ram_tile_key(int32_t wood, int32_t bands, int32_t head, bool banded, int32_t facing,
                          int32_t design, int32_t segment);

// The texture of the key, composed on first request; 0 when a tile or surface
// is missing, which is remembered too so that it is not tried again.
int32_t get_recoloured_tile(std::vector<std::unique_ptr<recoloured_tile_entryst>> &cache,
                            int64_t key);
