#pragma once
// The unit sheet's quote: what a citizen would say of its strongest present
// feeling, in double quotes, built once each time the sheet is bound.

#include <cstdint>
#include <string>

struct emotion_entryst;
struct unitst;
struct view_sheetst;

// The weight an emotion has in the choice of the quote: its strength, capped
// at 100 and 100000 for a full outburst, times its kind's factor (16, 8, 4,
// 2 or 1); -1 when it may not be chosen. `rare_draw` is the one-in-ten draw
// that lets a thought of kind 6 count.
int64_t feeling_weight(const emotion_entryst &emotion, bool rare_draw);

// The quote for the unit: the circumstance of its strongest emotion and the
// remark of that emotion's strength; without an emotion to tell, its spoken
// remark; empty when it has nothing to say.
std::string unit_feeling_line(const unitst &unit);
// The unit's spoken remark in double quotes, lisped for a lisping caste;
// empty when it has none.
std::string unit_spoken_remark_line(const unitst &unit);

// Fills `thought_quote` when it is empty and the unit may speak its mind:
// a speaking, learning citizen with a soul, not in a breakdown, combat mood
// or unconscious.
void refresh_feeling_line(view_sheetst &sheet, const unitst &unit);
