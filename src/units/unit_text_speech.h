#pragma once
// How a unit sounds when it speaks: the lisp of a lisping caste, the babble
// of a baby, and the remark a unit makes of its own state.

#include <cstdint>
#include <string>

struct unitst;

// Rewrites the text as spoken with a lisp: every "S" becomes "S" and one to
// three "s", every "s" two to four; the capitals draw their counts first,
// left to right, then the small letters. No other letter changes.
void apply_lisp(std::string &text);
// A baby's word of one to three syllables ("gaba...", "mabadis!"): the last
// vowel of a caste with utterances is "is", "us", "er" or "in", of a
// lisping caste "as".
std::string make_baby_babble(int32_t race, int32_t caste);
// The remark the unit makes of its current state, replacing `out`; only a
// baby has one to make (its babble), anyone else leaves it empty.
void get_spoken_remark(const unitst &unit, std::string &out);
