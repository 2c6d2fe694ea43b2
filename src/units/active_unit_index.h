#pragma once
// Where each unit of the world's active list stands, kept compactly in list
// order (worldst::active_unit_index) for the searches that weigh every active
// unit by its distance. Reading a position from thousands of unit records,
// each on a memory page of its own, costs far more than the search itself.
//
// The copy follows the records through their writers: whatever places a
// listed unit on another tile calls the one move note, note_unit_moved
// (units/actions/situation_scan.h), which also keeps the sight grid, and so
// does joining the list, which may follow a move made while the unit was off
// it; a record ending and a reset make the
// copy stale. Any change to the list itself (a load, a test filling it) is
// seen at the next use, since the copy keeps the list it was made from; a
// stale or changed copy is made again from the records.

#include <cstddef>
#include <cstdint>
#include <vector>

struct active_unit_indexst;  // world/world.h
struct unitst;

// The index, made again from the records first when it is stale or the
// active list is no longer the one it was made from.
const active_unit_indexst &current_active_unit_index();

// The unit now stands on another tile; its entry follows when it has one.
// Called by note_unit_moved, the move note every writer uses.
void note_active_unit_moved(const unitst &unit);
// The unit's record ends (or its slot is about to be reused): a record at
// the same address may take its place in the same list, so an index that
// holds it is made again before its next use.
void note_active_unit_gone(const unitst &unit);
// Everything at once (a reset): made again before the next use.
void note_active_units_changed();

// The distance measure of the nearest-unit searches from (x, y, z) to every
// entry, by place: |dz| + truncate(sqrt(dx^2 + dy^2)) with the root in
// single precision, the sum as a signed 16-bit value. The place `skip` (the
// searching unit's own, or SIZE_MAX) gets INT32_MAX; places holding no unit
// get the distance of their unset tile, so the caller skips them. Returns the
// smallest distance written, INT32_MAX when there is none.
int32_t active_unit_distances(const active_unit_indexst &index, int16_t x, int16_t y, int16_t z, size_t skip,
                              std::vector<int32_t> &out);

// The unit's place in the index, SIZE_MAX when it has none.
size_t active_unit_place(const active_unit_indexst &index, const unitst &unit);
