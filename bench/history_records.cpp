// The world history as one save record: 250,000 events of every kind and
// 20,000 figures with links and whereabouts, followed by 2,000 entities with
// offices, seats and culture lists, written and read back with the stream
// deflating as saves do; and the figure visit-mark request.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_event_kinds.h"
#include "history/world_history.h"

namespace {

constexpr int32_t EVENTS = 250000;
constexpr int32_t FIGURES = 20000;
constexpr int32_t ENTITIES = 2000;
// Passed to both read_file calls. The write_file calls take no version, so this has to name the
// layout they write.
constexpr int32_t CURRENT_VERSION = 3547;

// The process id in the name keeps two runs on one machine from writing over each other's file.
std::string bench_path(const char *name)
{
    return (std::filesystem::temp_directory_path() / (std::string("dv_bench_") + std::to_string(getpid()) + "_" + name))
        .string();
}

void fill_history(world_historyst &h)
{
    h.events.reserve(EVENTS);
    for (int32_t i = 0; i < EVENTS; ++i) {
        history_eventst *e = make_history_event_of_type(i % HISTORY_EVENT_TYPE_COUNT);
        e->id = i;
        // Both parts of the date rise with i, so the events stand in date order as well as id
        // order: event 1,500 gets year 1 and seconds 1500. With 250,000 events the remainder by
        // 403,200 never wraps.
        e->year = i / 1000;
        e->seconds = i % 403200;
        e->flags.resize(8);
        h.events.push_back(e);
    }
    for (int32_t i = 0; i < FIGURES; ++i) {
        auto *f = new history_figurest();
        f->global_id = i;
        f->flags.resize(16);
        f->entity_links.push_back(make_histfig_entity_link(HISTFIG_ENTITY_LINK_MEMBER));
        f->histfig_links.push_back(make_histfig_hf_link(HISTFIG_HF_LINK_MOTHER));
        f->info = new histfig_infost();
        f->info->whereabouts = new histfig_state_profilest();
        h.figures.push_back(f);
    }
}

using entity_listst = std::vector<std::unique_ptr<historical_entityst>>;

// Entities refer only to figures that fill_history makes: the last one, 1,999, lists figures 1,999
// to 2,001 of 20,000.
void fill_entities(entity_listst &entities)
{
    for (int32_t i = 0; i < ENTITIES; ++i) {
        auto e = std::make_unique<historical_entityst>();
        e->id = i;
        e->type = int16_t(i % 11);
        e->histfig_ids = {i, i + 1, i + 2};
        e->resources.metals = {1, 2, 3};
        e->weapon_types = {0, 1};
        e->values[i % 64] = 10;
        for (int32_t p = 0; p < 4; ++p) {
            auto *position = new entity_positionst();
            position->id = p;
            position->code = "POSITION";
            position->name[0] = "leader";
            e->positions.own.push_back(position);
            auto *seat = new entity_position_assignmentst();
            // Seat p fills office p, so the four seats and four offices pair off by id.
            seat->id = p;
            seat->position_id = p;
            seat->flags.resize(32);
            e->positions.assignments.push_back(seat);
        }
        // This is the same pointer as the first seat, not a second seat, so it can be set only
        // after the loop has made the seats.
        e->positions.assignment_links[0] = {e->positions.assignments[0]};
        entities.push_back(std::move(e));
    }
}

// The history goes first and the entities follow in list order, with no count written here between
// them. BM_HistoryRead must read in the same order and relies on ENTITIES for the number.
void write_history(const world_historyst &h, const entity_listst &entities, const std::string &name)
{
    compressed_filest f;
    f.use_save_buffers();
    f.open(name, false);
    f.compressed = true;
    h.write_file(f);
    for (const auto &entity : entities) entity->write_file(f, false);
    f.close();
}

void BM_HistoryWrite(benchmark::State &state)
{
    world_historyst h;
    fill_history(h);
    entity_listst entities;
    fill_entities(entities);
    const std::string name = bench_path("history_write.dat");
    for (auto _ : state) write_history(h, entities, name);
    std::filesystem::remove(name);
}
BENCHMARK(BM_HistoryWrite)->Unit(benchmark::kMillisecond);

void BM_HistoryRead(benchmark::State &state)
{
    // The inner block ends the life of the source objects before timing starts; only the file is
    // carried into the loop.
    const std::string name = bench_path("history_read.dat");
    {
        world_historyst h;
        fill_history(h);
        entity_listst entities;
        fill_entities(entities);
        write_history(h, entities, name);
    }
    for (auto _ : state) {
        // Everything read is declared inside the loop, so each iteration starts from empty
        // objects, and its time includes destroying them as well as reading.
        world_historyst back;
        compressed_filest f;
        f.use_save_buffers();
        f.open(name, true);
        f.compressed = true;
        benchmark::DoNotOptimize(back.read_file(f, CURRENT_VERSION));
        entity_listst entities;
        entities.reserve(ENTITIES);
        for (int32_t i = 0; i < ENTITIES; ++i) {
            entities.push_back(std::make_unique<historical_entityst>());
            benchmark::DoNotOptimize(entities.back()->read_file(f, false, CURRENT_VERSION));
        }
        f.close();
    }
    std::filesystem::remove(name);
}
BENCHMARK(BM_HistoryRead)->Unit(benchmark::kMillisecond);

// One request hands out the next generation; the reset pass over every
// figure comes once when the counter reaches its limit.
void BM_VisitMarkRequest(benchmark::State &state)
{
    // The figures are left bare since only their marks matter here. The reset before the loop
    // gives the counter and marks a common start.
    world_historyst h;
    for (int32_t i = 0; i < FIGURES; ++i) h.figures.push_back(new history_figurest());
    h.reset_figure_marks();
    for (auto _ : state) {
        h.next_figure_mark();
        // Using the generation as a result keeps the compiler from dropping the request.
        benchmark::DoNotOptimize(h.figure_mark_generation);
    }
}
BENCHMARK(BM_VisitMarkRequest);

} // namespace
