#pragma once
// The graphics definitions' own records: the tile pages and palettes that the
// graphics files declare (global `graphics_store`), the lookup of a tile by page
// token, column and row with the lazy loading of its page into the texture table,
// and the clearing of everything graphics before the definitions load again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// One image of equally sized tiles, cut into the texture table the first time a
// tile of it is referenced.
struct tile_pagest {
    std::string token;
    std::filesystem::path base_folder;  // the declaring content folder's graphics folder
    std::filesystem::path image_file;   // relative to base_folder unless absolute
    int16_t tile_width = 0, tile_height = 0;  // only turn PAGE_DIM_PIXELS into counts
    int16_t columns = 0, rows = 0;
    // Once loaded: one texture index per tile, row after row (tile (c, r) is
    // element r * columns + c), and the grey copy of each in the same order.
    std::vector<int32_t> tile_textures;
    std::vector<int32_t> grey_tile_textures;
    bool loaded = false;

    // Loads the image into the texture table (once; `loaded` is never cleared).
    void load_tiles();
};

// An image whose pixel rows are colour ramps. The rows are read once after all
// graphics files are read (load_palettes); the palette "DEFAULT" only feeds the
// screen object's default ramp and keeps no rows of its own.
struct palettest {
    std::string token;
    std::filesystem::path base_folder;
    std::filesystem::path image_file;
    int32_t default_row = -1;
    std::vector<std::string> color_names;   // PALETTE_COLOR names, in file order
    std::vector<int32_t> color_rows;        // ... and their rows
    std::vector<std::vector<uint8_t>> color_row_data;  // per image row: red, green, blue per pixel
    int32_t row_width = 0;                  // image width in pixels once loaded
};

struct graphics_storest {
    std::vector<std::unique_ptr<tile_pagest>> tile_pages;  // in declaration order
    std::vector<std::unique_ptr<palettest>> palettes;
};

extern graphics_storest graphics_store;

// Destroys every tile page and palette, sets every named tile slot of the screen
// object back to 0 and asks the main thread (through the screen object's two
// request flags) to release the images loaded after start-up and to reset the
// renderer's texture cache. Runs before every load of the definitions.
void clear_graphics_definitions(graphics_storest &store);

// The first page declared with exactly this token, or null.
tile_pagest *find_tile_page(graphics_storest &store, const std::string &token);

// A tile reference resolved: the page (loaded on first use) and the tile's index
// in its lists. `page` is null when the reference names nothing storable.
struct resolved_tilest {
    tile_pagest *page = nullptr;
    int32_t tile = -1;
    int32_t texture() const { return page ? page->tile_textures[size_t(tile)] : 0; }
    int32_t grey_texture() const { return page ? page->grey_tile_textures[size_t(tile)] : 0; }
};

// Column and row are not checked one by one: only the combined index
// row * columns + column must fall inside the page. An unknown page token writes
// "Tile page token not recognized: " and the token to the error log.
resolved_tilest resolve_tile(graphics_storest &store, const std::string &page_token,
                             int32_t column, int32_t row);
