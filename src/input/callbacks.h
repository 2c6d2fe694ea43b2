#pragma once
// What the input area plugs into the ground floor at start-up: the engine
// object's input tables (bindings, dispatch and macros).
void register_input_callbacks();
