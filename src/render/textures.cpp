// The texture table and the image loaders that fill it.
#include "render/textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <iostream>

#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/paths.h"
#include "platform/message_box.h"
#include "render/image_file.h"
#include "render/renderer.h"
#include "render/screen.h"

namespace {

constexpr Uint32 RGBA_R_MASK = 0x000000ff;
constexpr Uint32 RGBA_G_MASK = 0x0000ff00;
constexpr Uint32 RGBA_B_MASK = 0x00ff0000;
constexpr Uint32 RGBA_A_MASK = 0xff000000;

std::function<void(const std::string &)> missing_image_handler;

// The sheet, keyed, when every one of its cols x rows tiles gets at least one
// pixel; a sheet cut finer than its pixels would yield millions of empty tiles.
SDL_Surface *load_sheet_to_cut(const std::string &path, int32_t cols, int32_t rows, bool key_magenta)
{
    if (cols <= 0 || rows <= 0)
        return nullptr;
    SDL_Surface *sheet = key_magenta_to_alpha(load_image_resolved(path), key_magenta);
    if (sheet && (cols > sheet->w || rows > sheet->h)) {
        errorlog_write_string("Image " + path + " of " + std::to_string(sheet->w) + " x " +
                              std::to_string(sheet->h) + " pixels cannot be cut into " +
                              std::to_string(cols) + " x " + std::to_string(rows) + " tiles");
        SDL_FreeSurface(sheet);
        return nullptr;
    }
    return sheet;
}

// Cuts a sheet into tiles, row by row, into indices[j * cols + i]; frees the sheet.
void cut_sheet(textures &table, SDL_Surface *sheet, int32_t *indices, int32_t cols, int32_t rows,
               int32_t *tile_w, int32_t *tile_h)
{
    SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
    int32_t tw = sheet->w / cols;
    int32_t th = sheet->h / rows;
    *tile_w = tw;
    *tile_h = th;
    for (int32_t j = 0; j < rows; ++j) {
        for (int32_t i = 0; i < cols; ++i) {
            SDL_Surface *tile = SDL_CreateRGBSurface(0, tw, th, 32, sheet->format->Rmask,
                                                     sheet->format->Gmask, sheet->format->Bmask,
                                                     sheet->format->Amask);
            if (tile) {
                SDL_SetSurfaceAlphaMod(tile, 255);
                SDL_Rect src{i * tw, j * th, tw, th};
                SDL_BlitSurface(sheet, &src, tile, nullptr);
            }
            indices[j * cols + i] = table.add_surface(tile);
        }
    }
    SDL_FreeSurface(sheet);
    wake_main_thread();
}

} // namespace

std::function<void(const std::string &)> set_missing_image_handler(std::function<void(const std::string &)> handler)
{
    std::swap(missing_image_handler, handler);
    return handler;
}

std::string unreadable_image_text(const std::string &path)
{
    // A file that is there but will not decode is damaged, not missing: the
    // player should replace it rather than look for it.
    const resolved_pathst found = path_resolve_existing(relative_pathst(path));
    std::error_code ec;
    if (found.found && std::filesystem::is_regular_file(found.full_path, ec))
        return "Damaged: " + path + " is there but cannot be read as a picture";
    return "Not found: " + path;
}

void wake_main_thread()
{
    enabler_messagest wake;
    wake.code = ENABLER_MESSAGE_WAKE;
    enabler.main_queue.post(wake);
}

textures::~textures()
{
    for (SDL_Surface *s : surfaces)
        if (s)
            SDL_FreeSurface(s);
    surfaces.clear();
}

SDL_Surface *textures::get_surface(int32_t index) const
{
    std::lock_guard<std::mutex> lock(table_mutex);
    if (index < 0 || index >= static_cast<int32_t>(surfaces.size()))
        return nullptr;
    return surfaces[index];
}

int32_t textures::add_surface(SDL_Surface *surface)
{
    std::lock_guard<std::mutex> lock(table_mutex);
    if (free_indices.empty()) {
        surfaces.push_back(surface);
        return static_cast<int32_t>(surfaces.size()) - 1;
    }
    int32_t index = free_indices.back();
    free_indices.pop_back();
    surfaces[index] = surface;
    return index;
}

int32_t textures::add_blank_surface(int32_t width, int32_t height)
{
    SDL_Surface *s = SDL_CreateRGBSurface(0, width, height, 32, RGBA_R_MASK, RGBA_G_MASK,
                                          RGBA_B_MASK, RGBA_A_MASK);
    if (s)
        SDL_SetSurfaceAlphaMod(s, 255);
    return add_surface(s);
}

void textures::record_startup_count()
{
    std::lock_guard<std::mutex> lock(table_mutex);
    startup_count = static_cast<int32_t>(surfaces.size());
}

int32_t textures::size() const
{
    std::lock_guard<std::mutex> lock(table_mutex);
    return static_cast<int32_t>(surfaces.size());
}

