#pragma once
// Cutting a body part off a unit: the part and all that hangs from it go
// missing, the flesh becomes corpse pieces (one per remaining instance of a
// part of several, such as teeth) that may be flung away, and the stump takes
// a fresh wound.
#include <cstdint>
#include <vector>

struct itemst;
struct unitst;

// The unit's mask of the part's remaining instances (bit d: instance d); a
// part of one instance, or a body whose masks were never set, has them all.
uint32_t part_instance_mask(const unitst &unit, int32_t part);

// Severs the part, appending the new pieces to `pieces`; `fling` throws them
// off as projectiles; the attacker (may be null) is noted on the stump wound;
// a severity of 0 or more (from the blow) lessens the stump's bleeding. A
// ghost or equipment-state unit loses the part but leaves no piece.
void sever_body_part(unitst &unit, int32_t part, bool fling, unitst *attacker, std::vector<itemst *> &pieces,
                     int32_t severity);
