#pragma once
// Exposing a hidden intruder: the whole band it belongs to comes out of
// hiding, and the keepstead is told what has been found, by the intruder's
// kind. Only in keepstead mode.

struct unitst;

// Reveals the unit and its band and announces the find; nothing outside
// keepstead mode.
void reveal_from_hiding(unitst &unit);
// Clears the hidden flag of the unit and of every living unit that follows
// it, however deep; with `ambusher_civilisation` each member also loses its
// leader, so the band breaks up. Leader links that loop are walked once.
void reveal_band(unitst &unit, bool ambusher_civilisation);
