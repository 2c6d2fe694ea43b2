#pragma once
// A ghost brought onto a freshly built or loaded map starts its haunting
// afresh.

struct unitst;

// Forgets what the ghost was doing (action, target, item origin, countdown
// and flags). In adventure mode the dead sleep until disturbed: no rest left
// and the unit marked sleeping; in the keepstead the rest starts at a random
// point, kinds 0 to 7 a choosing wait early. A unit without a ghost record is
// left alone. `adventure_sleep` false gives the keepstead form in every mode
// (the dead only loaded with a site, never placed, do not lie in wait).
void place_ghosts_on_new_map(unitst &unit, bool adventure_sleep = true);
