#pragma once
// unit_pair_cachest: the world's table of values kept per pair of units that
// hold one of its 500 slots (a unit takes a slot while it needs the table),
// with the hint of the next free slot.

#include <cstdint>

inline constexpr int32_t UNIT_PAIR_SLOTS = 500;

struct unit_pair_cachest {
  uint8_t slot_taken[UNIT_PAIR_SLOTS] = {};
  int32_t cells[UNIT_PAIR_SLOTS][UNIT_PAIR_SLOTS];
  int32_t next_free_slot = 0;  // the hint; -1 when every slot is taken

  unit_pair_cachest() { reset_cells(); }

  // Every cell to -1.
  void reset_cells();
  // A new game's table: every slot free, every cell -1, the hint at 0.
  void reset();
  // Sets the hint to the first free slot from the hint on, wrapping round to
  // the slots before it; -1 when none is free.
  void find_free_slot();
  // Takes the hinted slot: its row and column start at -1 and the hint moves
  // on. Answers the slot, or -1 when the table is full.
  int32_t take_slot();
  // Frees a slot; the hint is looked for again only when the table was full.
  void release_slot(int32_t slot);
};
