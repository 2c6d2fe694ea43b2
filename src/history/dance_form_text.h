#pragma once
// The prose of a dance form: what kind of dance it is and who devised it, its
// music and story, how the dancers move and partner, its qualities and
// movements, a paragraph per section and one per fundamental position and
// move.

#include <cstdint>
#include <string>

struct dance_formst;
struct dance_form_movest;

// Appends the description of the form.
void describe_dance_form(const dance_formst &form, std::string &out);
// Appends the description of one move; P and M are the form's numbers of
// fundamental positions and moves.
void describe_dance_move(std::string &out, const dance_form_movest &move, int32_t positions, int32_t moves);
