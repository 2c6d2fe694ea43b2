// The graphics definitions' folder walk and reader (tile pages, palettes, named
// tiles), tile references with their lazy page loading, the clearing before a
// reload, and the palette images.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "core/errorlog.h"
#include "core/paths.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/converters/procedural_layers.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_store.h"
#include "defs/creature_raw.h"
#include "defs/interaction_raw.h"
#include "defs/misc/building_def.h"
#include "defs/world_raws.h"
#include "render/palette_images.h"
#include "render/support/render_fixture.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/sprites/recolour.h"
#include "defs/misc/descriptors.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {


// What the code under test appends to errorlog.txt in the working folder.
class errorlog_tail {
public:
    // Notes the log's length at construction, so text() gives only what is appended later. Create
    // it just before the call being checked, since messages logged earlier are not seen.
    errorlog_tail() : start_(size()) {}
    std::string text() const
    {
        // The file is opened again on each call, so text() can be asked repeatedly as the log
        // grows. Binary mode keeps the offset in step with the byte count from file_size(). If
        // there is no log, the result is an empty string.
        std::ifstream in(ERRORLOG_FILE_NAME, std::ios::binary);
        in.seekg(std::streamoff(start_));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    static uintmax_t size()
    {
        // The error_code overload does not throw when the log does not exist yet; a failed query
        // counts as length 0, so that everything written later is returned.
        std::error_code ec;
        uintmax_t n = fs::file_size(ERRORLOG_FILE_NAME, ec);
        return ec ? 0 : n;
    }
    uintmax_t start_;
};

// Gives each test an empty content folder under the temp directory and makes it both path roots.
// Tests write definition files and images there, run a load, then compare the global texture slots
// with the indices the tile pages hold. The store, slots and ramp are globals, so SetUp, TearDown
// and the constructor save and restore what a load changes.
class GraphicsDefinitions : public video_test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        // The random suffix keeps test processes running side by side out of each other's folder,
        // which TearDown deletes whole.
        root = fs::temp_directory_path() / ("dv_graphics_" + std::to_string(rd()));
        fs::create_directories(root / content / "graphics");
        // Both roots must be read before set_path_roots() replaces them; TearDown puts them back.
        saved_install = install_folder_root();
        saved_pref = pref_folder_root();
        set_path_roots(root, root);
        enabler.textures->free_indices.clear();  // new images are appended
        enabler.textures->add_blank_surface(1, 1);  // index 0 would mean "no tile"
        // The character forms an earlier load left in the twin set would be
        // exchanged into the live slots by a load in text display.
        gps.interface_tile_set = interface_tile_setst();
    }
    // Undoes what loads leave in the globals, including the two requests a clearing raises. A page
    // left in the store would be found by the next test, because a token resolves to the first
    // page that carries it.
    void TearDown() override
    {
        graphics_store.tile_pages.clear();
        graphics_store.palettes.clear();
        gps.reset_texture_indices();
        gps.interface_tile_set = interface_tile_setst();
        gps.texture_release_requested = false;
        gps.texture_reset_requested = false;
        std::memcpy(gps.default_recolor_palette, saved_ramp, sizeof saved_ramp);
        set_path_roots(saved_install, saved_pref);
        fs::remove_all(root);
    }

    // Creates missing parent folders, so a path such as sub/graphics_b.txt works. The temporary
    // stream closes at the end of its statement, so the file is complete before a reader opens it.
    void write(const fs::path &relative, const std::string &text)
    {
        fs::create_directories((root / content / "graphics" / relative).parent_path());
        std::ofstream(root / content / "graphics" / relative) << text;
    }

    // A 24-bit image whose pixel (x, y) is (x * 10, y * 10, 200 + x), saved as BMP.
    void write_image(const std::string &name, int w, int h)
    {
        SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows lie s->pitch bytes apart, which can exceed 3 * w because of padding: a
                // 17-pixel row has 51 bytes of pixels, but its pitch is rounded up.
                uint8_t *p = static_cast<uint8_t *>(s->pixels) + y * s->pitch + 3 * x;
                p[0] = uint8_t(x * 10);
                p[1] = uint8_t(y * 10);
                p[2] = uint8_t(200 + x);
            }
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(SDL_SaveBMP(s, (root / content / "graphics" / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }

    // A 4 x 2 page of 2 x 2 pixel tiles, declared in a tile page file.
    void declare_page()
    {
        // The image is 8 x 4 pixels while the declaration says 8 x 5. Divided by 2 x 2 tiles this
        // gives 4 columns and 5 / 2 = 2 rows, the odd pixel row being dropped. Tiles are numbered
        // along the rows, so column 1 of row 1 is tile 1 * 4 + 1 = 5.
        write_image("page.bmp", 8, 4);
        write("tile_page_main.txt", "tile_page_main\n[OBJECT:TILE_PAGE]\n"
                                    "[TILE_PAGE:MAIN][FILE:page.bmp][TILE_DIM:2:2]"
                                    "[PAGE_DIM_PIXELS:8:5]\n");
    }

    // The texture index stored in a slot, where 0 means no tile was given. A negative slot number
    // yields -1 instead of reading before the array.
    int32_t slot(int32_t s) const { return s < 0 ? -1 : gps.texture_indices.slot[s]; }

    render_globals_guard guard;
    uint8_t saved_ramp[18][3];
    fs::path root, saved_install, saved_pref;
    // Content folders are listed relative to the two roots, both the test's folder.
    const fs::path content = "mod";

public:
    // The ramp is copied here, before SetUp and any load can change it, and TearDown writes the
    // copy back.
    GraphicsDefinitions() { std::memcpy(saved_ramp, gps.default_recolor_palette, sizeof saved_ramp); }
};

} // namespace

