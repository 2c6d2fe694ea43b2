// The composed-sprite caches as the map pays for them every frame: the
// pictures of 10,000 mixed items after the first frame (with the heap
// allocations they make), an item cache hit among 100,000 entries, a unit drawn from its cached layered
// picture, and the composition of a 3 x 2 layered unit picture, repainted
// into its own textures as after a change of look.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/enabler.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "objects/item_kinds.h"
#include "render/callbacks.h"
#include "render/creature_textures.h"
#include "render/derived_textures.h"
#include "render/layer_buffers.h"
#include "render/sprites/creature_layer_composition.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "units/unit.h"

#include "count_allocations.h"

namespace {

// Every benchmark here calls this first, and the static flag makes the later calls return at once,
// so SDL and the render callbacks are set up a single time per process.
void start_textures()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The final 0 keeps a driver already set in the environment. This has to come before SDL_Init,
    // which picks the video driver; the dummy one needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    register_render_callbacks();
    // An empty store gets a 1 x 1 surface first, so no tile made later becomes its first entry.
    if (enabler.textures->size() == 0)
        enabler.textures->add_blank_surface(1, 1);
}

// Each call adds a new 32 x 32 texture, so callers never share one, even at the same level.
int32_t opaque_tile(uint8_t level)
{
    const int32_t id = enabler.textures->add_blank_surface(32, 32);
    SDL_Surface *s = enabler.textures->get_surface(id);
    SDL_LockSurface(s);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t *p = derived::pixel(s, x, y);
            p[0] = p[1] = p[2] = level;
            // The fourth byte varies along diagonals: (0,0) and (1,2) sum to multiples of 3 and
            // get 128, while (0,1) gets 255.
            p[3] = (x + y) % 3 ? 255 : 128;
        }
    SDL_UnlockSurface(s);
    return id;
}

// A creature with one layer set of a 3 x 2 body and a one-tile head.
struct layered_creaturest {
    creature_rawst creature;
    // The same pointer goes into the creature's layer_sets, so drawing through the creature and
    // composing the set directly work on one object.
    layer_setst *set = new layer_setst();
    layered_creaturest()
    {
        creature.caste.push_back(new caste_rawst());
        creature.graphics = new creature_graphicsst();
        auto *body = new creature_layerst();
        for (auto &column : body->tile)
            for (int32_t &cell : column)
                cell = opaque_tile(100);
        auto *head = new creature_layerst();
        head->tile[0][0] = opaque_tile(200);
        set->layers = {body, head};
        creature.graphics->layer_sets.push_back(set);
    }
};

void BM_MixedItemTextures(benchmark::State &state)
{
    start_textures();
    for (int32_t s : {TS_ITEM_BARS, TS_ITEM_BLOCKS, TS_ITEM_COINS_PILE_2, TS_ITEM_WOOD})
        gps.texture_indices.slot[s] = opaque_tile(90);
    std::vector<std::unique_ptr<itemst>> items;
    for (int32_t i = 0; i < 10000; ++i) {
        std::unique_ptr<itemst> item;
        switch (i % 4) {
        case 0: item = std::make_unique<item_barst>(true); break;
        case 1: item = std::make_unique<item_blocksst>(true); break;
        case 2: {
            auto coins = std::make_unique<item_coinst>(true);
            // Coins fall on i = 2, 6, 10 and so on, so stacks run from 12 (i = 2) to 88 (i = 78)
            // and start again at 12 (i = 82).
            coins->stack_size = 10 + i % 80;
            item = std::move(coins);
            break;
        }
        default: item = std::make_unique<item_woodst>(true); break;
        }
        item->id = i;
        items.push_back(std::move(item));
    }
    // This untimed pass stands for the first frame: whatever a picture's first request sets up is
    // done before the clock and the allocation count start.
    for (const auto &item : items)
        item->get_texture(0);
    const int64_t before = allocations.load();
    for (auto _ : state)
        for (const auto &item : items)
            benchmark::DoNotOptimize(item->get_texture(0));
    // The figure is the total over all iterations, not per frame, so it grows with the iteration
    // count unless the loop allocates nothing.
    state.counters["allocations"] = double(allocations.load() - before);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(items.size()));
}
BENCHMARK(BM_MixedItemTextures)->Unit(benchmark::kMicrosecond);

void BM_ItemCacheHit(benchmark::State &state)
{
    start_textures();
    auto caches = std::make_unique<item_sprite_cachesst>();
    constexpr int64_t ENTRIES = 100000;
    // The keys are the multiples of 7 from 0 to 699,993; the timed loop asks for no others.
    for (int64_t k = 0; k < ENTRIES; ++k)
        caches->get_rock_texture(k * 7);
    int64_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(caches->get_rock_texture((k % ENTRIES) * 7));
        // 7919 shares no factor with 100,000, so the walk reaches every entry once before
        // repeating, in scattered order: entry 0, 7919, 15838, and after thirteen steps 2947.
        k += 7919;
    }
}
BENCHMARK(BM_ItemCacheHit);

void BM_DrawCachedLayeredUnit(benchmark::State &state)
{
    start_textures();
    layered_creaturest c;
    unitst unit;
    unit.race = 0;
    unit.caste = 0;
    unit.pos.x = 5;
    unit.pos.y = 5;
    unit.pos.z = 1;
    map_layer_bufferst buffer;
    buffer.resize_tiles(16, 16);
    buffer.set_cursor(8, 8);
    // The first draw composes the layered picture outside the timing; the loop repeats the
    // identical call so that it finds the picture cached.
    draw_unit_graphic(c.creature, buffer, "", -1, -1, 102, 0, unit, 0);
    for (auto _ : state) {
        draw_unit_graphic(c.creature, buffer, "", -1, -1, 102, 0, unit, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawCachedLayeredUnit);

void BM_ComposeLayeredUnit(benchmark::State &state)
{
    start_textures();
    layered_creaturest c;
    unitst unit;
    unit.race = 0;
    unit.caste = 0;
    // Composing once beforehand leaves the unit with its textures, so the loop times repainting
    // and not their creation.
    compose_unit_layered_graphic(unit, *c.set);
    for (auto _ : state) {
        compose_unit_layered_graphic(unit, *c.set);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeLayeredUnit)->Unit(benchmark::kMicrosecond);

}  // namespace
