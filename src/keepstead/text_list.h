#pragma once
// text_listst: one of the twenty text lists of the announcement store: owned
// texts with a second list beside them, a value (-1 when made) and two
// counters.

#include <cstdint>
#include <string>
#include <vector>

#include "core/id_vector.h"

struct text_listst {
  std::vector<std::string *> texts;  // owned
  std::vector<int32_t> second;
  int32_t value = -1;
  uint32_t counter_a = 0, counter_b = 0;

  text_listst() = default;
  ~text_listst() { destroy_string_vector(texts); }
  text_listst(const text_listst &) = delete;
  text_listst &operator=(const text_listst &) = delete;
};
