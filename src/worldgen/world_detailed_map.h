#pragma once
// The detailed picture of the world: sixteen by sixteen pixels per world
// square, one for each mid-level tile of the square's region details, the
// terrain coloured by biome and elevation, rivers in blue, world
// constructions and sites over them; and its export as S-detailed.bmp.

#include <cstdint>

struct world_datast;

// Paints square (x, y) into an image of width x height pixels, 3 bytes a
// pixel (red, green, blue), whose rows run from the bottom of the picture:
// tile (g, n) of the square is column 16x + g of row height - 1 - (16y + n).
// Draws from the current generator for shore colours. Every region-details
// record the world data holds is freed afterwards. Missing details leave the
// square's pixels untouched and write one error-log line.
void export_detailed_map_square(world_datast &data, int32_t x, int32_t y, uint8_t *image, int32_t width,
                                int32_t height);

// Squares 0..max_x by 0..max_y painted, turned upright and written as
// <export stem>-detailed.bmp in the working folder; no message when the
// file cannot be written.
void export_detailed_map(world_datast &data, int16_t max_x, int16_t max_y);
