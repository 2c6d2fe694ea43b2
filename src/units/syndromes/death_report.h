#pragma once
// How a death reaches the player and the bereaved: the sentence by cause (seen
// as it happened or found later), the announcement, and in the keepstead the
// family, lovers and friends who learn of it.

#include <cstdint>
#include <string>
#include <vector>

struct unitst;

// The words after "has " in a death announcement: `seen` the death as it
// happened, otherwise the body found later. The killer (may be null) names
// the murderer, the blood drinker or what scared the unit to death. Causes
// without words of their own (23, 24 and codes outside 0-54) read "died.".
std::string death_cause_text(int16_t cause, bool seen, const unitst *killer);

// Announces the unit's death, marks its death incident known and, in the
// keepstead, lets those close to the dead unit react to it.
void announce_death(unitst &unit, bool seen, int16_t cause);

// Who learns of the unit's death, in the order they react: its pet owner,
// spouse, the living units of its figure's spouses and lovers past and
// present, its parents, then every other active unit that is its child or
// sibling (by a known mother or father) or whose figure counts it a friend,
// a grudge or a bond; each unit of that last step once.
std::vector<unitst *> find_bereaved(const unitst &dead);
