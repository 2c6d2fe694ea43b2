// The textures made from the definitions' pictures after a load: ghosts of
// what is still to be built, turned flight sprites, custom grass ramps, gem
// clusters and elevation shades, each with what it must leave alone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/definition_textures.h"
#include "render/support/render_fixture.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

using px = std::vector<uint8_t>;

// Runs make_derived_textures on hand-made definitions and reads the resulting pictures pixel by
// pixel. A test adds definitions to the fixture's own raws, gives them small pictures of one
// colour, marks single pixels where position matters, calls run() and looks up the new indices in
// the definitions or the texture tables. The raws are private to the test, but the tables and the
// texture store are global; the tables are copied, emptied and later restored. Index 0 means no
// picture throughout.
class DefinitionTextures : public ::testing::Test {
protected:
    render_globals_guard guard;
    // The copy is taken while members are initialised, before the constructor body empties the
    // tables. Resetting any earlier would save the emptied state.
    std::unique_ptr<texture_index_tablest> saved = std::make_unique<texture_index_tablest>(gps.texture_indices);
    texture_index_tablest &t = gps.texture_indices;
    std::unique_ptr<world_rawsst> raws = std::make_unique<world_rawsst>();

    DefinitionTextures()
    {
        t.reset();
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
    }
    ~DefinitionTextures() override { gps.texture_indices = *saved; }

    int32_t picture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        return enabler.textures->add_surface(make_rgba_surface(w, h, r, g, b, a));
    }
    SDL_Surface *surf(int32_t index) { return index ? enabler.textures->get_surface(index) : nullptr; }
    px at(int32_t index, int x, int y)
    {
        SDL_Surface *s = surf(index);
        // A missing picture gives an empty list, so comparing it with four channel values fails
        // the expectation instead of reading through null.
        return s ? pixel_of(s, x, y) : px{};
    }
    void run() { make_derived_textures(*raws, t); }
};

TEST_F(DefinitionTextures, UnbuiltWorkshopsAndPlacedToolsShowHalfTransparentCopies)
{
    auto *shop = new building_def_workshopst;
    raws->building_defs.workshop_defs.push_back(shop);
    // With two stages the finished picture is at index 2, and stages 0 and 1 are the ones that may
    // receive ghosts.
    shop->stage_count = 2;
    const int32_t finished = picture(2, 2, 200, 100, 50, 255);
    const int32_t artists = picture(2, 2, 1, 2, 3, 255);
    shop->graphics_tiles[2][0][0] = finished;
    shop->graphics_tiles[2][1][0] = finished;
    // This cell also has a finished picture, so a ghost could be made for it; the existing one has
    // to win.
    shop->graphics_tiles[0][1][0] = artists;
    shop->graphics_tiles[2][0][31] = finished;  // beyond the drawn rows

    auto *hive = static_cast<itemdef_toolst *>(raws->itemdefs.create(ITEMDEF_TYPE_TOOL));
    auto *plain = static_cast<itemdef_toolst *>(raws->itemdefs.create(ITEMDEF_TYPE_TOOL));
    auto *hive_only = static_cast<itemdef_toolst *>(raws->itemdefs.create(ITEMDEF_TYPE_TOOL));
    hive->textures.item = picture(2, 2, 10, 10, 10, 255);
    hive->textures.hive = picture(2, 2, 90, 90, 90, 255);
    // A stale index must be replaced by the new ghost, not taken as a sign that the work is done.
    hive->textures.placement_ghost = 12345;  // an earlier run's
    plain->textures.item = picture(2, 2, 40, 40, 40, 255);
    hive_only->textures.hive = picture(2, 2, 70, 70, 70, 255);
    run();

    EXPECT_EQ(at(shop->graphics_tiles[0][0][0], 1, 1), (px{200, 100, 50, 128}));
    EXPECT_EQ(shop->graphics_tiles[0][1][0], artists) << "the artist's own stage stays";
    EXPECT_EQ(shop->graphics_tiles[0][2][0], 0) << "nothing under an empty finished cell";
    EXPECT_EQ(shop->graphics_tiles[0][0][31], 0) << "entry 31 is not touched";
    EXPECT_EQ(at(hive->textures.placement_ghost, 0, 0), (px{90, 90, 90, 128})) << "the hive picture first";
    EXPECT_EQ(at(plain->textures.placement_ghost, 0, 0), (px{40, 40, 40, 128}));
    EXPECT_EQ(hive_only->textures.placement_ghost, 0) << "only tools with a picture of their own";
    delete shop;
}

