#pragma once
// The texture table: every picture drawn in graphics mode (font glyphs, tile-sheet
// tiles, composed sprites, art) lives here as a 32-bit SDL surface and is named by
// its index everywhere else; index 0 means "no texture". Also the image loaders that
// fill it (magenta keyed to transparency, sheets cut into tiles) and the loader of
// whole images such as the title art into a `cached_texturest` (render/screen.h).
//
// The render area owns the one table and points the engine object at it when it
// registers at start-up (`enabler.textures`, render/callbacks.h).

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct cached_texturest;

class textures {
public:
    textures() = default;
    ~textures();
    textures(const textures &) = delete;
    textures &operator=(const textures &) = delete;

    // Surface at an index; null beyond the table or for a freed position.
    SDL_Surface *get_surface(int32_t index) const;
    // New zeroed RGBA surface (bytes R, G, B, A in memory) stored in the table.
    int32_t add_blank_surface(int32_t width, int32_t height);
    // Takes ownership of the surface (which may be null: the slot is still taken).
    int32_t add_surface(SDL_Surface *surface);

    // Whole image as one picture, magenta keyed, into `out` (its old payload freed):
    // a texture when a renderer exists, otherwise the surface. Not stored in the
    // table. The flag has no effect. Answers false, leaving `out` alone, when the
    // image cannot be read.
    bool load(const std::string &path, bool unused_flag, cached_texturest &out);
    // Cuts a sheet into cols x rows tiles, row by row, into indices[j * cols + i].
    // On a missing image, or one with fewer pixels a side than tiles (an error
    // line), nothing is written and false is returned.
    bool load_multi_pdim(const std::string &path, int32_t *indices, int32_t cols, int32_t rows,
                         bool key_magenta, int32_t *tile_w, int32_t *tile_h);
    // As above into a vector resized to cols x rows; magenta is always keyed.
    bool load_multi_pdim(const std::string &path, std::vector<int32_t> &indices, int32_t cols,
                         int32_t rows, bool key_magenta, int32_t *tile_w, int32_t *tile_h);

    // Frees every surface at or above the start-up count and offers all those
    // positions for reuse, the highest first (the main loop's texture release
    // request).
    void release_runtime_surfaces();
    // Marks everything loaded so far as the start-up set that is never released.
    void record_startup_count();

    int32_t size() const;

    // The simulation thread adds images (definition loads) while the main thread
    // draws and looks surfaces up, so the lists are only touched under the lock.
    // A surface itself is never freed while it may be drawn: releases run on the
    // main thread, and the loader waits for them.
    mutable std::mutex table_mutex;
    std::vector<SDL_Surface *> surfaces;
    // Freed positions, used as a stack: the last one pushed is reused first.
    std::vector<int32_t> free_indices;
    int32_t startup_count = 0;
};

// Converts to 32-bit RGBA (R in the lowest byte, A in the highest), turning
// (255, 0, 255) transparent when `key_magenta` is set, and zeroes the colour of
// every fully transparent pixel. Consumes the input surface; null in gives null out.
SDL_Surface *key_magenta_to_alpha(SDL_Surface *surface, bool key_magenta);

// Loaders and pixel edits run off the main thread after start-up, and the main
// thread may be waiting on its queue: this wake lets it notice the table changed.
void wake_main_thread();

// Greys the surface at the index in place (alpha kept); an empty index does nothing.
void grayscale_texture(int32_t index);

// Reads an image (render/image_file.h) after resolving it under the install and
// per-user folders. Reports "Not found: " with the path and answers null when
// it cannot be read (see report_missing_image); an image too large to read has
// its own error line and answers null without that report.
SDL_Surface *load_image_resolved(const std::string &path);

// How a missing image is reported. Before a window exists the warning modal
// could never be drawn, so the report goes through the platform message box (or
// stderr) and the program ends with status 1 at once; afterwards the warning modal
// is opened and closing it ends the program with status 1.
void report_missing_image(const std::string &path);

// Replaces that report (tools and tests that read images they may not have,
// and optional pictures); an empty handler restores it. Answers the handler
// it replaced.
std::function<void(const std::string &)> set_missing_image_handler(std::function<void(const std::string &)> handler);

// The report's text: "Not found: " and the path, or, for a file that exists
// but cannot be decoded, that it is damaged.
std::string unreadable_image_text(const std::string &path);
