// World-map families of the derived-texture pass: the nine pieces of every
// world feature picture, so a mountain or forest can be drawn across cells,
// and the edge pictures of each biome cut through the shape masks where the
// graphics files gave none.
#include <algorithm>

#include "render/derived_textures.h"
#include "render/surface_ops.h"
#include "render/texture_indices.h"

namespace {

using derived::make;
using derived::pixel;
using derived::source;

// Processing order: each kind in its five alignments, then the two fields.
#define ALIGNED(k) TS_##k, TS_##k##_EVIL, TS_##k##_EVILSAV, TS_##k##_GOOD, TS_##k##_GOODSAV
const int32_t WORLD_FEATURES[] = {
    ALIGNED(MOUNTAIN_PEAK),  ALIGNED(VOLCANO),
    ALIGNED(MOUNTAIN_HIGH),  ALIGNED(MOUNTAIN_MID),
    ALIGNED(MOUNTAIN_LOW),   ALIGNED(FOREST_BROADLEAF_TROP_MOIST),
    ALIGNED(FOREST_BROADLEAF_TROP_DRY), ALIGNED(FOREST_BROADLEAF_TEMP),
    ALIGNED(FOREST_CONIFER_TROP), ALIGNED(FOREST_CONIFER_TEMP),
    ALIGNED(FOREST_TAIGA),   TS_SITE_MAP_CROPS,
    TS_SITE_MAP_ORCHARD};
#undef ALIGNED
static_assert(sizeof(WORLD_FEATURES) / sizeof(WORLD_FEATURES[0]) == 57);

// Bands of a 32-pixel side: 0-7, 8-23 and 24-31.
constexpr int32_t BAND_START[3] = {0, 8, 24};
constexpr int32_t BAND_END[3] = {8, 24, 32};

void cut_pieces(texture_index_tablest &t, int32_t feature, int32_t variant)
{
    for (int32_t q = 0; q < 9; ++q) {
        SDL_Surface *src = source(t, WORLD_FEATURES[feature] + variant);
        if (!src)
            return;
        const int32_t r = q / 3, c = q % 3;
        SDL_Surface *dst = make(t, TS_WORLD_FEATURE_PIECES + (feature * 8 + variant) * 9 + q,
                                src->w / 2, src->h / 2);
        if (!dst)
            continue;
        SDL_LockSurface(src);
        SDL_LockSurface(dst);
        for (int32_t y = 0; y < dst->h; ++y)
            std::fill_n(pixel(dst, 0, y), size_t(dst->w) * 4, uint8_t(0));
        for (int32_t y = BAND_START[r]; y < std::min(BAND_END[r], src->h); ++y) {
            for (int32_t x = BAND_START[c]; x < std::min(BAND_END[c], src->w); ++x) {
                const int32_t px = x - (16 * c - 8), py = y - (16 * r - 8);
                if (px < 0 || py < 0 || px >= dst->w || py >= dst->h)
                    continue;
                const uint8_t *s = pixel(src, x, y);
                if (s[3] != 0)
                    std::copy(s, s + 4, pixel(dst, px, py));
            }
        }
        SDL_UnlockSurface(dst);
        SDL_UnlockSurface(src);
    }
}

// The biomes in processing order, each with its edge terrain (the index of
// its edge set among the edge tiles).
struct biome_edge_setst {
    int32_t biome;
    int32_t terrain;
};
const biome_edge_setst BIOMES[] = {
    {TS_GRASSLAND_TEMP, 0},       {TS_GRASSLAND_TEMP_EVIL, 1},  {TS_GRASSLAND_TEMP_GOOD, 2},
    {TS_GRASSLAND_TROP, 3},       {TS_GRASSLAND_TROP_EVIL, 4},  {TS_GRASSLAND_TROP_GOOD, 5},
    {TS_MARSH, 6},                {TS_ROCKY_PLAINS, 12},        {TS_ROCKY_PLAINS_EVIL, 13},
    {TS_ROCKY_PLAINS_GOOD, 14},   {TS_TUNDRA, 22},              {TS_TUNDRA_EVIL, 23},
    {TS_TUNDRA_GOOD, 24},         {TS_GLACIER, 25},             {TS_GLACIER_EVIL, 26},
    {TS_GLACIER_GOOD, 27},        {TS_OCEAN, 30},               {TS_OCEAN_EVIL, 31},
    {TS_OCEAN_GOOD, 32},          {TS_SAND_DESERT, 15},         {TS_SAND_DESERT_YELLOW, 16},
    {TS_SAND_DESERT_WHITE, 17},   {TS_SAND_DESERT_BLACK, 18},   {TS_SAND_DESERT_RED, 19},
    {TS_SAND_DESERT_EVIL, 20},    {TS_SAND_DESERT_GOOD, 21},    {TS_MARSH_EVIL, 7},
    {TS_MARSH_GOOD, 8},           {TS_BEACH, 9},                {TS_BEACH_EVIL, 10},
    {TS_BEACH_GOOD, 11},          {TS_GLACIER_EVILSAV, 28},     {TS_GLACIER_GOODSAV, 29},
    {TS_SITE_MAP_MUDDY, 34},      {TS_SITE_MAP_GRASSY, 35}};

// The masks are kept in stem order straight, thick, thin and tiny corners,
// inlets, surround, thinning, transitions; the edge tiles put inlets, the
// surround and the transitions before the tiny corners and the thinning.
int32_t tile_shape_of_mask(int32_t mask)
{
    if (mask < 12)
        return mask;
    if (mask < 16)
        return 25 + (mask - 12);
    if (mask < 20)
        return 12 + (mask - 16);
    if (mask == 20)
        return 16;
    if (mask < 29)
        return 29 + (mask - 21);
    return 17 + (mask - 29);
}

} // namespace

void build_world_feature_pieces(texture_index_tablest &table)
{
    for (int32_t f = 0; f < 57; ++f)
        for (int32_t v = 0; v < 8; ++v)
            cut_pieces(table, f, v);
}

void build_biome_edges(texture_index_tablest &table)
{
    for (int32_t j = 0; j < 5; ++j) {
        for (const biome_edge_setst &b : BIOMES) {
            if (!source(table, b.biome))
                continue;
            for (int32_t shape = 0; shape < 37; ++shape) {
                int32_t mask = TS_WORLD_EDGE_SHAPE + shape * 5 + j;
                if (table.slot[mask] == 0)
                    mask = TS_WORLD_EDGE_SHAPE + shape * 5;
                if (table.slot[mask] == 0)
                    continue;
                const int32_t target =
                    TS_WORLD_EDGE_TILE + (b.terrain * 37 + tile_shape_of_mask(shape)) * 5 + j;
                if (table.slot[target] != 0)
                    continue;
                SDL_Surface *biome = source(table, b.biome);
                SDL_Surface *mask_surface = source(table, mask);
                if (!biome || !mask_surface)
                    continue;
                mask_alpha_into(biome, mask_surface, make(table, target, biome->w, biome->h));
            }
        }
    }
}
