#include "history/world_site.h"

#include "core/id_vector.h"
#include "history/site_population.h"

world_sitest::~world_sitest() { clear_owned_pointer_list(wild_populations); }