TEST_F(GraphicsDefinitions, FolderWalkReadsFilesByPrefixAndKind)
{
    declare_page();
    // Only graphics_a.txt and sub/graphics_b.txt are read; the others would set
    // DESIGNATION_PRIORITY 1 or log an error if they were.
    const std::string bad = "x\n[OBJECT:GRAPHICS]\n[TILE_GRAPHICS:MAIN:3:1:DESIGNATION_PRIORITY:1][FOO]\n";
    // These three names each miss the pattern in one way: no underscore after the prefix, a
    // capital in the prefix, and a capital extension.
    write("graphics.txt", bad);
    write("Graphics_x.txt", bad);
    write("graphics_x.TXT", bad);
    // Here the prefix fits but the OBJECT kind does not belong to it; the next file is the reverse
    // case. Both must be passed over without a message.
    write("graphics_wrong_kind.txt", "x\n[OBJECT:TILE_PAGE]\n[TILE_GRAPHICS:MAIN:3:1:DESIGNATION_PRIORITY:1]\n");
    write("tile_page_wrong_kind.txt", bad);
    // Two errors of one file: its context line once, before the first.
    write("sub/graphics_errors.txt", "[FOO]\n[OBJECT:GRAPHICS]\n[FOO][]\n[:x][FOO]\n");
    // The first line of a file is its name line, so the WOOD_FLOOR tag on it must have no effect.
    // Text between tags on later lines is skipped, and one line may hold several tags.
    write("graphics_a.txt", "graphics_a [TILE_GRAPHICS:MAIN:0:0:WOOD_FLOOR]\n[OBJECT:GRAPHICS]\n"
                            "junk [TILE_GRAPHICS:MAIN:1:0:METAL_FLOOR] junk [TILE_GRAPHICS:MAIN:2:0:DESIGNATION_PRIORITY:7]\n"
                            "[TILE_GRAPHICS:MAIN:3:0:WORKSHOP_QUERN:1:0]\n");
    // The same tag twice shows the difference between a slot, which holds one texture, and a list,
    // which gains an entry per line. Column 0 of row 1 is tile 4.
    write("sub/graphics_b.txt", "b\n[OBJECT:GRAPHICS]\n[TILE_GRAPHICS:MAIN:0:1:CUSTOM_SYMBOL]"
                                "[TILE_GRAPHICS:MAIN:0:1:CUSTOM_SYMBOL]\n");
    errorlog_tail log;
    load_graphics_folder(content);

    ASSERT_EQ(graphics_store.tile_pages.size(), 1u);
    const tile_pagest &page = *graphics_store.tile_pages[0];
    EXPECT_EQ((std::pair{page.columns, page.rows}), (std::pair{int16_t(4), int16_t(2)}));
    EXPECT_EQ(page.base_folder, content / "graphics");
    ASSERT_TRUE(page.loaded);
    ASSERT_EQ(page.tile_textures.size(), 8u);
    EXPECT_EQ(slot(TS_WOOD_FLOOR), 0) << "tags on the name line are not read";
    EXPECT_EQ(slot(TS_METAL_FLOOR), page.tile_textures[1]);
    // Priorities count from 1 in the files and from 0 in the slots, so priority 7 lands at offset
    // 6. Offset 0, priority 1, is what the skipped files would have filled.
    EXPECT_EQ(slot(TS_DESIGNATION_PRIORITY + 6), page.tile_textures[2]);
    EXPECT_EQ(slot(TS_DESIGNATION_PRIORITY), 0);
    // The fields 1:0 after the name land two slots past the first quern slot.
    EXPECT_EQ(slot(TS_WORKSHOP_QUERN + 2), page.tile_textures[3]);
    const std::vector<int32_t> twice{page.tile_textures[4], page.tile_textures[4]};
    EXPECT_EQ(gps.texture_indices.list[TL_CUSTOM_SYMBOL], twice);
    const fs::path errors = root / content / "graphics" / "sub" / "graphics_errors.txt";
    // Only two messages are due: the FOO on the first line is on the name line, and the tags with
    // an empty name, [] and [:x], are dropped silently. That leaves the FOO before [] and the one
    // after [:x].
    EXPECT_THAT(log.text(), ::testing::EndsWith("*** Error(s) found in the file \"" + errors.string() +
                                                 "\"\nUnrecognized Graphics Token: FOO\nUnrecognized Graphics Token: FOO\n"));
    EXPECT_THAT(log.text(), ::testing::StartsWith("*** Error(s)")) << "no other file logs";
}

TEST_F(GraphicsDefinitions, LaterContentFoldersReplaceTilesAndKeepTheFirstPage)
{
    declare_page();
    // A mod declares a page of the same token and names the same slot.
    const fs::path mod = "mods/m";
    fs::create_directories(root / mod / "graphics");
    // Written directly because write() puts files under the base content folder only.
    std::ofstream(root / mod / "graphics" / "graphics_m.txt")
        << "m\n[OBJECT:GRAPHICS]\n[TILE_PAGE:MAIN][FILE:nowhere.bmp][PAGE_DIM:1:1]"
           "[TILE_GRAPHICS:MAIN:1:1:WOOD_FLOOR]\n";
    write("graphics_a.txt", "a\n[OBJECT:GRAPHICS]\n[TILE_GRAPHICS:MAIN:0:0:WOOD_FLOOR]\n");
    // The order of the list decides: for a slot named in both folders, the later folder's line is
    // the one that stays.
    read_graphics_folders({content, mod});
    ASSERT_EQ(graphics_store.tile_pages.size(), 2u);
    // References keep finding the base game's page; the mod's line wins the slot.
    EXPECT_EQ(slot(TS_WOOD_FLOOR), graphics_store.tile_pages[0]->tile_textures[5]);
    // The mod's page is stored but no reference reaches it, so nowhere.bmp is not opened. Its base
    // folder is kept relative to the path roots.
    EXPECT_FALSE(graphics_store.tile_pages[1]->loaded);
    EXPECT_EQ(graphics_store.tile_pages[1]->base_folder, mod / "graphics");
}

