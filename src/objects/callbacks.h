#pragma once
// What the objects area plugs into the ground floor at start-up: the crash
// report's lines for a building and for an item, and the placement test a
// construction route asks of the building being placed.
void register_objects_callbacks();
