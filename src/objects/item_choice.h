#pragma once
// The record the building material choice fills for one building kind: the
// item search it runs and the candidate lists it offers.

#include <cstdint>
#include <vector>

#include "objects/job_item.h"

struct item_choice_criteriast {
  item_match_criteriast criteria;         // as freshly made: matches any item
  std::vector<int32_t> candidate_lists[4];  // empty until the choice fills them
  int32_t quantity = 1;
  int32_t chosen = 0;
};
