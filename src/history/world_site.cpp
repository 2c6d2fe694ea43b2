#include "history/world_site.h"

#include "core/id_vector.h"
#include "history/abstract_building.h"
#include "history/site_population.h"

world_sitest::~world_sitest()
{
    clear_owned_pointer_list(wild_populations);
    clear_owned_pointer_list(buildings);
}
