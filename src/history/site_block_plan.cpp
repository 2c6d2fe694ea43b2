/*
 * Tests a block's plan record for work left and moves it to and from a file as a flat run of
 * 32-bit values. write_file and read_file share one layout that holds no count or mark of its own,
 * 3 + 256 x 13 = 3331 values, so any change to the order or set of values in one must be made in
 * the other.
 */
#include "history/site_block_plan.h"

#include "core/compressed_file.h"

bool site_block_planst::is_empty() const
{
  for (int32_t i = 0; i < TILES; ++i)
    if (construction[size_t(i)] != -1 || building_type[size_t(i)] != -1 || pending_removals[size_t(i)] != 0)
      return false;
  return true;
}

void site_block_planst::write_file(compressed_filest &file) const
{
  for (int32_t v : {block_x, block_y, block_z}) file.write_int32(v);
  for (size_t i = 0; i < size_t(TILES); ++i) {
    for (int32_t v : {building_type[i], building_subtype[i], building_mat_type[i], building_mat_index[i],
                      building_plan[i], building_order[i], construction[i], construction_kind[i],
                      construction_mat_type[i], construction_mat_index[i], construction_plan[i],
                      construction_order[i], pending_removals[i]})
      file.write_int32(v);
  }
}

bool site_block_planst::read_file(compressed_filest &file)
{
  for (int32_t *v : {&block_x, &block_y, &block_z}) file.read_int32(*v);
  for (size_t i = 0; i < size_t(TILES); ++i) {
    for (int32_t *v : {&building_type[i], &building_subtype[i], &building_mat_type[i], &building_mat_index[i],
                       &building_plan[i], &building_order[i], &construction[i], &construction_kind[i],
                       &construction_mat_type[i], &construction_mat_index[i], &construction_plan[i],
                       &construction_order[i], &pending_removals[i]})
      file.read_int32(*v);
  }
  // These marks are not in the file, so a record that is read into again would otherwise keep
  // those of an earlier round.
  tried.fill(0);
  return !file.failed();
}
