// The side files of offloaded units: a chunk comes back with its units and
// their items registered in the world and linked again, and a missing, newer
// or damaged file gives its error line instead of a crash or a half-read unit.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/init.h"
#include "core/support/scratch_folder.h"
#include "core/support/services_fixtures.h"
#include "core/support/stream_bytes.h"
#include "core/version.h"
#include "defs/item_types.h"
#include "defs/support/errorlog_capture.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_chunk_file.h"
#include "units/unit_records.h"
#include "units/unit_store.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

// Compares the end of a line whose beginning is not fixed. The length is checked first because the
// unsigned subtraction would wrap around for a line shorter than the ending.
bool line_ends_with(const std::string &line, const std::string &end)
{
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
}

// Fixture for writing a chunk to its side file, dropping it from memory and reading it back.
// filled_chunk builds the contents, offload removes them, and unit_bytes gives a unit's saved form
// for comparison.
class UnitChunkFile : public ::testing::Test {
protected:
    scratch_roots roots;
    errorlog_capture log;
    one_caste_creature creature;
    scratch_folder dir;

    void TearDown() override
    {
        // Clears what a test left behind, for example when an ASSERT ended it early, so that the
        // global world does not carry chunks into the next test. Working from the back keeps the
        // index simple while the vector shrinks.
        while (!world.unit_chunks.empty()) {
            unit_chunkst *chunk = world.unit_chunks.back();
            // The slots are emptied before the chunk is deleted, the same order that offload uses.
            for (int16_t slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot) discard_unit_chunk_slot(world, *chunk, slot);
            world.delete_unit_chunk(world.unit_chunks, int32_t(world.unit_chunks.size()) - 1);
        }
        for (itemst *item : world.items.pending_deletion) delete item;
        world.items.pending_deletion.clear();
    }

    std::filesystem::path chunk_file(int32_t id) const
    {
        // Files are written to the current save folder; the named save folder used further down is
        // just a second place for reading.
        return roots.pref() / "save" / "current" / unit_chunk_file_name(id);
    }

    itemst *new_item(int32_t id)
    {
        itemst *item = new_item_of_type(ITEM_TYPE_ROCK, true);
        item->id = id;
        // Inserted by id, so that id_vector_search can find the item later.
        id_vector_insert(item, world.items.all_items);
        return item;
    }

    // A chunk with a unit carrying two items in slot 3 and a bare unit in slot 98.
    unit_chunkst *filled_chunk(int32_t id)
    {
        // new_unit_chunk also enters the chunk in world.unit_chunks, which is where offload looks
        // for it.
        unit_chunkst *chunk = new_unit_chunk(world);
        chunk->id = id;
        unitst *unit = unit_pool_take_slot();
        unit->id = 500;
        unit->race = creature.race;
        unit->caste = 0;
        unit->name.firstname = "ablel";
        unit->name.has_name = true;
        unit->pos = {4, 5, 6};
        id_vector_insert(unit, world.units_all);
        itemst *held = new_item(700);
        itemst *other = new_item(701);
        // Item 700 is both in the slot's list and in the unit's inventory, while 701 is in the
        // slot's list alone. Reading therefore has to restore the items and also join the
        // inventory entry to the right one.
        auto *entry = new unit_inventory_itemst();
        entry->item = held;
        entry->mode = 1;
        entry->body_part_id = 0;
        unit->inventory.push_back(entry);
        chunk->slots[3].unit = unit;
        chunk->slots[3].items = {held, other};

        unitst *bare = unit_pool_take_slot();
        bare->id = 501;
        bare->race = creature.race;
        bare->caste = 0;
        id_vector_insert(bare, world.units_all);
        chunk->slots[98].unit = bare;
        return chunk;
    }

    // Writes the unit to a scratch file and returns the bytes, so that two states of a unit can be
    // compared without naming their fields.
    std::vector<uint8_t> unit_bytes(const unitst &unit)
    {
        return written_bytes(dir.file("unit.dat"), [&](compressed_filest &f) { unit.write_file(f, false); });
    }

    // Takes everything of the chunk out of memory again, as an offload does.
    static void offload(unit_chunkst *chunk)
    {
        for (int16_t slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot) discard_unit_chunk_slot(world, *chunk, slot);
        // The chunk need not be the last one, so its index is searched for. It must still be in
        // world.unit_chunks, or the index would point past the end.
        const auto at = std::find(world.unit_chunks.begin(), world.unit_chunks.end(), chunk);
        world.delete_unit_chunk(world.unit_chunks, int32_t(at - world.unit_chunks.begin()));
    }
};

