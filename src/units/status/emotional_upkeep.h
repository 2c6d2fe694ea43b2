#pragma once
// The emotional upkeep of a unit's personality: how an emotion kind weighs as
// distress or relief and as a memory, the periodic stress step, and the
// stress breakdowns it can start. `unitst::advance_emotional_state` runs them
// (units/status/unit_mind_steps.cpp).

#include <cstdint>

struct personalityst;
struct unitst;

// How an emotion kind counts toward stress: its divider (1, 2, 4 or 8; 0 for
// a kind that counts for nothing), whether it relieves rather than
// distresses, and the stress bound past which it no longer counts.
struct emotion_stress_groupst {
    int32_t divider = 0;
    bool relief = false;
    int32_t bound = 0;  // distress: counts while stress <= bound; relief: while stress >= bound
};
const emotion_stress_groupst &emotion_stress_group(int32_t emotion);
// The weight an emotion of the kind and strength keeps as a memory: the
// strength over the kind's divider; 0 for a kind without one.
int32_t emotion_memory_weight(int32_t emotion, int32_t strength);
// The memory category of a circumstance kind, -1 for the kinds never kept.
int32_t thought_memory_category(int32_t thought);

// Whether this tick is the unit's periodic emotional step: a whole tick, and
// the tick of the year plus the unit's id a multiple of 100.
bool is_periodic_emotion_tick(const unitst &unit);

// The emotion pass of one tick: ages the emotions and, on a learning periodic
// step, stores those 600 ticks old as short-term memories and sums distress
// and relief. Returns through the two sums.
void age_emotions(personalityst &personality, bool periodic, bool learning, int32_t &distress, int32_t &relief);
// Keeps the emotion (its kind, strengths and circumstance) in the
// short-term memory slots; nothing for a circumstance without a category.
void store_short_term_memory(personalityst &personality, int32_t emotion, int32_t base_strength, int32_t strength,
                             int32_t thought, int32_t subject, int32_t subject2, int32_t felt_year,
                             int32_t felt_tick);
// Whether a memory of the emotion kind comes back to the unit now: some
// always do, most by the facet that feeds that feeling, some never.
bool memory_comes_back(const personalityst &personality, int32_t emotion);
// Now and then a core memory, a long-term memory or a recent one is relived;
// a long-term memory may become a core memory instead, and short-term
// memories older than a year move to the long-term slots.
void recall_and_promote_memories(personalityst &personality);
// The stress of the periodic step: calm and joyless time, the distress and
// relief scaled by STRESS_VULNERABILITY, and the slow long-term stress.
void update_stress(personalityst &personality, int32_t distress, int32_t relief);
// Under mounting stress a unit that does not keep it to itself asks to see
// a priest of its religion, or somebody in charge; true when it asked.
bool ask_for_stress_meeting(unitst &unit);
// Starts a tantrum, depression or obliviousness under lasting stress; true
// when one started.
bool check_stress_breakdown(unitst &unit);
// The stress breakdown a unit falls into from its three facet draws: 2
// tantrum, 3 depression, 4 obliviousness.
int16_t choose_stress_breakdown(int32_t anger, int32_t anxiety, int32_t sadness);
