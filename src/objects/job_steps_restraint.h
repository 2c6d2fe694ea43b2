#pragma once
// The steps that move creatures between restraints: cages, traps, pits,
// ponds, pens and pastures.

struct unitst;
struct unit_situationst;

// Releasing a caged creature (157; a pet 158 with no pay; handling 161): a
// creature that is not the keepstead's own is put into an empty cage the
// worker fetches first.
void job_release_caged_creature(unitst &worker, unit_situationst *situation);
// Releasing (159) or handling (160) a small creature held in a building:
// the worker fetches an empty animal trap and moves the creature into it.
void job_release_small_creature(unitst &worker, unit_situationst *situation);
// Caging (162), throwing into a pit or pond (181) or taking to a pen or
// pasture (214) a creature the worker leads there by the hand.
void job_confine_creature(unitst &worker, unit_situationst *situation);
// The same for a small creature, carried as an item (163, 182, 215).
void job_confine_small_creature(unitst &worker, unit_situationst *situation);

inline constexpr short JOB_RELEASE_LARGE_ANIMAL = 157;
inline constexpr short JOB_RELEASE_PET = 158;
inline constexpr short JOB_HANDLE_LARGE_ANIMAL = 161;
inline constexpr short JOB_RELEASE_SMALL_CREATURE = 159;
inline constexpr short JOB_HANDLE_SMALL_CREATURE = 160;
inline constexpr short JOB_CAGE_LARGE_ANIMAL = 162;
inline constexpr short JOB_PIT_LARGE_ANIMAL = 181;
inline constexpr short JOB_PASTURE_LARGE_ANIMAL = 214;
inline constexpr short JOB_CAGE_SMALL_ANIMAL = 163;
inline constexpr short JOB_PIT_SMALL_ANIMAL = 182;
inline constexpr short JOB_PASTURE_SMALL_ANIMAL = 215;
