#pragma once
// What the units area plugs into the ground floor at start-up: the crash
// report's lines for a unit.
void register_units_callbacks();
