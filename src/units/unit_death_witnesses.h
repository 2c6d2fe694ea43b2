#pragma once
// Who saw a unit die, and the death incident the keepstead and its people
// remember: its place, parties and witnesses, each witness told of it.
#include <cstdint>
#include <vector>

struct incidentst;
struct unitst;

// The active units (not the victim, not dead, gone, carried or unconscious)
// with a clear line of sight to the death tile; a unit that needs eyes and is
// not in a martial trance must still be able to see.
std::vector<unitst *> find_death_witnesses(unitst &victim, int16_t x, int16_t y, int16_t z);

// The death incident of cause `cause` at the tile (x -30000: no place), with
// the attacker (may be null) and the witnesses, each given a report of it and
// its reaction; the victim's incident id names it. The place is the tile's
// site and its underground layer, else its world region; each party carries
// its main entity. A murder (cause 20, or 48 drained of blood) of one of the
// keepstead's own is a crime where the keepstead's law punishes it seriously
// or with death, or has no law. A person counts as a witness only when it
// can learn; the rest saw but remember nothing.
incidentst *record_death_incident(unitst &victim, unitst *attacker, int16_t cause,
                                  const std::vector<unitst *> &witnesses, int16_t x, int16_t y, int16_t z);
