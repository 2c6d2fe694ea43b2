#pragma once
// part_summaryst: what the wound descriptions gather about a body part before
// they put it into words: per part, the most weighty value seen with its
// weight and an extra value, and how many entries were folded into it.

#include <cstdint>
#include <vector>

struct part_summary_entryst {
  int32_t part = -1;
  int32_t value = 0;
  int32_t weight = 0;  // the largest weight seen
  int32_t extra = 0;
  int32_t count = 0;
};

struct part_summaryst {
  std::vector<part_summary_entryst *> entries;  // owned, ascending part

  part_summaryst() = default;
  ~part_summaryst();
  part_summaryst(const part_summaryst &) = delete;
  part_summaryst &operator=(const part_summaryst &) = delete;

  // Folds one observation into the part's entry (made when missing): a
  // heavier weight replaces value, weight and extra; every call counts.
  // Nothing for a weight of 0 or less or part -1.
  void add_entry(int32_t part, int32_t value, int32_t weight, int32_t extra);
  // The entry of the part, or null.
  const part_summary_entryst *find(int32_t part) const;
};
