// A unit stopping work on its job: kept in a strange mood, suspended for a
// reason outside the worker, deleted or kept for the next worker.
#include <gtest/gtest.h>

#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"
#include "world/support/local_map.h"

namespace {

// Calls cancel_job on a unit that holds a linked job and a path, and checks what becomes of the
// job, its flags and the path. The first tests cover whether the job is kept, suspended or
// deleted; the later fixture runs the same call on a real map and reads which dig or smoothing
// marks are put back on the tile. Cancelling may delete the job, so the tests either mark it as
// repeating or forget their pointer once it is gone.
struct job_cancellation_test : testing::Test {
  unitst unit;
  jobst *job = nullptr;

  job_cancellation_test() { give_job(66); }
  ~job_cancellation_test() override
  {
    // The unit lets go of the job before it is deleted, and a test that saw it deleted has already
    // set job to null.
    unit.current_job = nullptr;
    if (job) delete_job(job);
  }
  void give_job(int16_t type)
  {
    job = new jobst();
    job->id = 7;
    job->job_type = type;
    world.job_handler.link_job(job);
    unit.current_job = job;
    unit.set_path_goal(4, 5, 1, 2);
    // A one-step path, so that a test can see whether cancelling threw it away.
    unit.path_x = {4};
  }
  // The job, unless cancelling deleted it.
  bool job_alive() const
  {
    return world.job_handler.find_job(job->id) == job;
  }
};

job_cancel_reasonst reason_of(int32_t kind)
{
  job_cancel_reasonst reason;
  reason.kind = kind;
  return reason;
}

}  // namespace

TEST_F(job_cancellation_test, AStrangeMoodKeepsTheJobUnlessForced)
{
  unit.flags1 |= UNIT_FLAGS1_IN_STRANGE_MOOD;
  // Both flags belong to an errand under way; an unforced cancel clears them but leaves the mood's
  // job and path alone.
  job->flags |= JOB_FLAG_FETCHING_ITEM | JOB_FLAG_WALKING_MOOD;
  unit.cancel_job(false, 0, false, nullptr);
  EXPECT_EQ(unit.current_job, job);
  EXPECT_EQ(job->flags & (JOB_FLAG_FETCHING_ITEM | JOB_FLAG_WALKING_MOOD), 0u);
  EXPECT_EQ(unit.path_goal.x, 4) << "still on its way";

  // The third argument forces the cancel, which overrides the mood: the job is dropped and the
  // goal goes back to -30000, meaning none.
  unit.cancel_job(false, 0, true, nullptr);
  EXPECT_EQ(unit.current_job, nullptr);
  EXPECT_EQ(unit.path_goal.x, -30000);
  EXPECT_TRUE(unit.path_x.empty());
}

TEST_F(job_cancellation_test, OnlyReasonsOutsideTheWorkerSuspendBuildingWork)
{
  struct casest {
    int16_t job_type;
    int32_t kind;
    bool remove, suspended;
  };
  // Suspension needs three things at once: building work such as 66 or 146, a reason outside the
  // worker such as 45, and a job not being removed. Each later row breaks one of them.
  for (const casest &c : {casest{66, 45, false, true},    // could not find path
                          casest{146, 45, false, true},   // a linkage too
                          casest{66, 69, false, false},   // unconscious: the worker's own state
                          casest{66, 49, false, false},   // going to bed
                          casest{66, 45, true, false},    // dropped for good
                          casest{12, 45, false, false}}) {  // not building work
    SCOPED_TRACE(testing::Message() << c.job_type << " " << c.kind);
    job->job_type = c.job_type;
    // Assigning the whole field also wipes the suspended flag left by the row before.
    job->flags = JOB_FLAG_REPEAT;  // kept even when removed, to look at
    // Each cancel takes the job off the unit, so it has to be handed back for the next row.
    unit.current_job = job;
    const job_cancel_reasonst reason = reason_of(c.kind);
    unit.cancel_job(c.remove, 0, false, &reason);
    EXPECT_EQ((job->flags & JOB_FLAG_SUSPENDED) != 0, c.suspended);
    EXPECT_EQ(unit.current_job, nullptr);
  }
}

TEST_F(job_cancellation_test, AJobOverIsDeletedUnlessItRepeats)
{
  // A reference hung on the job shows that an interruption keeps its contents as well as the job
  // itself.
  job->general_refs.push_back(new general_ref_mapsquarest());
  unit.cancel_job(false, 0, false, nullptr);
  EXPECT_TRUE(job_alive()) << "an interrupted job waits for another attempt";
  EXPECT_EQ(job->general_refs.size(), 1u);

  // With the remove argument true only the repeat flag saves the job, and the lost-item flag is
  // cleared so that the next attempt starts afresh.
  job->flags |= JOB_FLAG_REPEAT | JOB_FLAG_ITEM_LOST;
  unit.current_job = job;
  unit.cancel_job(true, 0, false, nullptr);
  EXPECT_TRUE(job_alive()) << "a repeat job is never deleted by cancelling";
  EXPECT_EQ(job->flags & JOB_FLAG_ITEM_LOST, 0u);

  job->flags &= ~JOB_FLAG_REPEAT;
  unit.current_job = job;
  unit.cancel_job(true, 0, false, nullptr);
  // The job was the only one linked, so an empty list shows it was deleted without touching its
  // memory.
  EXPECT_EQ(world.job_handler.list.next, nullptr) << "deleted";
  // Keeps the destructor from deleting the job a second time.
  job = nullptr;
  EXPECT_EQ(unit.current_job, nullptr);
}

