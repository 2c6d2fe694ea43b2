#pragma once
// The world's descriptor lists: colours (each with its text-mode colour) and
// colour patterns (each a list of colours). A material names a pattern per
// state, and the pattern's first colour gives the material's map colour.
// Only the fields read so far are declared.

#include <cstdint>
#include <string>
#include <vector>

struct descriptor_color_rawst {
  std::string token;
  std::string name;
  uint8_t col_f = 0;   // text-mode foreground 0..7
  uint8_t col_br = 0;  // brightness 0 or 1
};

struct descriptor_pattern_rawst {
  std::string token;
  std::vector<int16_t> color;  // colour indices
  int16_t pattern = 0;         // MONOTONE
};

struct descriptor_listsst {
  std::vector<descriptor_color_rawst *> colors;            // owned, creation order
  std::vector<descriptor_pattern_rawst *> color_patterns;  // owned, creation order

  descriptor_listsst() = default;
  ~descriptor_listsst();
  descriptor_listsst(const descriptor_listsst &) = delete;
  descriptor_listsst &operator=(const descriptor_listsst &) = delete;
  void clear();
};