TEST_F(UnitChunkFile, AChunkComesBackWithItsUnitsAndTheirItemsInBothForms)
{
    // Both rounds use the same ids for chunk, units and items, so each must offload everything
    // before the next one begins.
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        if (compressed)
            init.media_flags.set_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
        else
            init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
        unit_chunkst *chunk = filled_chunk(12);
        // Taken now because the unit is gone after the offload.
        const std::vector<uint8_t> before = unit_bytes(*chunk->slots[3].unit);
        ASSERT_TRUE(write_unit_chunk_file(world, *chunk));
        offload(chunk);
        EXPECT_TRUE(world.unit_chunks.empty());
        // A negative result means that the id was not found: both the unit and its item have left
        // the world's lists, so what is found later must come from the file.
        EXPECT_LT(id_vector_search(world.units_all, 500), 0);
        EXPECT_LT(id_vector_search(world.items.all_items, 700), 0);

        const std::vector<uint8_t> file = read_whole_file(chunk_file(12).string());
        ASSERT_GE(file.size(), 8u);
        // The version at byte 0 and the compression mark at byte 4 are readable as they stand in
        // both forms; a reader needs them before it knows how to treat the rest.
        EXPECT_EQ(int32_le_at(file, 0), CURRENT_SAVE_VERSION);
        EXPECT_EQ(int32_le_at(file, 4), compressed ? 1 : 0);

        unit_chunkst *back = read_unit_chunk_file(world, 12, true);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(world.unit_chunks, std::vector<unit_chunkst *>{back});
        EXPECT_EQ(back->id, 12);
        for (int32_t slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot)
            if (slot != 3 && slot != 98) {
                EXPECT_EQ(back->slots[slot].unit, nullptr) << slot;
            }

        unitst *unit = back->slots[3].unit;
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->id, 500);
        EXPECT_EQ(unit->name.firstname, "ablel");
        const int32_t at = id_vector_search(world.units_all, 500);
        ASSERT_GE(at, 0);
        // The world's list and the slot must hold the same object, not two copies with the same
        // id.
        EXPECT_EQ(world.units_all[size_t(at)], unit);
        ASSERT_EQ(back->slots[3].items.size(), 2u);
        EXPECT_EQ(back->slots[3].items[0]->id, 700);
        EXPECT_EQ(back->slots[3].items[1]->id, 701);
        EXPECT_EQ(back->slots[3].items[1]->get_type(), ITEM_TYPE_ROCK);
        const int32_t item_at = id_vector_search(world.items.all_items, 700);
        ASSERT_GE(item_at, 0);
        EXPECT_EQ(world.items.all_items[size_t(item_at)], back->slots[3].items[0]);
        // The carried item exists before the unit's record names it.
        ASSERT_EQ(unit->inventory.size(), 1u);
        EXPECT_EQ(unit->inventory[0]->item, back->slots[3].items[0]);
        // Comparing the saved bytes also covers the fields that have no check of their own above.
        EXPECT_EQ(unit_bytes(*unit), before);
        ASSERT_NE(back->slots[98].unit, nullptr);
        EXPECT_EQ(back->slots[98].unit->id, 501);
        EXPECT_TRUE(back->slots[98].items.empty());
        offload(back);
    }
    EXPECT_EQ(log.take(), std::vector<std::string>{});
}

TEST_F(UnitChunkFile, AnEmptyChunkIsOneByteASlot)
{
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    unit_chunkst *chunk = new_unit_chunk(world);
    chunk->id = 4;
    ASSERT_TRUE(write_unit_chunk_file(world, *chunk));
    // Version, compression mark and chunk id take 4 bytes each, and the 100 empty slots take 1
    // byte each, 112 in all.
    EXPECT_EQ(std::filesystem::file_size(chunk_file(4)), 4u + 4u + 4u + 100u);
}

