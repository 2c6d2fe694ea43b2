#pragma once
// Intruders giving up their mission, each for the unit and every unit it
// leads, however deep (leader links that loop are walked once).

struct unitst;

// Stops sneaking: the sneaking bit (first flag word bit 21) and the stay
// countdown cleared.
void stop_sneaking(unitst &unit);
// Gives up the invasion: an active invader has its job cancelled, is no
// longer an active invader, loses its path and hold and takes its own tile
// as target; the invasion's counts are lowered and the invasion is over
// once nobody is left in it.
void abandon_invasion(unitst &unit);
