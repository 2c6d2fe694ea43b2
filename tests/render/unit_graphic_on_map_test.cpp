// The unit's graphic in the map's layer buffer: single tiles, blocks of the
// tile tables and layered pictures over the neighbouring cells, the edge of
// the buffer, the burn phase and the missing-creature picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "objects/item_kinds.h"
#include "render/creature_textures.h"
#include "render/derived_textures.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/support/render_fixture.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "units/unit.h"

namespace {

// Draws one unit into a small map layer buffer and reads the cells back, so a test can say which
// layer and which cell received which texture id. The fixture holds a creature with one caste and
// empty graphics, a unit and the buffer with its cursor on column 2, row 2. A test fills in table
// tiles or a layer set, marks body parts as burning, calls draw and compares cells through at and
// burn. Drawing must leave the cursor where it was, and cells outside the buffer must be skipped.
class UnitGraphic : public ::testing::Test {
protected:
    UnitGraphic()
    {
        // Index 0 has to be occupied, because a 0 in a layer cell is read below as nothing drawn;
        // a picture with id 0 could not be told from an empty cell.
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
        saved_missing = gps.texture_indices.slot[TS_MISSING_CREATURE];
        creature.caste.push_back(new caste_rawst());
        creature.graphics = new creature_graphicsst();
        buffer.resize_tiles(6, 4);
        buffer.set_cursor(2, 2);
        unit.race = 0;
        unit.caste = 0;
        unit.pos.x = 10;
        unit.pos.y = 20;
        unit.pos.z = 3;
        unit.body_part_status.assign(2, 0);
    }
    ~UnitGraphic() override { gps.texture_indices.slot[TS_MISSING_CREATURE] = saved_missing; }

    int32_t tile()
    {
        // A blank surface starts with zero alpha, so each pixel is made opaque before the surface
        // serves as a cell of a layered picture.
        const int32_t id = enabler.textures->add_blank_surface(32, 32);
        SDL_Surface *s = enabler.textures->get_surface(id);
        SDL_LockSurface(s);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                derived::pixel(s, x, y)[3] = 255;
        SDL_UnlockSurface(s);
        return id;
    }
    // Cells are stored column by column: with 4 rows, column 2, row 2 is entry 2 * 4 + 2 = 10.
    int32_t at(int layer, int32_t column, int32_t row) { return buffer.layer[layer][column * buffer.rows + row]; }
    // The burn phase sits in bits 28 to 30 of the link word; 0 means that the cell does not burn.
    int32_t burn(int32_t column, int32_t row) { return (at(MAP_LAYER_LINK_WORD, column, row) >> 28) & 7; }
    void draw(int16_t link = -1, uint32_t flags = 0)
    {
        draw_unit_graphic(creature, buffer, "", link, -1, -1, flags, unit, 0);
    }
    // A 3 x 2 layered graphic: one layer with every cell.
    void layered_block()
    {
        auto *set = new layer_setst();
        auto *layer = new creature_layerst();
        for (auto &column : layer->tile)
            for (int32_t &cell : column)
                cell = tile();
        set->layers.push_back(layer);
        creature.graphics->layer_sets.push_back(set);
    }

