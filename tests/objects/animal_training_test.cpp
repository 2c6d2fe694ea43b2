// Animal training: the level a roll reaches with the civilisation's knowledge,
// young animals tamed at once, the knowledge points carried over, the length
// of a training, and the refusal to train a war animal for the hunt.
#include <gtest/gtest.h>

#include "objects/animal_training.h"
#include "objects/job.h"
#include "units/support/working_citizen.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

// Checks the rules of animal training first as plain functions and then through a job on a small
// map. The functions turn knowledge and a roll into a level, give the length of a training and add
// up knowledge points. The job tests let a trainer work step by step on an animal that the job
// refers to by its id.
TEST(animal_training, LevelsByRollAndKnowledge)
{
    EXPECT_EQ(training_level_for_roll(0, 29, 102), 0);
    // With knowledge 4, rolls of 29 and 30 fall on either side of a step, giving levels 3 and 4.
    EXPECT_EQ(training_level_for_roll(4, 29, 102), 3);
    EXPECT_EQ(training_level_for_roll(4, 30, 102), 4);
    EXPECT_EQ(training_level_for_roll(0, 100, 102), 6);
    EXPECT_EQ(training_level_for_roll(5, 0, 102), 7);
    EXPECT_EQ(training_level_for_roll(0, 0, 103), 7) << "a young animal is tamed at once";
    EXPECT_EQ(training_level_for_roll(0, 0, 104), 7);
    EXPECT_EQ(training_duration(60, true), 302400);
    EXPECT_EQ(training_duration(29, false), 67200);
    // This length of 8400 is also the least that the finished war training below must leave in
    // status counter 50.
    EXPECT_EQ(training_duration(4, false), 8400);
}

TEST(animal_training, KnowledgePointsCarryOver)
{
    // Starting at 28 points, the first call reaches level 1 with 8 points left, so the excess is
    // carried over. The second adds 3, giving 11, and returns false because the level stays.
    int32_t level = 0, points = 28;
    EXPECT_TRUE(add_training_knowledge(level, points, 95));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(points, 8);
    EXPECT_FALSE(add_training_knowledge(level, points, 224));
    EXPECT_EQ(points, 11);
    level = 4, points = 0;
    EXPECT_FALSE(add_training_knowledge(level, points, 95)) << "no points past level 4";
    EXPECT_EQ(points, 0);
}

class animal_training_job : public local_map_test {
protected:
    unitst trainer, animal;
    animal_training_job()
    {
        make_map(1, 1, 1, 43);
        make_working_citizen(trainer, 1, 3, 3, 0);
        animal.id = 2;
        animal.pos = {4, 3, 0};
        animal.flags1 |= UNIT_FLAGS1_TAME;
        world.units_all = {&trainer, &animal};
    }
    ~animal_training_job() override
    {
        // The units are members of the fixture, so the world forgets them before they are
        // destroyed. The trainer also drops its job before the jobs are cleared.
        world.units_all.clear();
        trainer.current_job = nullptr;
        world.job_handler.clear();
    }
};

TEST_F(animal_training_job, AWarAnimalIsNotTrainedForTheHuntAndAPlainOneBecomesAWarAnimal)
{
    for (const int16_t profession : {int16_t(99), int16_t(102)}) {
        animal.profession = profession;
        jobst *job = new_job();
        // The animal of profession 99 gets job 94, which must be refused, and the plain one gets
        // job 95, which must succeed.
        job->job_type = profession == 99 ? 94 : 95;
        job->pos = {3, 3, 0};
        job->add_general_ref(15, animal.id);
        trainer.assign_job(job);
        bool finished = false;
        int32_t experience = 30;
        // A refusal already shows on this first call: it returns true, but the trainer no longer
        // has a job.
        bool goes_on = trainer.complete_work_action(finished, experience);
        if (profession == 99) {
            EXPECT_TRUE(goes_on);
            EXPECT_EQ(trainer.current_job, nullptr) << "refused: no creature";
            continue;
        }
        // Limited to 1000 further steps, so a training that never finishes fails the test instead
        // of hanging it.
        for (int n = 0; n < 1000 && !finished; ++n) goes_on = trainer.complete_work_action(finished, experience);
        EXPECT_TRUE(finished);
        EXPECT_EQ(animal.profession, 99);
        // Must hold before the counter is read through the pointer on the next line.
        ASSERT_NE(animal.get_status_counter(50), nullptr);
        EXPECT_GE(*animal.get_status_counter(50), 8400);
    }
}

}  // namespace
