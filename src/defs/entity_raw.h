#pragma once
// entity_rawst: one kind of society from which the historical entities of a
// world are made. Only the fields read so far are declared.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

struct entity_rawst {
  std::string token;
  int32_t index = -1;
  // One entry per inorganic definition, sized when the definition is made; the
  // keepstead copies it as its civilisation's allowances.
  std::vector<int32_t> currencymat;
  flagarrayst flags;  // 14 bytes

  entity_rawst() { flags.resize(112); }
};