    render_globals_guard guard;
    int32_t saved_missing = 0;
    creature_rawst creature;
    map_layer_bufferst buffer;
    unitst unit;
};

TEST_F(UnitGraphic, ATwoColumnTableBlockSpreadsLeft)
{
    creature_graphicsst &g = *creature.graphics;
    g.state_sprites[0][0][0][0] = 70;
    g.state_sprites[0][0][1][0] = 72;
    draw();
    // The last column of the block stands on the unit's own cell and the one before it goes one
    // cell left, so 72 lands at column 2 and 70 at column 1.
    EXPECT_EQ(at(MAP_LAYER_UNIT_PART_LEFT, 1, 2), 70);
    EXPECT_EQ(at(MAP_LAYER_UNIT, 2, 2), 72);
    EXPECT_EQ(at(MAP_LAYER_UNIT_PART_RIGHT, 3, 2), 0);
    for (int l : {MAP_LAYER_UNIT_PART_UPPER_LEFT, MAP_LAYER_UNIT_PART_UPPER, MAP_LAYER_UNIT_PART_UPPER_RIGHT})
        for (int32_t c = 0; c < 6; ++c)
            EXPECT_EQ(at(l, c, 1), 0);
    EXPECT_EQ(buffer.cursor_column, 2);
    EXPECT_EQ(buffer.cursor_row, 2);
}

TEST_F(UnitGraphic, AFullLayeredGraphicBurnsOnItsBottomRowOnly)
{
    layered_block();
    unit.body_part_status[1] = BODY_PART_STATUS_BURNING;
    draw();
    ASSERT_TRUE(unit.layered_graphic);
    const unit_layered_graphicst &g = *unit.layered_graphic;
    // The finished tiles are numbered column by column with the upper row first: 0 and 1 are the
    // left column, 2 and 3 the middle, 4 and 5 the right. Odd numbers are therefore the bottom
    // row.
    EXPECT_EQ(at(MAP_LAYER_UNIT_PART_LEFT, 1, 2), g.tiles[1]);
    EXPECT_EQ(at(MAP_LAYER_UNIT, 2, 2), g.tiles[3]);
    EXPECT_EQ(at(MAP_LAYER_UNIT_PART_RIGHT, 3, 2), g.tiles[5]);
    EXPECT_EQ(at(MAP_LAYER_UNIT_PART_UPPER_LEFT, 1, 1), g.tiles[0]);
    EXPECT_EQ(at(MAP_LAYER_UNIT_PART_UPPER, 2, 1), g.tiles[2]);
    EXPECT_EQ(at(MAP_LAYER_UNIT_PART_UPPER_RIGHT, 3, 1), g.tiles[4]);
    for (int32_t c = 1; c <= 3; ++c) {
        EXPECT_NE(burn(c, 2), 0);
        EXPECT_EQ(burn(c, 1), 0);
    }
}

TEST_F(UnitGraphic, AtTheLeftEdgeTheOutsideCellsAreSkipped)
{
    layered_block();
    // The row comes first here, so the cursor stands at column 0 and the left column of the block
    // would fall on column -1.
    buffer.set_cursor(2, 0);
    draw();
    const unit_layered_graphicst &g = *unit.layered_graphic;
    EXPECT_EQ(at(MAP_LAYER_UNIT, 0, 2), g.tiles[3]);
    EXPECT_EQ(at(MAP_LAYER_UNIT_PART_RIGHT, 1, 2), g.tiles[5]);
    EXPECT_EQ(buffer.cursor_column, 0);
    EXPECT_EQ(buffer.cursor_row, 2);
}

TEST_F(UnitGraphic, OnlyATableTileOrTheMissingPictureGetsTheBurnPhase)
{
    unit.body_part_status[0] = BODY_PART_STATUS_BURNING;
    gps.texture_indices.slot[TS_MISSING_CREATURE] = 901;
    draw();
    EXPECT_EQ(at(MAP_LAYER_UNIT, 2, 2), 901) << "no DEFAULT tile nor set";
    EXPECT_NE(burn(2, 2), 0);

    // The burning bit stays set; adding the missing bit alone has to stop the flames.
    unit.body_part_status[0] |= BODY_PART_STATUS_MISSING;
    creature.graphics->entity_link_sprites[0][0][2][0][0] = 55;
    buffer.clear();
    draw(2);
    EXPECT_EQ(at(MAP_LAYER_UNIT, 2, 2), 55);
    EXPECT_EQ(burn(2, 2), 0) << "a burning part that is missing does not burn";
    buffer.clear();
    draw(255);
    EXPECT_EQ(at(MAP_LAYER_UNIT, 2, 2), 901) << "link 255 consults no link table";

    unit.body_part_status[0] = BODY_PART_STATUS_BURNING;
    buffer.clear();
    auto *set = new layer_setst();
    auto *layer = new creature_layerst();
    layer->tile[0][0] = tile();
    set->layers.push_back(layer);
    creature.graphics->layer_sets.push_back(set);
    draw();
    EXPECT_EQ(at(MAP_LAYER_UNIT, 2, 2), unit.layered_graphic->tiles[0]);
    EXPECT_EQ(burn(2, 2), 0) << "a single layered tile does not flicker";
    buffer.clear();
    draw(2);
    EXPECT_EQ(at(MAP_LAYER_UNIT, 2, 2), unit.layered_graphic->tiles[0]) << "the plain set wins over the link tile";
}

TEST_F(UnitGraphic, TheBurnPhaseStepsEvery125Milliseconds)
{
    int32_t seen[4];
    // Four samples 125 ms apart cover one cycle. Time 1124 still lies in the first step, and 1500
    // is 1000 plus a whole cycle.
    for (uint32_t k = 0; k < 4; ++k)
        seen[k] = unit_burn_phase_bits(10, 20, 3, 1000 + k * 125) >> 28;
    EXPECT_EQ(unit_burn_phase_bits(10, 20, 3, 1500) >> 28, seen[0]) << "a 500 ms cycle";
    EXPECT_EQ(unit_burn_phase_bits(10, 20, 3, 1124) >> 28, seen[0]);
    // The phase a cycle starts on is left open, so the samples are sorted and only have to be 1 to
    // 4, once each.
    std::sort(std::begin(seen), std::end(seen));
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 3);
    EXPECT_EQ(seen[3], 4);
}

}  // namespace
