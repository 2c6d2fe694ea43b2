#pragma once
// The pictures burrows and squads take as symbols (the graphics definitions'
// custom symbol list, in the order read) and the two textures a symbol is
// drawn with: the picture recoloured in the symbol's two colours, once fully
// opaque and once faint.

#include <cstdint>

inline constexpr uint8_t SYMBOL_FAINT_ALPHA = 160;

// How many symbol pictures the loaded graphics offer.
int32_t symbol_picture_count();
// A random picture index: -1 without pictures, 0 with one.
int32_t random_symbol_picture();
// Paints textures[0] (opaque) and textures[1] (faint) from the picture: the
// symbol colour where the picture shows, the background elsewhere. A texture
// still 0 is made first; one already made is repainted in place and the
// renderer told to upload it again. A picture outside the list or without an
// image is dropped (`picture` becomes -1) and nothing is painted.
void paint_symbol_textures(int32_t &picture, const uint8_t symbol[3], const uint8_t background[3],
                           int32_t textures[2]);
