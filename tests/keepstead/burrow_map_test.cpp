// Burrows on the map: boxes over levels, the map's edge, a burrow begun by
// painting with its random symbol, and a painted burrow deleted meanwhile.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "core/enabler.h"
#include "core/init.h"
#include "keepstead/burrow_map.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/military/symbol_chooser.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

// Runs burrow creation, painting and symbol textures against a small map and the program's real
// globals. Tests create burrows in plotinfo.burrows, paint them directly or through simulated
// mouse strokes, and read the result back tile by tile with tiles_on. Because the burrow list, the
// interface state and the texture tables are shared globals, the fixture empties the first two
// around each test, and symbol_picturesst swaps the third for a test's own pictures while it is in
// scope.
struct BurrowMapTest : local_map_test {
    BurrowMapTest()
    {
        // Two blocks of 16 tiles each way give x and y from 0 to 31, on levels 0 to 2. The box
        // test's edge case depends on that size.
        make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1);
        game.main_interface.reset(0);
    }
    ~BurrowMapTest() override
    {
        // The interface goes first because burrow_painting may still point at a burrow that is
        // freed just below.
        game.main_interface.reset(0);
        // The list holds owning pointers, so a test that deletes a burrow itself must take it off
        // the list first, or it would be freed twice.
        for (burrowst *b : plotinfo.burrows.list)
            delete b;
        plotinfo.burrows.list.clear();
        plotinfo.burrows.next_id = 0;
    }
    // Asks the block under each map tile, using the low four bits as the position inside the
    // block: x = 20 is tile 4 of the second block. The block pointer is used unchecked, so z must
    // be a level of the map.
    static int32_t tiles_on(const burrowst &burrow, int32_t z)
    {
        int32_t n = 0;
        for (int32_t x = 0; x < world.map_size_x; ++x)
            for (int32_t y = 0; y < world.map_size_y; ++y)
                n += world.get_map_block(int16_t(x), int16_t(y), int16_t(z))
                         ->tile_in_burrow(burrow.id, int16_t(x & 15), int16_t(y & 15));
        return n;
    }
};

TEST_F(BurrowMapTest, ABoxCoversEveryLevelBetweenItsCornersInsideTheMap)
{
    // Starting from 4 instead of 0 shows that the id comes from the counter, which then moves on
    // by one.
    plotinfo.burrows.next_id = 4;
    burrowst *burrow = create_burrow(plotinfo.burrows);
    EXPECT_EQ(burrow->id, 4);
    EXPECT_EQ(plotinfo.burrows.next_id, 5);
    EXPECT_EQ(burrow->symbol, 43);
    // Both corners are included: x 10 to 12 and y 10 to 11 make 3 x 2 = 6 tiles on each of the
    // three levels.
    paint_burrow_box(*burrow, false, 10, 10, 0, 12, 11, 2);
    for (int32_t z = 0; z < 3; ++z)
        EXPECT_EQ(tiles_on(*burrow, z), 6) << z;
    // With the flag true the box erases. It takes the four tiles at x 11 and 12 on level 1 and
    // leaves the two at x = 10.
    paint_burrow_box(*burrow, true, 11, 10, 1, 12, 11, 1);
    EXPECT_EQ(tiles_on(*burrow, 1), 2);
    // Beyond the map's edge only the tiles inside count.
    paint_burrow_box(*burrow, false, 30, 30, 0, 34, 31, 0);
    // Of x 30 to 34 only 30 and 31 exist, and y 30 to 31 fits, so 2 x 2 tiles join the six already
    // on level 0.
    EXPECT_EQ(tiles_on(*burrow, 0), 6 + 4);
}

