/*
 * Carries a training job from the first check of the animal to the level and time it leaves on it.
 * complete_training_job is a step to be called repeatedly: each call checks the animal again,
 * waits until it is near and runs down the job's timer. The call that finds the timer at zero
 * makes one skill roll, which sets both the level and how long it lasts.
 */
#include "objects/animal_training.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_records.h"

namespace {

constexpr int16_t REASON_NO_CREATURE = 31;
constexpr int16_t SKILL_ANIMAL_TRAINING = 5;
constexpr int16_t PROFESSION_TRAINED_HUNTER = 98;
constexpr int16_t PROFESSION_TRAINED_WAR = 99;
constexpr int16_t PROFESSION_STANDARD = 102;
constexpr int16_t STATUS_TRAINING_TIME = 50;
constexpr uint32_t UNFIT_FLAGS1 = (1u << 1) | (1u << 16) | (1u << 18) | (1u << 25);

// The roll each level needs, from level 6 down to 1, per knowledge level.
constexpr int32_t LEVEL_ROLLS[5][6] = {
    {100, 80, 65, 50, 40, 30}, {90, 70, 60, 40, 30, 20}, {80, 60, 50, 30, 20, 15},
    {70, 50, 40, 25, 15, 10},  {60, 40, 30, 20, 10, 5},
};

bool fit_for_training(unitst &animal, int16_t job_type)
{
    if ((animal.flags1 & UNFIT_FLAGS1) || animal.has_committed_activity() || animal.get_status_counter(55) ||
        !animal.is_player_civ_member())
        return false;
    // Job 224 takes an animal of any profession, the other jobs only a standard one, so an animal
    // already trained for war is refused hunting training.
    if (job_type == 224 || animal.profession == PROFESSION_STANDARD) return !animal.get_status_counter(7);
    return false;
}

}  // namespace

int32_t training_level_for_roll(int32_t knowledge, int32_t roll, int16_t animal_profession)
{
    if (animal_profession == 103 || animal_profession == 104) return 7;
    if (knowledge == 5) return 7;
    if (knowledge < 0 || knowledge > 4) return 0;
    // The highest threshold met wins: at knowledge 0 a roll of 55 misses 100, 80 and 65, meets 50
    // at i = 3 and gives level 3.
    for (int32_t i = 0; i < 6; ++i)
        if (roll >= LEVEL_ROLLS[knowledge][i]) return 6 - i;
    return 0;
}

int32_t training_duration(int32_t roll, bool bonded)
{
    if (bonded) return 302400;
    if (roll >= 50) return 201600;
    if (roll >= 30) return 100800;
    if (roll >= 20) return 67200;
    if (roll >= 10) return 33600;
    if (roll >= 5) return 25200;
    return 8400;
}

bool add_training_knowledge(int32_t &level, int32_t &points, int16_t job_type)
{
    static constexpr int32_t NEED[4] = {30, 100, 250, 500};
    if (level < 0 || level >= 4) return false;
    points += job_type == 224 ? 3 : 10;
    if (points < NEED[level]) return false;
    // Points past the need carry over: 25 points at level 0 plus 10 make 35, which gives level 1
    // with 5 left. One call raises at most one level.
    points -= NEED[level];
    ++level;
    return true;
}

bool complete_training_job(unitst &trainer, jobst &job, bool &finished, int32_t &experience)
{
    unitst *animal = job.get_ref_unit(GENERAL_REF_UNIT_TRAINEE);
    if (!animal || !fit_for_training(*animal, job.job_type)) {
        cancel_job_with_reason(trainer, REASON_NO_CREATURE);
        return true;
    }
    animal->leave_all_activities();
    // The distance is cut to a whole number, so an offset of 2 by 2 (2.83) is near enough and 3 by
    // 0 is not. Too far only waits; the job stays.
    const float dx = float(animal->pos.x - job.pos.x), dy = float(animal->pos.y - job.pos.y);
    if ((int32_t)std::sqrt(dx * dx + dy * dy) > 2 || animal->pos.z != job.pos.z) return false;
    // Negative means the work time is not set yet; the first call within reach sets it.
    if (job.completion_timer < 0) {
        job.completion_timer = get_job_work_time(job, trainer, true, 0);
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        trainer.exercise_skill_attributes(SKILL_ANIMAL_TRAINING, 1);
        return false;
    }
    if (job.job_type == 95) animal->profession = PROFESSION_TRAINED_WAR;
    if (job.job_type == 94) animal->profession = PROFESSION_TRAINED_HUNTER;
    finished = true;
    trainer.receive_job_pay();
    thought_circumstancest done;
    done.kind = 112;
    done.subject = job.job_type;
    done.strength = 50;
    trainer.add_emotion(done);
    const int32_t roll =
        trainer.compute_skill_roll(25, 11, 5, 10, 30, nullptr, nullptr, 2, SKILL_ANIMAL_TRAINING, -1);
    // The civilisation's knowledge of the creature is not kept yet: trainers
    // work as a civilisation that knows nothing of it.
    const int32_t level = training_level_for_roll(0, roll, animal->profession);
    // A stored 9 counts as 0, so any result replaces it; otherwise a poorer roll leaves the better
    // level standing, as 4 stays 4 after a 2.
    animal->training_level = std::max(animal->training_level == 9 ? 0 : animal->training_level, level);
    const int32_t duration = training_duration(roll, false);
    const int32_t *current = animal->get_status_counter(STATUS_TRAINING_TIME);
    if (!current || *current < duration) animal->set_status_counter(STATUS_TRAINING_TIME, duration);
    (void)experience;
    return false;
}
