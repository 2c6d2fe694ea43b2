#pragma once
// Practising an action: the experience a unit gets from doing one of the
// graded actions (the same kinds `unitst::compute_skill_roll` rolls for)
// without rolling for it, as when an interrogator or a corruptor practises the
// approach it used.

#include <cstdint>

struct unitst;

// Each skill the action trains gains `skill_exp` (some a quarter of it), then
// every physical and, with a soul, mental attribute the first skill draws on
// gains `attribute_exp`. An unconscious unit learns nothing; an action
// outside the table gives nothing.
void practice_action(unitst &unit, int32_t action, int32_t attribute_exp, int32_t skill_exp);