void textures::release_runtime_surfaces()
{
    std::lock_guard<std::mutex> lock(table_mutex);
    // Every position above the start-up set is offered again, also those
    // already empty: they are not on the list any more once it is cleared, and
    // leaving them off would make the table grow at every reload.
    free_indices.clear();
    for (int32_t i = startup_count; i < static_cast<int32_t>(surfaces.size()); ++i) {
        if (surfaces[i])
            SDL_FreeSurface(surfaces[i]);
        surfaces[i] = nullptr;
        free_indices.push_back(i);
    }
}

SDL_Surface *key_magenta_to_alpha(SDL_Surface *surface, bool key_magenta)
{
    if (!surface)
        return nullptr;
    if (key_magenta)
        SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, 255, 0, 255));
    SDL_Surface *converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted)
        return nullptr;
    // The key has become alpha; leaving it set would make later blits skip
    // pixels a second time.
    SDL_SetColorKey(converted, SDL_FALSE, 0);
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y) {
        Uint8 *row = static_cast<Uint8 *>(converted->pixels) + y * converted->pitch;
        for (int x = 0; x < converted->w; ++x) {
            Uint8 *p = row + 4 * x;
            if (p[3] == 0)
                p[0] = p[1] = p[2] = 0;
        }
    }
    SDL_UnlockSurface(converted);
    return converted;
}

void report_missing_image(const std::string &path)
{
    if (missing_image_handler) {
        missing_image_handler(path);
        return;
    }
    const std::string text = unreadable_image_text(path);
    if (!enabler.renderer || !enabler.renderer->get_sdl_renderer()) {
        // No window exists yet: a warning modal would wait for a frame that can
        // never be drawn, so report directly and stop.
        show_message_box("Delvenhall", text, message_box_icon::error);
        std::fflush(nullptr);
        std::_Exit(1);
    }
    show_fatal_warning_modal(text);
}

SDL_Surface *load_image_resolved(const std::string &path)
{
    image_read_result result;
    SDL_Surface *s = read_image_file(path_resolve(relative_pathst(path)), path, &result);
    // An image refused for its size has its own error line and is not missing.
    if (!s && result != image_read_result::too_large)
        report_missing_image(path);
    return s;
}

bool textures::load(const std::string &path, bool unused_flag, cached_texturest &out)
{
    (void)unused_flag;
    SDL_Surface *s = key_magenta_to_alpha(load_image_resolved(path), true);
    if (!s)
        return false;
    out.release();
    if (out.surface)
        SDL_FreeSurface(out.surface);
    out.surface = nullptr;
    out.width = s->w;
    out.height = s->h;
    SDL_Renderer *r = enabler.renderer ? enabler.renderer->get_sdl_renderer() : nullptr;
    if (r) {
        out.texture = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
    } else {
        out.surface = s;
    }
    return true;
}

bool textures::load_multi_pdim(const std::string &path, int32_t *indices, int32_t cols,
                               int32_t rows, bool key_magenta, int32_t *tile_w, int32_t *tile_h)
{
    SDL_Surface *sheet = load_sheet_to_cut(path, cols, rows, key_magenta);
    if (!sheet)
        return false;
    cut_sheet(*this, sheet, indices, cols, rows, tile_w, tile_h);
    return true;
}

bool textures::load_multi_pdim(const std::string &path, std::vector<int32_t> &indices,
                               int32_t cols, int32_t rows, bool key_magenta, int32_t *tile_w,
                               int32_t *tile_h)
{
    (void)key_magenta;
    // The list is sized only for a sheet that can be cut so: the counts come
    // from definition files and may be anything.
    SDL_Surface *sheet = load_sheet_to_cut(path, cols, rows, true);
    if (!sheet)
        return false;
    indices.resize(static_cast<size_t>(cols) * rows);
    cut_sheet(*this, sheet, indices.data(), cols, rows, tile_w, tile_h);
    return true;
}

void grayscale_texture(int32_t index)
{
    SDL_Surface *s = enabler.textures->get_surface(index);
    if (!s)
        return;
    SDL_LockSurface(s);
    if (s->format->BytesPerPixel == 4) {
        for (int y = 0; y < s->h; ++y) {
            Uint8 *row = static_cast<Uint8 *>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                Uint8 *p = row + 4 * x;
                float grey = static_cast<float>(p[1]) * 0.59f + static_cast<float>(p[0]) * 0.3f +
                             static_cast<float>(p[2]) * 0.11f;
                int g = static_cast<int>(grey);
                if (g < 0)
                    g = 0;
                if (g > 255)
                    g = 255;
                p[0] = p[1] = p[2] = static_cast<Uint8>(g);
            }
        }
    } else {
        std::cerr << "grayscale_texture ran into mysteriously uncanonicalized texture" << std::endl;
    }
    SDL_UnlockSurface(s);
    wake_main_thread();
}
