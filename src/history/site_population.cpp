/*
 * Writes a population record to a compressed file and reads it back as two 16-bit and eight 32-bit
 * values in a fixed order, with no tags between them. The free functions only forward to the
 * members.
 */
#include "history/site_population.h"

#include "core/compressed_file.h"

bool write_site_wild_population(compressed_filest &file, const population_entryst &p) { return p.write_file(file); }

bool read_site_wild_population(compressed_filest &file, population_entryst &p) { return p.read_file(file); }

bool population_entryst::write_file(compressed_filest &file) const
{
    const population_entryst &p = *this;
    return file.write_int16(p.kind) && file.write_int16(p.race) && file.write_int32(p.count) &&
           file.write_int32(p.count_max) && file.write_int32(p.owner_entity_id) &&
           file.write_int32(p.origin) && file.write_int32(p.origin_extra) &&
           file.write_int32(p.interaction_id) && file.write_int32(p.interaction_instance_id) &&
           file.write_int32(p.effect_index);
}

bool population_entryst::read_file(compressed_filest &file)
{
    // The order has to match the writer's value for value. The chain stops at the first failed
    // read, so fields before it already hold new values.
    population_entryst &p = *this;
    return file.read_int16(p.kind) && file.read_int16(p.race) && file.read_int32(p.count) &&
           file.read_int32(p.count_max) && file.read_int32(p.owner_entity_id) &&
           file.read_int32(p.origin) && file.read_int32(p.origin_extra) &&
           file.read_int32(p.interaction_id) && file.read_int32(p.interaction_instance_id) &&
           file.read_int32(p.effect_index);
}
