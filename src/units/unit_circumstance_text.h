#pragma once
// Why a unit felt something, in words: the circumstance (kind, subject,
// subject2) of an emotion or memory as a plain phrase ("conflict",
// "communing with Ilral") that follows a verb of memory, or in its clause
// form ("while in conflict") that continues a sentence about the feeling.
// Possessives follow the unit's sex ("your" for the adventurer). No colour
// markup and no full stop are added.

#include <cstdint>
#include <string>

struct unitst;

// Appends the words to `out`; a kind outside 0 to 280, a kind without words
// and a subject the kind has no words for append nothing.
void append_circumstance_phrase(const unitst &unit, std::string &out, int32_t kind, int32_t subject, int32_t subject2,
                                bool as_clause);

// The relation a figure link names in what is said of it: 0 the spouse, 1
// the mother, 2 the father, 3 a lover, 4 a sibling, 5 a child, 6 a friend,
// 7 an acquaintance (kinds 14, 16 and 17), 8 somebody.
int32_t conversation_relation(int32_t relation);
