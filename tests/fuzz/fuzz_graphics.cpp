// Graphics definition files (tile pages, palettes, named tiles) from any text,
// with the tile pages they reference cut from images that exist: an 8 x 4 BMP,
// a 32 x 32 PNG and a 64 x 2 PNG in the content folder's graphics folder.
// A page naming any other file finds it missing, which here is only noted.
//
// Properties: a page that is cut has columns x rows tiles, each of at least
// one pixel, and as many grey copies; every texture the named tiles hold is
// one in the table; the same text read again gives the same pages and tiles.
#include <SDL.h>
#include <SDL_image.h>

#include <sstream>

#include "core/enabler.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "fuzz_support.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/textures.h"

namespace {

const std::filesystem::path CONTENT = "content";

textures &table()
{
    static textures t;
    return t;
}

void make_image(const std::string &name, int w, int h)
{
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    fuzz_require(s != nullptr, "a test image is made");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *p = static_cast<uint8_t *>(s->pixels) + y * s->pitch + 4 * x;
            p[0] = uint8_t(x * 9);
            p[1] = uint8_t(y * 9);
            p[2] = uint8_t((x + y) % 2 ? 255 : 0);
            p[3] = 255;
        }
    const std::string path = fuzz_file((CONTENT / "graphics" / name).string());
    const int saved = name.ends_with(".bmp") ? SDL_SaveBMP(s, path.c_str()) : IMG_SavePNG(s, path.c_str());
    fuzz_require(saved == 0, "a test image is saved");
    SDL_FreeSurface(s);
}

void set_up_once()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    std::filesystem::create_directories(fuzz_folder() / CONTENT / "graphics");
    make_image("page.bmp", 8, 4);
    make_image("tiles.png", 32, 32);
    make_image("strip.png", 64, 2);
    set_path_roots(fuzz_folder(), fuzz_folder());
    enabler.textures = &table();
    set_missing_image_handler([](const std::string &) {});
}

// The table as the game starts a load: empty but for the "no texture" slot.
void reset_table()
{
    textures &t = table();
    for (SDL_Surface *s : t.surfaces)
        if (s)
            SDL_FreeSurface(s);
    t.surfaces.clear();
    t.free_indices.clear();
    t.add_blank_surface(1, 1);
    gps.reset_texture_indices();
}

bool is_table_texture(int32_t index)
{
    return index == 0 || table().get_surface(index) != nullptr;
}

std::string read_once(const std::vector<std::string> &lines)
{
    reset_table();
    graphics_storest store;
    read_graphics_file(store, lines, CONTENT / "graphics");
    enabler.main_queue.clear();

    std::ostringstream out;
    for (const auto &page : store.tile_pages) {
        out << page->token << ':' << page->image_file << ':' << page->columns << 'x' << page->rows << ':'
            << page->loaded << ':' << page->tile_textures.size() << ' ';
        if (page->tile_textures.empty())
            continue;
        fuzz_require(page->tile_textures.size() == size_t(page->columns) * size_t(page->rows),
                     "a cut page has columns x rows tiles");
        fuzz_require(page->grey_tile_textures.size() == page->tile_textures.size(), "every tile has a grey copy");
        for (size_t k = 0; k < page->tile_textures.size(); ++k) {
            SDL_Surface *tile = table().get_surface(page->tile_textures[k]);
            SDL_Surface *grey = table().get_surface(page->grey_tile_textures[k]);
            fuzz_require(tile && grey, "every tile and its copy are in the table");
            fuzz_require(tile->w >= 1 && tile->h >= 1, "every tile has a pixel at least");
        }
    }
    const texture_index_tablest &indices = gps.texture_indices;
    for (int32_t index : indices.slot)
        fuzz_require(is_table_texture(index), "a named tile holds a texture of the table");
    out << '|' << std::string(reinterpret_cast<const char *>(indices.slot), sizeof indices.slot) << '|';
    for (const std::vector<int32_t> &list : indices.list)
        for (int32_t index : list) {
            fuzz_require(is_table_texture(index), "a tile list holds textures of the table");
            out << index << ',';
        }
    return out.str();
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    set_up_once();
    // Files reach the reader through the line reader, as the folder walk reads them.
    const std::string path = fuzz_file("graphics_input.txt");
    fuzz_write_file(path, data, size);
    std::vector<std::string> lines;
    read_text_file_lines(lines, path);
    const std::string first = read_once(lines);
    fuzz_require(read_once(lines) == first, "the same text gives the same pages and tiles");
}
