// A figure's unit brought back into memory from the unit chunk file it was
// stored in: the unit of its own slot with what was stored with it, a new unit
// for an empty slot or a missing file, and nothing of the chunk left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "defs/item_types.h"
#include "defs/support/errorlog_capture.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_chunk_file.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_store.h"
#include "world/pooled_stores.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

// Checks that a nemesis record can bring its unit back from a stored chunk file, or gets a new
// unit when there is nothing to bring back. store_chunk writes a chunk with two units to disk and
// clears it from memory, so a unit that reappears with its old id must have come from the file.
// record then makes a figure whose record points at a chosen chunk and slot, and the test calls
// load_unit on it. The checks cover the unit, its items, the chunk list and the error log.
class figure_unit_loading : public ::testing::Test {
protected:
    scratch_roots roots;
    errorlog_capture log;
    one_caste_creature creature;

    void SetUp() override
    {
        // The flag for compressed saves is cleared before any chunk is written, so writing and
        // reading go by the same setting.
        init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
        saved_figures_ = world.history.figures;
        world.history.figures.clear();
        saved_records_ = world.nemesis.all;
        world.nemesis.all.clear();
    }
    void TearDown() override
    {
        // The units are released from their own list further down, so each record lets go of its
        // unit before its slot is given back.
        for (nemesis_recordst *r : world.nemesis.all) {
            r->unit = nullptr;
            nemesis_pool_release_slot(r->pool_slot);
        }
        world.nemesis.all = saved_records_;
        // Resets the shared chunk's id and count, so the next test does not go on filling a chunk
        // from this one.
        world.nemesis.unit_chunk_id = -1;
        world.nemesis.unit_chunk_counter = 0;
        for (unitst *u : world.units_all) unit_pool_release_unit(u);
        world.units_all.clear();
        // Items go in two steps: destroy() is called on each one, and then those waiting in
        // pending_deletion are freed.
        for (itemst *item : world.items.all_items) item->destroy();
        for (itemst *item : world.items.pending_deletion) delete item;
        world.items.pending_deletion.clear();
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures = saved_figures_;
    }
    // The unit id is 900 plus the figure id, so figure 1 expects unit 901. No stored unit has such
    // an id, which lets a test tell a unit read from the file by its id of 500 or 501.
    nemesis_recordst *record(int32_t figure_id, int32_t chunk, int16_t slot)
    {
        auto *f = new history_figurest();
        f->global_id = figure_id;
        f->flags.resize(32);
        f->race = (int16_t)creature.race;
        f->caste = 0;
        world.history.figures.push_back(f);
        nemesis_recordst *r = new_nemesis_record();
        r->figure = f;
        f->nemesis_id = r->id;
        r->unit_id = 900 + figure_id;
        r->unit_chunk_id = chunk;
        r->unit_chunk_slot = slot;
        return r;
    }
    itemst *new_item(int32_t id)
    {
        itemst *item = new_item_of_type(ITEM_TYPE_ROCK, true);
        item->id = id;
        // Items are looked up by id in this list, so the id has to be set before the item is
        // inserted.
        id_vector_insert(item, world.items.all_items);
        return item;
    }
    // Chunk 12 with a unit carrying one of the two items of slot 3, written
    // to its file and taken out of memory.
    void store_chunk()
    {
        unit_chunkst *chunk = new_unit_chunk(world);
        chunk->id = 12;
        unitst *unit = unit_pool_take_slot();
        unit->id = 500;
        unit->race = creature.race;
        unit->caste = 0;
        id_vector_insert(unit, world.units_all);
        itemst *held = new_item(700);
        auto *entry = new unit_inventory_itemst();
        entry->item = held;
        entry->mode = 1;
        entry->body_part_id = 0;
        unit->inventory.push_back(entry);
        chunk->slots[3].unit = unit;
        // Item 701 belongs to the slot but is not in the unit's inventory. It shows whether loose
        // items are stored and restored too.
        chunk->slots[3].items = {held, new_item(701)};
        unitst *other = unit_pool_take_slot();
        other->id = 501;
        other->race = creature.race;
        other->caste = 0;
        id_vector_insert(other, world.units_all);
        // A second unit in a distant slot lets the test see that loading slot 3 does not leave its
        // neighbours in memory.
        chunk->slots[98].unit = other;
        ASSERT_TRUE(write_unit_chunk_file(world, *chunk));
        // Each slot is emptied and the chunk removed once the file is written, so a later load has
        // no copy in memory to fall back on.
        for (int16_t slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot) discard_unit_chunk_slot(world, *chunk, slot);
        world.delete_unit_chunk(world.unit_chunks, 0);
        ASSERT_TRUE(world.units_all.empty());
    }
    std::vector<history_figurest *> saved_figures_;
    std::vector<nemesis_recordst *> saved_records_;
};

} // namespace

TEST_F(figure_unit_loading, TheUnitOfItsSlotComesBackAloneWithWhatWasStoredWithIt)
{
    store_chunk();
    nemesis_recordst *r = record(1, 12, 3);
    r->load_unit();
    ASSERT_NE(r->unit, nullptr);
    // The id is the one stored in the file, not the 901 that the record was set up with.
    EXPECT_EQ(r->unit->id, 500);
    EXPECT_EQ(find_unit_by_id(world.units_all, 500), r->unit);
    EXPECT_EQ(find_unit_by_id(world.units_all, 501), nullptr);  // the rest of the chunk is gone again
    EXPECT_TRUE(world.unit_chunks.empty());
    ASSERT_EQ(r->unit->inventory.size(), 1u);
    EXPECT_EQ(r->unit->inventory[0]->item->id, 700);
    // Both items of the slot now belong to the unit.
    EXPECT_GE(id_vector_search(world.items.all_items, 701), 0);
    EXPECT_EQ(log.take(), std::vector<std::string>{});
}

TEST_F(figure_unit_loading, AnEmptySlotOrAMissingFileMakesTheUnitAnew)
{
    store_chunk();
    // Slot 50 is a valid slot of a file that exists, but store_chunk filled just slots 3 and 98.
    nemesis_recordst *empty_slot = record(2, 12, 50);
    empty_slot->load_unit();
    ASSERT_NE(empty_slot->unit, nullptr);
    // The new unit gets an id of its own, and both the record and the figure must take it over in
    // place of the old one.
    EXPECT_EQ(empty_slot->unit_id, empty_slot->unit->id);
    EXPECT_EQ(empty_slot->figure->unit_id, empty_slot->unit->id);
    EXPECT_TRUE(world.unit_chunks.empty());
    EXPECT_EQ(log.take(), std::vector<std::string>{});

    // No chunk 77 was ever written, so this load must log one line and still end with a unit.
    nemesis_recordst *missing = record(3, 77, 0);
    missing->load_unit();
    ASSERT_NE(missing->unit, nullptr);
    EXPECT_EQ(missing->unit_id, missing->unit->id);
    // take() hands over the lines logged so far and starts afresh, so each check covers just the
    // load before it.
    const std::vector<std::string> lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests how the line
    // begins.
    EXPECT_EQ(lines[0].rfind("Expected unit file missing or corrupted: ", 0), 0u) << lines[0];

    // A slot number out of range never reads a file.
    nemesis_recordst *out_of_range = record(4, 12, 100);
    out_of_range->load_unit();
    ASSERT_NE(out_of_range->unit, nullptr);
    // The empty log tells this case from the missing file. Slots run from 0 to 99, so 100 is the
    // first number out of range.
    EXPECT_EQ(log.take(), std::vector<std::string>{});
}
