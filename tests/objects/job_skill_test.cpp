// The skill of a job type and the work time a job takes a worker.

#include <gtest/gtest.h>

#include "objects/job.h"
#include "objects/job_skill.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

struct job_work_time : ::testing::Test {
  unitst worker;
  unit_soulst soul;
  job_work_time()
  {
    worker.souls.push_back(&soul);
    worker.current_soul = &soul;
  }
  ~job_work_time() override
  {
    worker.souls.clear();
    worker.current_soul = nullptr;
    for (unit_skill *s : soul.skills) delete s;
    soul.skills.clear();
  }
  void give_skill(int16_t skill, int32_t rating)
  {
    auto *s = new unit_skill;
    s->skill = skill;
    s->rating = rating;
    soul.skills.push_back(s);
  }
};

TEST_F(job_work_time, BurdenAndSkillScaleTheBaseTime)
{
  jobst fell;
  fell.job_type = 11;  // Fell tree: 4000
  EXPECT_EQ(get_job_work_time(fell, worker, true, 8), 8000);
  give_skill(1, 10);  // WOODCUTTING
  EXPECT_EQ(get_job_work_time(fell, worker, true, 8), 3000);
  EXPECT_EQ(get_job_work_time(fell, worker, false, 0), 4000);
  EXPECT_EQ(get_job_work_time(fell, worker, false, 30), 16000);  // heavy: four times
  jobst dig;
  dig.job_type = 5;
  for (unit_skill *s : soul.skills) delete s;
  soul.skills.clear();
  give_skill(0, 20);  // MINING
  EXPECT_EQ(get_job_work_time(dig, worker, true, 0), 600);
  jobst mood;
  mood.job_type = 57;
  EXPECT_EQ(get_job_work_time(mood, worker, true, 12), 0);
}

TEST(JobSkills, FixedRowsAndBuildingJobs)
{
  EXPECT_EQ(get_job_skill(11, -1, -1, -1, 0, ""), 1);
  EXPECT_EQ(get_job_skill(225, -1, -1, -1, 0, ""), 135);
  EXPECT_EQ(get_job_skill(169, -1, -1, -1, 0, ""), 59);
  EXPECT_EQ(get_job_skill(23, -1, -1, -1, 0, ""), -1);  // Sleep
  // A wooden chair of no given material: carpentry; a leather bag: leatherwork.
  EXPECT_EQ(get_job_skill(70, -1, 420, -1, 1u << 1, ""), 2);
  EXPECT_EQ(get_job_skill(74, -1, 420, -1, 1u << 4, ""), 35);
  jobst construct;
  construct.job_type = JOB_CONSTRUCT_BUILDING;
  EXPECT_EQ(get_job_skill(construct, true), -1);
}

}  // namespace
