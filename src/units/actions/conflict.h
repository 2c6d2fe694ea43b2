#pragma once
// Conflicts between units: the fight is a conflict activity whose conflict
// event groups the fighters into sides, each side holding the level at which
// it fights each opposed side (0 "Encounter" .. 6 "No Quarter"). The searches
// and the level query only read, so the parallel situation scan may call them.

#include <cstdint>

struct unitst;
class activity_event_conflictst;

// The display word of a level, or "" outside 0..6.
const char *conflict_level_word(int32_t level);
// The first activity of A's in which A and B stand on different sides of one
// unfinished conflict event: its id (-1 none) and that event (null none).
int32_t find_opposing_conflict_activity(const unitst &a, const unitst &b);
activity_event_conflictst *find_opposing_conflict_event(const unitst &a, const unitst &b);
// The level at which A's side fights B's side, or -1.
int32_t get_conflict_level(const unitst &a, const unitst &b);
// Puts A (who acts) and B (acted on) on opposing sides of a conflict and
// raises both directions to at least the level; null units do nothing.
void start_conflict_between(unitst *a, unitst *b, int32_t level);
