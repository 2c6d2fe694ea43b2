#include "history/world_history.h"

#include "core/id_vector.h"
#include "history/histfig.h"

world_historyst::~world_historyst() { clear(); }

void world_historyst::clear() { clear_owned_pointer_list(figures); }
