#pragma once
// The strange moods that seize a keepstead's citizens: who may be taken, and
// which of the five moods a unit falls into with the line the player reads.

#include <cstdint>

#include "defs/personality_vocab.h"

struct unitst;


inline constexpr int16_t ANNOUNCEMENT_STRANGE_MOOD = 85;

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
