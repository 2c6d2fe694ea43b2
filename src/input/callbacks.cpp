#include "input/callbacks.h"

#include "core/enabler.h"
#include "input/enabler_input.h"

namespace {

// The one set of input tables; the engine object points at it once registered.
enabler_inputst input_tables;

} // namespace

void register_input_callbacks()
{
    enabler.input = &input_tables;
    // Key deliveries are stamped with the number of completed frame steps.
    input_tables.frame_counter = &enabler.frames_run;
}
