#pragma once
// Shared set-up of the renderer tests: SDL video (the dummy driver under CTest),
// and the save and restore of every global the renderer and the texture table
// touch (settings, engine flags, the screen object's layout fields and the
// texture table), plus small helpers to make surfaces with known pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/enabler.h"
#include "core/init.h"
#include "render/screen.h"
#include "render/textures.h"

// Restores the globals the renderer writes. Construct before the renderer so
// that the renderer (whose destructor clears the screen object's grid pointers)
// goes first.
class render_globals_guard {
public:
    render_globals_guard()
        : init_(std::make_unique<initst>(init)),
          flags_(enabler.flags.load()),
          fullscreen_(enabler.fullscreen),
          surfaces_(enabler.textures->surfaces.size()),
          free_(enabler.textures->free_indices),
          startup_(enabler.textures->startup_count),
          main_(gps.main_grid),
          top_(gps.top_grid),
          columns_(gps.columns),
          rows_(gps.rows),
          redraw_(gps.redraw_level),
          map_zoom_(gps.map_zoom),
          top_in_use_(gps.top_in_use),
          chosen_bg_(gps.chosen_background_image),
          bg_(gps.background_image),
          black_bg_(gps.black_background_texture),
          window_{gps.window_width, gps.window_height, gps.tile_width, gps.tile_height},
          clip_{gps.clip_left, gps.clip_right, gps.clip_top, gps.clip_bottom}
    {
    }

    ~render_globals_guard()
    {
        // Settings: the object is large but copyable.
        init = *init_;
        enabler.flags.store(flags_);
        enabler.fullscreen = fullscreen_;
        auto &t = *enabler.textures;
        for (size_t i = surfaces_; i < t.surfaces.size(); ++i)
            if (t.surfaces[i])
                SDL_FreeSurface(t.surfaces[i]);
        t.surfaces.resize(surfaces_);
        t.free_indices = free_;
        t.startup_count = startup_;
        gps.main_grid = main_;
        gps.top_grid = top_;
        gps.columns = columns_;
        gps.rows = rows_;
        gps.redraw_level = redraw_;
        gps.map_zoom = map_zoom_;
        gps.top_in_use = top_in_use_;
        gps.chosen_background_image = chosen_bg_;
        gps.background_image = bg_;
        gps.black_background_texture = black_bg_;
        gps.window_width = window_[0];
        gps.window_height = window_[1];
        gps.tile_width = window_[2];
        gps.tile_height = window_[3];
        gps.clip_left = clip_[0];
        gps.clip_right = clip_[1];
        gps.clip_top = clip_[2];
        gps.clip_bottom = clip_[3];
        gps.overlay_marks.clear();
        for (cached_texturest &slot : gps.image_slots) {
            slot.release();
            if (slot.surface)
                SDL_FreeSurface(slot.surface);
            slot.surface = nullptr;
            slot.width = slot.height = -1;
        }
    }

private:
    std::unique_ptr<initst> init_;
    uint32_t flags_;
    bool fullscreen_;
    size_t surfaces_;
    std::vector<int32_t> free_;
    int32_t startup_;
    screen_gridst main_, top_;
    int32_t columns_, rows_;
    int16_t redraw_;
    int32_t map_zoom_;
    bool top_in_use_;
    int32_t chosen_bg_, bg_, black_bg_;
    int32_t window_[4];
    int32_t clip_[4];
};

class video_test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// An RGBA32 surface (bytes R, G, B, A in memory) filled with one colour.
inline SDL_Surface *make_rgba_surface(int w, int h, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0,
                                      uint8_t a = 0)
{
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
    return s;
}

inline uint8_t *pixel_bytes(SDL_Surface *s, int x, int y)
{
    return static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * 4;
}

inline void set_pixel(SDL_Surface *s, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    uint8_t *p = pixel_bytes(s, x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

inline std::vector<uint8_t> pixel_of(SDL_Surface *s, int x, int y)
{
    uint8_t *p = pixel_bytes(s, x, y);
    return {p[0], p[1], p[2], p[3]};
}
