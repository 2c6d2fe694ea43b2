#pragma once
// Animal training: the level a training roll reaches with the civilisation's
// knowledge of the creature, how long the training lasts, how the knowledge
// grows with each training, and the completion of the training jobs.

#include <cstdint>

struct jobst;
struct unitst;

// The training level (0-7) a roll reaches at knowledge level k (0-5); a young
// animal (CHILD or BABY) is domesticated (7) outright.
int32_t training_level_for_roll(int32_t knowledge, int32_t roll, int16_t animal_profession);
// The ticks a training lasts: long for a bonded pair, else by the roll.
int32_t training_duration(int32_t roll, bool bonded);
// Adds the points of one training (10 for war and hunting training, 3 for
// plain training) below level 4; true when the level rose, the need of the
// level taken off the points.
bool add_training_knowledge(int32_t &level, int32_t &points, int16_t job_type);
// The completion of Train hunting animal (94), Train war animal (95) and
// Train animal (224).
bool complete_training_job(unitst &trainer, jobst &job, bool &finished, int32_t &experience);
