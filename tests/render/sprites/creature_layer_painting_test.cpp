// Painting creature layers: where a layer's tiles land, the palette
// substitutions of a layer's own palettes, and the pixel rule.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_store.h"
#include "render/sprites/creature_layer_painting.h"

namespace {

using pixel = std::array<uint8_t, 4>;

pixel paint(pixel dst, pixel src, bool clear)
{
    paint_layer_pixel(dst.data(), src.data(), clear);
    return dst;
}

TEST(CreatureLayerPainting, PixelRule)
{
    // Half-transparent over an empty destination: exactly the source.
    EXPECT_EQ(paint({9, 9, 9, 0}, {200, 100, 50, 128}, false), (pixel{200, 100, 50, 128}));
    // The first layer of a cell clears, the second blends.
    pixel cell = paint({1, 2, 3, 255}, {0, 0, 0, 0}, true);
    EXPECT_EQ(cell, (pixel{0, 0, 0, 0}));
    cell = paint({40, 40, 40, 255}, {240, 0, 0, 128}, false);
    EXPECT_EQ(cell[3], 255);
    EXPECT_EQ(cell[0], (40 * 127 * 255 / 255 + 240 * 128) / 255);
    EXPECT_EQ(paint({40, 40, 40, 255}, {0, 0, 0, 0}, false), (pixel{40, 40, 40, 255}));
    EXPECT_EQ(paint({40, 40, 40, 255}, {7, 8, 9, 255}, false), (pixel{7, 8, 9, 255}));
}

TEST(CreatureLayerPainting, SingleTilesMoveToTheMiddleOfTheBottomRow)
{
    creature_layerst hair;
    hair.tile[0][0] = 4;
    layer_shiftst s = layer_cell_shift(hair, 3, 2);
    EXPECT_EQ(s.columns, 1);
    EXPECT_EQ(s.rows, 1);
    s = layer_cell_shift(hair, 1, 1);
    EXPECT_EQ(s.columns, 0);
    EXPECT_EQ(s.rows, 0);
    creature_layerst body;
    for (auto &column : body.tile)
        column[0] = column[1] = 5;
    s = layer_cell_shift(body, 3, 2);
    EXPECT_EQ(s.columns, 0);
    EXPECT_EQ(s.rows, 0);
    EXPECT_TRUE(layer_cell_shift(creature_layerst(), 3, 2).empty);
}

palettest *two_row_palette(const char *token)
{
    auto *p = new palettest();
    p->token = token;
    p->default_row = 0;
    p->row_width = 2;
    p->color_row_data = {{10, 10, 10, 20, 20, 20}, {1, 2, 3, 4, 5, 6}};
    return p;
}

TEST(CreatureLayerPainting, LayerPalettesSubstituteTheirDefaultRow)
{
    layer_setst set;
    set.palettes.push_back(two_row_palette("SKIN"));
    creature_layerst layer;
    layer.palette_positions = {0};
    layer.palette_rows = {1};
    std::array<uint8_t, 3> rgb{20, 20, 20};
    recolour_by_layer_palettes(rgb.data(), layer, set, nullptr, nullptr);
    EXPECT_EQ(rgb, (std::array<uint8_t, 3>{4, 5, 6}));
    // A second entry naming a row the palette lacks turns them all off.
    layer.palette_positions.push_back(0);
    layer.palette_rows.push_back(9);
    rgb = {20, 20, 20};
    recolour_by_layer_palettes(rgb.data(), layer, set, nullptr, nullptr);
    EXPECT_EQ(rgb, (std::array<uint8_t, 3>{20, 20, 20}));
    // A NEX_BODY row without that palette keeps the layer's colours.
    layer.body_palette = 1;
    rgb = {10, 10, 10};
    recolour_by_layer_palettes(rgb.data(), layer, set, nullptr, nullptr);
    EXPECT_EQ(rgb, (std::array<uint8_t, 3>{10, 10, 10}));
    palettest *nex = two_row_palette("NEX_BODY");
    recolour_by_layer_palettes(rgb.data(), layer, set, nex, nullptr);
    EXPECT_EQ(rgb, (std::array<uint8_t, 3>{1, 2, 3}));
    delete nex;
}

}  // namespace
