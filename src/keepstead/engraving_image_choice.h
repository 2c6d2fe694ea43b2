#pragma once
// engraving_image_choicest: what the player chose a tile marked for
// engraving to show, before anyone engraves it. The image designer fills
// the reference; the keepstead's play state keeps one per tile.

#include <cstdint>
#include <vector>

struct engraving_image_choicest {
  // The image reference: the art image's id (its chunk for a specific
  // image, else the figure, site or group it relates to), the reference
  // kind (-1 the engraver chooses, 0 a figure, 1 a site, 2 a group, 3 a
  // specific image) and the image's slot in its chunk.
  int32_t image_id = -1;
  int32_t image_kind = -1;
  int32_t image_subid = -1;
  int16_t x = -30000, y = -30000, z = -30000;
};

// The choice for the tile, or null.
engraving_image_choicest *find_engraving_image_choice(std::vector<engraving_image_choicest> &choices, int16_t x,
                                                      int16_t y, int16_t z);
// The tile's choice, appended with the engraver's own choice when the tile
// had none.
engraving_image_choicest &get_engraving_image_choice(std::vector<engraving_image_choicest> &choices, int16_t x,
                                                     int16_t y, int16_t z);
