// The start-up registrations of every area, as the game makes them.
#include "app/area_callbacks.h"
#include "core/support/registration_environment.h"

namespace {

::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new registration_environment(register_area_callbacks));

} // namespace
