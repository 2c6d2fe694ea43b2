// Artifact records: made with the next id into the world's list, bound to
// their item, deleted with it unless it leaves with its holder, and saved.

#include <gtest/gtest.h>

#include <memory>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Follows artifact records from their making to their deletion and through a saved file. A new
// record takes the next id and enters the world's list, and binding links it with an item, so that
// deleting either one affects the other. The id counters and the world's lists are global, so the
// fixture puts the counters back and deletes the records still listed. A test that leaves a record
// pointing to an item already gone has to clear that pointer itself.
struct ArtifactRecord : ::testing::Test {
    int32_t saved_artifact = next_artifact_global_id, saved_item = next_item_global_id;
    ~ArtifactRecord() override
    {
        for (artifact_recordst *r : world.artifacts) delete r;
        world.artifacts.clear();
        world.items.pending_deletion.clear();
        next_artifact_global_id = saved_artifact;
        next_item_global_id = saved_item;
    }
};

TEST_F(ArtifactRecord, ALoadingRecordTakesNoIdAndNoFlags)
{
    next_artifact_global_id = 12;
    // The argument true makes a record to be filled from a file, so it must neither use up an id
    // nor enter the list.
    artifact_recordst loaded(true);
    EXPECT_EQ(loaded.id, -1);
    EXPECT_EQ(loaded.flags.byte_count, 0);
    EXPECT_EQ(next_artifact_global_id, 12);
    EXPECT_TRUE(world.artifacts.empty());
    auto *made = new artifact_recordst(false);
    EXPECT_EQ(made->id, 12);
    // Three bytes give room for 24 flags.
    EXPECT_EQ(made->flags.byte_count, 3);
    EXPECT_EQ(find_artifact_record(12), made);
}

TEST_F(ArtifactRecord, DestroyingTheItemDeletesTheRecordUnlessItLeavesWithItsHolder)
{
    auto *record = new artifact_recordst(false);
    auto *crown = new item_crownst(false);
    bind_artifact_record(*record, *crown);
    EXPECT_TRUE(crown->flags & ITEM_FLAG_ARTIFACT);
    // Stripping for destruction keeps the artifact link.
    crown->remove_all_refs(0);
    EXPECT_TRUE(crown->has_general_ref(GENERAL_REF_IS_ARTIFACT, record->id));
    // Copied beforehand, because deleting the crown deletes the record as well.
    const int32_t record_id = record->id;
    delete crown;
    EXPECT_EQ(find_artifact_record(record_id), nullptr);

    auto *kept = new artifact_recordst(false);
    auto *ring = new item_ringst(false);
    bind_artifact_record(*kept, *ring);
    // This flag is what marks the ring as leaving with its holder, so its record is kept.
    ring->flags |= ITEM_FLAG_UNLISTED;
    delete ring;
    EXPECT_EQ(find_artifact_record(kept->id), kept);
    EXPECT_EQ(kept->item, ring);  // untouched, as the holder's removal leaves it
    // The ring is gone, so the pointer is cleared before the fixture deletes the record and could
    // follow it.
    kept->item = nullptr;
}

TEST_F(ArtifactRecord, DeletingARecordDestroysItsItem)
{
    auto *record = new artifact_recordst(false);
    auto *axe = new item_weaponst(false);
    const int32_t axe_id = axe->id;
    bind_artifact_record(*record, *axe);
    // The item leaves the list of all items at once, but the object itself only waits in
    // pending_deletion.
    delete_artifact_record(record);
    EXPECT_TRUE(world.artifacts.empty());
    EXPECT_EQ(find_item_by_id(world.items.all_items, axe_id), nullptr);
    ASSERT_EQ(world.items.pending_deletion.size(), 1u);
    // Frees the waiting axe here, as the fixture clears the list without deleting what is in it.
    delete *world.items.pending_deletion.begin();
}

TEST_F(ArtifactRecord, SavedAndReadBack)
{
    scratch_folder dir;
    artifact_recordst record(true);
    // A loading record has no flag bytes, so room is made before flag 5 can be set.
    record.flags.resize(24);
    record.flags.set_flag(5);
    record.name.has_name = true;
    record.name.firstname = "Gemfire";
    // Only x is set. The y left alone must come back as -1000000, which shows that unset values
    // survive too.
    record.abs_tile_x = 3;
    record.holder_hfid = 99;
    record.id_lists[1] = {4, 5};
    record.values[6] = 8;
    item_crownst crown(true);
    // The file keeps the item as its id alone. Reading hands back 31 separately, and it is for the
    // caller to find the item.
    crown.id = 31;
    record.item = &crown;
    {
        compressed_filest f;
        // The second argument is false for writing and true for reading.
        ASSERT_TRUE(f.open(dir.file("a.dat"), false));
        record.write_file(f);
        ASSERT_TRUE(f.close());
    }
    compressed_filest in;
    ASSERT_TRUE(in.open(dir.file("a.dat"), true));
    artifact_recordst loaded(true);
    int32_t item_id = 0;
    ASSERT_TRUE(loaded.read_file(in, item_id));
    EXPECT_EQ(item_id, 31);
    EXPECT_TRUE(loaded.flags.is_set(5));
    EXPECT_EQ(loaded.name.firstname, "Gemfire");
    EXPECT_EQ(loaded.abs_tile_x, 3);
    EXPECT_EQ(loaded.abs_tile_y, -1000000);
    EXPECT_EQ(loaded.holder_hfid, 99);
    EXPECT_EQ(loaded.id_lists[1], (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(loaded.values[6], 8);
    EXPECT_EQ(loaded.values[0], -1);
    // The crown was declared after the record and is destroyed before it, so the record must not
    // still point to it.
    record.item = nullptr;
}

}  // namespace
