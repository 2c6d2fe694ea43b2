/*
 * Saves and loads an instance; both methods must go through the fields in the same order, since
 * the values are written without names.
 */
#include "units/interaction_instance.h"

#include "core/compressed_file.h"

void interaction_instancest::write_file(compressed_filest &file) const
{
    for (int32_t v : {id, interaction_id, values[0], values[1]}) file.write_int32(v);
    file.write_int_vector(region_index);
}

bool interaction_instancest::read_file(compressed_filest &file)
{
    for (int32_t *v : {&id, &interaction_id, &values[0], &values[1]}) file.read_int32(*v);
    file.read_int_vector(region_index);
    return !file.failed();
}