TEST_F(GraphicsDefinitions, TilePagesLoadOnFirstReferenceWithGreyCopies)
{
    declare_page();
    // The image does not exist; the empty log further down depends on this page staying unloaded.
    write("tile_page_unused.txt", "u\n[OBJECT:TILE_PAGE]\n[TILE_PAGE:UNUSED][FILE:missing.bmp][PAGE_DIM:1:1]\n");
    load_graphics_folder(content);
    ASSERT_EQ(graphics_store.tile_pages.size(), 2u);
    // Reading the declarations alone opens no image; the first resolve_tile() below does.
    EXPECT_FALSE(graphics_store.tile_pages[0]->loaded);

    struct caset {
        int32_t column, row, tile;  // -1: stores nothing
    };
    // The range check is on the tile number, not on the column. Column 5 of row 0 passes the four
    // columns but gives 0 * 4 + 5 = 5, which is accepted as the same tile as (1, 1). Column 0 of
    // row 2 gives 8, one past the last tile, and a negative column is refused.
    const caset cases[] = {{1, 1, 5}, {5, 0, 5}, {0, 2, -1}, {-1, 0, -1}, {3, 1, 7}};
    errorlog_tail log;
    for (const caset &c : cases) {
        resolved_tilest t = resolve_tile(graphics_store, "MAIN", c.column, c.row);
        // A reference that resolves to nothing has a null page, and its tile is then not looked
        // at.
        EXPECT_EQ(t.page ? t.tile : -1, c.tile) << c.column << ", " << c.row;
    }
    EXPECT_FALSE(graphics_store.tile_pages[1]->loaded) << "never referenced";
    EXPECT_EQ(log.text(), "");

    // Tile 5 is column 1, row 1: its top-left pixel is image pixel (2, 2).
    const tile_pagest &page = *graphics_store.tile_pages[0];
    // The two lists run in parallel: the same tile number gives the colour image in one and its
    // grey copy in the other.
    SDL_Surface *colour = enabler.textures->get_surface(page.tile_textures[5]);
    SDL_Surface *grey = enabler.textures->get_surface(page.grey_tile_textures[5]);
    ASSERT_TRUE(colour && grey);
    EXPECT_EQ(pixel_of(colour, 0, 0), (std::vector<uint8_t>{20, 20, 202, 255}));
    // The weighted sum is 11.8 + 6 + 22.22 = 40.02, cut to 40. All three channels get this value
    // and the alpha stays 255.
    const auto g = uint8_t(int(20 * 0.59f + 20 * 0.3f + 202 * 0.11f));
    EXPECT_EQ(pixel_of(grey, 0, 0), (std::vector<uint8_t>{g, g, g, 255}));
    // Eight colour and eight grey images follow one another at the end of the texture list. The
    // difference can be counted this way because SetUp emptied the free indices, so no image went
    // into an older gap.
    EXPECT_EQ(enabler.textures->size() - page.tile_textures.front(), 16) << "2 x 8 images";

    resolve_tile(graphics_store, "NOPE", 0, 0);
    EXPECT_EQ(log.text(), "Tile page token not recognized: NOPE\n");
}

TEST_F(GraphicsDefinitions, ReaderMessagesAndSilentDrops)
{
    declare_page();
    // The folder holds just the page declaration, so MAIN is known but not loaded when the cases
    // start.
    load_graphics_folder(content);
    struct caset {
        const char *line;
        const char *logged;
    };
    // All cases share one store but each is a file of its own. An open page does not carry over
    // from one file to the next, which is why PAGE_DIM alone is unrecognized although MAIN was
    // declared earlier. Names are case-sensitive, and a missing field drops the tag silently,
    // while a wrong value is logged.
    const caset cases[] = {
        {"[TILE_GRAPHICS:MAIN:9:9:NO_SUCH_NAME]", ""},  // outside the page: name not looked at
        {"[TILE_GRAPHICS:MAIN:0:0:wood_floor]", "Unrecognized tile: wood_floor\n"},
        {"[TILE_GRAPHICS:MAIN:0:0:DESIGNATION_PRIORITY:0]", "Unrecognized tile: DESIGNATION_PRIORITY\n"},
        {"[TILE_GRAPHICS:MAIN:0:0:DESIGNATION_PRIORITY]", ""},  // field missing: dropped
        {"[TILE_GRAPHICS:MAIN:0:0]", ""},
        {"[TILE_GRAPHICS:ELSEWHERE:0:0:WOOD_FLOOR]", "Tile page token not recognized: ELSEWHERE\n"},
        {"[FOO:1][]text[:x]", "Unrecognized Graphics Token: FOO\n"},
        {"[PAGE_DIM:1:1]", "Unrecognized Graphics Token: PAGE_DIM\n"},  // no page open
        // Short of an argument, TILE_DIM sets nothing and the PAGE_DIM after it is read.
        {"[TILE_PAGE:P2][TILE_DIM:16][PAGE_DIM:3:3]", ""},
    };
    for (const caset &c : cases) {
        errorlog_tail log;
        // The reader skips the first element as the name line, so the tags under test must come
        // second.
        read_graphics_file(graphics_store, {"name", c.line}, content / "graphics");
        EXPECT_EQ(log.text(), c.logged) << c.line;
    }
    // None of the refused or dropped lines above may have left a texture behind.
    EXPECT_EQ(slot(TS_WOOD_FLOOR), 0);
    EXPECT_EQ(slot(TS_DESIGNATION_PRIORITY), 0);
    // P2 comes from the last case and is therefore the last page in the store.
    const tile_pagest &p2 = *graphics_store.tile_pages.back();
    EXPECT_EQ(p2.token, "P2");
    EXPECT_EQ((std::tuple{p2.tile_width, p2.tile_height, p2.columns}),
              (std::tuple{int16_t(0), int16_t(0), int16_t(3)}));

    // A later line naming the same slot wins.
    read_graphics_file(graphics_store, {"n", "[TILE_GRAPHICS:MAIN:0:0:WOOD_FLOOR]"}, content);
    read_graphics_file(graphics_store, {"n", "[TILE_GRAPHICS:MAIN:1:0:WOOD_FLOOR]"}, content);
    EXPECT_EQ(slot(TS_WOOD_FLOOR), graphics_store.tile_pages[0]->tile_textures[1]);
}

