#pragma once
// The fixed ties between unit types (professions), skills and labors: the
// unit type a skill stands for, the main and supporting skills a unit type
// practises, and the labors an entity opens when it permits a unit type.

#include <cstdint>
#include <vector>

// The unit type of a skill, or -1.
int16_t skill_to_unit_type(int16_t skill);

// Appends the unit type's main skills to `main` and its supporting skills to
// `secondary`, in their fixed order; nothing for a unit type without skills
// or outside 0 to 134. The lists are not emptied first.
void get_unit_type_skills(int16_t unit_type, std::vector<int16_t> &main, std::vector<int16_t> &secondary);

// Sets to 1 the bytes of the unit type's labors in `labors` (one byte per
// labor number, UNIT_LABOR_COUNT of them) and touches nothing else.
void set_unit_type_labors(int16_t unit_type, uint8_t *labors);
