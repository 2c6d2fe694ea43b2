// The derived-texture pass: each family made from the loaded slots, and
// what it leaves alone when its sources are missing.
#include <gtest/gtest.h>

#include <memory>

#include "render/derived_textures.h"
#include "render/support/render_fixture.h"
#include "render/surface_ops.h"
#include "render/textures.h"
#include "render/texture_indices.h"

namespace {

// Fills a few slots of the global texture index table with tiny pictures, runs
// build_derived_textures, and reads the derived slots and their pixels back. The fixture empties
// the table before each test and restores it afterwards, so a slot that nothing wrote reads 0. A
// test loads its sources with put, may edit single pixels through the surface it returns, and must
// do both before the build call that is to use them. Two tests stand apart: the spatter one calls
// fill_spatter_defaults directly, and the last one checks lay_pixels without the fixture.
class DerivedTextures : public ::testing::Test {
protected:
    render_globals_guard guard;
    // Member initialisers run before the constructor body, so this copy holds the table as it was
    // before the reset there.
    std::unique_ptr<texture_index_tablest> saved = std::make_unique<texture_index_tablest>(gps.texture_indices);
    // A reference, not a copy: what a test writes through t is what the pass reads from gps.
    texture_index_tablest &t = gps.texture_indices;

    DerivedTextures()
    {
        t.reset();
        // Index 0 means no texture: a table that starts empty gets a filler.
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
    }
    // The destructor body runs before the members are destroyed, so the saved copy is still alive
    // here.
    ~DerivedTextures() override { gps.texture_indices = *saved; }

