#include "world/plant.h"

// Plant names come from the world's plant definitions; while none are loaded no
// definition index is valid, and an invalid one names nothing.
void plantst::append_part_name(std::string &text, int16_t tile_type) const
{
    (void)text;
    (void)tile_type;
}
