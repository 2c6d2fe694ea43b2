#pragma once
// The small text pieces every art-form description shares: numbers and
// ordinals in words, lists joined with ", " and a final " and ", and where a
// form came from.

#include <cstdint>
#include <string>
#include <vector>

// "three".
std::string number_words(int32_t n);
// "third", in lower case.
std::string ordinal_words(int32_t n);
// "a, b and c".
std::string join_with_and(const std::vector<std::string> &items);
// " which grew out of the performances of <troupe>" or `entity_words` and the
// entity's name, or " originally devised by <figure>"; nothing when the form
// names neither.
void append_art_form_origin(std::string &out, int32_t originating_entity_id, int32_t author_hfid,
                            const char *entity_words);