    // A loaded picture of one colour in the slot; its surface for editing.
    SDL_Surface *put(int32_t slot, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        t.slot[slot] = enabler.textures->add_surface(make_rgba_surface(w, h, r, g, b, a));
        return surf(slot);
    }
    // Looks the slot up afresh on each call, so after a build it gives the surface of whatever
    // index the pass left there.
    SDL_Surface *surf(int32_t slot) { return enabler.textures->get_surface(t.slot[slot]); }
};

TEST_F(DerivedTextures, SpatterVariantsDefaultToTheFirst)
{
    // The tokens' own places: SPATTER_BLOOD_RED is kind 1.
    const texture_tokenst *blood = find_texture_token("SPATTER_BLOOD_RED");
    ASSERT_NE(blood, nullptr);
    // The two spatter blocks are laid out differently. A full slot is shape * 16 + kind, so kind 1
    // starts at 1; a partial slot is kind * 16 + group * 4 + variant, so kind 1 starts at 16.
    EXPECT_EQ(blood->aux, TS_SPATTER_FULL + 1);
    EXPECT_EQ(blood->first, TS_SPATTER_PARTIAL + 16);
    // The values 7, 8, 9 and 11 are bare indices with no picture behind them; this test compares
    // indices only.
    t.slot[TS_SPATTER_FULL + 1] = 7;            // FULL_NSWE_A
    t.slot[TS_SPATTER_FULL + 3 * 16 + 1] = 8;   // FULL_NSWE_D, the artist's own
    // Shape 2 is set but shape 0 is not, so this kind has no first variant to copy from: shape 1
    // must stay 0 and the 9 must survive.
    t.slot[TS_SPATTER_FULL + 2 * 16 + 2] = 9;   // kind 2 without its A
    t.slot[TS_SPATTER_PARTIAL + 16 + 2 * 4] = 11;  // PARTIAL_3A of kind 1
    fill_spatter_defaults(t);
    EXPECT_EQ(t.slot[TS_SPATTER_FULL + 1 * 16 + 1], 7);
    EXPECT_EQ(t.slot[TS_SPATTER_FULL + 2 * 16 + 1], 7);
    EXPECT_EQ(t.slot[TS_SPATTER_FULL + 3 * 16 + 1], 8);
    EXPECT_EQ(t.slot[TS_SPATTER_FULL + 4 * 16 + 1], 7);
    EXPECT_EQ(t.slot[TS_SPATTER_FULL + 5 * 16 + 1], 0);  // FULL_NSW is no variant
    EXPECT_EQ(t.slot[TS_SPATTER_FULL + 1 * 16 + 2], 0);
    EXPECT_EQ(t.slot[TS_SPATTER_FULL + 2 * 16 + 2], 9);
    // Group 2 of kind 1 takes 11 in its variants 1 to 3. Group 3, which starts at 12, has no first
    // variant and stays 0.
    for (int32_t v = 1; v < 4; ++v) EXPECT_EQ(t.slot[TS_SPATTER_PARTIAL + 16 + 8 + v], 11);
    EXPECT_EQ(t.slot[TS_SPATTER_PARTIAL + 16 + 12], 0);
}

TEST_F(DerivedTextures, OpenSpaceFadesRaiseAlphaByEighths)
{
    // The left pixel is fully transparent yet carries a colour, which the fades must keep; the
    // right pixel is opaque and must stay so at every level.
    SDL_Surface *air = put(TS_MULTILEVEL_AIR, 2, 1, 10, 20, 30, 0);
    set_pixel(air, 1, 0, 10, 20, 30, 255);
    gps.build_derived_textures();
    // Each value is 255 * level / 8 rounded down: level 1 gives 31, level 4 gives 127 and level 7
    // gives 223.
    const uint8_t transparent[7] = {31, 63, 95, 127, 159, 191, 223};
    for (int level = 1; level <= 7; ++level) {
        SDL_Surface *fade = surf(TS_MULTILEVEL_AIR_FADE + level - 1);
        // Stops the test here, because the next lines read pixels through this pointer.
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(pixel_of(fade, 0, 0), (std::vector<uint8_t>{10, 20, 30, transparent[level - 1]}));
        EXPECT_EQ(pixel_of(fade, 1, 0)[3], 255);
    }
}

TEST_F(DerivedTextures, EndOfWallShadowsTurnTheWestOneOrKeepTheirOwn)
{
    put(TS_WALL_SHADOW_END_OF_WALL_N, 2, 2, 1, 1, 1, 255);
    // The index is remembered rather than the pixels, so the check below also catches a slot
    // replaced by an identical picture.
    const int32_t given = t.slot[TS_WALL_SHADOW_END_OF_WALL_N];
    gps.build_derived_textures();
    EXPECT_EQ(t.slot[TS_WALL_SHADOW_END_OF_WALL_N], given);  // no west shadow: kept
    EXPECT_EQ(t.slot[TS_WALL_SHADOW_END_OF_WALL_S], 0);

    t.reset();
    SDL_Surface *west = put(TS_WALL_SHADOW_END_OF_WALL_W, 2, 2, 0, 0, 0, 0);
    // One marked corner shows the direction of each turn. Clockwise, (0, 0) moves to (1, 0) for
    // north, (1, 1) for east and (0, 1) for south.
    set_pixel(west, 0, 0, 9, 0, 0, 255);  // top-left
    // This time a west shadow exists, so the north slot's own picture, red 1, has to give way to
    // the turned one, red 9.
    put(TS_WALL_SHADOW_END_OF_WALL_N, 2, 2, 1, 1, 1, 255);
    gps.build_derived_textures();
    EXPECT_EQ(pixel_of(surf(TS_WALL_SHADOW_END_OF_WALL_N), 1, 0)[0], 9);  // a quarter turn
    EXPECT_EQ(pixel_of(surf(TS_WALL_SHADOW_END_OF_WALL_E), 1, 1)[0], 9);  // a half turn
    EXPECT_EQ(pixel_of(surf(TS_WALL_SHADOW_END_OF_WALL_S), 0, 1)[0], 9);
}

TEST_F(DerivedTextures, HatchCoversShareTheLastOneSet)
{
    // Both materials feed the one translucent hatch slot. Stone is red and wood is green, so the
    // colour found there tells which of them was written last.
    put(TS_ITEM_HATCH_COVER_STONE, 1, 1, 200, 0, 0, 255);
    put(TS_ITEM_HATCH_COVER_WOOD, 1, 1, 0, 200, 0, 255);
    put(TS_ITEM_BED, 1, 1, 0, 0, 200, 255);
    // Quern slots run stage * 2 + row, so 3 is stage 1, row 1. It supplies slot 1, the same row of
    // stage 0, at half alpha; slot 0 stays empty because row 0 has no picture in either stage.
    put(TS_WORKSHOP_QUERN + 3, 1, 1, 5, 5, 5, 255);  // stage 1, row 1
    gps.build_derived_textures();
    EXPECT_EQ(pixel_of(surf(TS_ITEM_HATCH_COVER_TRANSLUCENT), 0, 0),
              (std::vector<uint8_t>{0, 200, 0, 128}));
    EXPECT_EQ(pixel_of(surf(TS_ITEM_BED_TRANSLUCENT), 0, 0)[3], 128);
    EXPECT_EQ(t.slot[TS_ITEM_CHAIR_TRANSLUCENT], 0);
    EXPECT_EQ(pixel_of(surf(TS_WORKSHOP_QUERN + 1), 0, 0)[3], 128);  // stage 0 completed
    EXPECT_EQ(t.slot[TS_WORKSHOP_QUERN + 0], 0);
}

TEST_F(DerivedTextures, VerticalBarsNeedAllFourSides)
{
    put(TS_BLD_VERTICAL_BARS_W, 2, 1, 10, 0, 0, 255);
    put(TS_BLD_VERTICAL_BARS_E, 2, 1, 0, 0, 0, 0);
    // East is opaque only in its right pixel, so when it is laid over west the left pixel still
    // shows 10 and the right one turns to 20.
    set_pixel(surf(TS_BLD_VERTICAL_BARS_E), 1, 0, 20, 0, 0, 255);
    put(TS_BLD_VERTICAL_BARS_S, 2, 1, 30, 0, 0, 255);
    gps.build_derived_textures();
    // Three of the four sides are loaded, and even the pairs whose two pictures are both present
    // must not be made.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(t.slot[TS_VERTICAL_BARS_COMBINATION + k], 0) << k;

    // The table is not reset, so the second build sees the three earlier sides plus this one and
    // can fill the combinations.
    put(TS_BLD_VERTICAL_BARS_N_BACK, 2, 1, 40, 0, 0, 255);
    gps.build_derived_textures();
    SDL_Surface *we = surf(TS_VERTICAL_BARS_COMBINATION + 0);  // W with E over it
    EXPECT_EQ(pixel_of(we, 0, 0)[0], 10);
    EXPECT_EQ(pixel_of(we, 1, 0)[0], 20);
    EXPECT_EQ(pixel_of(surf(TS_VERTICAL_BARS_COMBINATION + 9), 0, 0)[0], 30);  // N_BACK, S
}

TEST_F(DerivedTextures, StockpileBordersPaintEarlierLayersOverLaterOnes)
{
    // North is opaque only at x = 0, where west is opaque too. That pixel decides the order: 2
    // means west was laid first and north only filled gaps, while 1 would mean the reverse.
    SDL_Surface *n = put(TS_STOCKPILE_N, 2, 1, 0, 0, 0, 0);
    set_pixel(n, 0, 0, 1, 0, 0, 255);
    put(TS_STOCKPILE_W, 2, 1, 2, 0, 0, 255);
    put(TS_STOCKPILE_FLOOR, 2, 1, 3, 0, 0, 255);
    put(TS_STOCKPILE_FOOD, 2, 1, 0, 0, 0, 0);
    gps.build_derived_textures();
    // Case 1 (N, W, FLOOR): the west side comes before the north side.
    SDL_Surface *nw = surf(TS_STOCKPILE_BORDER_COMBINATION + 1);
    EXPECT_EQ(pixel_of(nw, 0, 0)[0], 2);
    EXPECT_EQ(pixel_of(nw, 1, 0)[0], 2);
    EXPECT_EQ(t.slot[TS_STOCKPILE_BORDER_COMBINATION + 0], 0);  // N_UP, W_UP: all unset
    // Read through the pointer taken before the build, so this shows that the loaded picture
    // itself was changed: its transparent pixel took the floor's 3.
    EXPECT_EQ(pixel_of(n, 1, 0)[0], 3);                           // the floor under it, in place
    EXPECT_EQ(t.slot[TS_STOCKPILE_BORDER_COMBINATION + 2], 0);
    EXPECT_EQ(pixel_of(surf(TS_STOCKPILE_FOOD), 0, 0)[3], 0);    // no combination 2: untouched
}

TEST_F(DerivedTextures, DebrisTintsMultiplyByThePalette)
{
    const float saved_colors = gps.colors[3][1];
    // Palette entry 3 scales the channels separately: 200 * 0.5 = 100, 100 * 0.25 = 25 and 50 * 1
    // = 50. These factors are exact in binary, so the expected bytes need no tolerance.
    gps.colors[3][0] = 0.5f;
    gps.colors[3][1] = 0.25f;
    gps.colors[3][2] = 1.0f;
    // Debris slots run colour * 2 + variant, so 31 is variant 1 of colour 15. The tinted copy
    // checked below is variant 1 of colour 3, slot 7.
    SDL_Surface *debris = put(TS_DEBRIS + 31, 2, 1, 200, 100, 50, 255);  // DEBRIS_2
    set_pixel(debris, 1, 0, 200, 100, 50, 0);
    gps.build_derived_textures();
    EXPECT_EQ(pixel_of(surf(TS_DEBRIS + 3 * 2 + 1), 0, 0), (std::vector<uint8_t>{100, 25, 50, 255}));
    // A transparent source pixel comes out as all zeros instead of keeping a tinted colour under
    // alpha 0.
    EXPECT_EQ(pixel_of(surf(TS_DEBRIS + 3 * 2 + 1), 1, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(t.slot[TS_DEBRIS + 3 * 2 + 0], 0);  // DEBRIS_1 not loaded
    gps.colors[3][1] = saved_colors;
}

TEST_F(DerivedTextures, DesignationsTakeColourVariantsAndPriorityMarks)
{
    put(TS_DESIGNATION_DIG_STANDARD, 2, 1, 100, 80, 60, 200);
    // Marks are stored from priority 1 upwards, so offset 0 is the mark for p = 1. Only its right
    // pixel is opaque, which leaves x = 0 to show the designation beneath.
    SDL_Surface *mark = put(TS_DESIGNATION_PRIORITY + 0, 2, 1, 0, 0, 0, 0);
    set_pixel(mark, 1, 0, 7, 8, 9, 255);
    gps.build_derived_textures();
    auto at = [&](int p, int m, int x) {
        // Slots run priority * 3 + colour variant, with variant 0 at priority 0 being the loaded
        // picture.
        return pixel_of(surf(TS_DESIGNATION_DIG_STANDARD + p * 3 + m), x, 0);
    };
    // Variant 1 drops red, halves green and keeps blue, so (100, 80, 60) becomes (0, 40, 60);
    // variant 2 keeps green alone. Both keep alpha 200.
    EXPECT_EQ(at(0, 1, 0), (std::vector<uint8_t>{0, 40, 60, 200}));
    EXPECT_EQ(at(0, 2, 0), (std::vector<uint8_t>{0, 80, 0, 200}));
    // The mark gives its colour but not its alpha: the pixel keeps the designation's 200 although
    // the mark is at 255.
    EXPECT_EQ(at(1, 0, 1), (std::vector<uint8_t>{7, 8, 9, 200}));   // mark 1 laid on
    EXPECT_EQ(at(1, 2, 0), (std::vector<uint8_t>{0, 80, 0, 200}));
    // A priority without a mark still gets its slot, filled with the plain picture.
    EXPECT_EQ(at(3, 0, 1), (std::vector<uint8_t>{100, 80, 60, 200}));  // no mark 3
    EXPECT_EQ(t.slot[TS_DESIGNATION_CHOP + 1], 0);
}

TEST_F(DerivedTextures, VisionShadowCombinationsKeepWhatTheyHold)
{
    put(TS_VISION_SHADOW_N, 1, 1, 0, 0, 0, 100);
    put(TS_VISION_SHADOW_S, 1, 1, 0, 0, 0, 150);
    put(TS_VISION_SHADOW_COMBINATION + 1, 1, 1, 0, 0, 0, 1);  // W, E: given
    const int32_t given = t.slot[TS_VISION_SHADOW_COMBINATION + 1];
    gps.build_derived_textures();
    // The larger of the two alphas is kept: 100 and 150 give 150, not their sum.
    EXPECT_EQ(pixel_of(surf(TS_VISION_SHADOW_COMBINATION + 0), 0, 0)[3], 150);
    EXPECT_EQ(t.slot[TS_VISION_SHADOW_COMBINATION + 1], given);
    EXPECT_EQ(t.slot[TS_VISION_SHADOW_COMBINATION + 2], 0);  // N, SW, SE: corners missing
}

TEST_F(DerivedTextures, BrookBedsAndTheViewportGrid)
{
    // Brook slots run row * 64 + element, and a bed combination joins pictures of the same
    // element. Only element 5 is loaded, so element 4 of the same combination stays empty.
    put(TS_BROOK + 18 * 64 + 5, 1, 1, 1, 0, 0, 100);   // BROOK_BED_NW, element 5
    put(TS_BROOK + 19 * 64 + 5, 1, 1, 2, 0, 0, 200);   // BROOK_BED_NE
    put(TS_VIEWPORT_GRID, 2, 1, 5, 5, 5, 255);
    set_pixel(surf(TS_VIEWPORT_GRID), 1, 0, 5, 5, 5, 0);
    gps.build_derived_textures();
    // NW + NE: the stronger north-east pixel wins; the quadrants that are
    // missing are passed over, but a missing base makes nothing.
    EXPECT_EQ(pixel_of(surf(TS_BROOK_BED_COMBINATION + 5 * 64 + 5), 0, 0)[0], 2);
    EXPECT_EQ(pixel_of(surf(TS_BROOK_BED_COMBINATION + 0 * 64 + 5), 0, 0)[0], 2);
    EXPECT_EQ(t.slot[TS_BROOK_BED_COMBINATION + 10 * 64 + 5], 0);  // SW + SE
    EXPECT_EQ(t.slot[TS_BROOK_BED_COMBINATION + 5 * 64 + 4], 0);
    // The grid picture is changed in its own slot: alpha 255 drops to 128, while a transparent
    // pixel stays at 0.
    EXPECT_EQ(pixel_of(surf(TS_VIEWPORT_GRID), 0, 0)[3], 128);
    EXPECT_EQ(pixel_of(surf(TS_VIEWPORT_GRID), 1, 0)[3], 0);
}

TEST_F(DerivedTextures, WorldFeaturePiecesCutThe32PixelPictureIntoNine)
{
    // Only the top-left 8 by 8 block is painted. Piece 0 is 16 by 16 and holds that block in its
    // lower right quarter, so source pixel (0, 0) lands at (8, 8).
    SDL_Surface *peak = put(TS_MOUNTAIN_PEAK + 0, 32, 32, 0, 0, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            set_pixel(peak, x, y, 9, 9, 9, 255);
    put(TS_MOUNTAIN_PEAK + 3, 32, 32, 1, 1, 1, 255);
    gps.build_derived_textures();
    SDL_Surface *piece0 = surf(TS_WORLD_FEATURE_PIECES + 0);
    ASSERT_NE(piece0, nullptr);
    ASSERT_EQ(piece0->w, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(pixel_of(piece0, x, y)[3], x >= 8 && y >= 8 ? 255 : 0) << x << "," << y;
    EXPECT_EQ(pixel_of(surf(TS_WORLD_FEATURE_PIECES + 4), 0, 0)[3], 0);  // centre band: empty
    // Only the set variants get pieces.
    EXPECT_NE(t.slot[TS_WORLD_FEATURE_PIECES + 3 * 9 + 8], 0);
    EXPECT_EQ(t.slot[TS_WORLD_FEATURE_PIECES + 1 * 9], 0);
    // The piece of the lower right band lands in its upper left quarter.
    SDL_Surface *piece8 = surf(TS_WORLD_FEATURE_PIECES + 3 * 9 + 8);
    EXPECT_EQ(pixel_of(piece8, 7, 7)[3], 255);
    EXPECT_EQ(pixel_of(piece8, 8, 8)[3], 0);
}

TEST_F(DerivedTextures, BiomeEdgesAreCutThroughTheShapeMasks)
{
    put(TS_BEACH, 2, 2, 50, 60, 70, 255);
    // Masks run shape * 5 + variant, and only the first variant is given. The two alphas show that
    // the cut follows the mask pixel by pixel.
    SDL_Surface *mask = put(TS_WORLD_EDGE_SHAPE + 0 * 5 + 0, 2, 2, 0, 0, 0, 128);  // STRAIGHT_N
    set_pixel(mask, 1, 1, 0, 0, 0, 255);
    // The surround mask is row 20 of the shapes, but its edge tile is shape 16 of the 37 each
    // terrain has, so the two numberings must not be mixed.
    put(TS_WORLD_EDGE_SHAPE + 20 * 5 + 0, 1, 1, 0, 0, 0, 255);  // SURROUND, smaller than the biome
    put(TS_WORLD_EDGE_TILE + (9 * 37 + 0) * 5 + 0, 2, 2, 1, 2, 3, 4);  // given by a file
    const int32_t given = t.slot[TS_WORLD_EDGE_TILE + (9 * 37 + 0) * 5 + 0];
    gps.build_derived_textures();
    EXPECT_EQ(t.slot[TS_WORLD_EDGE_TILE + (9 * 37 + 0) * 5 + 0], given);
    for (int v = 1; v < 5; ++v) {  // the other variants fall back on the variant-1 mask
        SDL_Surface *edge = surf(TS_WORLD_EDGE_TILE + (9 * 37 + 0) * 5 + v);
        ASSERT_NE(edge, nullptr) << v;
        // Colour comes from the beach and alpha from the mask; the mask's own black is not used.
        EXPECT_EQ(pixel_of(edge, 0, 0), (std::vector<uint8_t>{50, 60, 70, 128}));
        EXPECT_EQ(pixel_of(edge, 1, 1)[3], 255);
    }
    SDL_Surface *surround = surf(TS_WORLD_EDGE_TILE + (9 * 37 + 16) * 5 + 2);
    ASSERT_NE(surround, nullptr);
    EXPECT_EQ(pixel_of(surround, 0, 0)[3], 255);
    EXPECT_EQ(pixel_of(surround, 1, 1)[3], 0);  // beyond the small mask
    EXPECT_EQ(t.slot[TS_WORLD_EDGE_TILE + (0 * 37 + 0) * 5], 0);  // no grassland picture
    EXPECT_EQ(t.slot[TS_WORLD_EDGE_TILE + (33 * 37 + 0) * 5], 0);  // the beach line is never made
}

// Each edge terrain is cut from its own world-map tile, variant 1 only, and a
// reload cuts from the new set's tiles.
TEST_F(DerivedTextures, BiomeEdgesComeFromVariantOneOfTheirTerrainTile)
{
    const auto edge = [&](int terrain, int shape, int variant) {
        return TS_WORLD_EDGE_TILE + (terrain * 37 + shape) * 5 + variant;
    };
    // Resets the table and rebuilds it from a new set whose colours depend on red, so calling it
    // twice acts as a reload within one test.
    const auto load = [&](uint8_t red) {
        t.reset();
        SDL_Surface *mask = put(TS_WORLD_EDGE_SHAPE + 0, 2, 1, 0, 0, 0, 128);
        set_pixel(mask, 1, 0, 0, 0, 0, 255);
        SDL_Surface *plains = put(TS_ROCKY_PLAINS, 2, 1, red, 1, 1, 255);
        set_pixel(plains, 1, 0, red, 1, 1, 0);
        put(TS_SAND_DESERT + 1, 2, 1, 9, 9, 9, 255);  // variant 2 only: nothing is cut
        put(TS_OCEAN, 2, 1, 0, 0, red, 255);
        gps.build_derived_textures();
    };
    load(200);
    SDL_Surface *desert = surf(edge(12, 0, 0));
    ASSERT_NE(desert, nullptr);
    EXPECT_EQ(pixel_of(desert, 0, 0), (std::vector<uint8_t>{200, 1, 1, 128}));  // 255 * 128 / 255
    EXPECT_EQ(pixel_of(desert, 1, 0)[3], 0);                                    // terrain alpha 0 stays 0
    // Terrain 30 is cut from the ocean tile. Variant 3 has no mask of its own and uses the first
    // one, hence alpha 128.
    EXPECT_EQ(pixel_of(surf(edge(30, 0, 3)), 0, 0), (std::vector<uint8_t>{0, 0, 200, 128}));
    for (int v = 0; v < 5; ++v) EXPECT_EQ(t.slot[edge(15, 0, v)], 0) << v;
    load(50);
    // A tile kept from the first load would still show 200 here.
    EXPECT_EQ(pixel_of(surf(edge(12, 0, 4)), 0, 0)[0], 50);
    EXPECT_EQ(pixel_of(surf(edge(30, 0, 0)), 0, 0)[2], 50);
}

TEST(PixelRules, EachRuleTakesTheSourceWhereItSays)
{
    struct tcase {
        pixel_rule rule;
        uint8_t src_alpha, dst_alpha;
        bool taken;
    };
    // The alphas sit on the limits of each rule: overlay needs a source alpha above 0, under-paint
    // needs a destination alpha of exactly 0, and with stronger alpha a tie at 10 keeps the
    // destination.
    const tcase cases[] = {
        {pixel_rule::copy, 0, 255, true},           {pixel_rule::opaque_overlay, 1, 255, true},
        {pixel_rule::opaque_overlay, 0, 0, false},  {pixel_rule::under_paint, 10, 0, true},
        {pixel_rule::under_paint, 10, 1, false},    {pixel_rule::stronger_alpha, 10, 9, true},
        {pixel_rule::stronger_alpha, 10, 10, false},
    };
    for (const tcase &c : cases) {
        SDL_Surface *src = make_rgba_surface(1, 1, 1, 1, 1, c.src_alpha);
        SDL_Surface *dst = make_rgba_surface(2, 2, 2, 2, 2, c.dst_alpha);
        lay_pixels(src, dst, c.rule);
        // Source pixels hold 1 and destination pixels hold 2, so the red byte tells which one won.
        // The casts make the message print numbers, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(pixel_of(dst, 0, 0)[0], c.taken ? 1 : 2) << int(c.rule) << " " << int(c.src_alpha);
        EXPECT_EQ(pixel_of(dst, 1, 1)[0], 2);  // beyond the source: untouched
        // These surfaces were never handed to the texture table, so the test frees them itself.
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
}

} // namespace
