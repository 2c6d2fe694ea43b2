#pragma once
// The likes a new unit is born with: stones, metals and gems, colours and
// shapes, weapons, clothing, furniture, crafts and other goods (what its
// civilisation uses strongly preferred), creatures it likes and vermin it
// hates, plants, and the art forms of its civilisation. Every like starts
// noticed.

#include <cstdint>
#include <vector>

struct unitst;

// Does nothing outside keepstead play, for a reanimated unit, one that
// cannot learn or has no soul, or one without a civilisation unless
// `without_civilisation_too`.
void unit_generate_preferences(unitst &unit, bool without_civilisation_too);

// Raises the soul's level of the form in the knowledge list when the level
// is above 0 and the unit is no baby; nothing without a soul.
void unit_raise_form_knowledge(unitst &unit, int32_t list, int32_t form_id, int32_t level);

// A repeated draw that stops at the first accepted try, or after 1000 tries
// when nothing can be accepted; the accepted try's index, -1 for none.
template <typename Try>
int32_t draw_until_accepted(Try attempt)
{
    for (int32_t tries = 0; tries < 1000; ++tries)
        if (attempt()) return tries;
    return -1;
}
