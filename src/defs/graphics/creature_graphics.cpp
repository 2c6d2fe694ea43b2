#include "defs/graphics/creature_graphics.h"

#include "core/id_vector.h"

creature_graphicsst::~creature_graphicsst() { clear_owned_pointer_list(layer_sets); }
