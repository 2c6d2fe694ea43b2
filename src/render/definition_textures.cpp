// Textures computed from the definitions' loaded pictures (see the header).
#include "render/definition_textures.h"

#include <SDL.h>

#include <cstring>

#include "core/enabler.h"
#include "defs/graphics/item_graphics.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/derived_textures.h"
#include "render/sprites/map_sprite_caches.h"
#include "render/surface_ops.h"
#include "render/texture_indices.h"
#include "render/textures.h"

namespace {

using derived::pixel;

// Index 0 stands for "no picture" and never reaches the texture store, so callers test the
// returned pointer once for both an unset slot and a failed lookup.
SDL_Surface *surface(int32_t index) { return index == 0 ? nullptr : enabler.textures->get_surface(index); }

// A new blank texture kept in `field`; null when it cannot be fetched back
// (the field keeps the new index all the same).
SDL_Surface *make_into(int32_t &field, int32_t w, int32_t h)
{
    // The field is overwritten before the result is known, so a caller that reads from the same
    // array must fetch its source surface first, as turn_flight_set does.
    field = enabler.textures->add_blank_surface(w, h);
    return enabler.textures->get_surface(field);
}

// A pixel of a source read outside its bounds counts as transparent.
const uint8_t *pixel_or_clear(SDL_Surface *s, int32_t x, int32_t y)
{
    // Only the upper bounds are tested, so x and y must not be negative; the callers' loops start
    // at 0.
    static const uint8_t CLEAR[4] = {0, 0, 0, 0};
    return x < s->w && y < s->h ? pixel(s, x, y) : CLEAR;
}

// Buildings not yet built show their finished picture faded, unless the
// artist drew the stage themselves.
void workshop_ghosts(world_rawsst &raws)
{
    for (building_defst *def : raws.building_defs.workshop_defs) {
        // The stage count doubles as the index of the finished picture, and index 0 is the unbuilt
        // one. A count of 0 would make the picture its own source, and one of BUILDING_DEF_STAGES
        // or more would index past the array.
        const int32_t f = def->stage_count;
        if (f <= 0 || f >= BUILDING_DEF_STAGES)
            continue;
        for (int32_t a = 0; a < BUILDING_DEF_MAX_DIM; ++a)
            for (int32_t b = 0; b < BUILDING_DEF_MAX_DIM; ++b)
                if (def->graphics_tiles[f][a][b] != 0 && def->graphics_tiles[0][a][b] == 0)
                    def->graphics_tiles[0][a][b] = make_translucent_copy(def->graphics_tiles[f][a][b]);
    }
}

void tool_ghosts(world_rawsst &raws)
{
    // A tool with a hive picture is ghosted from that rather than from its item picture, but one
    // without an item picture gets no ghost at all. Unlike the workshops, a ghost already set is
    // replaced.
    for (itemdefst *def : raws.itemdefs.tools) {
        tool_texturesst &t = static_cast<itemdef_toolst *>(def)->textures;
        if (t.item != 0)
            t.placement_ghost = make_translucent_copy(t.hive != 0 ? t.hive : t.item);
    }
}

enum turn { CLOCKWISE, COUNTER_CLOCKWISE, HALF };

// A copy of `src` turned, in a texture of the source's own size: for a
// sprite that is not square the pixels that would fall outside are dropped.
void turned(SDL_Surface *src, int32_t &field, turn how)
{
    const int32_t w = src->w, h = src->h;
    SDL_Surface *dst = make_into(field, w, h);
    if (!dst)
        return;
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // These first values are the half turn; the other two turns replace them. On a 32 x 32
            // sprite the top left pixel (0, 0) goes to (31, 31) for HALF, (31, 0) for CLOCKWISE
            // and (0, 31) for COUNTER_CLOCKWISE.
            int32_t tx = w - 1 - x, ty = h - 1 - y;
            if (how == CLOCKWISE)
                tx = h - 1 - y, ty = x;
            else if (how == COUNTER_CLOCKWISE)
                tx = y, ty = w - 1 - x;
            // Needed for quarter turns of oblong sprites: at 32 x 16, CLOCKWISE gives ty = x,
            // which runs to 31 while the texture has only 16 rows.
            if (tx < 0 || ty < 0 || tx >= w || ty >= h)
                continue;
            std::memcpy(pixel(dst, tx, ty), pixel(src, x, y), 4);
        }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
}

