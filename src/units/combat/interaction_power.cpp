/*
 * Keeps one registered function and forwards each unit's power request to it, answering false
 * while none has been set.
 */
#include "units/combat/interaction_power.h"

#include "units/unit.h"

namespace {
interaction_power_service_fn power_service = nullptr;
}  // namespace

void set_interaction_power_service(interaction_power_service_fn service) { power_service = service; }

bool unitst::use_interaction_power(const interaction_power_requestst &request, unit_situationst *situation)
{
    return power_service && power_service(*this, request, situation);
}