// A page is cut into at most one tile per pixel each way; a page size beyond
// its image is refused by name instead of cutting millions of empty tiles.
TEST_F(GraphicsDefinitions, PageSizeBeyondItsImageIsRefused)
{
    // Without a TILE_DIM the tile size follows from the image and the page size: 8:4 on 8 x 4
    // pixels gives 32 tiles of one pixel, 1:1 one tile of the whole image. 9:1 and 1:5 ask for one
    // more column or row than there are pixels.
    write_image("page.bmp", 8, 4);
    struct caset {
        const char *dims;
        size_t tiles;  // 0: refused
    };
    const caset cases[] = {{"3000:3000", 0}, {"9:1", 0}, {"1:5", 0}, {"8:4", 32}, {"1:1", 1}};
    for (const caset &c : cases) {
        SCOPED_TRACE(c.dims);
        // Each case declares page A again, and a reference finds the first page of a token.
        // Without the clearing, later cases would resolve to the first case's page, and its slot
        // would still be filled.
        clear_graphics_definitions(graphics_store);
        // Taken after the clearing and before the read, so the difference counts only what this
        // read adds.
        const int32_t before = enabler.textures->size();
        errorlog_tail log;
        read_graphics_file(graphics_store,
                           {"x", std::string("[TILE_PAGE:A][FILE:page.bmp][PAGE_DIM:") + c.dims +
                                     "][TILE_GRAPHICS:A:0:0:WOOD_FLOOR]"},
                           content / "graphics");
        const tile_pagest &page = *graphics_store.tile_pages.back();
        // A refused page counts as loaded too, with an empty tile list, so its references resolve
        // to nothing.
        EXPECT_TRUE(page.loaded);
        EXPECT_EQ(page.tile_textures.size(), c.tiles);
        if (c.tiles == 0) {
            EXPECT_EQ(enabler.textures->size(), before) << "nothing cut";
            EXPECT_EQ(slot(TS_WOOD_FLOOR), 0);
            EXPECT_THAT(log.text(), ::testing::StartsWith("Tile page A: "));
            EXPECT_THAT(log.text(), ::testing::HasSubstr("do not fit its image"));
            EXPECT_THAT(log.text(), ::testing::HasSubstr("page.bmp of 8 x 4 pixels"));
        } else {
            EXPECT_EQ(slot(TS_WOOD_FLOOR), page.tile_textures[0]);
            EXPECT_EQ(log.text(), "");
        }
    }
}

// References read after a new size would index tiles cut with the old one.
TEST_F(GraphicsDefinitions, PageSizeAfterTheFirstReferenceIsRefused)
{
    write_image("page.bmp", 8, 4);
    errorlog_tail log;
    // The first TILE_GRAPHICS loads the page and so fixes its size; both size tags of the second
    // line come too late. The reference after them must still be resolved with the old size.
    read_graphics_file(graphics_store,
                       {"x", "[TILE_PAGE:A][FILE:page.bmp][TILE_DIM:2:2][PAGE_DIM:4:2][TILE_GRAPHICS:A:1:1:WOOD_FLOOR]",
                        "[PAGE_DIM:2:4][PAGE_DIM_PIXELS:8:4][TILE_GRAPHICS:A:1:1:METAL_FLOOR]"},
                       content / "graphics");
    const tile_pagest &page = *graphics_store.tile_pages.back();
    EXPECT_EQ((std::pair{page.columns, page.rows}), (std::pair{int16_t(4), int16_t(2)}));
    ASSERT_EQ(page.tile_textures.size(), 8u);
    EXPECT_EQ(slot(TS_WOOD_FLOOR), page.tile_textures[5]);
    // With the kept four columns (1, 1) is tile 1 * 4 + 1 = 5. Had the refused 2 x 4 size been
    // taken over, the same reference would have given 1 * 2 + 1 = 3.
    EXPECT_EQ(slot(TS_METAL_FLOOR), page.tile_textures[5]);
    EXPECT_EQ(log.text(), "Tile page A: PAGE_DIM after the page has loaded is refused\n"
                          "Tile page A: PAGE_DIM_PIXELS after the page has loaded is refused\n");
}

TEST_F(GraphicsDefinitions, ClearingEmptiesTheStoreAndAsksForRelease)
{
    declare_page();
    write("graphics_a.txt", "a\n[OBJECT:GRAPHICS]\n[TILE_GRAPHICS:MAIN:0:0:WOOD_FLOOR]"
                            "[TILE_GRAPHICS:MAIN:0:0:CUSTOM_SYMBOL][PALETTE:P][FILE:p.bmp]\n");
    // This reads the palette's declaration but not its image, so the absent p.bmp does no harm as
    // long as load_palettes() is not called.
    load_graphics_folder(content);
    ASSERT_NE(slot(TS_WOOD_FLOOR), 0);
    ASSERT_EQ(graphics_store.palettes.size(), 1u);
    // Composed item and unit pictures were made from the images that go.
    item_sprite_caches.get_wood_texture(3);
    ASSERT_FALSE(item_sprite_caches.wood_textures.empty());
    unitst unit;
    unit.layered_graphic = std::make_unique<unit_layered_graphicst>();
    // The clearing finds units through this list. It holds the address of a local variable, so the
    // entry is taken out right after the call, before a failing check could leave the test.
    world.units_all.push_back(&unit);
    clear_graphics_definitions(graphics_store);
    world.units_all.pop_back();
    EXPECT_TRUE(item_sprite_caches.wood_textures.empty());
    EXPECT_FALSE(unit.layered_graphic);
    EXPECT_TRUE(graphics_store.tile_pages.empty());
    EXPECT_TRUE(graphics_store.palettes.empty());
    EXPECT_EQ(slot(TS_WOOD_FLOOR), 0);
    EXPECT_TRUE(gps.texture_indices.list[TL_CUSTOM_SYMBOL].empty());
    // The clearing leaves both requests pending for the renderer side; TearDown lowers them so
    // that they do not reach the next test.
    EXPECT_TRUE(gps.texture_release_requested);
    EXPECT_TRUE(gps.texture_reset_requested);
}

