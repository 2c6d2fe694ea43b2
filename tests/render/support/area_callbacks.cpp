// What the game registers at start-up for the areas these tests use.
#include "core/support/registration_environment.h"
#include "render/callbacks.h"

namespace {

void register_areas()
{
    register_render_callbacks();
}

::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new registration_environment(register_areas));

} // namespace
