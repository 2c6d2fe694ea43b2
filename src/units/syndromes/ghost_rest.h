#pragma once
// Words for a ghost's kind on the unit's sheet, and whether the dead have been
// laid to rest: a finished memorial slab for the unit's figure, or at least
// half of its body items in coffins.

#include <cstdint>
#include <string>

struct unitst;

// Appends the kind's sentence and the closing "  This spirit has not been
// properly memorialized or buried."; nothing for a unit that is no ghost.
void append_ghost_description(const unitst &unit, std::string &text);
bool is_memorialized(const unitst &unit);
bool is_entombed(const unitst &unit);
bool is_laid_to_rest(const unitst &unit);
// The memorial slab items engraved for the figure, placed or not.
int32_t count_memorial_slab_items(int32_t figure_id);