TEST_F(GraphicsDefinitions, PaletteImagesFillTheDefaultRampAndKeepOtherRows)
{
    // The ramp has 18 colours, so an image 18 pixels wide just fits it and one of 17 is too narrow
    // to serve as a default.
    write_image("wide.bmp", 18, 3);
    write_image("narrow.bmp", 17, 3);
    write("palette_p.txt", "p\n[OBJECT:PALETTE]\n"
                           "[PALETTE:DEFAULT][FILE:narrow.bmp][PALETTE_DEFAULT:1]\n"
                           "[PALETTE:STRIPES][FILE:narrow.bmp][PALETTE_COLOR:RED]\n"
                           "[PALETTE:DEFAULT][FILE:wide.bmp][PALETTE_DEFAULT:2][PALETTE_COLOR:RED:0]\n"
                           "[PALETTE:DEFAULT][FILE:wide.bmp][PALETTE_DEFAULT:3]\n");
    load_graphics_folder(content);
    // Palettes with the same token are kept as separate entries in file order, which the indices
    // used below rely on.
    ASSERT_EQ(graphics_store.palettes.size(), 4u);
    const palettest &stripes = *graphics_store.palettes[1];
    EXPECT_TRUE(stripes.color_names.empty()) << "PALETTE_COLOR short of its row adds nothing";

    // The value 128 cannot come from the test images, whose channels are multiples of 10 up to 170
    // or start at 200, so an entry the load missed would show.
    std::memset(gps.default_recolor_palette, 128, sizeof gps.default_recolor_palette);
    load_palettes();
    // The 17-pixel default stores nothing, the row-3 default is outside its
    // image: the ramp is row 2 of wide.bmp.
    EXPECT_EQ(gps.default_recolor_palette[0][1], 20);
    // The last pixel of the row, x = 17, is (17 * 10, 2 * 10, 200 + 17) = (170, 20, 217).
    EXPECT_EQ(gps.default_recolor_palette[17][0], 170);
    EXPECT_EQ(gps.default_recolor_palette[17][2], 217);
    // A default palette goes into the ramp and keeps no rows of its own, unlike STRIPES, whose
    // image is stored whole.
    EXPECT_TRUE(graphics_store.palettes[2]->color_row_data.empty());
    EXPECT_EQ(stripes.row_width, 17);
    ASSERT_EQ(stripes.color_row_data.size(), 3u);
    // A stored row has three bytes per pixel, 17 * 3 = 51. Bytes 3 to 5 are therefore pixel 1,
    // which in row 1 is (10, 10, 201).
    EXPECT_EQ(stripes.color_row_data[1].size(), 51u);
    EXPECT_EQ((std::vector<uint8_t>(stripes.color_row_data[1].begin() + 3,
                                    stripes.color_row_data[1].begin() + 6)),
              (std::vector<uint8_t>{10, 10, 201}));
}

// The default palette gives each colour it lists the 18 shades of its row,
// which then tint the key colours of a picture.
TEST_F(GraphicsDefinitions, TheDefaultPaletteGivesItsColoursTheirShades)
{
    write_image("wide.bmp", 18, 3);
    write_image("narrow.bmp", 17, 3);
    // The first palette supplies both the key colours, from row 0, and red's shades, from row 2.
    // GHOST has no colour definition and is passed over. Each of the three BLUE entries fails for
    // a different reason: a row beyond the image, an image too narrow, and a palette that is not
    // the default.
    write("palette_p.txt", "p\n[OBJECT:PALETTE]\n"
                           "[PALETTE:DEFAULT][FILE:wide.bmp][PALETTE_DEFAULT:0]"
                           "[PALETTE_COLOR:RED:2][PALETTE_COLOR:GHOST:1][PALETTE_COLOR:BLUE:3]\n"
                           "[PALETTE:DEFAULT][FILE:narrow.bmp][PALETTE_COLOR:BLUE:1]\n"
                           "[PALETTE:OTHER][FILE:wide.bmp][PALETTE_COLOR:BLUE:0]\n");
    load_graphics_folder(content);
    std::vector<descriptor_color_rawst *> &colors = world.raws.descriptors.colors;
    // The global list is swapped for two local colours, so it must be restored before they go out
    // of scope.
    const std::vector<descriptor_color_rawst *> saved = colors;
    descriptor_color_rawst red, blue;
    red.token = "RED";
    blue.token = "BLUE";
    colors = {&red, &blue};
    uint8_t saved_keys[18][3];
    std::memcpy(saved_keys, gps.default_recolor_palette, sizeof saved_keys);
    load_palettes();
    // Row 2 of wide.bmp: pixel x is (10x, 20, 200 + x).
    EXPECT_EQ(red.recolor_shades[0][1], 20);
    EXPECT_EQ(red.recolor_shades[17][0], 170);
    EXPECT_EQ(red.recolor_shades[17][2], 217);
    // Row 3 is outside the image; the narrow default and the other palette
    // give nothing.
    EXPECT_EQ(blue.recolor_shades[0][1], 128);
    // 128 is the value a colour's shades hold when no palette has filled them.
    EXPECT_EQ(blue.recolor_shades[17][0], 128);
    // A pixel in the fifth key colour (row 0: (40, 0, 204)) takes red's fifth shade.
    const uint8_t key[4] = {40, 0, 204, 200};
    uint8_t out[4] = {};
    // The pixel is matched against the ramp that load_palettes() filled, so the saved ramp may be
    // restored only after this call. Key 4 becomes shade 4 of red, row 2 at x = 4: (40, 20, 204).
    // The alpha of 200 passes through.
    recolour_pixel(out, key, &red);
    EXPECT_EQ((std::vector<uint8_t>(out, out + 4)), (std::vector<uint8_t>{40, 20, 204, 200}));
    colors = saved;
    std::memcpy(gps.default_recolor_palette, saved_keys, sizeof saved_keys);
}

TEST_F(GraphicsDefinitions, MissingPaletteImageEndsTheProgram)
{
    write("palette_p.txt", "p\n[OBJECT:PALETTE]\n[PALETTE:P][FILE:gone.bmp]\n");
    load_graphics_folder(content);
    // The message gives the path relative to the roots, as the palette stores it.
    const std::string expected = "Not found: " + (content / "graphics" / "gone.bmp").string();
    // The death test runs the call in a child process, so its exit does not end the test program;
    // the text is looked for in what the child writes to stderr.
    EXPECT_EXIT(load_palettes(), testing::ExitedWithCode(1), testing::HasSubstr(expected));
}