TEST_F(BurrowMapTest, NewBurrowsKeepIdOrderAndAPaintedOneDeletedIsDropped)
{
    plotinfo.burrows.next_id = 2;
    burrowst *later = create_burrow(plotinfo.burrows);
    // Winding the counter back gives the second burrow the lower id, so creation order and id
    // order differ and the list has to follow the id.
    plotinfo.burrows.next_id = 0;
    burrowst *first = create_burrow(plotinfo.burrows);
    EXPECT_EQ(plotinfo.burrows.list, (std::vector<burrowst *>{first, later}));

    paint_burrow(later);
    check_burrow_painting();
    EXPECT_EQ(game.main_interface.burrow_painting, later);
    // The burrow with the higher id is last, so pop_back removes the right one. After the delete
    // burrow_painting dangles, and the check has to settle the matter from the list without
    // reading through the pointer.
    plotinfo.burrows.list.pop_back();
    delete later;
    check_burrow_painting();
    EXPECT_EQ(game.main_interface.burrow_painting, nullptr);
}

// The loaded graphics' symbol pictures, over a texture table of the test's
// own: `count` pictures of 2 x 1 pixels, the left one drawn, the right clear.
struct symbol_picturesst {
    textures table;
    ::textures *saved_table = enabler.textures;
    // Member initialisers run before the constructor's body, so both originals are saved before
    // anything is replaced.
    std::vector<int32_t> saved_list = gps.texture_indices.list[TL_CUSTOM_SYMBOL];

    explicit symbol_picturesst(int32_t count)
    {
        enabler.textures = &table;
        table.add_blank_surface(1, 1);  // index 0 means no texture
        std::vector<int32_t> &list = gps.texture_indices.list[TL_CUSTOM_SYMBOL];
        list.clear();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t at = table.add_blank_surface(2, 1);
            // Pixels are four bytes with alpha last, so byte 3 makes the left pixel opaque and
            // leaves the right one blank.
            static_cast<uint8_t *>(table.get_surface(at)->pixels)[3] = 255;
            list.push_back(at);
        }
        build_symbol_color_table(game.main_interface.symbol_chooser.colors);
    }
    ~symbol_picturesst()
    {
        // The global pointer is put back before the table member is destroyed, so it never
        // outlives what it points at.
        enabler.textures = saved_table;
        gps.texture_indices.list[TL_CUSTOM_SYMBOL] = saved_list;
    }
    const uint8_t *pixel(int32_t texture, int32_t x) const
    {
        return static_cast<const uint8_t *>(table.get_surface(texture)->pixels) + 4 * x;
    }
};

