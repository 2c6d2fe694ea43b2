/*
 * Starts each new colour's shade bytes at 128 and empties the colour list on destruction.
 */
#include "defs/descriptors.h"

#include <cstring>

#include "core/id_vector.h"

descriptor_color_rawst::descriptor_color_rawst()
{
  std::memset(recolor_shades, 128, sizeof recolor_shades);
}

descriptor_listsst::~descriptor_listsst() { clear(); }

void descriptor_listsst::clear() { clear_owned_pointer_list(colors); }
