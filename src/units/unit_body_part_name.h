#pragma once
// The name of one of a unit's body parts in a text: the part's own name for
// one of its instances, or its first name in the singular or the plural, with
// an ordinal for an instance beyond the names ("Third toe").

#include <cstdint>
#include <string>

struct unitst;

// Number modes of `unit_body_part_name`.
enum : int16_t {
  BODY_PART_NAME_PLURAL = 0,
  BODY_PART_NAME_AS_COUNTED = 2,  // plural when the part stands for several
};

// Replaces `out`. Any mode other than the two above gives the singular. A
// part outside the unit's body is "body part" ("body parts" in the plural).
void unit_body_part_name(const unitst &unit, std::string &out, int16_t part, int32_t instance, int16_t mode);
