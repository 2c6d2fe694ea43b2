#pragma once
// The world's descriptor lists: so far the colours, each with its text-mode
// colour, its RGB value (which dye mixing reads) and its 18 recolouring
// shades (which the recoloured images read). Only the fields read so far
// are declared.

#include <cstdint>
#include <string>
#include <vector>

struct descriptor_color_rawst {
  std::string token;
  std::string name;
  uint8_t col_f = 0;   // text-mode foreground 0..7
  uint8_t col_br = 0;  // brightness 0 or 1
  int32_t red_255 = 0, green_255 = 0, blue_255 = 0;  // as the RGB tag gives them
  float r = 0, g = 0, b = 0;                         // the same, 0 to 1
  // The colour's 18 shades, replacing the screen object's recolouring
  // palette when an image is recoloured in this colour.
  uint8_t recolor_shades[18][3];

  descriptor_color_rawst();
};

struct descriptor_listsst {
  std::vector<descriptor_color_rawst *> colors;  // owned, creation order

  descriptor_listsst() = default;
  ~descriptor_listsst();
  descriptor_listsst(const descriptor_listsst &) = delete;
  descriptor_listsst &operator=(const descriptor_listsst &) = delete;
  void clear();
};
