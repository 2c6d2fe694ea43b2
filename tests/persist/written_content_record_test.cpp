// A written work as world.dat and the save keep it: a new work's defaults and
// its place in the world's list, its pages, binding mark, styles and author
// roll across a write and a read, and a file of the version before.
#include <gtest/gtest.h>

#include <vector>

#include "core/compressed_file.h"
#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/art_forms.h"
#include "persist/records/world_collection_records.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

struct written_content_record : testing::Test {
    std::vector<written_contentst *> saved = world.written_contents;
    int32_t saved_next = next_written_content_global_id;
    ~written_content_record() override
    {
        for (written_contentst *w : world.written_contents) delete w;
        world.written_contents = saved;
        next_written_content_global_id = saved_next;
    }
};

TEST_F(written_content_record, ANewWorkIsAnEssayOfOnePageInItsPlaceById)
{
    world.written_contents.clear();
    next_written_content_global_id = 4;
    written_contentst *first = written_content_new();
    written_contentst *second = written_content_new();
    EXPECT_EQ(first->id, 4);
    EXPECT_EQ(second->id, 5);
    EXPECT_EQ(next_written_content_global_id, 6);
    EXPECT_EQ(first->page_start, 1);
    EXPECT_EQ(first->page_end, 1);
    EXPECT_EQ(first->bound_mark, -1);
    EXPECT_EQ(first->type, 10);
    EXPECT_EQ(first->form_id, -1);
    EXPECT_EQ(first->author_hfid, -1);
    EXPECT_EQ(first->author_roll, 0);
    EXPECT_EQ(world.written_contents, (std::vector<written_contentst *>{first, second}));

    // A counter behind the list never makes a second work of one id.
    next_written_content_global_id = 5;
    written_contentst *third = written_content_new();
    EXPECT_EQ(third->id, 6);
    EXPECT_EQ(next_written_content_global_id, 7);
    EXPECT_EQ(world.written_contents.size(), 3u);
}

TEST_F(written_content_record, PagesStylesAndRollComeBackAndAnOlderFileLacksThem)
{
    written_contentst work;
    work.id = 8;
    work.title = "The Sweeping Stair";
    work.type = 7;
    work.form_id = 2;
    work.author_hfid = 61;
    work.page_start = 3;
    work.page_end = 40;
    work.bound_mark = 0x123456789ll;
    work.styles = {1, 6};
    work.style_strengths = {2, 0};
    work.author_roll = 17;
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { write_written_content(f, work); });

    written_contentst back;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(
        bytes, [&](compressed_filest &f) { return read_written_content(f, back, CURRENT_SAVE_VERSION); }, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(back.page_start, 3);
    EXPECT_EQ(back.page_end, 40);
    EXPECT_EQ(back.bound_mark, 0x123456789ll);
    EXPECT_EQ(back.styles, (std::vector<int32_t>{1, 6}));
    EXPECT_EQ(back.style_strengths, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(back.author_roll, 17);
    EXPECT_EQ(back.author_hfid, 61);

    // 3553 ends with the author: the rest keeps a new work's values.
    written_contentst old;
    all = true;
    read_record_bytes(bytes, [&](compressed_filest &f) { return read_written_content(f, old, 3553); }, &all);
    EXPECT_FALSE(all);
    EXPECT_EQ(old.author_hfid, 61);
    EXPECT_EQ(old.page_end, 1);
    EXPECT_TRUE(old.styles.empty());

    // Strengths that do not stand beside the styles are a damaged record.
    work.style_strengths = {2};
    const std::vector<uint8_t> damaged = record_bytes([&](compressed_filest &f) { write_written_content(f, work); });
    written_contentst bad;
    EXPECT_FALSE(read_record_bytes(
        damaged, [&](compressed_filest &f) { return read_written_content(f, bad, CURRENT_SAVE_VERSION); }));
}

}  // namespace