// One marked pixel shows where each turned copy points: the straight picture
// points north, the diagonal one north-west.
TEST_F(DefinitionTextures, FlightSpritesAreTurnedIntoTheOtherDirections)
{
    // The order is that of the direction index in the texture arrays: row by row around the
    // centre, from north-west to south-east.
    enum { NW, N, NE, W, E, SW, S, SE };
    auto marked = [&](int x, int y) {
        const int32_t id = picture(3, 3, 0, 0, 0, 0);
        set_pixel(surf(id), x, y, 255, 1, 2, 255);
        return id;
    };
    auto *arrow = static_cast<itemdef_ammost *>(raws->itemdefs.create(ITEMDEF_TYPE_AMMO));
    auto *bolt = static_cast<itemdef_siegeammost *>(raws->itemdefs.create(ITEMDEF_TYPE_SIEGEAMMO));
    // In a 3 x 3 picture (1, 0) is the middle of the top edge and (0, 0) the top left corner, so
    // the mark is the tip of the arrow.
    arrow->flight_textures[0][N] = marked(1, 0);
    arrow->flight_textures[0][NW] = marked(0, 0);
    arrow->flight_textures[1][N] = picture(4, 2, 9, 9, 9, 255);  // not square
    // Only a diagonal picture is given, so the straight directions of the head must stay empty.
    bolt->head_textures[NW] = marked(0, 0);
    run();

    const struct {
        int32_t dir, x, y;
    } tips[] = {{S, 1, 2}, {W, 0, 1}, {E, 2, 1}, {NE, 2, 0}, {SW, 0, 2}, {SE, 2, 2}};
    // A half turn takes (x, y) to (2 - x, 2 - y), so north's (1, 0) becomes (1, 2) in the south
    // copy. A quarter turn to the right takes it to (2 - y, x), which gives (2, 1) for east and
    // moves the north-west corner (0, 0) to (2, 0).
    for (const auto &tip : tips) {
        EXPECT_EQ(at(arrow->flight_textures[0][tip.dir], tip.x, tip.y), (px{255, 1, 2, 255})) << tip.dir;
        if (tip.dir == NE || tip.dir == SW || tip.dir == SE) {
            EXPECT_EQ(at(bolt->head_textures[tip.dir], tip.x, tip.y), (px{255, 1, 2, 255})) << tip.dir;
        }
    }
    EXPECT_EQ(bolt->head_textures[S], 0);
    // The straight picture's own tip position must be clear in the south copy: the mark has moved,
    // not been doubled.
    EXPECT_EQ(at(arrow->flight_textures[0][S], 1, 0), (px{0, 0, 0, 0}));
    SDL_Surface *turned = surf(arrow->flight_textures[1][E]);
    ASSERT_NE(turned, nullptr);
    // A picture that is not square keeps its width and height when turned, here 4 x 2 and not 2 x
    // 4.
    EXPECT_EQ(turned->w, 4);
    EXPECT_EQ(turned->h, 2);
    EXPECT_EQ(bolt->body_textures[0][S], 0) << "no picture, nothing turned";
}

