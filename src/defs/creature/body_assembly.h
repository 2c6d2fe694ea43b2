#pragma once
// Assembling a caste's body: BODY appends the parts of a body definition, each
// connected to a part already there; BODYGLOSS rewrites every part's names;
// and the body part selectors the caste tags choose parts with.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/caste_body.h"

// How a caste tag chooses parts: by a body part flag, by token, or by category
// (the category ALL choosing every part).
struct body_part_selectorst {
  int16_t kind = -1;  // body_part_selector_kind
  std::string value;
  int16_t flag = -1;  // the body part flag of a BY_TYPE value

  bool matches(const caste_body_partst &part) const;
};

// Converts the selector words: the kind with its converter (reporting), and a
// BY_TYPE value with the body part flag converter (reporting by
// `report_flag`). False when the kind is not recognised.
bool make_body_part_selector(body_part_selectorst &out, const std::string &kind, const std::string &value,
                             bool report_flag = true);

// Appends the parts of the body definition `token` (the one read last), each
// connected to the parts already there that its connection rule names. False
// when there is no such body. A body that would take the caste past
// MAX_CASTE_BODY_PARTS adds nothing at all and sets `over_limit`, so the part
// tree never holds an index it cannot store.
bool caste_add_body_template(caste_body_partlist &parts, const std::string &token, bool &over_limit);

// Rewrites every part's names by the body gloss `token` (the one read last);
// false when there is no such gloss.
bool caste_apply_body_gloss(caste_body_partlist &parts, const std::string &token);