TEST_F(GraphicsDefinitions, LayerSetPalettesLoadOnceAndAMissingOneIsLogged)
{
    auto *creature = new creature_rawst();
    creature->token = "TOAD";
    // The creature must be in the world before the load, because CREATURE_GRAPHICS looks its token
    // up while the file is read.
    world.raws.creatures.creatures.push_back(creature);
    // Palettes of a layer set are not bound to the 18 colours of the ramp; 4 pixels are enough
    // here.
    write_image("skin.bmp", 4, 2);
    write("graphics_c.txt", "c\n[OBJECT:GRAPHICS]\n[CREATURE_GRAPHICS:TOAD][LAYER_SET:DEFAULT]"
                            "[LS_PALETTE:SKIN][LS_PALETTE_FILE:skin.bmp][LS_PALETTE_DEFAULT:0]"
                            "[LS_PALETTE:GONE][LS_PALETTE_FILE:gone.bmp]\n");
    load_graphics_folder(content);
    ASSERT_NE(creature->graphics, nullptr);
    const layer_setst &set = *creature->graphics->layer_sets.at(0);
    errorlog_tail log;
    load_palettes();
    // The second call must add nothing: rows appended again would make four of the image's two.
    load_palettes();
    EXPECT_EQ(set.palettes[0]->row_width, 4);
    EXPECT_EQ(set.palettes[0]->color_row_data.size(), 2u);
    // A missing image in a layer set leaves the palette empty and lets the load go on, whereas a
    // missing image of a standalone palette ends the program.
    EXPECT_TRUE(set.palettes[1]->color_row_data.empty());
    const std::string line = "Palette not found: " + (content / "graphics" / "gone.bmp").string();
    const std::string text = log.text();
    EXPECT_NE(text.find(line), std::string::npos);
    // The list holds a plain pointer, so the entry goes before the creature is deleted.
    world.raws.creatures.creatures.pop_back();
    delete creature;
}

TEST_F(GraphicsDefinitions, LayersTakeOneTileOrABlockOfAtMostThreeByTwo)
{
    auto *creature = new creature_rawst();
    creature->token = "TOAD";
    world.raws.creatures.creatures.push_back(creature);
    declare_page();
    // The last two numbers of LARGE_IMAGE are the far corner, not a size: 0:0:3:1 spans 4 x 2
    // tiles, of which the 3 x 2 block keeps the left three columns. Read as a size of 3 x 1 it
    // would leave the lower row empty.
    write("graphics_c.txt", "c\n[OBJECT:GRAPHICS]\n[CREATURE_GRAPHICS:TOAD][LAYER_SET:DEFAULT]"
                            "[LAYER:ONE:MAIN:3:1][LAYER:BIG:MAIN:LARGE_IMAGE:0:0:3:1][LAYER:SHORT:MAIN:LARGE_IMAGE:0:0]\n");
    load_graphics_folder(content);
    const layer_setst &set = *creature->graphics->layer_sets.at(0);
    ASSERT_EQ(set.layers.size(), 3u);
    auto tile = [&](int x, int y) { return resolve_tile(graphics_store, "MAIN", x, y).texture(); };
    EXPECT_EQ(set.layers[0]->tile[0][0], tile(3, 1));
    EXPECT_EQ(set.layers[0]->tile[1][0], 0);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(set.layers[1]->tile[x][y], tile(x, y)) << x << "," << y;
    // Rules out that the loop above merely compared empty tiles with each other.
    EXPECT_NE(tile(0, 0), tile(1, 0));
    // With the far corner missing the layer is still added, but without a tile.
    EXPECT_EQ(set.layers[2]->tile[0][0], 0);
    world.raws.creatures.creatures.pop_back();
    delete creature;
}

TEST_F(GraphicsDefinitions, RectanglesFillWholeElements)
{
    declare_page();
    load_graphics_folder(content);
    // Still empty at this point: the page is loaded by the first rectangle that resolves a tile,
    // and the reference then sees the filled list.
    const std::vector<int32_t> &tiles = graphics_store.tile_pages[0]->tile_textures;
    struct caset {
        const char *line;
        const char *logged;
    };
    // The size must suit the element before anything is stored. When a group has a second name, an
    // unknown one is reported under the group's name, not its own. Tiles outside the page are
    // skipped silently and the rest of the rectangle is kept.
    const caset cases[] = {
        {"[TILE_GRAPHICS_RECTANGLE:MAIN:0:0:4:2:BUTTON_FREE_PAINT_ACTIVE]",
         "Unrecognized tile rectangle: BUTTON_FREE_PAINT_ACTIVE\n"},  // an icon is 4 x 3 only
        {"[TILE_GRAPHICS_RECTANGLE:MAIN:0:0:4:3:INTERFACE_ADV_ENV:NO_SUCH]",
         "Unrecognized tile rectangle: INTERFACE_ADV_ENV\n"},
        {"[TILE_GRAPHICS_RECTANGLE:MAIN:0:0:2:2:NO_SUCH]", "Unrecognized tile rectangle: NO_SUCH\n"},
        {"[TILE_GRAPHICS_RECTANGLE:MAIN:0:0:3:3:BUTTON_FREE_PAINT_ACTIVE]",
         "Unrecognized tile rectangle: BUTTON_FREE_PAINT_ACTIVE\n"},
        {"[TILE_GRAPHICS_RECTANGLE:MAIN:0:0:2:2]", ""},
        // The rectangle's lower row lies below the page: the upper rows are kept.
        {"[TILE_GRAPHICS_RECTANGLE:MAIN:0:0:4:3:BUTTON_FREE_PAINT_ACTIVE]", ""},
        {"[TILE_GRAPHICS_RECTANGLE:MAIN:2:0:2:2:ZOOM_IN_ON]", ""},
        {"[TILE_GRAPHICS_RECTANGLE:MAIN:0:0:4:3:INTERFACE_ADV_ENV:MOON_FULL]", ""},
        // Wider than a 3 x 3 group element: the fourth column is dropped.
        {"[TILE_GRAPHICS_RECTANGLE:MAIN:0:0:4:2:BUILDING_INFO_DOOR_FORBIDDEN_ACTIVE]", ""},
    };
    for (const caset &c : cases) {
        errorlog_tail log;
        read_graphics_file(graphics_store, {"name", c.line}, content / "graphics");
        EXPECT_EQ(log.text(), c.logged) << c.line;
    }
    // An icon takes 4 columns x 3 rows = 12 slots, stored column by column, so a cell is at column
    // * 3 + row. This button is the element numbered 12.
    const int32_t icon = TS_INTERFACE_ICON + 12 * 12;
    EXPECT_EQ(slot(icon + 0), tiles[0]);      // column 0, row 0
    EXPECT_EQ(slot(icon + 1), tiles[4]);      // column 0, row 1
    EXPECT_EQ(slot(icon + 2), 0);             // row 2: outside the page
    // Column 3 of row 1 is slot offset 10 and page tile 1 * 4 + 3 = 7.
    EXPECT_EQ(slot(icon + 3 * 3 + 1), tiles[7]);
    // In a 2 x 2 element, offset 3 is column 1 of row 1. The rectangle starts at page column 2, so
    // this is page column 3 of row 1, again tile 7.
    EXPECT_EQ(slot(TS_ZOOM_IN_ON + 3), tiles[7]);
    // MOON_FULL is element 65 of its group; offset 4 is column 1 of row 1, page tile 5.
    EXPECT_EQ(slot(TS_ADVENTURE_ENVIRONMENT_ICON + 65 * 12 + 4), tiles[5]);
    EXPECT_EQ(slot(TS_BUILDING_INFO_BUTTON + 2 * 3 + 1), tiles[6]);
    // A fourth column, had it been stored, would have begun at 3 * 3 = 9, the first slot of the
    // following element.
    EXPECT_EQ(slot(TS_BUILDING_INFO_BUTTON + 9), 0);  // the next element is untouched
}

