#pragma once
// What the history area plugs into the ground floor at start-up: the crash
// report's lines for an entity, a nemesis record and a historical figure.
void register_history_callbacks();
