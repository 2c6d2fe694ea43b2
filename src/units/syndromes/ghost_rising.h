#pragma once
// The keepstead's dead citizens and their ghosts: a dead citizen left
// without memorial or tomb rises as a ghost after a while, and a ghost is put
// to rest once its slab is set or its remains lie in coffins. The return
// itself is `return_as_ghost` (units/unit_revival.h).

// One pass over the keepstead's dead citizens, run with the civilisation
// events.
void process_dead_citizens();
