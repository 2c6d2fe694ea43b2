/*
 * Saves and loads one convict's punishment and makes new crimes. The reader takes the fields in
 * the writer's order and widths, since no call names the field it handles.
 */
#include "history/crime.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "world/next_ids.h"
#include "world/world.h"

void punishmentst::write_file(compressed_filest &file) const
{
    file.write_int32(unit_id);
    file.write_int32(officer_unit_id);
    file.write_int16(beating);
    file.write_int16(hammerstrikes);
    file.write_int32(prison_ticks);
    file.write_int16(delay);
    file.write_int32(prison_building_id);
    file.write_int_vector(victim_unit_ids);
}

bool punishmentst::read_file(compressed_filest &file)
{
    file.read_int32(unit_id);
    file.read_int32(officer_unit_id);
    file.read_int16(beating);
    file.read_int16(hammerstrikes);
    file.read_int32(prison_ticks);
    file.read_int16(delay);
    file.read_int32(prison_building_id);
    return file.read_int_vector(victim_unit_ids);
}

crimest *crimest_create()
{
    auto *crime = new crimest();
    crime->id = next_crime_global_id++;
    // The id has to be set by now, because the list is kept in id order and the crime is placed by
    // it.
    id_vector_insert(crime, world.crimes);
    return crime;
}
