// The offloading pass: figures' units off the map go into their chunk files
// with everything they carry, the contents of containers included, and leave
// memory; units in play, artifacts and units whose chunk cannot be written
// stay where they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "defs/item_types.h"
#include "defs/support/errorlog_capture.h"
#include "history/nemesis.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_chunk_file.h"
#include "units/unit_offload.h"
#include "units/unit_records.h"
#include "units/unit_store.h"
#include "world/pooled_stores.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

// Builds a few units with link records and items in the global world, runs the offload pass on
// them, and reads the chunk file back from disk to see what was stored. The pass is driven either
// step by step through a queue or in one call over the whole world. Checks then compare the
// world's unit, item and chunk lists, the records' unit pointers and the error log. Since the
// world outlives a test, the fixture sets its records aside first, and afterwards clears chunks,
// records, units and items before putting them back.
constexpr uint32_t IN_PLAY_FIGURE = 1u << 31;  // flags1

class unit_offload : public ::testing::Test {
protected:
    scratch_roots roots;
    errorlog_capture log;
    one_caste_creature creature;

    void SetUp() override
    {
        init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
        // The earlier records are set aside as pointers, so that lookups by unit id and the
        // release loop in TearDown meet just the records a test has made.
        saved_records_ = world.nemesis.all;
        world.nemesis.all.clear();
    }
    void TearDown() override
    {
        // Slots are emptied before their chunk is deleted, and chunks go from the back. A chunk
        // that a test has read back from disk is cleared here together with its units and items.
        while (!world.unit_chunks.empty()) {
            unit_chunkst *chunk = world.unit_chunks.back();
            for (int16_t slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot) discard_unit_chunk_slot(world, *chunk, slot);
            world.delete_unit_chunk(world.unit_chunks, int32_t(world.unit_chunks.size()) - 1);
        }
        // This must run before the saved list is put back, or the records set aside in SetUp would
        // be released as well.
        for (nemesis_recordst *r : world.nemesis.all) {
            r->unit = nullptr;
            nemesis_pool_release_slot(r->pool_slot);
        }
        world.nemesis.all = saved_records_;
        while (!world.units_all.empty()) unit_pool_release_unit(world.units_all.back());
        // The loop walks a copy, so destroying an item may change the world's own list. Deletion
        // waits for a second pass because items can refer to one another, as the backpack and its
        // rock do.
        const std::vector<itemst *> left = world.items.all_items;
        for (itemst *item : left) {
            world.items.pending_deletion.insert(item);
            item->destroy();
        }
        for (itemst *item : world.items.pending_deletion) delete item;
        world.items.pending_deletion.clear();
    }

    itemst *new_item(int16_t type, int32_t id)
    {
        itemst *item = new_item_of_type(type, true);
        // The id has to be set before the insert, because the list is searched by id afterwards.
        item->id = id;
        id_vector_insert(item, world.items.all_items);
        return item;
    }
    // Makes the inventory entry alone; the item itself gets no reference back to its holder.
    static void hold(unitst &unit, itemst *item)
    {
        auto *entry = new unit_inventory_itemst();
        entry->item = item;
        entry->mode = 1;
        entry->body_part_id = 0;
        unit.inventory.push_back(entry);
    }
    // A figure's unit with its link record naming chunk `chunk`, slot `slot`.
    unitst *figure_unit(int32_t id, int32_t chunk, int16_t slot)
    {
        unitst *unit = unit_pool_take_slot();
        unit->id = id;
        unit->race = creature.race;
        unit->caste = 0;
        id_vector_insert(unit, world.units_all);
        // The record ties the unit to its place on disk. A chunk of -1 stands for a unit without
        // one, as with unit 503 below.
        nemesis_recordst *r = new_nemesis_record();
        r->unit = unit;
        r->unit_id = id;
        r->unit_chunk_id = chunk;
        r->unit_chunk_slot = slot;
        return unit;
    }
    static nemesis_recordst *record_of_unit_id(int32_t id)
    {
        // Matches on the stored id and not on the unit pointer, so a record is still found after
        // the pass has set that pointer to null.
        for (nemesis_recordst *r : world.nemesis.all)
            if (r->unit_id == id) return r;
        return nullptr;
    }
    // Units 500 (slot 3, a backpack holding a rock, and an artifact in hand)
    // and 501 (slot 1, bare) of chunk 12, both off the map.
    void two_units_off_the_map()
    {
        // Slot 3 is set up before slot 1, so a queue that reads 1, 3 shows sorting and not the
        // order of creation.
        unitst *packer = figure_unit(500, 12, 3);
        itemst *pack = new_item(ITEM_TYPE_BACKPACK, 700);
        itemst *rock = new_item(ITEM_TYPE_ROCK, 701);
        pack->add_general_ref(GENERAL_REF_CONTAINS_ITEM, rock->id);
        // The rock is not in the inventory itself. It can be reached only through the backpack's
        // reference, which is how the tests see that contents travel along.
        rock->add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, pack->id);
        hold(*packer, pack);
        itemst *artifact = new_item(ITEM_TYPE_ROCK, 702);
        artifact->flags |= ITEM_FLAG_ARTIFACT;
        hold(*packer, artifact);
        figure_unit(501, 12, 1);
    }
    std::filesystem::path chunk_file(int32_t id) const
    {
        return roots.pref() / "save" / "current" / unit_chunk_file_name(id);
    }
    std::vector<nemesis_recordst *> saved_records_;
};

} // namespace

