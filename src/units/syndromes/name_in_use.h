#pragma once
// The name a unit goes by in text (unitst::get_current_name, declared with the
// unit) and the filling of the pronoun tags of a prepared sentence.

#include <string>

struct unitst;

// Replaces every "<pro_sub>", then every "<pro_obj>", then every "<pro_pos>"
// of `text` by the word for the unit: "you"/"your" for the adventurer in
// adventure mode, otherwise by its sex (he/him/his, she/her/her, it/it/its).
// Only the exact lower-case tags are replaced.
void replace_pronoun_tags(const unitst &unit, std::string &text);
