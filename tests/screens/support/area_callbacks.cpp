// What the game registers at start-up for the areas these tests use.
#include "core/support/registration_environment.h"
#include "input/callbacks.h"
#include "input/interface_keys.h"
#include "render/callbacks.h"
#include "ui/callbacks.h"

namespace {

void register_areas()
{
    register_render_callbacks();
    register_input_callbacks();
    register_ui_callbacks();
    build_interface_key_tables();
}

::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new registration_environment(register_areas));

} // namespace
