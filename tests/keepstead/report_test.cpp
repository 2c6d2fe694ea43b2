/*
 * Checks how reports are made, stored and taken out of use. A new report comes from a record pool
 * and, in play, also takes the next id and joins the report list, while one made for loading does
 * neither. Reusing a pool slot must first remove the old record from the announcement list, which
 * shares pointers with the pool. The remaining tests cover the written form of a report, turning
 * saved ids back into announcements, and the popup list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/record_pool.h"
#include "core/support/scratch_folder.h"
#include "keepstead/report.h"

namespace {

TEST(Reports, PoolStartsAtItsSmallestBlock)
{
    EXPECT_EQ(report_pool().smallest_block, 10250);
}

TEST(Reports, MadeForPlayOrForLoading)
{
    // A pool of its own keeps the slot numbers and totals independent of the shared one. The first
    // record makes it allocate a whole block, hence 10250 records after a single call.
    record_poolst<reportst> pool(REPORT_POOL_SMALLEST_BLOCK);
    report_listsst lists;
    lists.next_report_id = 41;
    reportst *r = report_new(false, lists, pool);
    EXPECT_EQ(pool.total_records, 10250);
    EXPECT_EQ(r->id, 41);
    EXPECT_EQ(lists.next_report_id, 42);
    EXPECT_EQ(lists.reports, std::vector<reportst *>{r});
    EXPECT_EQ(r->pos.x, -30000);
    EXPECT_EQ(r->pos2.z, -30000);
    EXPECT_EQ(r->repeat_count, 0);
    EXPECT_EQ(r->value[0], -1);
    EXPECT_EQ(r->value[1], -1);

    reportst *loaded = report_new(true, lists, pool);
    loaded->id = 7;
    EXPECT_EQ(lists.reports.size(), 1u) << "the loader places the record itself";
    EXPECT_EQ(lists.next_report_id, 42);
    // Slots count from 0, so the second record taken sits in slot 1 even though it is in no list.
    EXPECT_EQ(loaded->pool_slot, 1);
}

TEST(Reports, ReusingAnAnnouncementSlotTakesTheOldOneOffTheAnnouncementList)
{
    // With blocks of two, the first two reports fill the pool. The live list is how the pool can
    // tell that a record has been dropped.
    record_poolst<reportst> pool(2);
    report_listsst lists;
    pool.live_list = &lists.reports;
    reportst *a = report_new(false, lists, pool);
    reportst *b = report_new(false, lists, pool);
    a->flags |= REPORT_FLAG_ANNOUNCEMENT;
    a->text = "old";
    lists.announcements = {a, b};
    // The report is released: out of the report list but still announced.
    lists.reports.erase(lists.reports.begin());
    reportst *c = report_new(false, lists, pool);
    EXPECT_EQ(c, a) << "the lowest free slot is reused";
    EXPECT_EQ(lists.announcements, std::vector<reportst *>{b});
    EXPECT_EQ(c->text, "");
    EXPECT_EQ(c->flags, 0);
    EXPECT_EQ(c->id, 2);
}

TEST(Reports, BodyLeavesOutTheIdAndDanglingAnnouncementsAreDropped)
{
    scratch_folder dir;
    reportst r;
    // A recognisable byte pattern, so the id can be searched for in the written bytes.
    r.id = 0x7A7A7A7A;
    r.text = "x";
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("report.dat"), false));
        // Compression is turned off after opening, so the file holds the plain bytes that the size
        // and the search rely on.
        f.compressed = false;
        report_write(r, f);
        ASSERT_TRUE(f.close());
    }
    std::vector<uint8_t> bytes = read_whole_file(dir.file("report.dat"));
    EXPECT_EQ(bytes.size(), 2u + 3 + 2 + 1 + 4 + 1 + 4 + 6 + 4 + 6 + 4 + 5 * 4);
    // Tries every offset, not only multiples of four, because the fields are packed without
    // alignment.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) EXPECT_NE(int32_le_at(bytes, i), 0x7A7A7A7A);

    auto old_cwd = std::filesystem::current_path();
    // The error log is written to the working directory, so the test moves into the scratch folder
    // for the call and moves back before checking.
    std::filesystem::current_path(dir.path());
    report_listsst lists;
    reportst r1, r2;
    r1.id = 3;
    r2.id = 9;
    lists.reports = {&r1, &r2};
    // Id 5 has no report, so it is dropped and logged. The other two come out as 3, 9, not in the
    // order given.
    report_resolve_announcement_ids({9, 5, 3}, lists);
    std::filesystem::current_path(old_cwd);
    EXPECT_EQ(lists.announcements, (std::vector<reportst *>{&r1, &r2}));
    std::ifstream log(dir.file("errorlog.txt"));
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line.substr(0, 27), "NULL displayed announcement");
}

TEST(Reports, PopupsAreRemovedFromTheBack)
{
    std::vector<popup_messagest *> popups;
    popup_messagest *a = popup_new(popups, "first", 2);
    popup_new(popups, "second", 3);
    EXPECT_EQ(a->value, -1);
    popup_delete(popups, a);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->text, "second");
    popup_delete(popups, popups[0]);
    EXPECT_TRUE(popups.empty());
}

}  // namespace
