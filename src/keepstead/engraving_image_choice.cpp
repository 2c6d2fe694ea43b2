/*
 * Finds a tile's record by a linear search on all three coordinates; the getter goes through the
 * finder first, so asking twice for one tile appends once.
 */
#include "keepstead/engraving_image_choice.h"

engraving_image_choicest *find_engraving_image_choice(std::vector<engraving_image_choicest> &choices, int16_t x,
                                                      int16_t y, int16_t z)
{
  for (engraving_image_choicest &c : choices)
    if (c.x == x && c.y == y && c.z == z) return &c;
  return nullptr;
}

engraving_image_choicest &get_engraving_image_choice(std::vector<engraving_image_choicest> &choices, int16_t x,
                                                     int16_t y, int16_t z)
{
  if (engraving_image_choicest *found = find_engraving_image_choice(choices, x, y, z)) return *found;
  // Growing the vector may move its elements, so pointers and references from earlier calls must
  // not be kept across this.
  engraving_image_choicest &made = choices.emplace_back();
  made.x = x;
  made.y = y;
  made.z = z;
  return made;
}