TEST_F(unit_offload, UnitsOffTheMapGoToTheirChunkWithWhatTheyCarryAndComeBackWhole)
{
    two_units_off_the_map();
    // This unit has a valid chunk and a free slot, so its flag alone must keep it in memory.
    unitst *on_map = figure_unit(502, 12, 5);
    on_map->flags1 |= IN_PLAY_FIGURE;
    nemesis_recordst *no_chunk = record_of_unit_id(502);
    unitst *unplaced = figure_unit(503, -1, 0);

    unit_offload_queuest queue;
    // The first call fills the queue and leaves the position at 0. The next two move it on by one
    // slot each, so it ends at 2, the number of slots queued.
    offload_next_unit(world, queue);
    ASSERT_EQ(queue.position, 0);
    EXPECT_EQ(queue.slots, (std::vector<int16_t>{1, 3}));  // sorted by slot within the chunk
    offload_next_unit(world, queue);
    offload_next_unit(world, queue);
    EXPECT_EQ(queue.position, 2);

    EXPECT_TRUE(world.unit_chunks.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(chunk_file(12)));
    // The search gives an index when the id is present and a negative number when it is not.
    EXPECT_LT(id_vector_search(world.units_all, 500), 0);
    EXPECT_LT(id_vector_search(world.units_all, 501), 0);
    EXPECT_EQ(record_of_unit_id(500)->unit, nullptr);
    EXPECT_EQ(record_of_unit_id(501)->unit, nullptr);
    EXPECT_LT(id_vector_search(world.items.all_items, 700), 0);
    EXPECT_LT(id_vector_search(world.items.all_items, 701), 0);
    // The artifact is neither stored nor destroyed; units in play and units
    // without a chunk stay with their records.
    EXPECT_GE(id_vector_search(world.items.all_items, 702), 0);
    EXPECT_EQ(no_chunk->unit, on_map);
    EXPECT_EQ(record_of_unit_id(503)->unit, unplaced);
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Null unit chunk on export"), 1);

    // The list of loaded chunks was found empty above, so whatever stands in these slots has come
    // from the file.
    unit_chunkst *back = read_unit_chunk_file(world, 12, true);
    ASSERT_NE(back, nullptr);
    // Walking all the slots also shows that neither unit 502, meant for slot 5, nor unit 503, with
    // slot 0 in its record, was written.
    for (int16_t slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot)
        EXPECT_EQ(back->slots[slot].unit != nullptr, slot == 1 || slot == 3) << slot;
    ASSERT_NE(back->slots[3].unit, nullptr);
    EXPECT_EQ(back->slots[3].unit->id, 500);
    EXPECT_EQ(back->slots[1].unit->id, 501);
    const std::vector<itemst *> &items = back->slots[3].items;
    // Two items, not three: the artifact was in the same inventory but is left out of the file.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->id, 700);
    EXPECT_EQ(items[0]->get_type(), ITEM_TYPE_BACKPACK);
    EXPECT_EQ(items[1]->id, 701);
    // The backpack holds the rock read with it, not some other record.
    itemst *inside = nullptr;
    for (general_refst *ref : items[0]->general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) inside = ref->get_item();
    // Pointers are compared, so the reference must lead to the very rock object loaded in this
    // slot.
    EXPECT_EQ(inside, items[1]);
    EXPECT_TRUE(back->slots[1].items.empty());
}

TEST_F(unit_offload, ALaterPassKeepsTheUnitsTheChunkFileAlreadyHolds)
{
    two_units_off_the_map();
    offload_units(world);
    // Unit 504 joins chunk 12 after the first pass has moved 500 and 501 out of memory. The second
    // write must therefore carry over slots 1 and 3 from the file and add slot 7.
    figure_unit(504, 12, 7);
    offload_units(world);

    unit_chunkst *back = read_unit_chunk_file(world, 12, true);
    ASSERT_NE(back, nullptr);
    for (int16_t slot : {1, 3, 7}) EXPECT_NE(back->slots[slot].unit, nullptr) << slot;
    EXPECT_EQ(back->slots[7].unit->id, 504);
    EXPECT_EQ(back->slots[3].items.size(), 2u);
}

TEST_F(unit_offload, AChunkThatCannotBeWrittenKeepsItsUnitsInMemory)
{
    two_units_off_the_map();
    // A folder where the file should be: the file cannot be opened.
    std::filesystem::create_directories(chunk_file(12));

    offload_units(world);

    EXPECT_TRUE(world.unit_chunks.empty());
    for (int32_t id : {500, 501}) {
        const int32_t at = id_vector_search(world.units_all, id);
        ASSERT_GE(at, 0) << id;
        // The record must still point at the same object that the unit list holds, not just at a
        // unit with the same id.
        EXPECT_EQ(record_of_unit_id(id)->unit, world.units_all[size_t(at)]);
    }
    for (int32_t id : {700, 701, 702}) EXPECT_GE(id_vector_search(world.items.all_items, id), 0) << id;
    unitst *packer = world.units_all[size_t(id_vector_search(world.units_all, 500))];
    // Both entries remain, the backpack and the artifact, so a failed write leaves the inventory
    // as it was.
    ASSERT_EQ(packer->inventory.size(), 2u);
    EXPECT_EQ(packer->inventory[0]->item->id, 700);
    const std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string &line) {
        return line.find(" while saving unit chunk file save/current/unit-12.dat") != std::string::npos;
    }));
}
