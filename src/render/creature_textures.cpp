#include "render/creature_textures.h"

#include <SDL.h>

#include <cstring>

#include "core/enabler.h"
#include "render/callbacks.h"
#include "render/derived_textures.h"
#include "render/sprites/recolour.h"
#include "render/textures.h"

// No creature graphics sets are read yet, so no creature has a composed
// picture and every one draws as its character.
int32_t get_creature_texture(int32_t race, int32_t caste, int32_t profession, uint32_t flags, const unitst *unit)
{
    (void)race;
    (void)caste;
    (void)profession;
    (void)flags;
    (void)unit;
    return 0;
}

int32_t compose_tile_block_texture(const int32_t (&tiles)[6], int32_t target)
{
    constexpr int32_t TILE = 32, WIDTH = 96, HEIGHT = 64;
    ::textures *table = enabler.textures;
    if (table == nullptr)
        return 0;
    SDL_Surface *out = target != 0 ? table->get_surface(target) : nullptr;
    if (out == nullptr) {
        target = table->add_blank_surface(WIDTH, HEIGHT);
        out = table->get_surface(target);
        if (out == nullptr)
            return 0;
    }
    const bool bottom = tiles[3] || tiles[4] || tiles[5];
    const bool middle = tiles[1] || tiles[4];
    const bool right = tiles[2] || tiles[5];
    const int32_t dy = bottom ? 0 : TILE;
    const int32_t dx = middle ? (right ? 0 : TILE / 2) : (right ? 0 : TILE);
    surface_locks lock_out{out};
    for (int32_t y = 0; y < out->h; ++y)
        std::memset(static_cast<uint8_t *>(out->pixels) + ptrdiff_t(y) * out->pitch, 0, size_t(out->w) * 4);
    for (int32_t i = 0; i < 6; ++i) {
        SDL_Surface *tile = tiles[i] != 0 ? table->get_surface(tiles[i]) : nullptr;
        if (tile == nullptr || tile == out)
            continue;
        surface_locks lock_tile{tile};
        const int32_t left = (i % 3) * TILE + dx, top = (i / 3) * TILE + dy;
        for (int32_t y = 0; y < tile->h; ++y)
            for (int32_t x = 0; x < tile->w; ++x) {
                const int32_t tx = left + x, ty = top + y;
                if (tx >= 0 && ty >= 0 && tx < out->w && ty < out->h)
                    std::memcpy(derived::pixel(out, tx, ty), derived::pixel(tile, x, y), 4);
            }
    }
    return target;
}
