#include "app/area_callbacks.h"

#include "history/callbacks.h"
#include "input/callbacks.h"
#include "keepstead/callbacks.h"
#include "objects/callbacks.h"
#include "render/callbacks.h"
#include "ui/callbacks.h"
#include "units/callbacks.h"
#include "world/callbacks.h"

void register_area_callbacks()
{
    register_render_callbacks();
    register_input_callbacks();
    register_ui_callbacks();
    register_world_callbacks();
    register_units_callbacks();
    register_objects_callbacks();
    register_history_callbacks();
    register_keepstead_callbacks();
}
