#pragma once
// What the objects area plugs into the ground floor at start-up: the crash
// report's lines for a building and for an item.
void register_objects_callbacks();