// Layer tokens of the procedural layer table fill their 3 x 2 block: a single
// tile the middle of the lower row, a narrow rectangle the middle column, a
// short one the lower row; a larger one is refused.
TEST_F(GraphicsDefinitions, ProceduralLayerTilesLandInTheirBlock)
{
    declare_page();
    load_graphics_folder(content);
    const std::vector<int32_t> &tiles = graphics_store.tile_pages[0]->tile_textures;
    const int32_t layer = procedural_layer_from_token("BEAST_SCORPION_CRUSTACEAN_TAIL", false);
    // Pins the layer's number, since the slots of every layer are computed from it.
    ASSERT_EQ(layer, 924);
    auto cell = [&](int32_t column, int32_t row) { return slot(procedural_layer_slot(layer, column, row)); };
    errorlog_tail log;
    read_graphics_file(graphics_store, {"n", "[TILE_GRAPHICS:MAIN:1:0:BEAST_SCORPION_CRUSTACEAN_TAIL]"}, content);
    EXPECT_EQ(cell(1, 1), tiles[1]);
    // Texture indices of tiles are above 0, so a zero sum means that all five other cells are
    // empty.
    EXPECT_EQ(cell(0, 0) + cell(1, 0) + cell(2, 0) + cell(0, 1) + cell(2, 1), 0);
    // The cells bordering the block, the last of the layer before and the first of the layer
    // after, would catch a wrong offset.
    EXPECT_EQ(slot(procedural_layer_slot(layer - 1, 2, 1)) + slot(procedural_layer_slot(layer + 1, 0, 0)), 0);

    read_graphics_file(graphics_store, {"n", "[TILE_GRAPHICS_RECTANGLE:MAIN:2:0:1:2:BEAST_SCORPION_CRUSTACEAN_TAIL]"},
                       content);
    // One column from (2, 0), two rows high: page tiles 2 and 2 + 4 = 6. The second replaces the
    // single tile stored before.
    EXPECT_EQ(cell(1, 0), tiles[2]);
    EXPECT_EQ(cell(1, 1), tiles[6]);
    read_graphics_file(graphics_store, {"n", "[TILE_GRAPHICS_RECTANGLE:MAIN:0:1:3:1:BEAST_SCORPION_CRUSTACEAN_TAIL]"},
                       content);
    EXPECT_EQ((std::vector<int32_t>{cell(0, 1), cell(1, 1), cell(2, 1)}),
              (std::vector<int32_t>{tiles[4], tiles[5], tiles[6]}));
    EXPECT_EQ(cell(0, 0), 0);
    EXPECT_EQ(log.text(), "");

    // Four columns are refused by name here, not cut to three as the building buttons are.
    read_graphics_file(graphics_store, {"n", "[TILE_GRAPHICS_RECTANGLE:MAIN:0:0:4:2:BEAST_SCORPION_CRUSTACEAN_TAIL]"},
                       content);
    EXPECT_EQ(log.text(), "Unrecognized tile rectangle: BEAST_SCORPION_CRUSTACEAN_TAIL\n");
    gps.reset_texture_indices();
    EXPECT_EQ(cell(1, 1), 0);
}

// Custom workshop pictures go into the first workshop definition of the
// token; an unknown token or a number out of range is refused by name.
TEST_F(GraphicsDefinitions, CustomWorkshopTilesGoToTheirDefinition)
{
    declare_page();
    load_graphics_folder(content);
    const std::vector<int32_t> &tiles = graphics_store.tile_pages[0]->tile_textures;
    const int32_t saved_next = world.raws.building_defs.next_building_def_id;
    auto *first = new building_def_workshopst();
    auto *second = new building_def_workshopst();
    // Both definitions carry the same token, so the test can tell that the lookup stops at the
    // first.
    for (building_def_workshopst *def : {first, second}) {
        def->token = "SOAP_MAKER";
        def->add_to_kind_list();
    }
    struct caset {
        const char *line;
        const char *logged;
    };
    // The fields after the token are stage, column and row. Stage 3, column 30 and row 31 are
    // accepted, while stage 4, column 31 and -1 are refused. A field that is no number counts as
    // 0, and the token is compared with its case.
    const caset cases[] = {
        {"[TILE_GRAPHICS:MAIN:3:0:WORKSHOP_CUSTOM:SOAP_MAKER:3:30:31]", ""},
        {"[TILE_GRAPHICS:MAIN:2:1:WORKSHOP_CUSTOM_OVERLAY:SOAP_MAKER:0:1:2]", ""},
        {"[TILE_GRAPHICS:MAIN:0:0:WORKSHOP_CUSTOM:SOAP_MAKER:x:0:0]", ""},  // reads as 0
        {"[TILE_GRAPHICS:MAIN:1:0:WORKSHOP_CUSTOM:soap_maker:0:0:0]", "Unrecognized tile: WORKSHOP_CUSTOM\n"},
        {"[TILE_GRAPHICS:MAIN:1:0:WORKSHOP_CUSTOM:SOAP_MAKER:4:0:0]", "Unrecognized tile: WORKSHOP_CUSTOM\n"},
        {"[TILE_GRAPHICS:MAIN:1:0:WORKSHOP_CUSTOM_OVERLAY:SOAP_MAKER:0:31:0]",
         "Unrecognized tile: WORKSHOP_CUSTOM_OVERLAY\n"},
        {"[TILE_GRAPHICS:MAIN:1:0:WORKSHOP_CUSTOM:SOAP_MAKER:-1:0:0]", "Unrecognized tile: WORKSHOP_CUSTOM\n"},
        {"[TILE_GRAPHICS:MAIN:1:0:WORKSHOP_CUSTOM:SOAP_MAKER:0:0]", ""},  // a field short: dropped
        {"[TILE_GRAPHICS:MAIN:1:0:WORKSHOP_CUSTOM::0:0:0]", ""},
    };
    for (const caset &c : cases) {
        errorlog_tail log;
        read_graphics_file(graphics_store, {"name", c.line}, content / "graphics");
        EXPECT_EQ(log.text(), c.logged) << c.line;
    }
    EXPECT_EQ(first->graphics_tiles[3][30][31], tiles[3]);
    // The overlay has its own array; column 2 of row 1 is tile 1 * 4 + 2 = 6.
    EXPECT_EQ(first->graphics_overlays[0][1][2], tiles[6]);
    EXPECT_EQ(first->graphics_tiles[0][0][0], tiles[0]);
    // The neighbouring cell stays empty.
    EXPECT_EQ(first->graphics_tiles[0][0][1], 0);
    for (int32_t stage = 0; stage < BUILDING_DEF_STAGES; ++stage)
        for (int32_t column = 0; column < BUILDING_DEF_MAX_DIM; ++column)
            for (int32_t row = 0; row < 32; ++row) {
                EXPECT_EQ(second->graphics_tiles[stage][column][row], 0);
                EXPECT_EQ(second->graphics_overlays[stage][column][row], 0);
            }
    delete second;
    delete first;
    world.raws.building_defs.next_building_def_id = saved_next;
}

