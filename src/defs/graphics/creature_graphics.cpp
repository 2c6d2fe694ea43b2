#include "defs/graphics/creature_graphics.h"

#include "core/id_vector.h"

layer_setst::~layer_setst() { clear_owned_pointer_list(layers); }

creature_graphicsst::~creature_graphicsst() { clear_owned_pointer_list(layer_sets); }
