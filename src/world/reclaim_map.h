#pragma once
// Readying the loaded map of a keepstead taken up again (reclaimed or
// unretired) for its new start.

struct worldst;

// The dig, smoothing and engraving orders the old keepstead left on its tiles
// are dropped (no one is left to carry them out, and a new keepstead starts
// with none), and the walk groups and the unit pairs are worked out afresh.
void prepare_reclaim_map(worldst &world);
