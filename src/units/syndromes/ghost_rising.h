#pragma once
// The keepstead's dead citizens and their ghosts: a dead citizen left
// without memorial or tomb rises as a ghost after a while, and a ghost is put
// to rest once its slab is set or its remains lie in coffins.

#include <cstdint>

struct unitst;

// The rising: the unit becomes a ghost of the kind (a troublesome
// poltergeist when none is known) at its place of death, or at its own tile
// when none is kept, restless for a full year; a unit that had a ghost record
// keeps it and its rest, marked as returned. False, and nothing changes, when the unit has nowhere on the map
// to rise.
bool rise_as_ghost(unitst &unit, int16_t kind);

// One pass over the keepstead's dead citizens, run with the civilisation
// events.
void process_dead_citizens();
