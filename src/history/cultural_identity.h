#pragma once
// cultural_identityst: the shared culture of the people of one site, kept in
// the world's list sorted by id. Declared so far: its identity and whose
// culture it is; the values, ethics and knowledge join it with the culture
// code.

#include <cstdint>
#include <vector>

struct cultural_identityst {
  int32_t id = -1;
  int32_t site_id = -1;
  int32_t civ_id = -1;
  // What its people worship, in parallel: the kind (0 a figure, 1 a religion
  // entity, -1 none) and the id.
  std::vector<int32_t> worship_kinds, worship_ids;
};
