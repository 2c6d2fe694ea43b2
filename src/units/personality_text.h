#pragma once
// The paragraphs that tell a personality: its values (those shared with its
// culture, those it holds its own way) with its dreams, and its facets with
// the passing changes to them and the conflicts between facets and values.
// Pronouns follow the sex byte (1 male, 0 female, any other value neuter).

#include <cstdint>
#include <string>

struct personalityst;

// Bits of the values paragraph's part selector.
enum : int32_t {
  VALUES_PART_CULTURE = 1,
  VALUES_PART_PERSONAL = 2,  // with the dreams
};

// Appends the values paragraph; `race` names the craftsmanship word. Without
// markup no "[P]" and no colour markup is written.
void write_values_description(const personalityst &personality, int32_t race, int32_t sex, std::string &out,
                              bool markup, int32_t parts);
// Appends the facets paragraph.
void write_facets_description(const personalityst &personality, int32_t sex, std::string &out, bool markup);