// The graphics give the north (straight) and north-west (diagonal) picture of
// a set; the other six directions are those turned.
void turn_flight_set(int32_t (&set)[MISSILE_DIRECTIONS])
{
    // Short names for the indices of a set, which must keep the order of the missile directions;
    // the assertion below compares the first two.
    enum { NW, N, NE, W, E, SW, S, SE };
    static_assert(NW == MISSILE_NORTH_WEST && N == MISSILE_NORTH);
    // The source entry is never a target, so all three turns start from the unturned picture.
    // Without a north picture, south, west and east stay as they were.
    if (SDL_Surface *straight = surface(set[N])) {
        turned(straight, set[S], HALF);
        turned(straight, set[W], COUNTER_CLOCKWISE);
        turned(straight, set[E], CLOCKWISE);
    }
    if (SDL_Surface *diagonal = surface(set[NW])) {
        turned(diagonal, set[NE], CLOCKWISE);
        turned(diagonal, set[SW], COUNTER_CLOCKWISE);
        turned(diagonal, set[SE], HALF);
    }
}

void flight_sprites(world_rawsst &raws)
{
    for (itemdefst *def : raws.itemdefs.ammo) {
        auto *ammo = static_cast<itemdef_ammost *>(def);
        turn_flight_set(ammo->flight_textures[0]);
        turn_flight_set(ammo->flight_textures[1]);
    }
    for (itemdefst *def : raws.itemdefs.siegeammo) {
        auto *siege = static_cast<itemdef_siegeammost *>(def);
        turn_flight_set(siege->body_textures[0]);
        turn_flight_set(siege->body_textures[1]);
        turn_flight_set(siege->head_textures);
    }
}

// A grass's own ramp: its picture shaded by the ramp overlay where the grass
// is, the soil ramp elsewhere. The first plant naming a ramp number makes it.
void custom_grass_ramps(world_rawsst &raws, texture_index_tablest &t)
{
    for (plant_rawst *plant : raws.plants.plants) {
        // Each ramp shape owns 32 consecutive slots, so a ramp number above 31 would land in the
        // next shape's range.
        if (!plant || plant->custom_ramp < 0 || plant->custom_ramp > 31)
            continue;
        SDL_Surface *grass = surface(plant->grass_textures[0]);
        if (!grass)
            continue;
        for (int32_t shape = 0; shape < RAMP_SHAPE_COUNT; ++shape) {
            SDL_Surface *overlay = surface(t.slot[TS_OVERLAY_RAMP + shape]);
            SDL_Surface *soil = surface(t.slot[TS_SOIL_RAMP + shape]);
            // Shape 2 with ramp number 5 gives 2 * 32 + 5, the slot 69 past the first. It is a
            // reference so that make_into stores the new index in the table itself.
            int32_t &cell = t.slot[TS_CUSTOM_GRASS_RAMP + shape * 32 + plant->custom_ramp];
            if (!overlay || !soil || cell != 0)
                continue;
            SDL_Surface *dst = make_into(cell, grass->w, grass->h);
            if (!dst)
                continue;
            SDL_LockSurface(grass);
            SDL_LockSurface(overlay);
            SDL_LockSurface(soil);
            SDL_LockSurface(dst);
            for (int32_t y = 0; y < grass->h; ++y)
                for (int32_t x = 0; x < grass->w; ++x) {
                    const uint8_t *g = pixel(grass, x, y);
                    const uint8_t *o = pixel_or_clear(overlay, x, y);
                    const uint8_t *d = pixel_or_clear(soil, x, y);
                    uint8_t *n = pixel(dst, x, y);
                    // The grass alone decides the outline: any alpha above 0 takes the blended
                    // colour with the grass's own alpha, and the overlay's alpha is not consulted.
                    // The soil shows only where the grass is fully clear.
                    if (g[3] != 0) {
                        for (int32_t c = 0; c < 3; ++c)
                            n[c] = ramp_overlay_blend(g[c], o[c]);
                        n[3] = g[3];
                    } else if (d[3] != 0) {
                        std::memcpy(n, d, 4);
                    } else {
                        std::memset(n, 0, 4);
                    }
                }
            SDL_UnlockSurface(dst);
            SDL_UnlockSurface(soil);
            SDL_UnlockSurface(overlay);
            SDL_UnlockSurface(grass);
        }
    }
}

