/*
 * Hands out slots that index both a row and a column of a square table, so the value for slots a
 * and b sits at cells[a][b], and keeps a hint at the next free slot.
 */
#include "world/unit_pair_cache.h"

#include <algorithm>

void unit_pair_cachest::reset_cells()
{
  std::fill(&cells[0][0], &cells[0][0] + UNIT_PAIR_SLOTS * UNIT_PAIR_SLOTS, -1);
}

void unit_pair_cachest::reset()
{
  std::fill(std::begin(slot_taken), std::end(slot_taken), uint8_t(0));
  reset_cells();
  next_free_slot = 0;
}

void unit_pair_cachest::find_free_slot()
{
  const int32_t start = next_free_slot < 0 ? 0 : next_free_slot;
  for (int32_t i = start; i < UNIT_PAIR_SLOTS; ++i) {
    if (!slot_taken[i]) {
      next_free_slot = i;
      return;
    }
  }
  for (int32_t i = 0; i < start; ++i) {
    if (!slot_taken[i]) {
      next_free_slot = i;
      return;
    }
  }
  next_free_slot = -1;
}

int32_t unit_pair_cachest::take_slot()
{
  const int32_t slot = next_free_slot;
  if (slot < 0 || slot >= UNIT_PAIR_SLOTS) return -1;
  for (int32_t i = 0; i < UNIT_PAIR_SLOTS; ++i) {
    cells[slot][i] = -1;
    cells[i][slot] = -1;
  }
  // Marked taken before the search, or find_free_slot could offer this slot again.
  slot_taken[slot] = 1;
  find_free_slot();
  return slot;
}

void unit_pair_cachest::release_slot(int32_t slot)
{
  if (slot < 0 || slot >= UNIT_PAIR_SLOTS) return;
  // The cells keep their old values until take_slot or a reset wipes them.
  slot_taken[slot] = 0;
  if (next_free_slot == -1) find_free_slot();
}
