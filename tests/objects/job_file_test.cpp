// Job records and the jobs section on disk: fields and postings come back,
// attached items that are gone are logged and dropped, and old bin-storing
// jobs give up their claim on the bin.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/errorlog_lines.h"
#include "core/support/scratch_folder.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "world/world.h"

namespace {

// Writes jobs and their postings to a scratch file, reads them back at a chosen version and
// compares the result with what was set up. The tests share a fixture that empties the world's
// jobs, postings and items around each test and offers the round trip as one call. Only the job
// ids are carried over in memory, so the other restored values must come from the file. The writer
// takes no version; the conversions for older records are reached by giving the reader a lower
// number.
struct bin_item : itemst {
  int16_t get_type() const override { return 0; }
  void get_display_name(std::string &out, uint8_t) const override { out += "bin"; }
};

struct job_file : ::testing::Test {
  // Must stay declared before path, whose initializer calls it.
  scratch_folder dir;
  std::string path = dir.file("jobs.dat");
  bin_item bin;

  job_file()
  {
    bin.id = 50;
    world.items.all_items = {&bin};
    // The slots are counted from an empty posting list, whatever ran before.
    world.job_handler.clear();
    world.job_handler.postings.clear();
  }
  // The body runs before the members are destroyed, so the world drops its pointer to bin while
  // bin still exists.
  ~job_file() override
  {
    world.job_handler.clear();
    world.job_handler.postings.clear();
    world.items.all_items.clear();
  }
  // The head link carries no job of its own: the first job hangs on next, and an empty list gives
  // null.
  static jobst *first_job() { return world.job_handler.list.next ? world.job_handler.list.next->item : nullptr; }

  // Writes the jobs section, then empties the world's jobs and makes one
  // empty job per saved id, as the space allocation section does, and reads
  // the section back at `version`; the lines logged meanwhile.
  std::vector<std::string> save_and_load(int32_t version, const std::function<void()> &between = {})
  {
    std::vector<int32_t> ids;
    // The ids have to be taken now, because clearing the list below deletes the jobs that hold
    // them.
    for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next) ids.push_back(node->item->id);
    {
      // The inner block ends the writer's life before the same path is opened for reading.
      compressed_filest f;
      EXPECT_TRUE(f.open(path, false));
      write_jobs_section(f);
      // A marker directly behind the section: if the reader consumed too few or too many bytes,
      // the value read back below would not be 0x5EED.
      f.write_int32(0x5EED);
      EXPECT_TRUE(f.close());
    }
    world.job_handler.clear();
    world.job_handler.postings.clear();
    // The hook runs after the wipe and before the read, so a test can change the world that the
    // reader meets.
    if (between) between();
    for (int32_t id : ids) new_job(true)->id = id;
    // The log may already hold lines, so its length is noted and that many are cut from the front
    // later: with 2 before and 3 after, only the third is returned.
    const size_t before = errorlog_lines().size();
    compressed_filest f;
    EXPECT_TRUE(f.open(path, true));
    EXPECT_TRUE(read_jobs_section(f, version));
    int32_t sentinel = 0;
    EXPECT_TRUE(f.read_int32(sentinel));
    EXPECT_EQ(sentinel, 0x5EED);
    std::vector<std::string> lines = errorlog_lines();
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(before));
    return lines;
  }
};

TEST_F(job_file, AJobAndItsPostingComeBack)
{
  jobst *job = new_job();
  const int32_t id = job->id;
  job->job_type = JOB_DIG;
  job->pos = {3, 4, 5};
  job->dest_pos = {6, 7, 8};
  job->completion_timer = 90;
  job->flags = 0x21;
  job->mat_type = 2;
  job->mat_index = 33;
  job->item_type = 5;
  job->spec_id = 12;
  job->reaction_name = "MAKE_SOAP";
  job->retry_delay = 4;
  job->wait_counter = 6;
  job->route_x = {1, 2};
  job->route_y = {3, 4};
  job->route_z = {5, 6};
  job->route_index = 1;
  job->container_item_id = 17;
  job->work_order_id = 9;
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, 70);
  job->add_item(&bin, 1, 0, -1);
  auto *requirement = new job_item_requirementst();
  requirement->quantity = 3;
  job->job_items.push_back(requirement);
  // With entry 0 taken the job lands in slot 1, so a slot number that came back as 0 would be
  // noticed.
  world.job_handler.postings.push_back(job_postingst{0, nullptr, JOB_POSTING_FREE, 0});
  world.job_handler.postings[0].flags = 0;  // taken, so the job gets the next entry
  const int32_t slot = assign_job_slot(world.job_handler, job);
  ASSERT_EQ(slot, 1);

  EXPECT_TRUE(save_and_load(3547).empty());
  jobst *back = first_job();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, id);
  EXPECT_EQ(back->job_type, JOB_DIG);
  EXPECT_EQ(back->pos.z, 5);
  EXPECT_EQ(back->dest_pos.x, 6);
  EXPECT_EQ(back->completion_timer, 90);
  EXPECT_EQ(back->flags, 0x21u);
  EXPECT_EQ(back->mat_index, 33);
  EXPECT_EQ(back->spec_id, 12);
  EXPECT_EQ(back->reaction_name, "MAKE_SOAP");
  EXPECT_EQ(back->retry_delay, 4);
  EXPECT_EQ(back->wait_counter, 6);
  EXPECT_EQ(back->route_z, (std::vector<int16_t>{5, 6}));
  EXPECT_EQ(back->container_item_id, 17);
  EXPECT_EQ(back->work_order_id, 9);
  EXPECT_TRUE(back->has_general_ref(GENERAL_REF_BUILDING_HOLDER, 70));
  ASSERT_EQ(back->items.size(), 1u);
  // Compares addresses: the loaded job must point at the very object in the world's item list, not
  // at a copy.
  EXPECT_EQ(back->items[0]->item, &bin);
  EXPECT_EQ(back->items[0]->role, 1);
  ASSERT_EQ(back->job_items.size(), 1u);
  EXPECT_EQ(back->job_items[0]->quantity, 3);
  // The slot number still names the job's entry.
  EXPECT_EQ(back->posting_index, slot);
  ASSERT_EQ(world.job_handler.postings.size(), 2u);
  EXPECT_EQ(world.job_handler.postings[1].job, back);
  EXPECT_EQ(world.job_handler.postings[1].idx, 1);
  // Entry 0 was marked taken without ever having a job, and loading must not give it one.
  EXPECT_EQ(world.job_handler.postings[0].job, nullptr);
}

