// One unit in its full form (100 carried items, 40 wounds) written and read
// back; a chunk file of 100 units read back into memory; the items section of a large world (200,000 items of mixed kinds) written
// and read back into the empty items a load makes, deflating as saves do;
// and the designation scan of a 192 x 192 x 50 local map with no designated
// block, per tick.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/paths.h"
#include "core/version.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "defs/item_types.h"
#include "keepstead/game.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "persist/records/object_sections.h"
#include "units/unit.h"
#include "units/unit_chunk_file.h"
#include "units/unit_store.h"
#include "units/unit_records.h"
#include "world/designation_jobs.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

constexpr int32_t ITEMS = 200000;
// Kinds with no definitions to look up, so that every record reads back
// whole: plain materials, made goods, food and containers.
constexpr int16_t MIXED_KINDS[] = {ITEM_TYPE_BAR,    ITEM_TYPE_BOULDER, ITEM_TYPE_ROCK,  ITEM_TYPE_CHAIR,
                                   ITEM_TYPE_BARREL, ITEM_TYPE_MEAT,    ITEM_TYPE_SEEDS, ITEM_TYPE_WOOD};

std::string bench_path(const char *name)
{
    return (std::filesystem::temp_directory_path() / (std::string("dv_bench_") + std::to_string(getpid()) + "_" + name))
        .string();
}

void fill_items(bool loading)
{
    world.items_saved.clear();
    for (int32_t i = 0; i < ITEMS; ++i) {
        itemst *item = new_item_of_type(MIXED_KINDS[i % std::size(MIXED_KINDS)], loading);
        item->id = i;
        if (loading) world.items.all_items.push_back(item);
        world.items_saved.push_back(item);
    }
}

void free_items()
{
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
    world.items_saved.clear();
}

void write_items(const std::string &name)
{
    compressed_filest f;
    f.use_save_buffers();
    f.open(name, false);
    write_items_section(f);
    f.close();
}

void BM_ItemSectionWrite(benchmark::State &state)
{
    game.reset_game_state(0);
    fill_items(false);
    const std::string name = bench_path("items_write.dat");
    for (auto _ : state) write_items(name);
    std::filesystem::remove(name);
    free_items();
}
BENCHMARK(BM_ItemSectionWrite)->Unit(benchmark::kMillisecond);

void BM_ItemSectionRead(benchmark::State &state)
{
    game.reset_game_state(0);
    fill_items(false);
    const std::string name = bench_path("items_read.dat");
    write_items(name);
    free_items();
    for (auto _ : state) {
        state.PauseTiming();
        fill_items(true);
        state.ResumeTiming();
        compressed_filest f;
        f.use_save_buffers();
        f.open(name, true);
        benchmark::DoNotOptimize(read_items_section(f, 3547));
        state.PauseTiming();
        free_items();
        state.ResumeTiming();
    }
    std::filesystem::remove(name);
}
BENCHMARK(BM_ItemSectionRead)->Unit(benchmark::kMillisecond);

// Units per file in the round trip, so that starting the stream is not what
// is measured; the time per unit is the iteration's over this. A save writes
// its units in one stream; at 100 a file the stream's start (the block
// workers woken from sleep, their buffers made, the file opened and closed)
// was still about a third of the figure.
constexpr int32_t ROUND_TRIP_UNITS = 1000;

