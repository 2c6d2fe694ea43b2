#pragma once
// The closing paragraphs of a musical form's description: the culture's scale
// and rhythm as far as the form and its passages use them, each scale, named
// scale, chord, rhythm system, composite rhythm and pattern described once,
// with a stress diagram for each pattern.

#include <cstdint>
#include <string>
#include <vector>

struct rhythmst;
struct scalest;

// One use of a scale and a rhythm by a form or by one of its passages; -1 for
// each part it does not set.
struct scale_rhythm_usest {
  int32_t scale_id = -1;
  int32_t subscale = -1;
  int32_t rhythm_id = -1;
  int32_t rhythm_composite = -1;
  int32_t rhythm_pattern = -1;
};

// Appends the paragraphs (each opening with "[B]") for the uses in order: the
// form's own first, then each passage's. The scales and rhythms are the
// world's lists, sorted by id.
void append_scale_rhythm_paragraphs(std::string &out, const std::vector<scale_rhythm_usest> &uses,
                                    const std::vector<scalest *> &scales, const std::vector<rhythmst *> &rhythms);