// Three small gems on a canvas twice their size, each over a black
// silhouette of itself so that a later gem hides the ones it overlaps.
void gem_clusters(world_rawsst &raws)
{
    // Shifts in x and y of the three gems, one row per variant, in drawing order: the last gem
    // ends up on top.
    static const int32_t OFFSETS[4][3][2] = {{{0, -5}, {5, 0}, {-5, 5}},
                                             {{-4, -5}, {4, -1}, {-1, 5}},
                                             {{5, -5}, {-5, 0}, {0, 5}},
                                             {{-5, -3}, {4, -2}, {-2, 4}}};
    for (descriptor_shape_rawst *shape : raws.descriptors.shapes) {
        SDL_Surface *gem = shape ? surface(shape->small_gem_graphic) : nullptr;
        if (!gem)
            continue;
        // The clusters go into entries 1 to 4, and entry 0 is left alone. Growing the vector keeps
        // whatever it already holds.
        if (shape->gem_textures.size() < 5)
            shape->gem_textures.resize(5, 0);
        for (int32_t v = 0; v < 4; ++v) {
            SDL_Surface *dst = make_into(shape->gem_textures[size_t(1 + v)], gem->w * 2, gem->h * 2);
            if (!dst)
                continue;
            SDL_LockSurface(dst);
            // Cleared row by row because a surface's pitch may be larger than its width times 4.
            // The silhouettes below rely on the colour bytes being 0.
            for (int32_t y = 0; y < dst->h; ++y)
                std::memset(static_cast<uint8_t *>(dst->pixels) + ptrdiff_t(y) * dst->pitch, 0, size_t(dst->w) * 4);
            SDL_UnlockSurface(dst);
            for (const auto &offset : OFFSETS[v]) {
                // The 8 centres a 16 x 16 gem on its 32 x 32 canvas; the shift (0, -5) then puts
                // its corner at (8, 3).
                const int32_t ox = offset[0] + 8, oy = offset[1] + 8;
                SDL_LockSurface(gem);
                SDL_LockSurface(dst);
                for (int32_t y = 0; y < gem->h; ++y)
                    for (int32_t x = 0; x < gem->w; ++x) {
                        const int32_t tx = x + ox, ty = y + oy;
                        if (tx < 0 || ty < 0 || tx >= dst->w || ty >= dst->h)
                            continue;
                        uint8_t *p = pixel(dst, tx, ty);
                        // Only alpha is written, and only on pixels still clear, so the colour
                        // stays the black left by the clearing.
                        if (p[3] == 0)
                            p[3] = pixel(gem, x, y)[3];
                    }
                // SDL does not allow blitting while a surface is locked, so both are released
                // before the blit and locked again for the next gem.
                SDL_UnlockSurface(dst);
                SDL_UnlockSurface(gem);
                // Built anew for each gem, since SDL writes the clipped rectangle back into it.
                SDL_Rect at{ox, oy, gem->w, gem->h};
                SDL_UpperBlit(gem, nullptr, dst, &at);
            }
        }
    }
}

