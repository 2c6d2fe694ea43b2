#pragma once
// Intruders giving up their mission, each for the unit and every unit it
// leads, however deep (leader links that loop are walked once).

struct unitst;

// Stops sneaking: the sneaking bit (first flag word bit 21) and the stay
// countdown cleared.
void stop_sneaking(unitst &unit);
// An invasion member (flags1 bit 17) leaves it (unitst::leave_group), and
// so, however deep, does everyone it leads who is a member too: a dead
// follower only while it still counts as one (flags1 bit 10).
void leave_invasion_group_with_band(unitst &unit);
// A unit waiting in ambush (flags1 bit 21) and no invader (bits 17 and 19)
// stops waiting, its ambush wait at 0, and so do its living followers that
// are waiting and no invaders, however deep.
void end_band_waiting(unitst &unit);
