#pragma once
// Which tree or shrub grows at a tile, from the plant populations of the
// loaded area weighted by each plant's frequency, and how good a spot is for
// a plant by its surroundings.

#include <cstdint>

struct worldst;

// A plant index from the tree populations (kind 5) that fit the tile: its
// feature or layer, its wetness, and (above ground) the savagery and
// alignment of its region square; -1 when none fits or none ever grows.
int32_t choose_tree_at(worldst &world, int16_t x, int16_t y, int16_t z, bool wet, bool underground,
                       bool features_allowed);
// The same among the shrub populations (kind 7).
int32_t choose_shrub_at(worldst &world, int16_t x, int16_t y, int16_t z, bool wet, bool underground,
                        bool features_allowed);
// The spot's score over the 5 x 5 tiles around it (corners left out, kept
// inside its 48 x 48 mid-level tile): soil raises it (with check_soil),
// growing ground below raises it by the region square's value in
// `bonus_column` (a world_square_value), trees and shrubs lower it;
// water_below is 1 when water lies under any of the tiles.
void score_plant_spot(worldst &world, int16_t x, int16_t y, int16_t z, int32_t &water_below, int32_t &score,
                      bool check_soil, int32_t bonus_column);
