// One simulation step of the keepstead screen on a world of 200,000 items in
// play, with the other subsystems' passes stubbed: what the step itself costs
// (the clocks, the phase table, the item ageing of one item in fifty, the
// markers and the follow).

#include <benchmark/benchmark.h>

#include <vector>

#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/plotinfo.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

constexpr int32_t ITEMS = 200000;

void BM_KeepsteadStep(benchmark::State &state)
{
    game.reset_game_state(0);
    const keepstead_hooksst saved = keepstead_hooks;
    keepstead_hooks = keepstead_hooksst{};
    // The keepstead is never lost: a member of its government is away.
    historical_entityst government;
    history_figurest figure;
    nemesis_recordst member;
    member.figure = &figure;
    government.nemesis.push_back(&member);
    plotinfo.site_government = &government;
    for (int32_t i = 0; i < ITEMS; ++i) {
        itemst *item = new_item_of_type(0, true);
        item->id = i;
        world.items.all_items.push_back(item);
        world.items.play_items.push_back(item);
    }
    {
        viewscreen_stoutlingmodest screen(true);
        for (auto _ : state) keepstead_simulation_step(screen);
    }
    world.items.play_items.clear();
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
    plotinfo.site_government = nullptr;
    government.nemesis.clear();
    keepstead_hooks = saved;
    game.reset_game_state(0);
}

}  // namespace

BENCHMARK(BM_KeepsteadStep)->Unit(benchmark::kMicrosecond);
