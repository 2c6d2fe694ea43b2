/*
 * Writes and reads one mandate as a flat run of fields with no tags, so the two functions must
 * keep the same order and widths.
 */
#include "keepstead/mandate.h"

#include "core/compressed_file.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

void write_mandate(compressed_filest &file, const mandatest &m)
{
  // The byte says whether an id follows; without a noble the id is left out and the reader must
  // not expect it.
  file.write_byte(m.unit ? 1 : 0);
  if (m.unit) file.write_int32(m.unit->id);
  for (int16_t v : {m.mode, m.item_type, m.item_subtype, m.mat_type}) file.write_int16(v);
  file.write_int32(m.mat_index);
  file.write_int16(m.amount_total);
  file.write_int16(m.amount_left);
  file.write_int32(m.timer);
  file.write_int32(m.time_limit);
  // The value kept last is written before the three punishment values.
  file.write_int32(m.extra_value);
  for (int32_t v : {m.punishment_a, m.punishment_b, m.punishment_c}) file.write_int32(v);
  file.write_byte((uint8_t)m.severe);
}

bool read_mandate(compressed_filest &file, mandatest &m, int32_t)
{
  uint8_t present = 0;
  if (!file.read_byte(present)) return false;
  m.unit = nullptr;
  if (present) {
    int32_t id = -1;
    if (!file.read_int32(id)) return false;
    m.unit = find_unit_by_id(world.units_all, id);
  }
  // The && chain reads in save order and stops at the first failure, leaving the remaining fields
  // unchanged; extra_value comes before the punishments, as written.
  return file.read_int16(m.mode) && file.read_int16(m.item_type) && file.read_int16(m.item_subtype) &&
         file.read_int16(m.mat_type) && file.read_int32(m.mat_index) && file.read_int16(m.amount_total) &&
         file.read_int16(m.amount_left) && file.read_int32(m.timer) && file.read_int32(m.time_limit) &&
         file.read_int32(m.extra_value) && file.read_int32(m.punishment_a) && file.read_int32(m.punishment_b) &&
         file.read_int32(m.punishment_c) && file.read_byte(m.severe);
}
