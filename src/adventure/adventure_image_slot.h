#pragma once
// adventure_image_slotst: a slot of an adventure-mode action that waits for
// an image, such as a statue the adventurer is about to carve. Its name comes
// first, as the image designer titles its window with it; the designer writes
// the chosen image reference into the rest.

#include <cstdint>
#include <string>

struct adventure_image_slotst {
  std::string name;
  // The image reference: -1 the artist chooses, 0 a figure, 1 a site, 2 a
  // group, 3 a specific image (chunk and slot).
  int32_t image_kind = -1, image_id = -1, image_subid = -1;
};
