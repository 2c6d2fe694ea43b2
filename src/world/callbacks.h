#pragma once
// What the world area plugs into the ground floor at start-up: the crash
// report's lines for a plant (the vegetation phase) and the world's creature
// definitions that race lines are read from.
void register_world_callbacks();
