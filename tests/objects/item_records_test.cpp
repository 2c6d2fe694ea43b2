// Item save records: damaged counts fail the stream, older versions leave
// out what they did not have, and the reader builds the item without an id
// or a list.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "objects/item_kinds.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Writes with `write`, then reads one item record back at `version`.
std::unique_ptr<itemst> written_and_read(const std::function<void(compressed_filest &)> &write, int32_t version,
                                         bool &failed)
{
    scratch_folder dir;
    const std::string path = dir.file("item.dat");
    {
        compressed_filest f;
        EXPECT_TRUE(f.open(path, false));
        write(f);
        EXPECT_TRUE(f.close());
    }
    compressed_filest in;
    EXPECT_TRUE(in.open(path, true));
    std::unique_ptr<itemst> item(read_item_record(in, version));
    failed = in.failed();
    return item;
}

// A corpse record whose wound count is `count`.
void corpse_with_wound_count(compressed_filest &f, int32_t count)
{
    item_corpsest corpse(true);
    f.write_int16(ITEM_TYPE_CORPSE);
    corpse.item_actualst::write_file(f);
    for (int16_t v : {corpse.race, corpse.caste, corpse.normal_race, corpse.normal_caste}) f.write_int16(v);
    f.write_byte(0);  // sex
    for (int32_t v : {corpse.hist_figure_id, corpse.unit_id, corpse.rot_timer}) f.write_int32(v);
    f.write_byte(0);  // custom body
    f.write_int32(count);
}

TEST(ItemRecords, ACountOutOfBoundsFailsTheStream)
{
    for (int32_t count : {-1, 0x7fffffff}) {
        bool failed = false;
        auto item = written_and_read([count](compressed_filest &f) { corpse_with_wound_count(f, count); },
                                     ITEM_RECORD_VERSION, failed);
        EXPECT_EQ(item, nullptr) << count;
        EXPECT_TRUE(failed) << count;
    }
    bool failed = false;
    auto stray = written_and_read([](compressed_filest &f) { f.write_int16(93); }, ITEM_RECORD_VERSION, failed);
    EXPECT_EQ(stray, nullptr);
    EXPECT_TRUE(failed);
}

TEST(ItemRecords, AnOldTannedSkinEndsBeforeItsDye)
{
    const int32_t saved = next_item_global_id;
    item_skin_tannedst skin(true);
    skin.id = 77;
    skin.mat_type = 40;
    skin.reserved = 5;
    bool failed = false;
    // Written as an old save had it: the common record and three fields.
    auto item = written_and_read(
        [&](compressed_filest &f) {
            f.write_int16(ITEM_TYPE_SKIN_TANNED);
            skin.item_actualst::write_file(f);
            f.write_int16(skin.mat_type);
            f.write_int32(skin.mat_index);
            f.write_int32(skin.reserved);
            f.write_int32(0x5EED);
        },
        3018, failed);
    ASSERT_TRUE(item);
    EXPECT_FALSE(failed);
    auto *loaded = static_cast<item_skin_tannedst *>(item.get());
    EXPECT_EQ(loaded->id, 77);
    EXPECT_EQ(loaded->mat_type, 40);
    EXPECT_EQ(loaded->reserved, 5);
    EXPECT_EQ(loaded->dye.dye_mat_type, -1);
    EXPECT_EQ(next_item_global_id, saved);
    EXPECT_EQ(find_item_by_id(world.items.all_items, 77), nullptr);
}

TEST(ItemRecords, ALoadedEggHasTheDefaultSizeAndItsOwnGenes)
{
    item_eggst egg(true);
    egg.egg_size = 40;
    egg.genes_a = new std::vector<uint8_t>{1, 2};
    bool failed = false;
    auto item = written_and_read([&](compressed_filest &f) { write_item_record(f, egg); }, ITEM_RECORD_VERSION, failed);
    ASSERT_TRUE(item);
    auto *loaded = static_cast<item_eggst *>(item.get());
    EXPECT_EQ(loaded->egg_size, 1);
    ASSERT_TRUE(loaded->genes_a);
    EXPECT_NE(loaded->genes_a, egg.genes_a);
    EXPECT_EQ(*loaded->genes_a, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(loaded->genes_b, nullptr);
}

}  // namespace
