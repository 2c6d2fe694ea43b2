/*
 * Works out where a layer's tiles go, how its colours are replaced and what each of its pixels
 * does to the tile below. Recolouring touches the three colour bytes alone and comes before the
 * pixel is laid down. A palette that cannot be used leaves the colour as it was.
 */
#include "render/sprites/creature_layer_painting.h"

#include <algorithm>

#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_store.h"
#include "render/sprites/creature_layer_selection.h"
#include "render/sprites/recolour.h"

// With a footprint of 2 columns, a layer using only column 0 is moved to column 1, and one using
// columns 0 and 1 stays. A layer without tiles keeps `empty` set.
layer_shiftst layer_cell_shift(const creature_layerst &layer, int32_t footprint_columns, int32_t footprint_rows)
{
    layer_shiftst shift;
    layer_tile_boundsst b;
    if (!layer_tile_bounds(layer, b))
        return shift;
    shift.empty = false;
    shift.columns = footprint_columns > 1 && b.low_x == b.high_x ? 1 : 0;
    shift.rows = footprint_rows == 2 && b.low_y == b.high_y ? 1 : 0;
    return shift;
}

namespace {

bool rows_usable(const palettest *palette, int32_t row)
{
    if (!palette || palette->row_width < 1 || palette->color_row_data.empty())
        return false;
    const int32_t rows = int32_t(palette->color_row_data.size());
    return palette->default_row >= 0 && palette->default_row < rows && row >= 0 && row < rows;
}

bool palette_row_usable(const creature_layerst &layer, const layer_setst &set, size_t i)
{
    const int32_t at = layer.palette_positions[i];
    return at >= 0 && at < int32_t(set.palettes.size()) && rows_usable(set.palettes[size_t(at)], layer.palette_rows[i]);
}

} // namespace

bool substitute_palette_colour(uint8_t *rgb, const palettest *palette, int32_t row)
{
    if (!rows_usable(palette, row))
        return false;
    const std::vector<uint8_t> &keys = palette->color_row_data[size_t(palette->default_row)];
    const std::vector<uint8_t> &to = palette->color_row_data[size_t(row)];
    // Returning at the first match keeps a new colour from being replaced again by the same
    // palette. The bound skips an incomplete triple at the end of either row.
    for (size_t k = 0; k + 2 < keys.size() && k + 2 < to.size(); k += 3)
        if (keys[k] == rgb[0] && keys[k + 1] == rgb[1] && keys[k + 2] == rgb[2]) {
            std::copy_n(&to[k], 3, rgb);
            return true;
        }
    return false;
}

void recolour_by_layer_palettes(uint8_t *rgb, const creature_layerst &layer, const layer_setst &set,
                                const palettest *nex_body, const palettest *beasts)
{
    if (layer.body_palette != -1) {
        substitute_palette_colour(rgb, nex_body, layer.body_palette);
        return;
    }
    if (layer.beast_palette != -1) {
        substitute_palette_colour(rgb, beasts, layer.beast_palette);
        return;
    }
    // The entries are used together or not at all.
    const size_t entries = std::min(layer.palette_positions.size(), layer.palette_rows.size());
    // All entries are checked before the first change, so an unusable one cannot leave the colour
    // half converted.
    for (size_t i = 0; i < entries; ++i)
        if (!palette_row_usable(layer, set, i))
            return;
    // Later entries see the colour already replaced by earlier ones.
    for (size_t i = 0; i < entries; ++i)
        substitute_palette_colour(rgb, set.palettes[size_t(layer.palette_positions[i])], layer.palette_rows[i]);
}

void paint_layer_pixel(uint8_t *dst, const uint8_t *src, bool clear)
{
    const uint32_t a = src[3];
    if (a == 0) {
        if (clear)
            std::fill_n(dst, 4, uint8_t(0));
        return;
    }
    if (a == 255) {
        std::copy_n(src, 4, dst);
        return;
    }
    // Without this the pixel would blend with what an earlier composition left in the tile.
    if (clear)
        std::fill_n(dst, 4, uint8_t(0));
    blend_pixel_over(dst, src, uint8_t(a));
}
