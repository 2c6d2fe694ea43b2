#pragma once
// Region activation: after a play save is read or an exported world adopted,
// the world holds its records but not the lists the running game derives
// from them. Activation rebuilds those lists and relinks the records.
#include <cstdint>

struct worldst;

// Called by the play-save load with its file version and the local map, and
// by the world adoption with the file's version and none.
void activate_region(worldst &world, int32_t version, bool with_local_map);

// Keepstead play keeps pointers to its own site and civilisation, which the
// keepstead area refreshes here (registered at start-up); activation calls
// it in keepstead mode.
using keepstead_activation_hook = void (*)(worldst &world);
void set_keepstead_activation_hook(keepstead_activation_hook hook);
