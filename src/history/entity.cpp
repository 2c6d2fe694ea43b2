#include "history/entity.h"

#include "core/id_vector.h"

historical_entityst::~historical_entityst()
{
    clear_diplomacy_states();
    clear_owned_pointer_list(positions.own);
    clear_owned_pointer_list(positions.assignments);
}

void historical_entityst::clear_diplomacy_states()
{
    while (!diplomacy_states.empty()) {
        delete diplomacy_states.back();
        diplomacy_states.pop_back();
    }
}