TEST_F(DefinitionTextures, GrassesWithACustomRampShadeItOverTheSoil)
{
    for (int32_t shape = 0; shape < 47; ++shape) {
        t.slot[TS_OVERLAY_RAMP + shape] = picture(2, 2, 64, 64, 64, 255);
        t.slot[TS_SOIL_RAMP + shape] = picture(2, 2, 50, 60, 70, 255);
    }
    // Shape 5 is prepared so that its four pixels cover four cases: grass under a dark shade,
    // grass under a light one, clear grass over soil, and clear grass over clear soil.
    SDL_Surface *overlay = surf(t.slot[TS_OVERLAY_RAMP + 5]);
    set_pixel(overlay, 1, 0, 192, 192, 192, 255);
    set_pixel(surf(t.slot[TS_SOIL_RAMP + 5]), 1, 1, 0, 0, 0, 0);
    t.slot[TS_SOIL_RAMP + 46] = 0;  // one shape without its soil

    auto grass = [&](int32_t ramp, uint8_t level) {
        auto *plant = new plant_rawst;
        raws->plants.plants.push_back(plant);
        plant->custom_ramp = ramp;
        plant->grass_textures[0] = picture(2, 2, level, level, level, 255);
        set_pixel(surf(plant->grass_textures[0]), 0, 1, 0, 0, 0, 0);
        set_pixel(surf(plant->grass_textures[0]), 1, 1, 0, 0, 0, 0);
        return plant;
    };
    grass(2, 101);
    // If this plant were used instead, the dark pixel would be (200 + 64) / 2 = 132 and not 82.
    grass(2, 200);  // the same number: shares the first one's pictures
    // Ramp numbers run from 0 to 31, and -1 and 32 lie just outside. Unchecked, 32 for shape 4
    // would land on number 0 of shape 5, and -1 for shape 6 on number 31 of shape 5, where the
    // loop at the end would find them.
    grass(-1, 10);
    grass(32, 10);
    run();

    const int32_t ramp = t.slot[TS_CUSTOM_GRASS_RAMP + 5 * 32 + 2];
    // 101 under a dark shade (64): (101/255 + 64/255) / 2; under a light
    // one (192): 1 - 2 (1 - 192/255)(1 - 101/255).
    EXPECT_EQ(at(ramp, 0, 0), (px{82, 82, 82, 255}));
    // The formulas come to about 82.5 and 178.9, and the fraction is dropped in both.
    EXPECT_EQ(at(ramp, 1, 0), (px{178, 178, 178, 255}));
    EXPECT_EQ(at(ramp, 0, 1), (px{50, 60, 70, 255})) << "the soil where the grass is clear";
    EXPECT_EQ(at(ramp, 1, 1), (px{0, 0, 0, 0}));
    EXPECT_NE(t.slot[TS_CUSTOM_GRASS_RAMP + 0 * 32 + 2], 0);
    // Shape 46 lost its soil above, so no ramp is made for it although its overlay and the grass
    // are there.
    EXPECT_EQ(t.slot[TS_CUSTOM_GRASS_RAMP + 46 * 32 + 2], 0);
    for (int32_t n = 0; n < 32; ++n)
        if (n != 2) {
            EXPECT_EQ(t.slot[TS_CUSTOM_GRASS_RAMP + 5 * 32 + n], 0) << n;
        }
}

TEST_F(DefinitionTextures, GemClustersStackThreeGemsOverTheirOwnSilhouettes)
{
    auto *shape = new descriptor_shape_rawst;
    raws->descriptors.shapes.push_back(shape);
    shape->small_gem_graphic = picture(16, 16, 255, 255, 255, 128);
    // Entry 0 is the large gem. Entries 1 to 4 are the cluster places, two holding the plain small
    // gem and two empty; all four must end up with new pictures.
    shape->gem_textures = {77, shape->small_gem_graphic, shape->small_gem_graphic, 0, 0};
    auto *tiny = new descriptor_shape_rawst;  // smaller than the offsets reach
    raws->descriptors.shapes.push_back(tiny);
    tiny->small_gem_graphic = picture(3, 3, 9, 9, 9, 255);
    // A shape without any small gem picture has to pass through the run without trouble.
    raws->descriptors.shapes.push_back(new descriptor_shape_rawst);
    run();

    ASSERT_EQ(shape->gem_textures.size(), 5u);
    EXPECT_EQ(shape->gem_textures[0], 77) << "the large gem stays";
    for (int32_t v = 1; v <= 4; ++v) {
        SDL_Surface *cluster = surf(shape->gem_textures[size_t(v)]);
        ASSERT_NE(cluster, nullptr);
        EXPECT_NE(shape->gem_textures[size_t(v)], shape->small_gem_graphic);
        EXPECT_EQ(cluster->w, 32);
        EXPECT_EQ(cluster->h, 32);
    }
    // Cluster 0's first copy sits at (8, 3): a half-clear gem over its black
    // silhouette is more opaque than the gem alone and darker than white.
    const px corner = at(shape->gem_textures[1], 8, 3);
    EXPECT_GT(corner[3], 128);
    EXPECT_LT(corner[0], 255);
    EXPECT_EQ(at(shape->gem_textures[1], 0, 0), (px{0, 0, 0, 0}));
    // This shape started without a texture list, so the run must also have lengthened it to five
    // entries.
    EXPECT_NE(tiny->gem_textures.size() >= 5 ? tiny->gem_textures[4] : 0, 0);
}