void BM_UnitRecordRoundTrip(benchmark::State &state)
{
    game.reset_game_state(0);
    constexpr int32_t CARRIED = 100, WOUNDS = 40;
    for (int32_t i = 0; i < CARRIED; ++i) {
        itemst *item = new_item_of_type(ITEM_TYPE_ROCK, true);
        item->id = i;
        world.items.all_items.push_back(item);
    }
    // A race of one caste, so that the unit has a body as units in play do:
    // a unit without one is logged as damaged on every load, and the log
    // line would be most of what is measured.
    auto *creature = new creature_rawst();
    creature->caste.push_back(new caste_rawst());
    world.raws.creatures.creatures.push_back(creature);
    unitst unit;
    unit.id = 1;
    unit.race = int32_t(world.raws.creatures.creatures.size()) - 1;
    unit.caste = 0;
    for (itemst *item : world.items.all_items) {
        auto *entry = new unit_inventory_itemst();
        entry->item = item;
        entry->mode = 1;
        entry->body_part_id = 0;
        unit.inventory.push_back(entry);
    }
    for (int32_t i = 0; i < WOUNDS; ++i) unit.add_wound()->pain = int16_t(i);
    const std::string name = bench_path("unit_round_trip.dat");
    for (auto _ : state) {
        {
            compressed_filest f;
            f.use_save_buffers();
            f.open(name, false);
            for (int32_t i = 0; i < ROUND_TRIP_UNITS; ++i) unit.write_file(f, true);
            f.close();
        }
        compressed_filest f;
        f.use_save_buffers();
        f.open(name, true);
        for (int32_t i = 0; i < ROUND_TRIP_UNITS; ++i) {
            unitst back;
            back.id = 1;
            benchmark::DoNotOptimize(back.read_file(f, CURRENT_SAVE_VERSION, true));
            for (unit_inventory_itemst *entry : back.inventory) delete entry;
            back.inventory.clear();
        }
    }
    state.SetItemsProcessed(state.iterations() * ROUND_TRIP_UNITS);
    for (unit_inventory_itemst *entry : unit.inventory) delete entry;
    unit.inventory.clear();
    std::erase(world.raws.creatures.creatures, creature);
    delete creature;
    std::filesystem::remove(name);
    free_items();
}
BENCHMARK(BM_UnitRecordRoundTrip)->Unit(benchmark::kMillisecond);

// Empties every slot of every chunk and drops the chunks, as an offload does.
void offload_unit_chunks()
{
    while (!world.unit_chunks.empty()) {
        unit_chunkst *chunk = world.unit_chunks.back();
        for (int16_t slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot) discard_unit_chunk_slot(world, *chunk, slot);
        world.delete_unit_chunk(world.unit_chunks, int32_t(world.unit_chunks.size()) - 1);
    }
    for (itemst *item : world.items.pending_deletion) delete item;
    world.items.pending_deletion.clear();
}

void BM_UnitChunkRead(benchmark::State &state)
{
    const std::filesystem::path root = bench_path("unit_chunks");
    std::filesystem::create_directories(root);
    set_path_roots(root, root);
    game.reset_game_state(0);
    unit_chunkst *chunk = new_unit_chunk(world);
    chunk->id = 1;
    for (int16_t slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot) {
        unitst *unit = unit_pool_take_slot();
        unit->id = slot;
        id_vector_insert(unit, world.units_all);
        // Each unit carries two items of its own.
        for (int32_t k = 0; k < 2; ++k) {
            itemst *item = new_item_of_type(ITEM_TYPE_ROCK, true);
            item->id = slot * 2 + k;
            id_vector_insert(item, world.items.all_items);
            chunk->slots[slot].items.push_back(item);
        }
        chunk->slots[slot].unit = unit;
    }
    write_unit_chunk_file(world, *chunk);
    offload_unit_chunks();
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_unit_chunk_file(world, 1, true));
        state.PauseTiming();
        offload_unit_chunks();
        state.ResumeTiming();
    }
    set_path_roots({}, {});
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_UnitChunkRead)->Unit(benchmark::kMillisecond);

void BM_DesignationScan(benchmark::State &state)
{
    game.reset_game_state(0);
    constexpr int32_t BLOCKS = 12, LEVELS = 50;
    allocate_map_index(world, BLOCKS, BLOCKS, LEVELS);
    for (int32_t x = 0; x < BLOCKS; ++x)
        for (int32_t y = 0; y < BLOCKS; ++y)
            for (int32_t z = 0; z < LEVELS; ++z) ensure_map_block(world, int16_t(x * 16), int16_t(y * 16), int16_t(z));
    for (auto _ : state) scan_designations_for_jobs(world);
    free_local_map(world);
}
BENCHMARK(BM_DesignationScan)->Unit(benchmark::kMicrosecond);

}  // namespace
