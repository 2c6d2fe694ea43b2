#pragma once
// describe_musical_form: the prose of a musical form for the sheets and the
// legends: its purpose and origin, its voices and their roles, the
// performance directions, phrase lengths, texture, scale and rhythm,
// techniques and melody patterns, a paragraph per voice, the structure, a
// paragraph per passage, and the scale and rhythm paragraphs.

#include <cstdint>
#include <string>

struct instrument_registerst;
struct musical_formst;

// The last timbre of the register's list that names one (0 to 62), or -1.
int32_t instrument_register_last_timbre(const instrument_registerst &reg);

// Appends the description of the form.
void describe_musical_form(const musical_formst &form, std::string &out);
