#pragma once
// A unit's labors from the keepstead's work details: which kinds of work the
// job assignment may hand the unit follow wholly from the details, a few
// fixed rules (babies, pets, children, office holders exempt from menial
// work, the doctors' occupations) and the children's chores.

#include <cstdint>

struct unitst;

// Whether the unit keeps out of menial work: it holds, in the keepstead's own
// government, an office exempt from it, or its spouse holds one that exempts
// the spouse too, or it was told to do only its assigned tasks.
bool is_menial_work_exempt(const unitst &unit);
// Only the offices' part of that test: the unit's or its spouse's position
// in the keepstead's government exempts it, whatever its own setting.
bool holds_menial_work_exemption(const unitst &unit);

// The labor-changed mark: bit 0 of the unit's `refresh_flags`, which tells
// the lists and sheets that show the unit to show it afresh.
inline constexpr uint32_t UNIT_REFRESH_LABORS = 1;

// Rewrites the unit's labor flags from the work details; a change sets the
// labor-changed mark.
void apply_work_details_to_unit(unitst &unit);

// A miner, woodcutter, hunter or fisherman joins every built-in work detail
// that enables its labor: a settler at the start and a new resident alike.
// Its labor flags are left for the caller.
void add_to_profession_work_details(const unitst &unit);
