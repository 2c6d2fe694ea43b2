#pragma once
// The strange mood from its start to its end: the keepstead's check that
// chooses who is taken, the craft and the job the mood brings with the items
// it asks for, and the deadline that turns an unfinished mood into a
// breakdown.

#include <cstdint>

struct jobst;
struct unitst;

// The craft skill of a mood: one of the best mood skills of the unit's soul,
// else a craft its civilisation knows, else stone crafting.
int16_t choose_mood_skill(const unitst &unit);

// The job type (53 to 65) of a mood of the kind with the skill: 58 for fell,
// 57 for macabre, otherwise by the craft.
int16_t mood_job_type(int16_t mood, int16_t skill);

// Whether the keepstead has made glass of each kind (green, clear, crystal),
// read from the tally of made items.
struct made_glassst {
    bool green = false, clear = false, crystal = false;
};
made_glassst glass_made_so_far();

// Fills the mood job's requirements: the one its craft (or dark kind) asks
// for, then up to seven more, fewer in a small keepstead with few moods
// behind it. `eligible` is the number of units that could have been taken.
void make_mood_requirements(jobst &job, const unitst &unit, int32_t eligible, const made_glassst &glass);

// Puts the unit into a strange mood: its old work dropped, the kind chosen
// and announced, the deadline and the craft set, and the mood job assigned.
void start_strange_mood(unitst &unit, int32_t eligible);

// The keepstead's periodic look for a strange mood: none while one runs or
// while the cooldown lasts, none with fewer than 20 eligible citizens or
// beyond what the keepstead's work and dug-out ground allow.
void check_strange_mood();

// The unit tick's step for a unit in a strange mood: the deadline counts
// down and, when it runs out, or when the mood has lost its job, the unit
// breaks down.
void advance_strange_mood_deadline(unitst &unit);

// The mood's work is done: the mood and its deadline end, and the keepstead
// counts one more mood behind it.
void end_strange_mood(unitst &unit);