TEST_F(GraphicsDefinitions, AWholeLoadMakesDerivedTexturesAndHonoursClassicGlyphs)
{
    declare_page();
    write("graphics_a.txt", "a\n[OBJECT:GRAPHICS]\n[TILE_GRAPHICS:MAIN:0:0:MULTILEVEL_AIR]"
                            "[TILE_GRAPHICS:MAIN:1:0:SLIDER:0:0]\n");
    gps.interface_tile_set.slot[0] = 0;
    init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    // Unlike load_graphics_folder(), this runs the whole load for a list of folders, including the
    // textures made from the tiles just read.
    load_graphics_definitions({content});
    ASSERT_NE(slot(TS_MULTILEVEL_AIR), 0);
    // No file names a fade slot, so what is here was derived from the MULTILEVEL_AIR tile.
    EXPECT_NE(slot(TS_MULTILEVEL_AIR_FADE + 6), 0);
    const int32_t slider = slot(TS_SLIDER);
    EXPECT_NE(slider, 0);

    // With the classic glyphs the live interface slots end up in the twin set.
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    load_graphics_definitions({content});
    EXPECT_EQ(slot(TS_SLIDER), 0);
    // The twin set packs the interface ranges one behind another, so a slot is found at the counts
    // of all earlier ranges plus its offset in its own. With ranges of 10 and 5 slots, the third
    // slot of the second would be at 10 + 2 = 12.
    int32_t at = 0;
    for (const texture_slot_rangest &r : interface_tile_ranges()) {
        if (TS_SLIDER >= r.first && TS_SLIDER < r.first + r.count) {
            EXPECT_NE(gps.interface_tile_set.slot[at + TS_SLIDER - r.first], 0);
            gps.interface_tile_set.slot[at + TS_SLIDER - r.first] = 0;
        }
        at += r.count;
    }
}

TEST_F(GraphicsDefinitions, InteractionListIconsFillTheirBlocks)
{
    declare_page();
    auto *curse = new interactionst;
    curse->token = "CURSE";
    // Registered before the load, because INTERACTION_GRAPHICS looks the token up while reading.
    world.raws.interactions.definitions.push_back(curse);
    // 5 x 4 cells from (1, 0): the block keeps 4 x 3 of them, and only the
    // tiles whose place lies inside the 4 x 2 page are stored.
    write("graphics_i.txt", "i\n[OBJECT:GRAPHICS]\n[INTERACTION_GRAPHICS:CURSE][LIST_ICON:MAIN:1:0:5:4]"
                            "[CDI_LIST_ICON:RAISE:MAIN:0:0:1:1]\n"
                            "[INTERACTION_GRAPHICS:NONE][LIST_ICON:MAIN:0:0:1:1]\n");
    errorlog_tail log;
    load_graphics_folder(content);
    const tile_pagest &page = *graphics_store.tile_pages[0];
    const auto &cells = curse->icon_graphics.texpos;
    // The icon starts at page column 1, so cell c shows tile 1 + c. For c = 3 that is column 4,
    // past the page's four columns, but the number 4 is still a valid tile, the first of row 1.
    for (int32_t c = 0; c < 4; ++c)
        EXPECT_EQ(cells[c][0], page.tile_textures[size_t(1 + c)]) << c;
    // In row 1 the numbers are 4 + 1 + c, that is 5, 6 and 7. The fourth cell would need tile 8,
    // which the page does not have, and stays 0, as does all of row 2.
    for (int32_t c = 0; c < 3; ++c)
        EXPECT_EQ(cells[c][1], page.tile_textures[size_t(5 + c)]) << c;
    EXPECT_EQ(cells[3][1], 0);
    for (int32_t c = 0; c < 4; ++c)
        EXPECT_EQ(cells[c][2], 0);
    // CURSE has no effect called RAISE, and NONE is no interaction. After the failed lookup no
    // interaction is open, so the LIST_ICON that follows is reported as an unrecognized token.
    EXPECT_THAT(log.text(), testing::EndsWith("\"\nCDI_LIST_ICON cdi interaction syndrome effect not found RAISE\n"
                                              "Failed to find INTERACTION_GRAPHICS interaction NONE\n"
                                              "Unrecognized Graphics Token: LIST_ICON\n"));
    world.raws.interactions.definitions.pop_back();
    delete curse;
}