TEST_F(BurrowMapTest, TheBrushStartsABurrowWithItsSymbolAndTheStrokeAddsToIt)
{
    symbol_picturesst pictures(1);
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_BURROW_PAINT;
    gi.burrow_paint_rectangle = 0;
    const int32_t saved[5] = {scrollx, scrolly, scrollz, init.grid_columns, init.grid_rows};
    const auto saved_zoom = gps.map_zoom;
    init.grid_columns = 80;
    init.grid_rows = 25;
    gps.map_zoom = 128;
    scrollx = scrolly = scrollz = 0;
    enabler.mouse_left_held = true;
    auto stroke = [](int32_t x, int32_t y) {
        gps.mouse_column = x;
        gps.mouse_row = y;
        // Grid and pixel positions are set together so that they agree: column 3 is pixel 96.
        gps.mouse_pixel_x = x * 32;
        gps.mouse_pixel_y = y * 32;
        return burrow_map_input();
    };
    // Nothing is being painted yet, so the held button creates the burrow, opens the symbol
    // chooser on it and marks the first tile.
    EXPECT_FALSE(stroke(3, 3));
    ASSERT_EQ(plotinfo.burrows.list.size(), 1u);
    burrowst &burrow = *plotinfo.burrows.list[0];
    EXPECT_EQ(gi.burrow_painting, &burrow);
    EXPECT_TRUE(gi.symbol_chooser.is_open);
    EXPECT_EQ(gi.symbol_chooser.kind, SYMBOL_CHOOSER_BURROW_EMBEDDED);
    EXPECT_EQ(gi.symbol_chooser.burrow_id, burrow.id);
    // The button is still held and burrow_painting is set, so this tile joins the same burrow,
    // making two in all.
    EXPECT_FALSE(stroke(4, 3));
    EXPECT_EQ(plotinfo.burrows.list.size(), 1u);
    EXPECT_EQ(tiles_on(burrow, 0), 2);

    // With the one picture there is, the burrow takes it, in two colours
    // apart by 64 or more in some component.
    EXPECT_EQ(burrow.symbol_picture, 0);
    int32_t apart = 0;
    // Takes the largest difference over the three components: (10, 20, 30) against (10, 90, 40)
    // gives 70, which is enough although the other two are close.
    for (int32_t i = 0; i < 3; ++i)
        apart = std::max(apart, std::abs(int32_t(burrow.symbol_color_a[i]) - int32_t(burrow.symbol_color_b[i])));
    EXPECT_GE(apart, 64);
    // Index 0 is a single pixel here, so going on with it would read past its end at x = 1.
    ASSERT_NE(burrow.symbol_texture[0], 0);
    ASSERT_NE(burrow.symbol_texture[1], 0);
    // Both textures use the same two colours, a where the picture is drawn and b where it is
    // clear. They differ in alpha alone: 255 in the first, 160 in the second.
    for (int32_t k = 0; k < 2; ++k) {
        const uint8_t *drawn = pictures.pixel(burrow.symbol_texture[k], 0);
        const uint8_t *clear = pictures.pixel(burrow.symbol_texture[k], 1);
        EXPECT_EQ(drawn[0], burrow.symbol_color_a[0]);
        EXPECT_EQ(drawn[2], burrow.symbol_color_a[2]);
        EXPECT_EQ(clear[1], burrow.symbol_color_b[1]);
        EXPECT_EQ(drawn[3], k == 0 ? 255 : 160);
        EXPECT_EQ(clear[3], k == 0 ? 255 : 160);
    }

    // In the burrows list a click over the map goes no further.
    gi.main_mode = MAIN_MODE_BURROWS;
    enabler.mouse_left_held = false;
    enabler.mouse_left_click = true;
    EXPECT_TRUE(stroke(6, 6));
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(tiles_on(burrow, 0), 2);

    scrollx = saved[0];
    scrolly = saved[1];
    scrollz = saved[2];
    init.grid_columns = saved[3];
    init.grid_rows = saved[4];
    gps.map_zoom = saved_zoom;
}

TEST_F(BurrowMapTest, SymbolTexturesFollowThePicturesThereAre)
{
    symbol_picturesst pictures(0);
    burrowst *plain = create_burrow(plotinfo.burrows);
    plain->choose_random_symbol();
    EXPECT_EQ(plain->symbol_picture, -1);
    EXPECT_EQ(plain->symbol_texture[0], 0);
    EXPECT_EQ(plain->symbol_texture[1], 0);

    // A picture the loaded graphics no longer have is dropped; a colour
    // changed later repaints the same textures and has them uploaded again.
    gps.texture_indices.list[TL_CUSTOM_SYMBOL] = {pictures.table.add_blank_surface(2, 1)};
    // The list now has one entry, so 0 is its sole valid index and 3 must fall back to -1 with no
    // texture.
    plain->symbol_picture = 3;
    plain->make_symbol_texture();
    EXPECT_EQ(plain->symbol_picture, -1);
    EXPECT_EQ(plain->symbol_texture[0], 0);
    plain->symbol_picture = 0;
    plain->make_symbol_texture();
    const int32_t made[2] = {plain->symbol_texture[0], plain->symbol_texture[1]};
    ASSERT_NE(made[0], 0);
    // Cleared so that the request seen below can only come from the second make_symbol_texture
    // call.
    gps.texture_reset_requested = false;
    plain->symbol_color_b[0] = 200;
    plain->make_symbol_texture();
    EXPECT_EQ(plain->symbol_texture[0], made[0]);
    EXPECT_EQ(plain->symbol_texture[1], made[1]);
    EXPECT_EQ(pictures.pixel(made[0], 0)[0], 200);  // nothing of this picture is drawn
    EXPECT_TRUE(gps.texture_reset_requested.load());
    gps.texture_reset_requested = false;
}

} // namespace
