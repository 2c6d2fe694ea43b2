#pragma once
// person_referencest: a person as someone met them, kept by incidents,
// rumours and reports: who the person really is, the figure the witness saw,
// the figure under whose name the person is known (-1 when the name was never
// learned) and the identities the person was seen under.

#include <cstdint>
#include <vector>

struct person_referencest {
  int32_t actual_figure_id = -1;
  int32_t seen_figure_id = -1;
  int32_t known_figure_id = -1;
  std::vector<int32_t> identity_ids;
};
