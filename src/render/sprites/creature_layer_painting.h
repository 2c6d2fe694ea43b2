#pragma once
// The pixel work of painting selected creature layers into the tiles of a
// sprite: where a layer's tiles land in the footprint, the palette
// substitutions a layer's own palettes make, and how one layer pixel is laid
// on the tile below. Pixels are RGBA bytes.

#include <cstdint>

struct palettest;
struct creature_layerst;
struct layer_setst;

// The column and row shift of a layer in a footprint: one column right when
// the footprint is wider than one column and the layer uses a single column,
// one row down when the footprint has two rows and the layer uses one row.
struct layer_shiftst {
    int32_t columns = 0, rows = 0;
    bool empty = true;  // the layer has no tile
};
layer_shiftst layer_cell_shift(const creature_layerst &layer, int32_t footprint_columns, int32_t footprint_rows);

// Replaces an RGB colour found in the palette's default row by the colour at
// the same position of `row`; false, with the colour left, when the palette
// has no rows, the rows are out of range, or the colour is not in the
// default row.
bool substitute_palette_colour(uint8_t *rgb, const palettest *palette, int32_t row);

// The layer's own recolouring of one RGB colour: its NEX_BODY row, else its
// BEASTS row (each with the loaded palette of that name, null when there is
// none), else its USE_PALETTE entries in order over the set's palettes, all
// of them or, when one names no usable row, none.
void recolour_by_layer_palettes(uint8_t *rgb, const creature_layerst &layer, const layer_setst &set,
                                const palettest *nex_body, const palettest *beasts);

// Lays one already recoloured source pixel on the destination: a transparent
// source clears the destination in clear mode and leaves it otherwise; an
// opaque one replaces it; a partly transparent one blends over it (after the
// clear, in clear mode).
void paint_layer_pixel(uint8_t *dst, const uint8_t *src, bool clear);