TEST_F(job_file, AnAttachedItemThatIsGoneIsLoggedAndDropped)
{
  jobst *job = new_job();
  job->job_type = JOB_DIG;
  job->add_item(&bin, 1, 0, -1);
  std::string name;
  // The name is built while the job still exists, since the round trip deletes it and the expected
  // log line ends with it.
  job->get_name(name);
  // The items are emptied only after writing, so the file still mentions the bin but the reader
  // cannot find it.
  const std::vector<std::string> lines = save_and_load(3547, [] { world.items.all_items.clear(); });
  EXPECT_EQ(lines, std::vector<std::string>{"NULL JOB ITEM (1): " + name});
  ASSERT_TRUE(first_job());
  EXPECT_TRUE(first_job()->items.empty());
}

TEST_F(job_file, AnOldBinStoringJobRefersToItsBinWithoutClaimingIt)
{
  struct role_case {
    int32_t version;
    int16_t job_type;
    int32_t role_after;
  };
  const int16_t store_in_bin = 44;
  // The bin starts in role 2 each time. Version 2075 with job type 44 turns that into a reference;
  // version 2076, or another job type at 2075, leaves it at 2.
  for (const role_case c : {role_case{2075, store_in_bin, JOB_ITEM_ROLE_REFERENCE}, role_case{2076, store_in_bin, 2},
                            role_case{2075, JOB_DIG, 2}}) {
    SCOPED_TRACE(c.version);
    jobst *job = new_job();
    job->job_type = c.job_type;
    job->add_item(&bin, 2, 0, -1);
    // The claim is set after the old job is deleted and before the new one is read, so the flag
    // check below shows whether loading released it.
    save_and_load(c.version, [&] { bin.flags |= ITEM_FLAG_CLAIMED; });
    ASSERT_TRUE(first_job());
    ASSERT_EQ(first_job()->items.size(), 1u);
    EXPECT_EQ(first_job()->items[0]->role, c.role_after);
    EXPECT_EQ((bin.flags & ITEM_FLAG_CLAIMED) != 0, c.role_after == 2);
    world.job_handler.clear();
    bin.flags = 0;
  }
}

TEST_F(job_file, AnOldTrackCarvingJobMovesItsTrackBitsIntoTheSpecificsWord)
{
  for (const int32_t version : {3552, 3553}) {
    SCOPED_TRACE(version);
    jobst *job = new_job();
    job->job_type = JOB_CARVE_TRACK;
    // At version 3552 the bit 0x100000 moves to item_category and 0x2 stays behind; at 3553 the
    // whole word 0x100002 stays where it is.
    job->material_category = 0x100000 | 0x2;  // how older versions kept the bits
    save_and_load(version);
    ASSERT_TRUE(first_job());
    const bool old = version < 3553;
    EXPECT_EQ(first_job()->item_category, old ? 0x100000u : 0u);
    EXPECT_EQ(first_job()->material_category, old ? 0x2u : 0x100002u);
    world.job_handler.clear();
  }
}

TEST_F(job_file, NoJobsStillWriteThePostingCount)
{
  // With no job pointing at a slot, the length of 2 can only come back from what the section
  // itself stores.
  world.job_handler.postings.push_back(job_postingst{0, nullptr, JOB_POSTING_FREE, 0});
  world.job_handler.postings.push_back(job_postingst{1, nullptr, JOB_POSTING_FREE, 0});
  save_and_load(3547);
  EXPECT_EQ(first_job(), nullptr);
  ASSERT_EQ(world.job_handler.postings.size(), 2u);
  for (const job_postingst &posting : world.job_handler.postings) {
    EXPECT_EQ(posting.job, nullptr);
    EXPECT_EQ(posting.flags, JOB_POSTING_FREE);
  }
  EXPECT_EQ(world.job_handler.postings[1].idx, 1);
}

}  // namespace
