#pragma once
// Calling off an incursion: what a denied parley does to the group that
// asked for it, so its attackers come on again as if no talk had begun.

struct invasionst;

// Clears the incursion's parley and hold-off marks (flag bits 4 to 6) and,
// on every active unit that came with it, the mark that kept the unit from
// fighting while the talk stood (bit 7 of the fourth flag word).
void reset_incursion(invasionst &incursion);
