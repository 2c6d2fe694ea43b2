#pragma once
// The strange moods that seize a keepstead's citizens: who may be taken, and
// which of the five moods a unit falls into with the line the player reads.

#include <cstdint>

#include "defs/personality_vocab.h"

struct personalityst;
struct unitst;


inline constexpr int16_t ANNOUNCEMENT_STRANGE_MOOD = 85;
inline constexpr int16_t ANNOUNCEMENT_BERSERK_CITIZEN = 96;
inline constexpr int16_t ANNOUNCEMENT_CITIZEN_LOST_TO_STRESS = 182;

// Whether a unit of the profession can be taken by a strange mood: not
// merchants, soldiers, hunters, thieves, babies, drunks and the like.
bool profession_allows_strange_mood(int16_t profession);

// The mood a unit falls into and the text that follows its name.
struct strange_mood_choicest {
    int16_t mood = MOOD_FEY;
    const char *message = "";
    int16_t color = 7;
    bool bright = true;
};

// Dark (fell or macabre) always from a stress of 100000, by half from
// 50000, by a tenth from 20000; otherwise, and without a soul, one of the
// light moods.
strange_mood_choicest choose_strange_mood_kind(const unitst &unit);

// Whether a check may go on to choose a unit: at least 20 eligible units, one
// of them never moody before, and the draw below 4294968 (about one in 500).
bool strange_mood_check_passes(int32_t eligible, bool any_never_moody, uint32_t draw);

// Puts the unit into the mood and tells the player: the mood and the kind
// it last had, the mood bits, and the announcement at its place.
void announce_strange_mood(unitst &unit, const strange_mood_choicest &choice);

// The mood a personality breaks down into: the strongest of anger, anxiety and
// depression by three facet dice each, catatonic when all three are below 40,
// and, for one very vulnerable to stress, catatonic a little under half the
// time.
int16_t choose_breakdown_mood(const personalityst &personality);

// Reasons a breakdown is recorded with.
enum : int32_t {
    BREAKDOWN_NO_ARTIFACT_FOUND = 63,
    BREAKDOWN_ARTIFACT_FAILED = 64,
    BREAKDOWN_NO_SLEEP = 65,
    BREAKDOWN_CAGED = 66,
    BREAKDOWN_STRESS = 67,
    BREAKDOWN_TRAPPED = 68,
};

// The unit snaps into a lasting mood (insane without a soul), losing its job;
// a citizen is counted as lost. Nothing for a unit already so, nor, unless
// forced, for one that has had a strange mood. A berserker is announced in
// every mode, the others only for citizens in keepstead mode.
void suffer_breakdown(unitst &unit, bool forced, int32_t reason);
