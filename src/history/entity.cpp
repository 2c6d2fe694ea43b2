#include "history/entity.h"

void historical_entityst::clear_diplomacy_states()
{
    while (!diplomacy_states.empty()) {
        delete diplomacy_states.back();
        diplomacy_states.pop_back();
    }
}