void elevation_shades(texture_index_tablest &t)
{
    SDL_Surface *ocean = surface(t.slot[TS_WORLD_EL_OCEAN]);
    SDL_Surface *mid = surface(t.slot[TS_WORLD_EL_MID]);
    SDL_Surface *mountains = surface(t.slot[TS_WORLD_EL_MOUNTAINS]);
    if (!ocean || !mid || !mountains)
        return;
    // The ocean tile sets the size for all three rows; a larger source is cropped to it and a
    // smaller one is padded with clear pixels.
    const int32_t w = ocean->w, h = ocean->h;
    const struct {
        SDL_Surface *source;
        int32_t row;
    } passes[3] = {{ocean, ELEVATION_SHADE_WATER}, {mid, ELEVATION_SHADE_LAND}, {mountains, ELEVATION_SHADE_MOUNTAINS}};
    for (const auto &pass : passes)
        for (int32_t k = 0; k < ELEVATION_SHADE_COUNT; ++k) {
            // Each row holds ELEVATION_SHADE_COUNT consecutive slots, so shade k of a row lies k
            // past that row's start.
            SDL_Surface *dst =
                make_into(t.slot[TS_ELEVATION_SHADES + pass.row * ELEVATION_SHADE_COUNT + k], w, h);
            if (!dst)
                continue;
            const elevation_shade_colourst c = elevation_shade_colour(k);
            SDL_LockSurface(pass.source);
            SDL_LockSurface(dst);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const uint8_t *s = pixel_or_clear(pass.source, x, y);
                    uint8_t *d = pixel(dst, x, y);
                    if (s[3] == 0) {
                        std::memset(d, 0, 4);
                        continue;
                    }
                    // Multiplies the tile by the shade: 255 keeps a channel, 0 blacks it out, and
                    // a source of 200 under a shade of 127 gives 99.
                    d[0] = uint8_t(s[0] * c.r / 255);
                    d[1] = uint8_t(s[1] * c.g / 255);
                    d[2] = uint8_t(s[2] * c.b / 255);
                    d[3] = s[3];
                }
            SDL_UnlockSurface(dst);
            SDL_UnlockSurface(pass.source);
        }
}

} // namespace

// A piecewise ramp in whole-number arithmetic, each branch relying on the earlier ones having
// taken the lower k. It runs through blues, cyan, green to yellow, browns and greys to white, then
// to cyan. Channels stay within 0 to 255 for k from 0 to 280; at 281 red turns negative.
elevation_shade_colourst elevation_shade_colour(int32_t k)
{
    // Blue climbs from 64 at k = 0 to 252 at k = 74.
    if (k < 75)
        return {0, 0, (191 * k + 4800) / 75};
    if (k < 98)
        return {0, (191 * k - 12534) / 25, 255};
    if (k == 98)
        return {0, 255, 255};
    if (k < 124)
        return {(k - 99) * 255 / 26, 255, 0};
    // Starts at yellow (255, 255, 0) for k = 124 and darkens to (204, 167, 27) at k = 148, close
    // to the next branch's start of (200, 160, 30).
    if (k < 149)
        return {(13450 - 55 * k) / 26, (18410 - 95 * k) / 26, (30 * k - 3720) / 26};
    if (k < 182)
        return {(17528 - 72 * k) / 34, (319 - k) * 32 / 34, (98 * k - 13582) / 34};
    // Grey runs from 128 at k = 182 to 188 at k = 214; the next branch takes it from 192 to 251.
    if (k < 215) {
        const int32_t grey = (k - 114) * 64 / 34;
        return {grey, grey, grey};
    }
    if (k < 249) {
        const int32_t grey = (63 * k - 6825) / 35;
        return {grey, grey, grey};
    }
    // White at k = 249, losing red until k = 280 gives (0, 255, 255).
    return {(280 - k) * 255 / 31, 255, 255};
}

// Runs after the definitions' pictures and the ramp and elevation slots are loaded, since each
// step skips whatever has no source. A repeated call keeps workshop ghosts and grass ramps already
// made, but makes the tool ghosts, turned sprites, gem clusters and elevation shades again.
void make_derived_textures(world_rawsst &raws, texture_index_tablest &slots)
{
    // The helpers use the texture store without testing it, so nothing may run before it exists.
    if (!enabler.textures)
        return;
    workshop_ghosts(raws);
    tool_ghosts(raws);
    flight_sprites(raws);
    custom_grass_ramps(raws, slots);
    gem_clusters(raws);
    elevation_shades(slots);
    fill_spatter_defaults(slots);
}