TEST_F(UnitChunkFile, AMissingOrNewerFileGivesNoChunkAndItsLineWhenAsked)
{
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    // The third argument decides whether a failure is logged; the result is nullptr either way.
    EXPECT_EQ(read_unit_chunk_file(world, 9, false, "region1"), nullptr);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(read_unit_chunk_file(world, 9, true, "region1"), nullptr);
    EXPECT_EQ(log.take(), std::vector<std::string>{"Expected unit file missing or corrupted: save/region1/unit-9.dat"});

    // The save folder is the second place looked at.
    unit_chunkst *chunk = filled_chunk(9);
    ASSERT_TRUE(write_unit_chunk_file(world, *chunk));
    offload(chunk);
    std::filesystem::create_directories(roots.pref() / "save" / "region1");
    // Moved rather than copied, so the current folder no longer has the file and the chunk can
    // come only from region1.
    std::filesystem::rename(chunk_file(9), roots.pref() / "save" / "region1" / "unit-9.dat");
    unit_chunkst *back = read_unit_chunk_file(world, 9, true, "region1");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->slots[3].unit, nullptr);
    offload(back);

    std::vector<uint8_t> bytes = read_whole_file((roots.pref() / "save" / "region1" / "unit-9.dat").string());
    // The version is stored with its low byte first, so 0x7f in byte 1 contributes 0x7f00, or
    // 32512, to the number.
    bytes[1] = 0x7f;  // a version far above this program's
    write_whole_file((roots.pref() / "save" / "region1" / "unit-9.dat").string(), bytes);
    EXPECT_EQ(read_unit_chunk_file(world, 9, false, "region1"), nullptr);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(read_unit_chunk_file(world, 9, true, "region1"), nullptr);
    EXPECT_EQ(log.take(), std::vector<std::string>{"Outdated unit file ignored: save/region1/unit-9.dat"});
    // A refused file must not leave an empty chunk registered in the world.
    EXPECT_TRUE(world.unit_chunks.empty());
}

TEST_F(UnitChunkFile, ADamagedFileKeepsTheWholeSlotsBeforeTheDamageOnly)
{
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    unit_chunkst *chunk = filled_chunk(6);
    ASSERT_TRUE(write_unit_chunk_file(world, *chunk));
    offload(chunk);
    const std::vector<uint8_t> bytes = read_whole_file(chunk_file(6).string());
    // Header, id, slots 0-2, then slot 3: present, unit id, item count, and
    // the first item head.
    const size_t slot3 = 4 + 4 + 4 + 3;
    // Passing the presence byte, the unit id, the item count and the first 4 bytes of the item
    // head gives 15 + 1 + 4 + 4 + 4 = 28.
    const size_t item_type = slot3 + 1 + 4 + 4 + 4;

    // The first case keeps 28 + 4 + 20 = 52 bytes and so ends inside slot 3. The last drops 3
    // bytes: the single byte of empty slot 99 and the final 2 of slot 98, which leaves slot 3
    // whole.
    struct {
        const char *what;
        size_t keep;  // bytes kept of the file
        size_t at;    // byte overwritten with 0x7f (past the end: none)
        bool slot3_back;
    } cases[] = {
        {"cut inside slot 3's item records", item_type + 4 + 20, 9999, false},
        {"an item type out of range", bytes.size(), item_type, false},
        {"cut inside slot 98", bytes.size() - 3, 9999, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> broken(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.keep));
        if (c.at < broken.size()) broken[c.at] = 0x7f;
        write_whole_file(chunk_file(6).string(), broken);
        // The sizes are noted for each case, so the checks below measure what this one read added.
        const size_t units_before = world.units_all.size(), items_before = world.items.all_items.size();

        // Damage does not lose the whole chunk: unlike a missing or newer file, it still gives a
        // chunk with the slots that were read completely.
        unit_chunkst *back = read_unit_chunk_file(world, 6, true);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->slots[98].unit, nullptr);
        EXPECT_EQ(back->slots[3].unit != nullptr, c.slot3_back);
        // Nothing half-read is left in the world's lists.
        EXPECT_EQ(world.units_all.size(), units_before + (c.slot3_back ? 1 : 0));
        // A slot is restored whole or not at all. In the first two cases neither the unit nor
        // items 700 and 701 may remain; in the third, slot 3 adds one unit and two items.
        EXPECT_EQ(world.items.all_items.size(), items_before + (c.slot3_back ? 2 : 0));
        EXPECT_LT(id_vector_search(world.units_all, 501), 0);
        const std::vector<std::string> lines = log.take();
        // One damaged file gives one line, even though several slots may be missing after it.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(line_ends_with(lines[0], " while loading unit chunk file unit-6.dat")) << lines[0];
        // The next case reads the same ids again, so the restored slots are taken out of the world
        // first.
        offload(back);
    }
}

}  // namespace
