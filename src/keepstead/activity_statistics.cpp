/*
 * Resets, saves and loads the keepstead's counted state. The saved form is a bare sequence of
 * values without names or tags, so write_file and read_file must list the same fields in the same
 * order and widths.
 */
#include "keepstead/activity_statistics.h"

#include "core/compressed_file.h"

// Assigning a fresh object makes the default member initializers the reset values, so a newly
// added field is cleared too.
void entity_activity_statisticsst::clear() { *this = entity_activity_statisticsst(); }

void entity_activity_statisticsst::write_file(compressed_filest &file) const
{
  for (int32_t v : {food, meat, fish, other_food, seeds, plants, drinks, wealth_weapons, wealth_armour,
                    wealth_furniture, wealth_other, wealth_structures, wealth_carried, wealth_marked, created_wealth,
                    outside_items})
    file.write_int32(v);
  file.write_int16(population);
  file.write_int16(position_holders);
  for (const auto &history : yearly_history)
    for (int32_t v : history) file.write_int32(v);
  // Writes 7 times 258 values, one row after another; changing ACTIVITY_JOB_TYPE_COUNT therefore
  // shifts everything saved after them.
  for (const auto &column : job_counts)
    for (int32_t v : column) file.write_int32(v);
  file.write_int32(besieger_tally);
  file.write_int32(wave_counter);
  file.write_uint32(flags);
  file.write_int_vector(last_ids);
  file.write_int32(last_value);
}

bool entity_activity_statisticsst::read_file(compressed_filest &file, int32_t version)
{
  (void)version;
  // Pointers are needed here because a braced list holds copies, and reading into those would
  // leave the fields untouched.
  for (int32_t *v : {&food, &meat, &fish, &other_food, &seeds, &plants, &drinks, &wealth_weapons, &wealth_armour,
                     &wealth_furniture, &wealth_other, &wealth_structures, &wealth_carried, &wealth_marked,
                     &created_wealth, &outside_items})
    file.read_int32(*v);
  file.read_int16(population);
  file.read_int16(position_holders);
  for (auto &history : yearly_history)
    for (int32_t &v : history) file.read_int32(v);
  for (auto &column : job_counts)
    for (int32_t &v : column) file.read_int32(v);
  file.read_int32(besieger_tally);
  file.read_int32(wave_counter);
  file.read_int32(flags);
  file.read_int_vector(last_ids);
  return file.read_int32(last_value);
}
