#pragma once
// Whether a new unit is given a personal name, and the naming itself: its
// civilisation names it in its own language, else the world's common words
// do; the unit's figure and current soul take the same name.

struct unitst;

// False without a civilisation; with one whose people have a language, true
// when the unit can speak; otherwise true for a caste that speaks in
// utterances.
bool unit_should_get_name(const unitst &unit);
void unit_generate_name(unitst &unit);
