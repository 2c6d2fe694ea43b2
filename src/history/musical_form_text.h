#pragma once
// describe_musical_form: the prose of a musical form for the sheets and the
// legends: its purpose and origin, its voices and their roles, the
// performance directions, phrase lengths, texture, scale and rhythm,
// techniques and melody patterns, a paragraph per voice, the structure, a
// paragraph per passage, and the scale and rhythm paragraphs.

#include <string>

struct musical_formst;

// Appends the description of the form.
void describe_musical_form(const musical_formst &form, std::string &out);
