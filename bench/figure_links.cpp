// The two lookups of a figure's link record and of its unit that dozens of
// places ask every tick: 100,000 figures, 50,000 link records and 5,000 units
// in memory. Each is two halving searches and allocates nothing; the
// "allocations" counter says so. A third run looks records up in a copy of
// the list with one record gone, where the first probe cannot be trusted
// unread.

#include <benchmark/benchmark.h>

#include <vector>

#include "count_allocations.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

constexpr int32_t FIGURES = 100000;
constexpr int32_t RECORDS = 50000;
constexpr int32_t UNITS = 5000;

struct figure_worldst {
    std::vector<nemesis_recordst> records;
    std::vector<unitst *> units;
    std::vector<int32_t> asked;  // the figure ids asked, in a scattered order

    figure_worldst()
    {
        records.resize(RECORDS);
        world.history.figures.reserve(FIGURES);
        for (int32_t i = 0; i < FIGURES; ++i) {
            auto *figure = new history_figurest();
            figure->global_id = i;
            world.history.figures.push_back(figure);
        }
        // Every other figure has a record; every tenth of those a unit.
        for (int32_t r = 0; r < RECORDS; ++r) {
            history_figurest *figure = world.history.figures[(size_t)(2 * r)];
            records[(size_t)r].id = r;
            records[(size_t)r].figure = figure;
            figure->nemesis_id = r;
            world.nemesis.all.push_back(&records[(size_t)r]);
            if (r % 10 != 0) continue;
            auto *unit = new unitst();
            unit->id = r / 10;
            unit->hist_figure_id = figure->global_id;
            figure->unit_id = unit->id;
            world.units_all.push_back(unit);
        }
        uint32_t x = 12345;
        for (int32_t i = 0; i < 4096; ++i) {
            x = x * 1103515245u + 12345u;
            asked.push_back((int32_t)((x >> 8) % FIGURES));
        }
    }
    // Left to the end of the program: the world goes with it.
};

figure_worldst &figure_world()
{
    static figure_worldst w;
    return w;
}

void BM_find_record_by_figure(benchmark::State &state)
{
    figure_worldst &w = figure_world();
    size_t i = 0;
    const int64_t before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nemesis_recordst::find_by_figure_id(world.nemesis.all, w.asked[i]));
        i = (i + 1) & 4095;
    }
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(BM_find_record_by_figure);

// The same look-ups in a list that lost one record near its start: with a gap
// the slot found must be read to be sure, one dependent read more.
void BM_find_record_by_figure_in_a_list_with_a_gap(benchmark::State &state)
{
    figure_worldst &w = figure_world();
    std::vector<nemesis_recordst *> gapped = world.nemesis.all;
    gapped.erase(gapped.begin() + 1);
    size_t i = 0;
    const int64_t before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nemesis_recordst::find_by_figure_id(gapped, w.asked[i]));
        i = (i + 1) & 4095;
    }
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(BM_find_record_by_figure_in_a_list_with_a_gap);

void BM_unit_by_figure(benchmark::State &state)
{
    figure_worldst &w = figure_world();
    size_t i = 0;
    const int64_t before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(get_unit_by_figure_id(world.units_all, w.asked[i]));
        i = (i + 1) & 4095;
    }
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(BM_unit_by_figure);

}  // namespace