TEST_F(DefinitionTextures, ElevationShadesRunFromDarkBlueToWhiteAndBackTowardCyan)
{
    const struct {
        int32_t k, r, g, b;
    } known[] = {{0, 0, 0, 64}, {98, 0, 255, 255}, {124, 255, 255, 0}, {249, 255, 255, 255}, {279, 8, 255, 255}};
    for (const auto &c : known) {
        const elevation_shade_colourst got = elevation_shade_colour(c.k);
        EXPECT_EQ(got.r, c.r) << c.k;
        EXPECT_EQ(got.g, c.g) << c.k;
        EXPECT_EQ(got.b, c.b) << c.k;
    }
    // The known points leave gaps between them; this checks that the colours in between still fit
    // a byte per channel.
    for (int32_t k = 0; k < ELEVATION_SHADE_COUNT; ++k) {
        const elevation_shade_colourst c = elevation_shade_colour(k);
        for (int32_t v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 0) << k;
            EXPECT_LE(v, 255) << k;
        }
    }
}

TEST_F(DefinitionTextures, ElevationShadesTintEachSourceIntoItsRowOrNothingWithoutAll)
{
    t.slot[TS_WORLD_EL_OCEAN] = picture(2, 2, 100, 100, 100, 255);
    t.slot[TS_WORLD_EL_MID] = picture(2, 2, 200, 200, 200, 255);
    run();
    // Three rows of shades, one per source picture. The assertion stops at the first filled slot
    // instead of reporting hundreds.
    for (int32_t i = 0; i < 3 * ELEVATION_SHADE_COUNT; ++i)
        ASSERT_EQ(t.slot[TS_ELEVATION_SHADES + i], 0) << "one source missing makes no shade at all";

    t.slot[TS_WORLD_EL_MOUNTAINS] = picture(1, 1, 50, 50, 50, 255);  // smaller than the ocean
    set_pixel(surf(t.slot[TS_WORLD_EL_OCEAN]), 1, 1, 0, 0, 0, 0);
    run();
    // A shade multiplies the source: shade 124 is (255, 255, 0), so a grey of 100 becomes (100,
    // 100, 0).
    EXPECT_EQ(at(t.slot[TS_ELEVATION_SHADES + ELEVATION_SHADE_WATER * 280 + 124], 0, 0), (px{100, 100, 0, 255}));
    EXPECT_EQ(at(t.slot[TS_ELEVATION_SHADES + ELEVATION_SHADE_WATER * 280 + 124], 1, 1), (px{0, 0, 0, 0}));
    // Shade 0 is (0, 0, 64), and 200 * 64 / 255 is 50.2, stored as 50.
    EXPECT_EQ(at(t.slot[TS_ELEVATION_SHADES + ELEVATION_SHADE_LAND * 280 + 0], 0, 0), (px{0, 0, 50, 255}));
    const int32_t peak = t.slot[TS_ELEVATION_SHADES + ELEVATION_SHADE_MOUNTAINS * 280 + 249];
    EXPECT_EQ(surf(peak)->w, 2) << "every shade has the ocean picture's size";
    // Shade 249 is white and leaves the mountain grey of 50 as it was.
    EXPECT_EQ(at(peak, 0, 0), (px{50, 50, 50, 255}));
    EXPECT_EQ(at(peak, 1, 1), (px{0, 0, 0, 0})) << "outside a smaller source is clear";
}

} // namespace