namespace {

// Interrupted map work on a two-level map of rough floor.
class job_designation_restore : public local_map_test {
protected:
  unitst unit;

  // Two levels are needed because a channel mark is restored only where there is a level below: at
  // z 1 it comes back, at z 0 it does not.
  job_designation_restore() { make_map(1, 1, 2, 254); }

  // The tile's dig value and work marks after a job of the type was
  // interrupted (or, with `remove`, ended) there.
  uint32_t after_interruption(int16_t type, int16_t x, int16_t y, int16_t z, bool remove = false)
  {
    auto *job = new jobst();
    job->id = 31;
    job->job_type = type;
    job->pos.x = x;
    job->pos.y = y;
    job->pos.z = z;
    job->flags = JOB_FLAG_REPEAT;  // kept, to be freed here
    world.job_handler.link_job(job);
    unit.current_job = job;
    unit.cancel_job(remove, 0, false, nullptr);
    // The repeat flag kept cancel_job from deleting the job even when remove is true, so it is
    // freed here exactly once.
    delete_job(job);
    // Masks out the other designation bits, such as the hidden flag some rows set, so that only
    // marks are compared.
    return designation(x, y, z) & (DESIG_DIG | DESIG_WORK_MARKS);
  }
};

}  // namespace

TEST_F(job_designation_restore, InterruptedWorkIsPostedAgainWhereItStillMakesSense)
{
  // The dig value is a small number stored from bit 4 up, not a set of flags: 2 << 4 is 0x20 for
  // up/down stairs and 3 << 4 is 0x30 for a channel. Smoothing and engraving have a bit each above
  // it.
  constexpr uint32_t DIG = 1u << 4, UP_DOWN = 2u << 4, CHANNEL = 3u << 4, SMOOTH = 0x80, ENGRAVE = 0x100;
  struct casest {
    const char *what;
    int16_t job_type;
    uint16_t tile;
    int16_t z;
    int8_t water;
    bool hidden;
    uint32_t marks;
  };
  const casest cases[] = {
      {"dig into unrevealed rock", 5, 219, 0, 0, true, DIG},
      {"dig where the wall is gone", 5, 32, 0, 0, false, 0},
      {"up/down stairs on a stair tile", 8, 4, 0, 0, false, UP_DOWN},
      {"channel with a level below", 10, 254, 1, 0, false, CHANNEL},
      {"channel at the bottom level", 10, 254, 0, 0, false, 0},
      {"smooth a rough floor", 2, 254, 0, 0, false, SMOOTH},
      {"engrave a smooth floor", 4, 43, 0, 0, false, ENGRAVE},
      {"a floor under 4 of water", 2, 254, 0, 4, false, 0},
      {"a floor under 5 of water", 2, 254, 0, 5, false, SMOOTH},
      {"smooth a rough wall", 1, 327, 0, 0, false, SMOOTH},
      {"engrave a smooth wall", 3, 491, 0, 0, false, ENGRAVE},
      {"a wall that takes no engraving", 3, 65, 0, 0, false, 0},
      {"a fortification in a smooth wall", 0, 491, 0, 0, false, SMOOTH},
      {"work that is not map work", 12, 254, 0, 0, false, 0},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    set_tile(5, 5, c.z, c.tile);
    // Every row works on the tile at (5, 5), so the marks restored by the row before must be wiped
    // first.
    designation(5, 5, c.z) = c.hidden ? uint32_t(DESIG_HIDDEN) : 0u;
    if (c.water) set_liquid_at(5, 5, c.z, c.water, 0);
    EXPECT_EQ(after_interruption(c.job_type, 5, 5, c.z), c.marks);
  }
}

TEST_F(job_designation_restore, MarksReplaceEachOtherAndClearTheTrack)
{
  set_tile(6, 6, 0, 43);
  // A smooth mark is already there. Tile 43 is a smooth floor, so the interrupted job puts back an
  // engrave mark, which must take the old mark's place and not join it.
  designation(6, 6, 0) = 0x80;
  // Fills the four track bits, 18 to 21, and sets bit 0 as a bystander that has to survive.
  block_at(6, 6, 0)->occupancy[6][6] = 0xFu << 18 | 0x1;
  EXPECT_EQ(after_interruption(2, 6, 6, 0), 0x100u) << "a smooth mark becomes an engrave mark";
  EXPECT_EQ(block_at(6, 6, 0)->occupancy[6][6], 0x1u) << "only the track bits go";

  set_tile(7, 7, 0, 219);
  designation(7, 7, 0) = DESIG_HIDDEN;
  // The same job on the same hidden rock gave a dig mark in the table above; only the remove
  // argument differs.
  EXPECT_EQ(after_interruption(5, 7, 7, 0, true), 0u) << "finished work is not posted again";
}
