#pragma once
// A renderer without a window: it reads the screen object's character grids
// (borrowed, never freed) and puts the drawn cells into a picture of its own,
// one cell of the font's tile size per grid cell, that can be saved as a BMP
// file. The world map export draws the map block by block into the screen
// object and renders each block into its place in the picture.

#include <cstdint>
#include <string>

#include "render/renderer.h"

struct SDL_Surface;

class renderer_offscreen : public renderer_2d_base {
public:
    // A picture of cols x rows cells of the current font's tile size (the
    // full-screen font while full-screen), black until drawn.
    renderer_offscreen(int32_t cols, int32_t rows);
    ~renderer_offscreen() override;
    renderer_offscreen(const renderer_offscreen &) = delete;
    renderer_offscreen &operator=(const renderer_offscreen &) = delete;
    // There is no window to make.
    bool init_window(int32_t w, int32_t h) override { return true; }

    // Whether cells can be drawn: the picture exists and the font has a tile size.
    bool can_draw() const { return picture != nullptr; }
    // Draws cell (x, y) of the screen object's main grid into picture cell
    // (cell_x, cell_y); cells outside the picture draw nothing.
    void draw_screen_cell_at(int32_t x, int32_t y, int32_t cell_x, int32_t cell_y);
    // The picture written as a BMP file; false when there is none or the
    // file cannot be written.
    bool save_picture_bmp(const std::string &path) const;
    // The colour of a picture pixel as 0xRRGGBB; 0 outside the picture.
    uint32_t pixel_rgb(int32_t x, int32_t y) const;

private:
    SDL_Surface *picture = nullptr;
};
